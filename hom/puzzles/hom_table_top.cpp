/*
 * Implements the table-top family: the shared rule bodies in tabletop_rules, the table item that
 * ticks and draws its owned game object and optional backdrop, and the minigame that connects
 * them. LoadData wraps CreateGameObject's result in a table item, adds it to the room, then either
 * restores a save or calls NewGame. Begin calls OnFreshBegin only when no save was restored. IsWon
 * polls IsGameOver until the end delay runs, then reports that delay's completion. Clicks pass
 * ClickGuard first and reach OnTablePick only when they land on the table item itself.
 */
#include "hom/puzzles/hom_table_top.h"

#include "background/bg_scene.h"
#include "core/log.h"
#include "core/screen_metrics.h"
#include "hom/core/hom_cursor_manager.h"
#include "hom/data/hom_data_lists.h"
#include "hom/data/hom_data_minigames.h"
#include "hom/room/hom_room.h"
#include "puzzle/table_base.h"
#include "ui/mouse_device.h"

namespace hom {

// ---- shared bodies -------------------------------------------------------------------------

namespace tabletop_rules {

// Recording and restoring of changes are switched off before Init, and the item spans the full
// screen from 0,0. Without a room the item is still set up but joins no list.
void AddTableItem(HOMMinigameBase& minigame, HOMItem* item, const std::string& name) {
  item->SetRecordChanges(false);
  item->SetRestoreChanges(false);
  item->Init(name, std::string(), 0, 0, static_cast<int32_t>(ScreenMetrics.width),
             static_cast<int32_t>(ScreenMetrics.height), -1, std::string());
  item->SetActive(true);
  item->SetVisible(true);
  if (minigame.room) {
    minigame.room->Items.AddToItemList(item);
    minigame.room->SortItems(false);
  }
}

// Only this function clears freshStart. A restored save returns false, so LoadData skips NewGame
// and Begin skips OnFreshBegin.
bool PrepareStart(HOMMinigameBase& minigame) {
  minigame.StartEndDelay(false);
  if (minigame.RestoreSave(minigame.data)) {
    minigame.freshStart = false;
    return false;
  }
  return true;
}

// The continue tooltip appears for 4 seconds, and only when the record asks for click-to-continue.
void StartWin(HOMMinigameBase& minigame) {
  minigame.StartWinSequence(false);
  if (minigame.data && minigame.data->ClickContinue && minigame.room) {
    minigame.room->ShowTooltip(minigame.room->GetContinueText(), 4.0f, 0);
  }
}

// While the end delay runs, a second auto-solve skips that delay instead of starting the win
// again.
void AutoSolve(HOMMinigameBase& minigame) {
  if (minigame.IsEndDelayRunning()) {
    minigame.SkipEndDelay(true);
    return;
  }
  minigame.OnSolved();
  minigame.StartWinSequence(false);
}

// Order matters here. A solved game or a busy cursor refuses the click first. Next, a running end
// delay is skipped and the click swallowed, so the first click after a win only hurries the
// ending. A click on a busy item is swallowed, and a click anywhere but the table is not taken.
// OnClick returns any non-negative answer as it stands.
int32_t ClickGuard(HOMMinigameBase& minigame, HOMItem* clicked, HOMItem* table) {
  if (minigame.solved || HOMCursorManager::Instance().GetBusy(0) > 0) {
    return kClickNotTaken;
  }
  if (minigame.IsEndDelayRunning()) {
    minigame.SkipEndDelay(false);
    return kClickSwallowed;
  }
  if (clicked && minigame.IsItemBusy(clicked, 0)) return kClickSwallowed;
  if (!clicked || clicked != table) return kClickNotTaken;
  return -1;
}

void EmptyClick(HOMMinigameBase& minigame) {
  if (minigame.IsEndDelayRunning()) minigame.SkipEndDelay(false);
}

// During the end delay an outside click skips the delay; otherwise it asks for the minigame to
// close.
void OutsideClick(HOMMinigameBase& minigame) {
  if (minigame.IsEndDelayRunning()) {
    minigame.SkipEndDelay(true);
    return;
  }
  minigame.closeRequested = true;
}

// An item the room holds is removed through its list with deletion. One the room does not hold is
// deleted directly, so the item is freed either way.
void RemoveTableItem(HOMMinigameBase& minigame, HOMItem* item) {
  if (!item) return;
  if (minigame.room && minigame.room->Items.Contains(item)) {
    minigame.room->Items.Remove(item, true);
  } else {
    delete item;
  }
}

}  // namespace tabletop_rules

// ---- the table item ------------------------------------------------------------------------

HOMTabletopItem::HOMTabletopItem(HOMRoom* room, HOMMinigameTabletop* ownerMinigame,
                                 TableBase* game)
    : HOMItem(room), owner(ownerMinigame), gameObject(game) {}

// The item owns both the game object and the backdrop.
HOMTabletopItem::~HOMTabletopItem() {
  delete gameObject;
  delete backdrop;
}

// hoveredTile is cleared each frame, so it stays null without a game object. It is looked up after
// Tick, so it reflects this frame's layout.
void HOMTabletopItem::Update(float dt) {
  hoveredTile = nullptr;
  if (gameObject) {
    gameObject->Tick(dt);
    hoveredTile = gameObject->FindTileAt(input::MouseDevice::Instance().position);
  }
  HOMItem::Update(dt);
}

// The game object draws between the backdrop's background and foreground layers; viewOrigin is
// ignored.
void HOMTabletopItem::Draw(const Vec2& position, const Vec2& /*viewOrigin*/, float zoom) {
  if (backdrop) {
    backdrop->SetCameraPosition(position);
    backdrop->RenderBackground(zoom);
  }
  if (gameObject) gameObject->Render(false);
  if (backdrop) backdrop->RenderForeground(zoom);
}

// ---- the minigame --------------------------------------------------------------------------

HOMMinigameTabletop::HOMMinigameTabletop(HOMRoom* minigameRoom) : HOMMinigameBase(minigameRoom) {
  familyCode = kFamilyTabletop;
}

HOMMinigameTabletop::~HOMMinigameTabletop() {
  tabletop_rules::RemoveTableItem(*this, tableItem);
  tableItem = nullptr;
}

void HOMMinigameTabletop::LoadData(const MinigameInfo* record) {
  HOMMinigameBase::LoadData(record);
  FindItemList(data);
  // The game object exists before AddTableItem and before any NewGame call that may use it.
  tableItem = new HOMTabletopItem(room, this, CreateGameObject());
  tabletop_rules::AddTableItem(*this, tableItem, record ? record->Name : std::string());
  if (tabletop_rules::PrepareStart(*this)) NewGame();
}

void HOMMinigameTabletop::Begin() {
  StartEndDelay(false);
  if (freshStart) OnFreshBegin();
  HOMMinigameBase::Begin();
}

// Game over marks the game solved and starts the win, but returns false this call. Later calls
// report the end delay instead.
bool HOMMinigameTabletop::IsWon() {
  if (IsEndDelayRunning()) return IsEndDelayDone();
  if (IsGameOver()) {
    OnSolved();
    tabletop_rules::StartWin(*this);
  }
  return false;
}

int32_t HOMMinigameTabletop::OnClick(const HOMMinigameClick& click) {
  const int32_t guard = tabletop_rules::ClickGuard(*this, click.item, tableItem);
  if (guard >= 0) return guard;
  // SetupItems is empty in this base; only a derived kind gives a true pick any further effect.
  if (OnTablePick()) SetupItems();
  return kClickTaken;
}

TableBase* HOMMinigameTabletop::GetGameObject() const {
  return tableItem ? tableItem->gameObject : nullptr;
}

TableTile* HOMMinigameTabletop::GetHoveredTile() const {
  return tableItem ? tableItem->hoveredTile : nullptr;
}

TableTile* HOMMinigameTabletop::GetHintTile() const {
  return tableItem && tableItem->gameObject ? tableItem->gameObject->GetHintTile() : nullptr;
}

void HOMMinigameTabletop::SetTableLayer(int32_t value) {
  // An unchanged layer returns early, so the room is not re-sorted.
  if (!tableItem || tableItem->GetLayer() == value) return;
  tableItem->SetLayer(value);
  if (room) room->SortItems(false);
}

}  // namespace hom
