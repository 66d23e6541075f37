/*
 * The game's rooms and dialogs, layered on the framework's. CucRoom counts down a glint timer in
 * Update, and clicks and releases restart it. When the timer runs out it glints a random item that
 * may sparkle. Tooltips go to the game-screen UI. Each shown hint restarts the hint recharge and
 * adds a penalty. Numbered failure messages rotate so the same one is not picked twice in a row. A
 * busy cursor is held across transitions. CucDialog blocks the UI clock for as long as it lives.
 * OpenCucDialog names a new room dialog, picks its speaker and adds it as an overlay.
 */
#include "game/screens/cuc_game_room.h"

#include <string>
#include <vector>

#include "core/random_gen.h"
#include "core/string_util.h"
#include "cutscene/dialog_data.h"
#include "game/screens/cuc_game_item.h"
#include "game/screens/cuc_game_ui.h"
#include "game/screens/cuc_reward_items.h"
#include "game/tables/cuc_tables_shop.h"
#include "game/tables/game_variables.h"
#include "hom/core/hom_cursor_manager.h"
#include "hom/core/hom_game_rms.h"
#include "hom/core/hom_inventory.h"
#include "hom/core/hom_overlay.h"
#include "hom/core/hom_popup_manager.h"
#include "hom/core/hom_sys_opt.h"
#include "hom/data/hom_data_items.h"
#include "hom/room/hom_effect.h"
#include "hom/room/hom_item.h"
#include "hom/state/hom_game_state.h"
#include "script/script_constants.h"

namespace {

// Pushed in OnTransitionStart and popped in OnTransitionEnd, so the two calls must pair up under
// this same id.
constexpr int32_t kTransitionBusyCounter = 5;
constexpr int32_t kOverlayTutorial = 4;

bool HasRequiredItem(const hom::ItemInfo* record) {
  return CucSpecialItemData::Instance().HasRequiredItem(CucInventoryName(record));
}

}  // namespace

// Draws from 1..5 and steps off the previous number, wrapping 6 to 1. With last 5, a draw of 5
// becomes 6, then 1; with last 3, a draw of 3 becomes 4. The result never equals a previous value
// in 1..5.
int32_t CucNextMessageNumber(int32_t last) {
  int32_t n = RandomGen::Instance().RangeInt(1, 5);
  if (n == last) n = n + 1;
  if (n == 6) n = 1;
  return n;
}

// --- CucRoom ----------------------------------------------------------------------------------

CucRoom::CucRoom() {
  // Both fields start at the full wait, so the first glint waits a whole period; kDefaultGlintTime
  // applies when the script constant is absent.
  const float wait = script::ScriptConstants::Lookup("GLINT_TIMER_EASY", kDefaultGlintTime);
  glint_.duration = wait;
  glint_.remaining = wait;
}

CucRoom::~CucRoom() = default;

void CucRoom::Update(float dt) {
  hom::HOMRoom::Update(dt);
  glint_.remaining -= dt;
  // On expiry the timer reloads the full duration and drops any overshoot. It glints only when a
  // game state exists and hints are offered unasked.
  if (glint_.remaining < 0.0f) {
    glint_.remaining = glint_.duration;
    if (hom::HOMGameState::Current() && hom::HintsOfferedUnasked()) GlintRandomItem();
  }
}

void CucRoom::GlintRandomItem() {
  hom::HOMGameState* state = hom::HOMGameState::Current();
  // Nothing glints while the state is busy, while another room is current, or while popups
  // animate.
  if (!state || state->IsBusy() || state->GetRoom() != this) return;
  if (hom::HOMPopupManager::Instance().IsAnimating()) return;
  std::vector<hom::HOMItem*> candidates;
  for (hom::HOMItem* item : Items.Items()) {
    if (item && CanSparkle(item)) candidates.push_back(item);
  }
  if (candidates.empty()) return;
  // The index range is 0..size-1; three candidates give 0..2.
  const int32_t last = static_cast<int32_t>(candidates.size()) - 1;
  ShowGlint(candidates[static_cast<size_t>(RandomGen::Instance().RangeInt(0, last))]);
}

void CucRoom::OnClick(const Vec2& position, bool secondary) {
  // Restarting here means a glint comes only after a full idle period without clicks.
  RestartGlintTimer();
  hom::HOMRoom::OnClick(position, secondary);
  // The room's messages keep off what was pressed (the room forgets an item the click took).
  CucGameUI::Instance().SetActedItem(this, HoveredItem);
}

void CucRoom::OnRelease(const Vec2& position, bool secondary) {
  RestartGlintTimer();
  hom::HOMRoom::OnRelease(position, secondary);
}

// Empty text always reaches the UI, even while the tutorial overlay (kind kOverlayTutorial) is
// open.
void CucRoom::ShowTooltip(const std::string& text, float seconds, int32_t priority) {
  // The tutorial's own bubble speaks while it is open.
  if (!text.empty() &&
      hom::HOMPopupManager::Instance().FindOverlay(std::string(), kOverlayTutorial, nullptr)) {
    return;
  }
  CucGameUI::Instance().SetTooltip(text, seconds, priority);
}

bool CucRoom::IsTooltipShown() {
  return CucGameUI::Instance().IsTooltipShown();
}

void CucRoom::ShowItemTooltip(const hom::ItemRecordView* record, hom::HOMItem* item) {
  hom::HOMRoom::ShowItemTooltip(record, item);
  if (record && item) CucGameUI::Instance().SetTooltipItem(item);
}

void CucRoom::GlowItem(hom::HOMItem* item, const std::string& effect) {
  item->RunActions("GLOW_ITEM");
  CreateEffectOnItem(effect, item, item, 1);
}

void CucRoom::ShowHintFX(hom::HOMItem* item, int32_t word) {
  // Without an item the player sees NO_HINTS_HERE, and no recharge or penalty is charged.
  if (!item) {
    ShowTooltip("NO_HINTS_HERE", kHintMessageSeconds, 0);
    hom::HOMRoom::ShowHintFX(nullptr, word);
    return;
  }
  CucGameUI::Instance().RestartHintRecharge();
  CucGameUI::Instance().AddHintPenalty();
  const hom::ItemInfo* record = item->GetRecord();
  // Items with no record, or whose record has no HintFX of its own, get the generic glow.
  if (!(record && !record->HintFX.empty())) GlowItem(item, "vfx_hint");
  hom::HOMRoom::ShowHintFX(item, word);
}

void CucRoom::ShowHintFXList(const std::vector<hom::HOMItem*>& items) {
  if (items.empty()) {
    hom::HOMRoom::ShowHintFXList(items);
    return;
  }
  // One recharge and one penalty per list, however many items it holds.
  CucGameUI::Instance().RestartHintRecharge();
  CucGameUI::Instance().AddHintPenalty();
  for (hom::HOMItem* item : items) {
    if (!item) continue;
    const hom::ItemInfo* record = item->GetRecord();
    if (!(record && !record->HintFX.empty())) GlowItem(item, "vfx_hint");
  }
  // The framework's list hint only plays each item's own effect: no second charge.
  hom::HOMRoom::ShowHintFXList(items);
}

void CucRoom::ShowGlint(hom::HOMItem* item) {
  if (!item) {
    hom::HOMRoom::ShowSparkleFX(nullptr);
    return;
  }
  const hom::ItemInfo* record = item->GetRecord();
  if (!(record && !record->SparkleFX.empty())) GlowItem(item, "vfx_glint");
  hom::HOMRoom::ShowSparkleFX(item);
}

bool CucRoom::CanSparkle(hom::HOMItem* item) {
  if (!hom::HOMRoom::CanSparkle(item)) return false;
  const Vec2 p = item->GetPosition(false);
  // An item whose position lies outside 0..1 on either axis never sparkles.
  if (p.x < 0.0f || p.y < 0.0f || p.x > 1.0f || p.y > 1.0f) return false;
  const hom::ItemInfo* record = item->GetRecord();
  // An item with no record sparkles once the framework allows it. Otherwise its required item must
  // be held, and an item that starts a minigame sparkles only while that minigame's room still has
  // a wanted item.
  if (!record) return true;
  if (!HasRequiredItem(record)) return false;
  std::string started;
  if (GetMinigameStartedByItem(item, &started) && !started.empty() &&
      !HasWantedItemInMinigameRoom(started, this)) {
    return false;
  }
  return true;
}

bool CucRoom::CanHintItem(hom::HOMItem* item) {
  // During a search the room's own hint (the search's fallback) points only at what the search
  // still looks for; with nothing left it says there is no hint here.
  if (!IsWantedByOpenSearch(item, this)) return false;
  // Items without a record are hintable as soon as the open search wants them.
  if (!item || !item->GetRecord()) return true;
  return HasRequiredItem(item->GetRecord());
}

void CucRoom::ShowFoundMessage(const std::string& itemName) {
  hom::HOMRoom::ShowFoundMessage(itemName);
  hom::HOMInventory* inventory = hom::HOMInventory::Current();
  if (!inventory) return;
  const hom::ItemInfo* record = hom::ItemData::Instance().Find(itemName);
  if (!record) return;
  Vec2 position(0.0f, 0.0f);
  Vec2 size(0.0f, 0.0f);
  // The effect takes the found item's inventory slot position and size. It is skipped when there
  // is no inventory, the name is unknown, or no slot is found.
  if (!inventory->GetRecordSlotPosition(position, record, false, &size)) return;
  hom::HOMEffectFactory::Instance().Create("inventoryfx", position, size, true, -1, nullptr);
}

std::string CucRoom::GetCombineFailedText() {
  // Each message kind keeps its own last number, giving keys like DEFAULT_COMBINE_FAILED_1 through
  // _5.
  lastCombineFailed_ = CucNextMessageNumber(lastCombineFailed_);
  return "DEFAULT_COMBINE_FAILED_" + std::to_string(lastCombineFailed_);
}

std::string CucRoom::GetNeedCompleteSetText() {
  lastNeedSet_ = CucNextMessageNumber(lastNeedSet_);
  return "NEED_COMPLETE_SET_" + std::to_string(lastNeedSet_);
}

void CucRoom::OnTransitionEnd() {
  hom::HOMCursorManager::Instance().PopBusy(kTransitionBusyCounter);
}

void CucRoom::OnTransitionStart() {
  hom::HOMCursorManager::Instance().SetCursor(0, false, false);
  hom::HOMCursorManager::Instance().PushBusy(kTransitionBusyCounter);
}

// --- CucDialog --------------------------------------------------------------------------------

CucDialog::CucDialog(hom::HOMRoom* room, const std::string& dialogData)
    : hom::HOMDialog(room, dialogData) {
  // The blocker is keyed by this dialog, and the destructor releases the same key.
  CucGameUI::Instance().SetClockBlocker(true, this);
}

CucDialog::~CucDialog() {
  // At exit the game-screen UI may be gone already; a dialog never builds it again.
  if (CucGameUI* ui = CucGameUI::Existing()) ui->SetClockBlocker(false, this);
}

void SetDialogSpeakerFromRoom(hom::HOMDialog* dialog, hom::HOMRoom* room) {
  if (!dialog || !room) return;
  const cutscene::DialogScene* scene =
      cutscene::DialogDataSet::Instance().Find(dialog->dialogName);
  if (!scene) return;
  // Slot order decides the speaker: the first non-empty slot name whose room item is shown wins.
  // If none matches, the speaker is left unset.
  for (const std::string& character : scene->SlotName) {
    if (character.empty()) continue;
    hom::HOMItem* standing = room->FindItem(character);
    if (standing && standing->IsShown()) {
      dialog->SetItem(standing);
      return;
    }
  }
}

CucDialog* OpenCucDialog(hom::HOMRoom* room, const std::string& dialogName) {
  hom::HOMSysOpt* options = hom::HOMSysOpt::Instance();
  if (!options) return nullptr;
  // The dialog is created unnamed and named afterwards, so the speaker lookup finds the scene by
  // this name.
  hom::HOMDialog* made = hom::CreateRoomDialog(room, std::string());
  if (!made) return nullptr;
  made->SetDialogName(dialogName);
  SetDialogSpeakerFromRoom(made, room);
  hom::HOMPopupManager::Instance().AddOverlay(made, true, std::string(), std::string(),
                                              std::string());
  // The overlay is added whatever the cast gives; the caller gets null when the factory built a
  // dialog that is not a CucDialog.
  return dynamic_cast<CucDialog*>(made);
}
