/*
 * Implements the game's script actions and registers them under their action names. Each action
 * reads its parameters from the Var1 to Var3 fields of its action record through Var. It checks
 * them together with the item, the room or the current flow state, and logs a warning when
 * something is missing. Every path of each Execute marks the action done within the same call.
 * START_GAME and START_MAP move between the play, game map and shop states, SHOW_TROPHY opens the
 * trophy panel, ADD_MONEY and ADD_BONUS share one class that differs only in how the summary
 * records the amount, and TEST_GAME runs one of two action lists.
 */
#include "game/screens/cuc_actions.h"

#include <algorithm>
#include <cstdint>

#include "core/log.h"
#include "core/string_util.h"
#include "game/screens/cuc_game_map_state.h"
#include "game/screens/cuc_game_summary_ui.h"
#include "game/screens/cuc_play_state.h"
#include "game/screens/cuc_trophy_ui.h"
#include "game/tables/cuc_tables.h"
#include "game/tables/game_variables.h"
#include "gameflow/game_flow_manager.h"
#include "hom/core/hom_popup_manager.h"
#include "hom/core/hom_sound_event_manager.h"
#include "hom/data/hom_data.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_room.h"


namespace {

// Returns Var1 for n 1, Var2 for n 2 and Var3 for any other n. With no record it returns a shared
// empty string, so callers only have to test empty().
const std::string& Var(const hom::HOMAction& action, int n) {
  static const std::string kEmpty;
  const hom::ActionInfo* record = action.GetRecord();
  if (!record) return kEmpty;
  return n == 1 ? record->Var1 : n == 2 ? record->Var2 : record->Var3;
}

std::string CurrentStateName() {
  return gameflow::GameFlowManager::Instance().GetCurrentStateName();
}

// The registry's factory for every action that uses the plain HOMAction constructor.
template <typename T>
std::unique_ptr<hom::HOMAction> Make(hom::HOMItem* item, hom::ActionInfo* record,
                                     hom::HOMRoom* room) {
  return std::make_unique<T>(item, record, room);
}

// ADD_MONEY and ADD_BONUS need separate factories because the bonus flag is not part of the
// factory's arguments.
std::unique_ptr<hom::HOMAction> MakeAddMoney(hom::HOMItem* item, hom::ActionInfo* record,
                                             hom::HOMRoom* room) {
  return std::make_unique<CucAddMoney>(item, record, room, false);
}

std::unique_ptr<hom::HOMAction> MakeAddBonus(hom::HOMItem* item, hom::ActionInfo* record,
                                             hom::HOMRoom* room) {
  return std::make_unique<CucAddMoney>(item, record, room, true);
}

}  // namespace

CucStartGame::~CucStartGame() = default;
CucStartMap::~CucStartMap() = default;
CucShowTrophy::~CucShowTrophy() = default;
CucActionTestGame::~CucActionTestGame() = default;

void CucStartGame::Execute() {
  const std::string& game = Var(*this, 1);
  gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
  if (game.empty()) {
    VLOG(MSG_WARNING, "Start Game needs Var1 set!");
  } else if (auto* play = dynamic_cast<hom::HOMGameState*>(flow.Find("play")); !play) {
    VLOG(MSG_ERROR, "ERROR could not find state 'play' !!!");
  } else {
    play->SetNextRoom(game, -1.0f, false);
    // When play is already the current state, only the open popups are closed; otherwise the flow
    // fades into play.
    if (flow.GetCurrentState() == play) {
      hom::HOMPopupManager::Instance().CloseAll(true);
    } else {
      flow.TransitionTo("fade", "play", std::string(), gameflow::TransitionCallback());
    }
    CompleteTutorialStep(2);
  }
  SetDone(true);
}

void CucStartMap::Execute() {
  gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
  // With no current state, the action does nothing but mark itself done.
  if (flow.GetCurrentState()) {
    const std::string name = CurrentStateName();
    // State names are compared without regard to case. From the game map, the item's name goes to
    // the map state; from the shop, the flow goes to the game map.
    if (util::EqualsNoCase(name, "gamemap")) {
      if (!GetItem()) {
        VLOG(MSG_WARNING, "Start Map from the game map needs a valid item!");
      } else if (auto* map = dynamic_cast<CucGameMapState*>(flow.GetCurrentState())) {
        map->OnStartMap(GetItem()->GetName());
      }
    } else if (util::EqualsNoCase(name, "shop")) {
      GoToGameMapState(std::string(), hom::HOMGameState::Current());
    } else {
      VLOG(MSG_WARNING, "Start Map can only be called from shop or gamemap state!!");
    }
  }
  SetDone(true);
}

void CucShowTrophy::Execute() {
  if (!GetItem()) {
    VLOG(MSG_WARNING, "Show Trophy needs a valid item!");
  } else if (!GetRoom()) {
    VLOG(MSG_WARNING, "Show Trophy needs a valid room!");
  } else {
    CucTrophyInfoUI::Instance().Show(GetItem()->GetName(), GetRoom());
  }
  SetDone(true);
}

CucAddMoney::CucAddMoney(hom::HOMItem* item, hom::ActionInfo* record, hom::HOMRoom* room,
                         bool bonus)
    : HOMAction(item, record, room), bonus_(bonus) {}

CucAddMoney::~CucAddMoney() = default;

void CucAddMoney::Execute() {
  const std::string& text = Var(*this, 1);
  if (text.empty()) {
    VLOG(MSG_WARNING, "Add money needs Var1 set!");
    SetDone(true);
    return;
  }
  // The reader clamps to the 32-bit range, so a huge amount cannot wrap to a loss.
  const int32_t amount = hom::StringToInt(text, 0);
  // Only a positive amount is added. Zero or a negative value adds nothing and plays no sound.
  if (amount > 0) {
    AddMoney(amount);
    hom::HOMAudioManager::Instance().PlaySfx("cash_register", 1.0f);
    // Bonus money goes to the summary as a float earnings entry, and ordinary money goes to it as
    // level money.
    if (bonus_) {
      CucGameSummaryUI::Instance().AddEarnings(CucGameSummaryUI::kBonusMoney,
                                               static_cast<float>(amount));
    } else {
      CucGameSummaryUI::Instance().AddLevelMoney(amount);
    }
  }
  SetDone(true);
}

void CucActionTestGame::Execute() {
  const std::string& game = Var(*this, 1);
  const std::string& ifCurrent = Var(*this, 2);
  const std::string& ifOther = Var(*this, 3);
  // Var1 names a game. Var2 is the list to run when that game is the current one, and Var3 the
  // list to run otherwise. Either may be empty, but not both.
  if (game.empty() || (ifCurrent.empty() && ifOther.empty())) {
    VLOG(MSG_WARNING, "Game tests need at least Var1 and (Var2 or Var3) set!");
  } else if (!GetRoom() && !GetItem()) {
    VLOG(MSG_WARNING, "Game tests need a valid room or item!");
  } else if (!util::EqualsNoCase(CurrentStateName(), "play")) {
    VLOG(MSG_WARNING, "Game tests can only be done during actual game!");
  } else if (CucPlayState* play = CucPlayState::Find(); play && play->GetCurrentGame()) {
    const std::string& chosen =
        util::EqualsNoCase(game, play->GetCurrentGame()->Name) ? ifCurrent : ifOther;
    if (!chosen.empty()) {
      // Done is set before the chosen list runs. The item's lists are used when there is an item,
      // and the room's lists only when there is none.
      SetDone(true);
      if (GetItem()) {
        GetItem()->RunActions(chosen);
      } else {
        GetRoom()->RunActions(chosen, false, std::string());
      }
      return;
    }
  }
  SetDone(true);
}

void RegisterCucActions() {
  hom::HOMActionRegistry& registry = hom::HOMActionRegistry::Instance();
  // ADD_MONEY and ADD_BONUS, below, build the same class with a different bonus flag.
  registry.Register("START_GAME", &Make<CucStartGame>, true);
  registry.Register("START_MAP", &Make<CucStartMap>, true);
  registry.Register("SHOW_TROPHY", &Make<CucShowTrophy>, true);
  registry.Register("ADD_MONEY", &MakeAddMoney, true);
  registry.Register("ADD_BONUS", &MakeAddBonus, true);
  registry.Register("TEST_GAME", &Make<CucActionTestGame>, true);
}
