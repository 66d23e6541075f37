/*
 * A painting ink blot: the item list names a "from" picture, a "to" picture and paint pots.
 * InitItems walks the list through VisitEntry, builds the splash from the two pictures and hides
 * them. A click on a pot selects its paint and shows its large icon at the cursor, and AcceptPoint
 * lets ink fall only inside the layout volumes of the selected paint's volume type.
 */
#include "hom/puzzles/hom_minigame_colorblots.h"

#include "core/log.h"
#include "hom/core/hom_cursor_manager.h"
#include "hom/room/hom_layout.h"
#include "hom/core/hom_sys_opt.h"
#include "hom/data/hom_data_lists.h"
#include "hom/data/hom_data_minigames.h"
#include "hom/minigame/hom_item_list_walker.h"
#include "hom/room/hom_room.h"
#include "ui/mouse_device.h"

namespace hom {

namespace {

void VisitColorBlotEntry(const std::string& name, const ItemListEntry* entry, void* user) {
  // The walker passes the minigame back through the user pointer, so it must be a
  // HOMMinigameColorBlots.
  static_cast<HOMMinigameColorBlots*>(user)->VisitEntry(name, entry);
}

// A "from" or "to" picture must be a picture item with an image.
bool IsUsablePicture(HOMItem* item, const std::string& name) {
  // The type is checked before the visual is cast to a sprite, so the cast only happens on sprite
  // items.
  if (item->GetTypeName() != "sprite") {
    VLOG(MSG_BADDATA, "Invalid item specified, expecting item " << name << " to be a sprite!!");
    return false;
  }
  auto* sprite = static_cast<ui::UISprite*>(item->GetVisual());
  if (!sprite || !sprite->HasImage()) {
    VLOG(MSG_BADDATA, "Item " << name << " does not have a valid sprite loaded!!");
    return false;
  }
  return true;
}

}  // namespace

HOMMinigameBase* CreateColorBlotMinigame(HOMRoom* room) { return new HOMMinigameColorBlots(room); }

HOMMinigameColorBlots::HOMMinigameColorBlots(HOMRoom* room) : HOMMinigameInkBlot(room) {}

HOMMinigameColorBlots::~HOMMinigameColorBlots() {
  // The palette owns its paints; selected only points into it and is cleared with it.
  for (ColorBlotPaint* paint : palette) delete paint;
  palette.clear();
  selected = nullptr;
}

void HOMMinigameColorBlots::VisitEntry(const std::string& name, const ItemListEntry* entry) {
  HOMItem* item = room ? room->FindItem(name) : nullptr;
  if (!item || !entry) return;
  if (entry->CustomData == "from") {
    // Only the first usable "from" and "to" pictures are kept; later ones are ignored.
    if (!fromPicture && IsUsablePicture(item, name)) fromPicture = item;
    return;
  }
  if (entry->CustomData == "to") {
    if (!toPicture && IsUsablePicture(item, name)) toPicture = item;
    return;
  }
  auto* paint = new ColorBlotPaint();
  paint->item = item;
  paint->entry = entry;
  // The paint's volume type comes from the entry's "vol" parameter, 0 when absent; AcceptPoint
  // uses it.
  paint->volumeType = entry->Params.GetInt("vol", 0);
  palette.push_back(paint);
}

void HOMMinigameColorBlots::InitItems() {
  ForEachItemListEntry(this, itemListRecord, &VisitColorBlotEntry, this,
                       kWalkRoundFilter | kWalkPassAlong);
  // Without both pictures no splash is made and the pictures are not hidden.
  if (!fromPicture || !toPicture) {
    VLOG(MSG_ERROR, "Error: Could not find a complete FROM and/or TO image to use for colorblot "
                    "game!!");
    return;
  }
  CreateSplash(fromPicture, toPicture);
  for (HOMItem* picture : {fromPicture, toPicture}) {
    // SetVisible refreshes the item and records the change in the item-state store.
    if (picture->IsVisible()) picture->SetVisible(false);
  }
}

int32_t HOMMinigameColorBlots::OnClick(const HOMMinigameClick& click) {
  // Cursor busy state 6 blocks picking a paint.
  if (solved || invalid || HOMCursorManager::Instance().GetBusy(6) > 0) return kClickNotTaken;
  if (IsEndDelayRunning()) {
    SkipEndDelay(false);
    return kClickSwallowed;
  }
  if (IsItemBusy(click.item, 0)) return kClickSwallowed;
  // Clicking the paint already selected is taken without reloading its icon.
  if (selected && click.item == selected->item) return kClickTaken;
  ColorBlotPaint* found = nullptr;
  for (ColorBlotPaint* paint : palette) {
    if (paint->item == click.item) {
      found = paint;
      break;
    }
  }
  if (!found || !found->item) return kClickNotTaken;
  selected = found;
  HOMSysOpt* options = HOMSysOpt::Instance();
  const std::string icon = options ? options->GetLargeIconName(found->item->GetName())
                                   : "icon_" + found->item->GetName() + "_lg";
  cursorSprite.SetImage(icon, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false);
  return kClickTaken;
}

bool HOMMinigameColorBlots::AcceptPoint(const Vec2& position) {
  if (!selected || !layout) return false;
  // Nothing is painted before a paint is picked or outside the picked paint's volumes.
  if (!layout->IsInVolume(position, selected->volumeType)) return false;
  return HOMMinigameInkBlot::AcceptPoint(position);
}

void HOMMinigameColorBlots::DrawTop(const Vec2& offset, float scale) {
  HOMMinigameDrawBase::DrawTop(offset, scale);
  if (!cursorSprite.HasImage()) return;
  // Centres the icon on the cursor by moving it back half its size.
  cursorSprite.position = input::MouseDevice::Instance().GetCursorPos() - cursorSprite.size * 0.5f;
  cursorSprite.Render();
}

void HOMMinigameColorBlots::DrawItemAnim(const Vec2& offset, float scale) {
  HOMMinigameInkBlot::DrawItemAnim(offset, scale);
  HOMSysOpt* options = HOMSysOpt::Instance();
  // The layout's volumes are drawn only in developer mode.
  if (layout && options && options->IsDeveloperMode()) layout->Draw(offset, scale);
}

}  // namespace hom
