/*
 * Runs a well-based minigame as one room item. On load the minigame creates the well, puts the
 * item on the table through the table-top rules, and starts a new game if those rules allow it.
 * Both the room and the minigame may tick the well each frame; two flags let whichever comes first
 * tick it and make the other skip. The win test waits for item actions and any end delay, marks
 * the game solved once the board reports it over, and then starts the win when nothing is busy.
 */
#include "hom/puzzles/hom_match3_minigame.h"

#include "background/bg_scene.h"
#include "hom/data/hom_data_minigames.h"
#include "hom/puzzles/hom_table_top.h"
#include "hom/puzzles/hom_well_match3.h"
#include "hom/room/hom_room.h"
#include "ui/mouse_device.h"

namespace hom {

// ---- the well item -------------------------------------------------------------------------

HOMWellItem::HOMWellItem(HOMRoom* room, HOMMinigameWell* ownerMinigame, well::BaseWell* wellObject)
    : HOMItem(room), owner(ownerMinigame), well(wellObject) {}

HOMWellItem::~HOMWellItem() {
  delete well;
  delete backdrop;
}

void HOMWellItem::TickWell(float dt) {
  // Cleared first so it stays null without a well.
  hoveredBlock = nullptr;
  if (!well) return;
  well->Update(dt);
  hoveredBlock = well->GetBlockAtPoint(input::MouseDevice::Instance().position);
}

void HOMWellItem::Update(float dt) {
  // The minigame already ticked the well this frame: clear its flag and skip.
  if (dt > 0.0f && tickedByMinigame) {
    tickedByMinigame = false;
  } else if (dt > 0.0f) {
    TickWell(dt);
    tickedByRoom = true;
  } else if (well) {
    hoveredBlock = well->GetBlockAtPoint(input::MouseDevice::Instance().position);
  }
  HOMItem::Update(dt);
}

void HOMWellItem::Draw(const Vec2& position, const Vec2& /*viewOrigin*/, float zoom) {
  if (backdrop) {
    // Draw order is the backdrop background, then the well, then the backdrop foreground on top.
    backdrop->SetCameraPosition(position);
    backdrop->RenderBackground(zoom);
  }
  if (well) well->Draw();
  if (backdrop) backdrop->RenderForeground(zoom);
}

// The block at the point itself, not the one hovered at the last tick: a click that comes in
// the frame the cursor reached a block is the block's.
bool HOMWellItem::HitTest(const Vec2& point) {
  return well && well->GetBlockAtPoint(point) != nullptr;
}

// ---- the well minigame ---------------------------------------------------------------------

HOMMinigameWell::HOMMinigameWell(HOMRoom* minigameRoom) : HOMMinigameBase(minigameRoom) {
  familyCode = kFamilyWell;
}

HOMMinigameWell::~HOMMinigameWell() {
  // Takes the well item off the table before the pointer is dropped.
  tabletop_rules::RemoveTableItem(*this, wellItem);
  wellItem = nullptr;
}

void HOMMinigameWell::LoadData(const MinigameInfo* record) {
  HOMMinigameBase::LoadData(record);
  FindItemList(data);
  // The subclass builds the board here, so its parameters are read during load.
  wellItem = new HOMWellItem(room, this, CreateGameObject());
  tabletop_rules::AddTableItem(*this, wellItem, std::string());
  // A new game is set up only when the table-top rules allow a start.
  if (tabletop_rules::PrepareStart(*this)) NewGame();
}

void HOMMinigameWell::Begin() {
  StartEndDelay(false);
  // The subclass hook runs only on a fresh start, and before the base Begin.
  if (freshStart) OnFreshBegin();
  HOMMinigameBase::Begin();
}

void HOMMinigameWell::Update(float dt) {
  HOMMinigameBase::Update(dt);
  if (!wellItem || dt <= 0.0f) return;
  // The room ticked the well this frame: clear its flag and skip this tick.
  if (wellItem->tickedByRoom) {
    wellItem->tickedByRoom = false;
    return;
  }
  wellItem->TickWell(dt);
  wellItem->tickedByMinigame = true;
}

bool HOMMinigameWell::IsWon() {
  // Returns true only when a running end delay is done; pending item actions hold everything back.
  if (wellItem && !wellItem->GetActions().empty()) return false;
  if (IsEndDelayRunning()) return IsEndDelayDone();
  // OnSolved runs once, when the board first reports game over.
  if (!solved && IsGameOver()) OnSolved();
  if (solved && !IsBusy()) tabletop_rules::StartWin(*this);
  return false;
}

void HOMMinigameWell::AutoSolve() { tabletop_rules::AutoSolve(*this); }

int32_t HOMMinigameWell::OnClick(const HOMMinigameClick& click) {
  const int32_t guard = tabletop_rules::ClickGuard(*this, click.item, wellItem);
  // A guard result of 0 or more is the click's answer as it stands.
  if (guard >= 0) return guard;
  // Items are set up again only when the pick reached a board.
  if (OnTablePick()) SetupItems();
  return kClickTaken;
}

void HOMMinigameWell::OnClickRefused() { tabletop_rules::EmptyClick(*this); }

void HOMMinigameWell::RequestClose() { tabletop_rules::OutsideClick(*this); }

// Only match-3 boards are told to wait for the button's release; other wells ignore this.
void HOMMinigameWell::IgnoreHeldPress() {
  // The match-3 board picks a block when it sees the button held.
  if (auto* board = dynamic_cast<HOMMatch3Well*>(GetGameObject())) board->WaitForRelease();
}

// ---- match-3 -------------------------------------------------------------------------------

HOMMatch3Well* HOMMinigameMatch3::GetBoard() const {
  // Null when the well is not a match-3 board.
  return dynamic_cast<HOMMatch3Well*>(GetGameObject());
}

bool HOMMinigameMatch3::IsGameOver() {
  HOMMatch3Well* board = GetBoard();
  // The game is not over while the board is still panning, even if it is complete.
  return board && !board->IsPanning() && board->IsComplete();
}

bool HOMMinigameMatch3::OnTablePick() {
  HOMMatch3Well* board = GetBoard();
  if (!board) return false;
  // Uses the mouse position, not the click's item.
  board->OnClick(input::MouseDevice::Instance().position, 0);
  // Returns false only when there is no board, so OnClick skips SetupItems.
  return true;
}

}  // namespace hom
