/*
 * A drop minigame in which each target item shows a value, either as a colour tint or as an image
 * named from its entry and value. LoadParams sets the display flags, ApplyValue shows a value on
 * an item and records it, and DrawHeld draws the held source at the cursor. ColorDropSaveData
 * keeps item-name and value pairs: CaptureFrom and ApplyTo move them to and from the game, and
 * Read and Write move them to and from a save file. The register functions add the game type and
 * its save record under the key "colordrop".
 */
#include "hom/puzzles/hom_minigame_colordropper.h"

#include <cstring>

#include "core/file.h"
#include "core/file_system.h"
#include "core/log.h"
#include "core/string_util.h"
#include "hom/core/hom_cursor_manager.h"
#include "hom/core/hom_save_io.h"
#include "hom/core/hom_sys_opt.h"
#include "hom/data/hom_data_items.h"
#include "hom/data/hom_data_lists.h"
#include "hom/minigame/hom_item_anim.h"
#include "hom/minigame/hom_minigame_registry.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_room.h"
#include "ui/mouse_device.h"
#include "ui/ui_sprite.h"

namespace hom {

namespace {

// Parameters default to -1, so an absent flag is off and any positive value turns it on.
bool ColorDropFlag(float value) { return value > 0.0f; }

struct ColorDropName {
  const char* name;
  float r, g, b;
};

constexpr ColorDropName kColorDropNames[] = {
    {"red", 1.0f, 0.0f, 0.0f},    {"green", 0.0f, 1.0f, 0.0f}, {"blue", 0.0f, 0.0f, 1.0f},
    {"yellow", 1.0f, 1.0f, 0.0f}, {"orange", 1.0f, 0.5f, 0.0f}, {"cyan", 0.0f, 1.0f, 1.0f},
    {"purple", 0.5f, 0.0f, 1.0f}, {"brown", 0.5f, 0.25f, 0.0f}, {"pink", 1.0f, 0.5f, 0.5f},
};

}  // namespace

HOMMinigameColorDropper::HOMMinigameColorDropper(HOMRoom* minigameRoom)
    : HOMMinigameDropBase(minigameRoom), icon(std::make_unique<ui::UISprite>()) {}

HOMMinigameColorDropper::~HOMMinigameColorDropper() { icon.reset(); }

void HOMMinigameColorDropper::LoadParams() {
  HOMMinigameDropBase::LoadParams();
  colorOnly = ColorDropFlag(GetParam("ColorOnly", -1.0f));
  useCursor = ColorDropFlag(GetParam("UseCursor", -1.0f));
  colorCorrectOnly = ColorDropFlag(GetParam("ColorCorrectOnly", -1.0f));
  propertyAsImage = ColorDropFlag(GetParam("PropertyAsImage", -1.0f));
}

void HOMMinigameColorDropper::OnItemCorrect(HOMItem* item, bool playSound) {
  HOMMinigameDropBase::OnItemCorrect(item, playSound);
  if (enableFX && item) PlayItemEffect("_oncorrect", item, item->GetPosition(true));
}

void HOMMinigameColorDropper::OnItemWrong(HOMItem* item) {
  HOMMinigameDropBase::OnItemWrong(item);
  if (enableFX && item) PlayItemEffect("_onwrong", item, item->GetPosition(true));
}

math::Vec4 HOMMinigameColorDropper::ColorOf(const std::string& name) {
  for (const ColorDropName& colour : kColorDropNames) {
    // Names are compared without regard to case; an unknown name falls through to white.
    if (util::EqualsNoCase(name, colour.name)) {
      return math::Vec4(colour.r, colour.g, colour.b, 1.0f);
    }
  }
  return math::Vec4(1.0f, 1.0f, 1.0f, 1.0f);
}

bool HOMMinigameColorDropper::FindDropItem(DropItemRecord* record) {
  if (!room || !record || !record->entry) return false;
  // The room item is named by the entry's item plus the value, e.g. "vase" and "red" give
  // "vasered".
  const std::string name = record->entry->Item + record->value;
  record->item = room->FindItem(name);
  if (!record->item) {
    VLOG(MSG_BADDATA, "Could not find item " << name << " in room!");
    return false;
  }
  return true;
}

void HOMMinigameColorDropper::ApplyValue(DropItemRecord* record, const std::string& value) {
  if (!record) return;
  record->currentValue = value;
  // The value is recorded even when no item can show it, so the save and match state follow it.
  const bool right = IsMatch(record, value);
  if (colorOnly) {
    math::Vec4 tint(1.0f, 1.0f, 1.0f, 1.0f);
    // With ColorCorrectOnly a wrong value stays white, so only correct drops reveal their colour.
    if (!colorCorrectOnly || right) tint = ColorOf(value);
    if (record->item) record->item->SetColor(math::Vec4(tint.x, tint.y, tint.z, 1.0f));
    return;
  }
  if (!record->item || !record->entry) return;
  // The image is either the value itself (PropertyAsImage) or the item plus the value, e.g.
  // "vasered".
  const std::string shown = propertyAsImage ? value : record->entry->Item + value;
  std::string image = shown;
  bool flag = false;
  if (colorCorrectOnly) {
    // With ColorCorrectOnly a wrong value shows the plain item image ("vase") and the flag marks
    // only correct ones.
    image = right ? shown : record->entry->Item;
    flag = right;
  }
  // The item animator applies the image when it can; otherwise the image is stored as the item's
  // custom data.
  if (itemAnim && itemAnim->SetItemImageFlagged(record->item, image, flag, 0, 0)) return;
  record->item->SetCustomData(image);
}

void HOMMinigameColorDropper::DrawHeld(DropItemRecord* source, const Vec2&, float) {
  if (!source) return;
  if (useCursor) {
    // With UseCursor the held value becomes the system cursor named "cursor_" plus the value, and
    // no icon is drawn.
    HOMCursorManager::Instance().SetCursorByName("cursor_" + source->value, false, false);
    return;
  }
  const std::string key = source->item ? source->item->GetName() : std::string();
  // The icon is reloaded only when the held item's name changes; iconSource caches the last one.
  if (key != iconSource) {
    std::string name;
    HOMSysOpt* options = HOMSysOpt::Instance();
    if (source->item && source->item->GetRecord()) {
      const std::string recordName = source->item->GetRecord()->Name;
      // Without options the small icon name is built from the record name, e.g. "vase" gives
      // "icon_vase_sm".
      name = options ? options->GetSmallIconName(recordName) : "icon_" + recordName + "_sm";
    }
    icon->SetImage(name, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false);
    iconSource = key;
  }
  if (!icon->HasImage()) return;
  const Vec2 cursor = input::MouseDevice::Instance().GetCursorPos();
  icon->position = cursor - icon->size * 0.5f;
  icon->Render();
}

// ---- the save record -----------------------------------------------------------------------

AbstractMinigameSave* ColorDropSaveData::Create(const std::string& type, MinigameSaveReader reader,
                                                MinigameSaveWriter writer) {
  return new ColorDropSaveData(type, reader, writer);
}

bool ColorDropSaveData::CaptureFrom(HOMMinigameBase* minigame) {
  auto* game = dynamic_cast<HOMMinigameDropBase*>(minigame);
  if (!game) return false;
  pairs.clear();
  for (const DropItemRecord* record : game->records) {
    // Items without a name are skipped because ApplyTo finds records by name.
    if (!record->item || record->item->GetName().empty()) continue;
    pairs.emplace_back(record->item->GetName(),
                       record->source ? std::string() : record->currentValue);
  }
  return true;
}

bool ColorDropSaveData::ApplyTo(HOMMinigameBase* minigame) {
  auto* game = dynamic_cast<HOMMinigameDropBase*>(minigame);
  if (!game || !game->room) return false;
  // Rebuilds the records first so saved names can be looked up on fresh items.
  game->BuildDropItems();
  for (const auto& [name, value] : pairs) {
    for (DropItemRecord* record : game->records) {
      if (!record->item || record->item->GetName() != name) continue;
      // An empty value, or a name the room no longer has, leaves the record as built.
      if (!value.empty() && game->room->FindItem(name)) {
        game->ApplyValue(record, value);
        // Done is recomputed from the value instead of saved, so it follows the current matching
        // rule.
        record->done = game->IsMatch(record, value);
      }
      // Only the first record with the name takes the value.
      break;
    }
  }
  return true;
}

namespace {

// One field: the text up to its NUL, never past the field; a field without one is ended
// where a NUL would have to stand.
bool ReadColorDropField(vfs::FileData& data, std::string& text) {
  char field[ColorDropSaveData::kFieldBytes];
  text.clear();
  if (!ReadSaveBytes(data, field, ColorDropSaveData::kFieldBytes)) return false;
  // The text stops at the first NUL or after kFieldBytes - 1 bytes, whichever comes first.
  text.assign(field, strnlen(field, ColorDropSaveData::kFieldBytes - 1));
  return true;
}

}  // namespace

bool ColorDropSaveData::Read(vfs::FileData& data, AbstractMinigameSave* record) {
  auto* save = dynamic_cast<ColorDropSaveData*>(record);
  if (!save) return false;
  uint32_t word = 0;
  if (!ReadSaveU32(data, word)) return false;
  save->pairs.clear();
  // A count above the int32 range becomes negative, and then no pair is read.
  const int32_t count = static_cast<int32_t>(word);
  // Each pair is read before it is kept: a damaged count ends at the block's end, it never
  // sizes anything.
  for (int32_t i = 0; i < count; ++i) {
    std::string name;
    std::string value;
    if (!ReadColorDropField(data, name) || !ReadColorDropField(data, value)) return false;
    save->pairs.emplace_back(std::move(name), std::move(value));
  }
  return true;
}

bool ColorDropSaveData::Write(util::AbstractFile& file, AbstractMinigameSave* record) {
  auto* save = dynamic_cast<ColorDropSaveData*>(record);
  if (!save) return false;
  // The layout is the pair count followed by two fixed-size fields per pair, name then value,
  // which Read expects in the same order.
  if (!WriteSaveU32(file, static_cast<uint32_t>(save->pairs.size()))) return false;
  for (const auto& [name, value] : save->pairs) {
    // Each text is cut to 249 bytes on a character boundary and padded to the field.
    if (!WriteSaveText(file, name) || !WriteSaveText(file, value)) return false;
  }
  return true;
}

// ---- registration --------------------------------------------------------------------------

namespace {

HOMMinigameBase* MakeColorDropper(HOMRoom* room) { return new HOMMinigameColorDropper(room); }

}  // namespace

void RegisterDropMinigames() {
  // The key must equal the one used for the save record so saved games find this type.
  HOMMinigameTypeRegistry::Instance().Add("colordrop", &MakeColorDropper, false);
}

void RegisterColorDropSaveRecord() {
  // Pairs Create, Read and Write under the same "colordrop" key as the game type.
  HOMMinigameSaveRegistry::Instance().Add("colordrop", &ColorDropSaveData::Create,
                                          &ColorDropSaveData::Read, &ColorDropSaveData::Write,
                                          false);
}

}  // namespace hom
