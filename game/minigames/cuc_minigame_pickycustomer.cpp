/*
 * The picky customer game and its panel. The minigame is a subset hidden-object game in which a
 * click on a listed ware that no running request wants counts as a wrong pick, each find pays
 * PICKY_CUSTOMER money with a money effect, and hints fall back to sub-game starters an active
 * request wants. The panel takes the game screen's sub-panel and shows three clue texts for the
 * first open request, a customer picture and a two-digit count of requests left. SetItemList only
 * stores new clue keys and sets refreshPending_; Update writes them once no transition runs, and
 * picks the picture from the kVarPickyCustomer game variable or at random. Close writes the
 * picture back to that variable unless completed_ is set.
 */
#include "game/minigames/cuc_minigame_pickycustomer.h"

#include <cstdio>
#include <vector>

#include "core/random_gen.h"
#include "core/string_util.h"
#include "game/minigames/cuc_minigame_fastshopper.h"
#include "game/minigames/cuc_ui_fastshopper.h"
#include "game/screens/cuc_game_item.h"
#include "game/screens/cuc_game_summary_ui.h"
#include "game/screens/cuc_game_ui.h"
#include "game/tables/game_variables.h"
#include "hom/core/hom_cursor_manager.h"
#include "hom/data/hom_data_minigames.h"
#include "hom/minigame/hom_minigame_ho.h"
#include "hom/minigame/hom_open_minigames.h"
#include "hom/room/hom_effect.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_item_transition.h"
#include "hom/room/hom_room.h"
#include "script/script_constants.h"
#include "ui/ui_roller.h"
#include "ui/ui_widget.h"

int32_t CucMinigamePickyCustomer::OnClick(const hom::HOMMinigameClick& click) {
  // While any item transition runs, every click is swallowed.
  if (hom::HOMTransitionManager::IsBusy()) return hom::kClickSwallowed;
  // Every ware of the market is on the list, so the subset game would swallow a click on one
  // that a later customer wants without a word; to this customer it is a wrong pick.
  if (IsWaitingWare(click.item)) {
    OnItemWrong(click.item);
    return hom::kClickSwallowed;
  }
  return hom::HOMMinigameHOSubset::OnClick(click);
}

bool CucMinigamePickyCustomer::IsWaitingWare(hom::HOMItem* item) {
  // In any of these states the click goes on to the subset game's own handling.
  if (!item || solved || invalid || IsEndDelayRunning() || !item->GetRecord()) return false;
  // A cursor still blocked for clicks also leaves the click to the subset game.
  if (hom::HOMCursorManager::Instance().GetBusy(kClickBlockCounter) > 0) return false;
  if (IsItemBusy(item, 0) || item->HasBlockingAction()) return false;
  const bool listed = hom::HOMMinigameHO::IsItemListed(item, true) ||
                      hom::HOMMinigameHO::IsItemInListedGroup(item, true);
  // Listed by name or through a listed group, yet not among the running entries.
  return listed && FindRunning(item) < 0;
}

void CucMinigamePickyCustomer::FoundItem(hom::HOMItem* item, const hom::GroupInfo* group) {
  // The subset game's found handling runs first.
  hom::HOMMinigameHOSubset::FoundItem(item, group);
  const int32_t amount = GetPickyCustomerMoney();
  if (amount <= 0) return;
  AddMoney(amount);
  CucGameSummaryUI::Instance().AddEarnings(CucGameSummaryUI::kBonusMoney,
                                           static_cast<float>(amount));
  if (!item) return;
  Vec2 position = item->GetPosition(true);
  position.y -= item->GetSize().y * 0.5f;
  hom::HOMEffectFactory::Instance().Create(
      "moneyfx[$" + util::IntToGroupedString(amount, ',', 3) + "]", position, item->GetSize(),
      true, 0, nullptr);
}

int32_t CucMinigamePickyCustomer::HintItem(hom::HOMItem** out) {
  const int32_t given = hom::HOMMinigameHOSubset::HintItem(out);
  if (given >= 1) return given;
  std::vector<hom::HOMItem*> starters;
  // The same fallback as the search's, with the fast shopper's active-request predicate.
  if (FindSubGameStarterItems(this, starters, &CucMinigameFastShopper::IsWantedByActiveEntry,
                              this) == 0) {
    return given;
  }
  // A draw from 0 to 0x7fff modulo the number of starters picks one.
  const auto pick = static_cast<size_t>(RandomGen::Instance().RangeInt(0, 0x7fff)) % starters.size();
  if (out) {
    *out = starters[pick];
  } else if (room) {
    room->ShowHintFX(starters[pick], 0);
  }
  return hom::kHintGiven;
}

// --- CucPickyCustomerUI -------------------------------------------------------------------------

CucPickyCustomerUI::CucPickyCustomerUI(hom::HOMRoom* room, ui::UIWidget* panel)
    : hom::HOMMinigameUIBase(room, panel) {
  kindName = kKind;
}

void CucPickyCustomerUI::Load() {
  panel = CucGameUI::Instance().GetPanelWidget(kPanelIndex);
  if (!panel) return;
  for (int k = 0; k < 3; ++k) {
    clues_[k].widget = panel->FindByNameF("clue%i", k + 1);
    clues_[k].textWidget = panel->FindByNameF("clue%i_text", k + 1);
    // Clue texts start empty until a request arrives.
    if (clues_[k].textWidget) clues_[k].textWidget->SetText(std::string());
  }
  for (int i = 0; i < 2; ++i) {
    rollers_[i] = panel->FindByNameF("pc_num%i", i + 1);
    // Both rollers start at 0.
    if (auto* roller = dynamic_cast<ui::UIRollerWidget*>(rollers_[i])) roller->SetCurrent(0, true);
  }
  icon_ = panel->FindByName("pickycustomer_icon");
  if (icon_) icon_->SetStateImage(0, std::string());
}

void CucPickyCustomerUI::Open() {
  CucGameUI::Instance().ShowMinigamePanel(kPanelIndex);
  completedView_ = false;
  // The first counter set after each opening passes true to the rollers.
  instantCounters_ = true;
}

void CucPickyCustomerUI::Close() {
  hom::HOMMinigameUIBase::Close();
  CucGameUI::Instance().ShowMinigamePanel(0);
  // Keeps the current picture for the next opening unless completed_ is set, in which case 0 is
  // stored.
  SetGameVariable(kVarPickyCustomer, completed_ ? 0 : picture_);
}

bool CucPickyCustomerUI::GetEntryPosition(const std::string&, Vec2& out) {
  if (!icon_) return false;
  out = icon_->position + icon_->size * 0.5f;
  return true;
}

void CucPickyCustomerUI::SetItemList(hom::MinigameListRecord** records, int32_t count, bool) {
  const hom::MinigameListRecord* first = nullptr;
  // The first record not yet done is the current request.
  for (int32_t i = 0; records && i < count && !first; ++i) {
    if (records[i] && !records[i]->done) first = records[i];
  }
  // Only a new key, compared case-insensitively, rebuilds the clues, so the same request again
  // keeps its picture; the texts are "<key>_CLUE_1" to "_CLUE_3", cut at 299 characters.
  if (first && !first->key.empty() && !util::EqualsNoCase(request_, first->key)) {
    for (int k = 0; k < 3; ++k) {
      char text[300];
      std::snprintf(text, sizeof(text), "%s_CLUE_%i", first->key.c_str(), k + 1);
      clues_[k].text = text;
    }
    refreshPending_ = true;
    request_ = first->key;
    // Zero makes Update choose a picture again.
    picture_ = 0;
  }
  auto* search = dynamic_cast<hom::HOMMinigameHO*>(minigame);
  completedView_ = search && search->IsAllFound();
  // The counter is only updated for rows of type "ho_pickycustomer".
  if (minigame && minigame->data && util::EqualsNoCase(minigame->data->Type, "ho_pickycustomer")) {
    const int32_t left = GetSubsetRequestsLeft(minigame);
    // The tens digit is not wrapped: 125 left gives 12 and 5.
    const int32_t digits[2] = {left / 10, left % 10};
    for (int i = 0; i < 2; ++i) {
      if (auto* roller = dynamic_cast<ui::UIRollerWidget*>(rollers_[i])) {
        roller->SetCurrent(digits[i], instantCounters_);
      }
    }
    instantCounters_ = false;
  }
}

void CucPickyCustomerUI::Update(float dt) {
  // New clues and picture wait until no transition runs.
  if (refreshPending_ && !hom::HOMTransitionManager::IsBusy()) {
    for (const Clue& clue : clues_) {
      if (clue.textWidget) clue.textWidget->SetText(clue.text);
    }
    if (icon_) {
      if (picture_ < 1) {
        // A picture stored by Close is taken once and the variable cleared.
        picture_ = GetGameVariable(kVarPickyCustomer);
        SetGameVariable(kVarPickyCustomer, 0);
      }
      if (picture_ < 1) {
        // CUSTOMER_COUNT defaults to 25 and is at least 1; a draw of 60 with 25 gives picture 11,
        // shown as pool image 10.
        int32_t count = static_cast<int32_t>(script::ScriptConstants::Lookup("CUSTOMER_COUNT", 25.0f));
        if (count < 1) count = 1;
        picture_ = RandomGen::Instance().RangeInt(0, 0x7fff) % count + 1;
      }
      icon_->SetStateImage(0, CustomerImagePool::PictureName(picture_ - 1));
    }
    refreshPending_ = false;
  }
  if (completedView_) {
    // Like the find-25 panel, an unsolved minigame open above a completed one is asked to close.
    hom::HOMMinigameBase* top = hom::HOMOpenMinigames::Instance().Top();
    if (top && top != minigame && !top->closeRequested && !top->solved) {
      top->closeRequested = true;
    }
  }
  // The base Update runs after the refresh here.
  hom::HOMMinigameUIBase::Update(dt);
}

hom::HOMMinigameBase* CreatePickyCustomer(hom::HOMRoom* room) {
  return new CucMinigamePickyCustomer(room);
}

hom::HOMMinigameUIBase* CreateCucPickyCustomerUI(hom::HOMRoom* room, ui::UIWidget* panel) {
  return new CucPickyCustomerUI(room, panel);
}
