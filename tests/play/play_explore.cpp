#include "play/play_explore.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <utility>

#include "game/minigames/cuc_minigame_fastshopper.h"
#include "game/minigames/cuc_ui_fastshopper.h"
#include "game/screens/cuc_cutscene_state.h"
#include "game/screens/cuc_game_summary_ui.h"
#include "game/screens/cuc_game_ui.h"
#include "game/screens/cuc_play_state.h"
#include "game/tables/cuc_tables.h"
#include "game/tables/game_variables.h"
#include "gameflow/game_flow_manager.h"
#include "gameflow/popup_manager.h"
#include "hom/data/hom_data_groups.h"
#include "hom/data/hom_data_items.h"
#include "hom/data/hom_data_minigames.h"
#include "hom/minigame/hom_minigame_ho.h"
#include "hom/minigame/hom_minigame_ho_subset.h"
#include "hom/minigame/hom_open_minigames.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_room.h"
#include "hom/state/hom_game_state.h"
#include "platform/win32/messages.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace play {
namespace {

using Kind = PlayStep::Kind;
constexpr float kAreaWidth = 1024.0f;
constexpr float kAreaHeight = 768.0f;
// Frames a level may take to be left after its summary's OK (its fade and story's start).
constexpr long kLeaveFrames = 900;
// Frames a program end in a summary waits at most for its count to move.
constexpr long kCountWaitFrames = 400;
// Frames after a find's click in which its sound must have started.
constexpr long kFindSoundFrames = 45;
// Frames coins may lie on the counter before a player picks them up (they collect themselves
// after four seconds).
constexpr long kCoinFrames = 400;
// Actions without a find or a level's end before the explorer calls itself stuck.
constexpr long kStuckActions = 150;
// Starts of the program after the first: each is a session of its own, which costs.
constexpr int kMaxRestarts = 1;
// Actions after the last level ended by which the credits must have come.
constexpr long kCreditsActions = 60;

// The ways to leave: the pause's two, and the program's two ends.
enum Move : int { kMainMenu, kBackToShop, kCloseBox, kSigterm, kMoves };
constexpr const char* kMoveNames[kMoves] = {"main-menu", "shop", "close", "sigterm"};
// A won level's end, in the order its moments come.
constexpr const char* kEndMoments[] = {"end-delay", "completed", "reward", "summary"};
constexpr int kEndMomentCount = 4;

// A leave ("close@summary") in words.
std::string MoveWords(const std::string& key) {
  const size_t at = key.find('@');
  const std::string move = key.substr(0, at);
  const std::string moment = at == std::string::npos ? "" : key.substr(at + 1);
  static const std::map<std::string, std::string> moves = {
      {"main-menu", "the pause's Main menu"},
      {"shop", "the pause's Back to the shop"},
      {"close", "the window's close box"},
      {"sigterm", "SIGTERM"}};
  static const std::map<std::string, std::string> moments = {
      {"level", "in the level"},
      {"find", "within a second of a find, a ware flying to its customer"},
      {"end-delay", "in its end delay"},
      {"completed", "in its \"Well done!\" popup"},
      {"reward", "in its reward box"},
      {"summary", "in its summary's count"},
      {"story", "in a story"},
      {"map", "on the map"}};
  const auto m = moves.find(move);
  const auto t = moments.find(moment);
  return (m == moves.end() ? move : m->second) + " " + (t == moments.end() ? moment : t->second);
}

bool Clickable(ui::UIWidget* widget) {
  return widget && widget->IsShown() && widget->Active && widget->size.x > 0.0f &&
         widget->size.y > 0.0f && widget->position.x >= 0.0f && widget->position.y >= 0.0f &&
         widget->position.x + widget->size.x * 0.5f < 1.0f &&
         widget->position.y + widget->size.y * 0.5f < 1.0f;
}

// A button: something happens when it is clicked.
bool IsButton(ui::UIWidget* widget) {
  for (int32_t id : {ui::kEventLmbClick, ui::kEventLmbRelease, ui::kEventLmbDblClick}) {
    if (widget->delegates[id].IsSet() || !widget->eventChunks[id].empty()) return true;
  }
  return false;
}

void CollectClickable(ui::UIWidget* widget, std::vector<ui::UIWidget*>* out) {
  if (!widget || !widget->IsShown()) return;
  if (Clickable(widget) && IsButton(widget)) out->push_back(widget);
  std::vector<ui::UIWidget*> children;
  widget->CollectChildren(children);
  for (ui::UIWidget* child : children) CollectClickable(child, out);
}

ui::UIWidget* ShownWidget(const std::string& name) {
  for (ui::UIWidget* panel : ui::UIManager::Instance().GetPanels()) {
    if (!panel) continue;
    ui::UIWidget* found = panel->GetName() == name ? panel : panel->FindByName(name);
    if (found && found->IsShown()) return found;
  }
  return nullptr;
}

gameflow::UIPopup* TopPopup() {
  gameflow::UIPopup* top = gameflow::UIPopupManager::Instance().GetTopPopup();
  if (!top || !top->IsVisible() || top->hiding || !top->panel || !top->panel->IsShown())
    return nullptr;
  return top;
}

bool PopupUp(const std::string& name) {
  for (const auto& popup : gameflow::UIPopupManager::Instance().GetPopups()) {
    if (popup && popup->GetName() == name && popup->IsVisible() && !popup->hiding) return true;
  }
  return false;
}

hom::HOMRoom* LevelRoom() {
  hom::HOMGameState* state = hom::HOMGameState::Current();
  return state ? state->GetRoom() : nullptr;
}

// The room that takes the clicks: a board's, or a close-up drawn over the level's room.
hom::HOMRoom* ActiveRoom() {
  hom::HOMRoom* room = LevelRoom();
  for (int depth = 0; room && room->OverRoom && depth < 8; ++depth) room = room->OverRoom;
  hom::HOMMinigameBase* top = hom::HOMOpenMinigames::Instance().FindByKind(-1, -1, nullptr);
  if (top && top->room && top->room != LevelRoom()) return top->room;
  return room;
}

// The room of that name still open: the level's, a close-up over it, or a search's own
// (a search opened from the level draws its room over the level's as its child).
hom::HOMRoom* OpenRoomNamed(const std::string& name) {
  hom::HOMRoom* base = LevelRoom();
  int depth = 0;
  for (hom::HOMRoom* r = base; r && depth < 64; r = r->OverRoom, ++depth) {
    if (r->GetName() == name) return r;
  }
  depth = 0;
  for (hom::HOMRoom* r = base ? base->SubRoom : nullptr; r && depth < 64; r = r->SubRoom, ++depth) {
    if (r->GetName() == name) return r;
  }
  for (hom::HOMMinigameBase* open : hom::HOMOpenMinigames::Instance().List()) {
    if (open && open->room && open->room->GetName() == name) return open->room;
  }
  return nullptr;
}

long Digits(const std::string& text) {
  std::string digits;
  for (char c : text) {
    if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
  }
  return digits.empty() ? -1 : std::stol(digits);
}

// The frames the steps from the first one on wait in all: when the last of them runs,
// counted from the first.
long WaitedFrames(const std::vector<PlayStep>& steps, size_t first) {
  long total = 0;
  for (size_t i = first; i < steps.size(); ++i) {
    total += steps[i].kind == Kind::kWait ? steps[i].count : 0;
  }
  return total;
}

// Whether a search open in the item's room wants it now (a customer's ware included).
bool IsWanted(hom::HOMRoom* room, hom::HOMItem* item) {
  auto* open = dynamic_cast<hom::HOMMinigameHO*>(
      hom::HOMOpenMinigames::Instance().FindByRoom(room, -1, nullptr));
  return open && !open->solved &&
         (open->IsItemListed(item, true) || open->IsItemInListedGroup(item, true));
}

// Whether a click on the item is a find of a search's list (not a customer's ware).
bool IsListedFind(hom::HOMRoom* room, hom::HOMItem* item) {
  hom::HOMMinigameBase* open = hom::HOMOpenMinigames::Instance().FindByRoom(room, -1, nullptr);
  return IsWanted(room, item) && !dynamic_cast<hom::HOMMinigameHOSubset*>(open);
}

// The map's flare, not an effect named after it (the continent's reveal names the flare).
bool IsMapFlare(hom::HOMItem* item) {
  return item->GetTypeName() != "effect" && item->GetName().find("flare") != std::string::npos;
}

std::string StateName() { return gameflow::GameFlowManager::Instance().GetCurrentStateName(); }

bool Fading() { return gameflow::GameFlowManager::Instance().GetTransitions().IsRunning(); }

// The game the play screen runs, on the play screen.
const CucGameInfo* PlayingGame() {
  CucPlayState* play = StateName() == "play" ? CucPlayState::Find() : nullptr;
  return play ? play->GetCurrentGame() : nullptr;
}

// The game on the play screen is won and its end has not been given by a leave.
bool LevelWon() {
  CucPlayState* play = StateName() == "play" ? CucPlayState::Find() : nullptr;
  return play && play->GetCurrentGame() && play->IsGameWon() && !play->IsEndKept();
}

// What the level has earned in this visit (its finds' money, its customers', its quick finds),
// as its summary records it; a level resumed starts its record again.
long Earned() {
  const CucGameSummaryUI& summary = CucGameSummaryUI::Instance();
  return std::lround(summary.GetCounter(CucGameSummaryUI::kBonusMoney).target) +
         std::lround(summary.GetCounter(CucGameSummaryUI::kQuickFind).target);
}

// The same, as the program keeps it with the player's variables (read after a new start).
long EarnedKept() {
  return static_cast<long>(GetGameVariable(kVarSummaryFirst + 1 + CucGameSummaryUI::kBonusMoney)) +
         GetGameVariable(kVarSummaryFirst + 1 + CucGameSummaryUI::kQuickFind);
}

// The pay a won customer level still owes: the money lying on its counter, and each ware
// still flying to its customer, paid as it lands by the customer's hearts then (which only
// fall: at least the one-heart price, at most the price of the hearts it has now).
void PayOwed(long* least, long* most) {
  *least = 0;
  *most = 0;
  CucPlayState* play = StateName() == "play" ? CucPlayState::Find() : nullptr;
  auto* shopper =
      play ? dynamic_cast<CucMinigameFastShopper*>(play->GetCurrentMinigame()) : nullptr;
  CucFastShopperUI* panel = shopper ? shopper->GetPanel() : nullptr;
  if (!panel) return;
  for (const CucFastShopperUI::Money& money : panel->GetMoney()) {
    if (money.amount < 1) continue;
    *least += money.amount;
    *most += money.amount;
  }
  for (const CucMinigameFastShopper::Flight& flight : shopper->GetFlights()) {
    const hom::ItemInfo* record = flight.item ? flight.item->GetRecord() : nullptr;
    const std::string name =
        flight.group ? flight.group->Name : (record ? record->Name : std::string());
    if (flight.group && flight.item && shopper->IsItemInListedGroup(flight.item, true)) continue;
    const int32_t index = panel->FindCustomerIndex(name);
    if (index < 0) continue;
    const CucFastShopperUI::Customer* customer = panel->GetSeated()[static_cast<size_t>(index)];
    if (panel->FindMoneySlot(customer->slot) < 0) continue;
    *least += GetFastShopperHeartThreshold(0) * customer->wanted;
    *most += GetFastShopperHeartThreshold(std::max(customer->heartLevel, 0)) * customer->wanted;
  }
}

// The time bonus the game's data pays for a level won in that many seconds: the first reward
// tier whose time is not past; nothing when the play is untimed.
long TimeBonus(const CucGameInfo& game, float seconds) {
  if (GetGameVariable(kVarPlayMode) == 2) return 0;
  for (int i = 0; i < CucGameInfo::kRewardTiers; ++i) {
    if (game.RewardTime[i] >= 0.0f && seconds <= game.RewardTime[i]) return game.RewardMoney[i];
  }
  return 0;
}

const CucStoryboardInfo* CurrentStory() {
  auto* cutscene =
      dynamic_cast<CucCutsceneState*>(gameflow::GameFlowManager::Instance().GetCurrentState());
  return cutscene ? cutscene->GetStep() : nullptr;
}

}  // namespace

bool ExploreState::Load(const std::string& file) {
  std::ifstream in(file);
  if (!in) return false;
  std::string key;
  while (in >> key) {
    if (key == "seed") in >> seed;
    else if (key == "session") in >> session;
    else if (key == "actions") in >> actions;
    else if (key == "levels") in >> levelsEnded;
    else if (key == "map") in >> mapDone;
    else if (key == "restarts") in >> restarts;
    else if (key == "flare") in >> flareDue;
    else if (key == "level") in >> levelGame >> levelPurse;
    else if (key == "next") in >> nextDue;
    else if (key == "last") in >> lastEnded >> lastEndedAction;
    else if (key == "won_left") in >> wonLeft >> wonLeftHow;
    else if (key == "purse_due") in >> purseBase >> purseBonus >> purseClock >> purseSession;
    else if (key == "owed") in >> earnedAtLeave >> owedLeast >> owedMost;
    else if (key == "find_purse") in >> findPurseLeast >> findPurseMost >> findLeftHow;
    else if (key == "story") {
      std::string name;
      int count = 0;
      bool seen = false;
      in >> name >> count >> seen;
      storiesStarted[name] = count;
      if (seen) storiesSeen.insert(name);
    } else if (key == "leave") {
      std::string how;
      in >> how;
      leaves.push_back(how);
    } else if (key == "find_left") {
      std::string game;
      in >> game;
      findLeft.insert(game);
    } else if (key == "ended") {
      std::string room;
      in >> room;
      endedRooms.insert(room);
    } else if (key == "problem") {
      std::string text;
      std::getline(in >> std::ws, text);
      problems.push_back(text);
    }
  }
  return true;
}

bool ExploreState::Save(const std::string& file) const {
  std::ofstream out(file);
  out << "seed " << seed << "\nsession " << session << "\nactions " << actions << "\nlevels "
      << levelsEnded << "\nmap " << mapDone << "\nrestarts " << restarts << "\nflare "
      << flareDue << "\nlast " << lastEnded << " " << lastEndedAction << "\n";
  if (!levelGame.empty()) out << "level " << levelGame << " " << levelPurse << "\n";
  if (!nextDue.empty()) out << "next " << nextDue << "\n";
  if (!wonLeft.empty()) out << "won_left " << wonLeft << " " << wonLeftHow << "\n";
  if (purseBase >= 0) {
    out << "purse_due " << purseBase << " " << purseBonus << " " << purseClock << " "
        << purseSession << "\n";
    out << "owed " << earnedAtLeave << " " << owedLeast << " " << owedMost << "\n";
  }
  for (const auto& [name, count] : storiesStarted) {
    out << "story " << name << " " << count << " " << storiesSeen.count(name) << "\n";
  }
  for (const std::string& how : leaves) out << "leave " << how << "\n";
  for (const std::string& room : endedRooms) out << "ended " << room << "\n";
  for (const std::string& game : findLeft) out << "find_left " << game << "\n";
  if (findPurseLeast >= 0) {
    out << "find_purse " << findPurseLeast << " " << findPurseMost << " " << findLeftHow << "\n";
  }
  for (const std::string& text : problems) out << "problem " << text << "\n";
  return static_cast<bool>(out.flush());
}

Explorer::Explorer(ExploreState state, long maxActions,
                   std::function<std::vector<std::string>(long)> startedIn, std::string logPath)
    : state_(std::move(state)),
      maxActions_(maxActions),
      startedIn_(std::move(startedIn)),
      logPath_(std::move(logPath)),
      random_(state_.seed * 7919u + static_cast<uint32_t>(state_.session) * 104729u + 1u),
      countRandom_(state_.seed * 15485863u + static_cast<uint32_t>(state_.session) + 0x5eedu),
      findRandom_(state_.seed * 2654435761u + static_cast<uint32_t>(state_.session) * 97u + 0xf1du) {
  lastProgress_ = state_.actions;
  // The player's temper, the same in every session of the seed: how readily it presses
  // Escape on a popup, Hint, the pause menu, and clicks what no search wants.
  std::mt19937 temper(state_.seed ^ 0x7e3a9u);
  auto draw = [&temper](std::initializer_list<int> choices) {
    return *(choices.begin() + temper() % choices.size());
  };
  temper_.escape = draw({0, 10, 25, 50});
  temper_.hint = draw({3, 8, 20});
  temper_.pause = draw({0, 3, 8});
  temper_.wander = draw({0, 5, 15});
  temper_.leave = draw({40, 60, 80});
  temper_.quit = draw({kCloseBox, kSigterm, -1, kCloseBox});
  std::ostringstream line;
  line << "explore: seed " << state_.seed << ": Escape on popups " << temper_.escape
       << " %, Hint " << temper_.hint << " %, pause " << temper_.pause << " %, stray clicks "
       << temper_.wander << " %, a won level's end left " << temper_.leave
       << " %, the program ended "
       << (temper_.quit == kCloseBox ? "by the close box"
                                     : temper_.quit == kSigterm ? "by SIGTERM" : "never")
       << "\n";
  if (state_.session == 0) std::cout << line.str();
}

void Explorer::Note(const std::string& what) {
  std::ostringstream line;
  line << "action " << state_.actions << " (session " << state_.session + 1 << ", "
       << StateName() << "): " << what;
  journal_.push_back(line.str());
  std::cout << "explore: " << line.str() << "\n";
}

std::string Explorer::CheckLog() {
  std::ifstream in(logPath_);
  if (!in) return "";
  in.seekg(logOffset_);
  std::string line;
  std::string problem;
  while (std::getline(in, line)) {
    if (in.eof()) break;  // a line still being written is read again next time
    logOffset_ = static_cast<long>(in.tellg());
    if (problem.empty() && (line.find("[MSG_ERROR]") != std::string::npos ||
                            line.find("[MSG_FATAL]") != std::string::npos ||
                            line.find("[MSG_BADDATA]") != std::string::npos)) {
      problem = "log: " + line;
    }
  }
  return problem;
}

std::string Explorer::CheckRules(long frame) {
  const std::string state = StateName();
  hom::HOMRoom* level = LevelRoom();
  const std::string room = state == "play" && level ? level->GetName() : "";

  // A level ends once: its summary's OK leaves it, or a leave once it is won, and it is never
  // played again.
  const CucGameInfo* game = PlayingGame();
  if (!room.empty() && room != lastPlayRoom_ && state_.endedRooms.count(room)) {
    lastPlayRoom_ = room;
    const bool leftWon = game && game->Name == state_.wonLeft;
    return "level-again: the level " + room + " ended before" +
           (leftWon ? " (won, then left by " + MoveWords(state_.wonLeftHow) + ")" : "") +
           " and is played again";
  }
  if (!room.empty() && room != lastPlayRoom_ && room != leavingRoom_) {
    lastPlayRoom_ = room;
    if (std::string broken = LevelStarts(game); !broken.empty()) return broken;
  }
  if (!room.empty()) lastPlayRoom_ = room;
  if (state != "play") lastPlayRoom_.clear();

  const bool summary = PopupUp("minigame_summary");
  if (summary && !pauseLeft_) {
    if (!summaryUp_) {
      summaryUp_ = true;
      summaryRoom_ = level ? level->GetName() : "";
      summaryPurse_ = game && game->Name == state_.levelGame ? state_.levelPurse : -1;
      summaryClock_ = CucGameUI::Instance().GetClock();
      summaryBonus_ = game ? TimeBonus(*game, summaryClock_) : 0;
      summaryGame_ = game;
    }
    // What the summary must pay: the level's earnings and its time tier.
    summaryEarned_ = Earned();
    if (ui::UIWidget* total = ShownWidget("total_earnings_counter")) {
      const long shown = Digits(total->GetDisplayText());
      if (shown >= 0) summaryTotal_ = shown;
    }
  } else if (summaryUp_ && pauseLeft_) {
    // Gone with the level, left through the pause: its end was given by the leave.
    summaryUp_ = false;
    summaryTotal_ = -1;
  } else if (summaryUp_ && !PopupUp("pause")) {
    summaryUp_ = false;
    if (summaryGame_) LevelEnded(*summaryGame_);
    summaryGoneFrame_ = frame;
    leavingRoom_ = summaryRoom_;
    leaveBy_ = frame + kLeaveFrames;
    ++state_.levelsEnded;
    lastProgress_ = state_.actions;
    if (!summaryRoom_.empty()) state_.endedRooms.insert(summaryRoom_);
    Note("the summary of " + summaryRoom_ + " closed (total " + std::to_string(summaryTotal_) +
         ")");
  }
  // The purse, once the summary's OK has banked the level's money.
  if (summaryGoneFrame_ >= 0 && frame >= summaryGoneFrame_ + 10) {
    summaryGoneFrame_ = -1;
    const long purse = GetGameVariable(kVarMoney);
    if (summaryTotal_ >= 0 && summaryTotal_ != summaryEarned_ + summaryBonus_) {
      return "purse: the summary of " + summaryRoom_ + " said " + std::to_string(summaryTotal_) +
             ", the level earned " + std::to_string(summaryEarned_) + " and its time tier pays " +
             std::to_string(summaryBonus_) + " at " + std::to_string(summaryClock_) + " s";
    }
    if (summaryTotal_ >= 0 && summaryPurse_ >= 0 && purse != summaryPurse_ + summaryTotal_) {
      return "purse: the summary of " + summaryRoom_ + " said " + std::to_string(summaryTotal_) +
             ", the purse went from " + std::to_string(summaryPurse_) + " (the level's start) to " +
             std::to_string(purse);
    }
    summaryTotal_ = -1;
  }
  if (leaveBy_ >= 0) {
    if (room != leavingRoom_) {
      leaveBy_ = -1;
    } else if (frame > leaveBy_) {
      leaveBy_ = -1;
      return "level-not-left: " + std::to_string(kLeaveFrames) + " frames after the summary's OK " +
             "the level " + leavingRoom_ + " still plays (state " + state + ")";
    }
  }

  // The map's progress never goes back. Counted on a map that stands still: while the screen
  // fades (out to a game clicked before every node had grown in, say) or a popup (a trophy)
  // stands over it, the nodes still to grow in wait.
  const bool fading =
      gameflow::GameFlowManager::Instance().GetTransitions().IsRunning() || TopPopup() != nullptr;
  if (state == "gamemap" && level && fading) mapSteady_ = 0;
  if (state == "gamemap" && level && !fading) {
    int done = 0;
    int seen = 0;
    std::string nodes;
    for (hom::HOMItem* item : level->Items.Items()) {
      const std::string& name = item->GetName();
      hom::HOMItem* current = level->FindItem(name + "_current");
      hom::HOMItem* locked = level->FindItem(name + "_locked");
      if (!current || !locked) continue;
      nodes += (nodes.empty() ? "" : ", ") + name + (item->IsShown() ? " shown" : "") +
               (current->IsShown() ? " current" : "") + (locked->IsShown() ? " locked" : "");
      if (!item->IsShown() && !current->IsShown() && !locked->IsShown()) continue;
      ++seen;
      if (item->IsShown() && !current->IsShown() && !locked->IsShown()) ++done;
    }
    // Counted once it has held for a second: nodes fade in one by one.
    if (seen > 0 && done == mapCount_) {
      if (++mapSteady_ == 64) {
        if (done < state_.mapDone) {
          const int before = state_.mapDone;
          state_.mapDone = done;
          return "map-back: the map shows " + std::to_string(done) + " nodes done, it showed " +
                 std::to_string(before) + " before (" + nodes + ")";
        }
        state_.mapDone = done;
      }
    } else {
      mapCount_ = seen > 0 ? done : -1;
      mapSteady_ = 0;
    }
  }

  if (std::string flare = CheckMapFlare(frame, state); !flare.empty()) return flare;
  if (std::string left = CheckLeaves(frame, state); !left.empty()) return left;

  // A popup given Escape goes (another of its name may follow), and no pause menu comes in
  // its place.
  if (escapeCheckAt_ >= 0) {
    // Once it has gone, the pause menu would have come within a few frames. The summary
    // counting up takes a first Escape as a click does: its count ends and its OK shows, which
    // the next Escape answers.
    const bool counted = escapeCounting_ && ShownWidget("OK_btn");
    // The next popup on top answers it too: the gift's bell still flies to the bar from a
    // popup that has given way to the summary.
    gameflow::UIPopup* top = TopPopup();
    const bool passed = top && top->GetName() != escapedPopup_ && top->GetName() != "pause";
    if ((!PopupUp(escapedPopup_) || counted || passed) && !escapeTaken_) {
      escapeTaken_ = true;
      escapeCheckAt_ = std::min(escapeCheckAt_, frame + 20);
    }
    if (escapedPopup_ != "pause" && PopupUp("pause")) {
      escapeCheckAt_ = -1;
      return "escape: Escape on the popup " + escapedPopup_ + " opened the pause menu";
    }
    if (frame >= escapeCheckAt_) {
      escapeCheckAt_ = -1;
      if (!escapeTaken_) return "escape: the popup " + escapedPopup_ + " did not take Escape";
    }
  }

  // A find sounds as a find.
  if (findCheckAt_ >= 0 && frame >= findCheckAt_) {
    findCheckAt_ = -1;
    hom::HOMRoom* room = OpenRoomNamed(clickedRoom_);
    hom::HOMItem* item = room ? room->FindItem(clickedItem_) : nullptr;
    // A room gone with the click was closed by the find (its search won); a thing still in
    // its room and in view was missed: a click counts where it is let go, and a held press
    // on a thing that glides is let go where the thing has left.
    const bool found = !item || !item->IsShown() || item->IsKilled();
    if (found) lastProgress_ = state_.actions;
    if (found && listedFind_ && state == "play") {
      const long span = frame - clickedFrame_ + 1;
      // The chime, or the thing's own sound (the data gives some their own); never the
      // buzz alone.
      const std::vector<std::string> started = startedIn_(span);
      std::string heard;
      bool sounded = false;
      for (const std::string& name : started) {
        heard += (heard.empty() ? "" : ", ") + name;
        if (name != "wrong_pick") sounded = true;
      }
      if (!sounded) {
        return "find-sound: the find of " + clickedItem_ + " in " + clickedRoom_ +
               " played no find sound in the " + std::to_string(span) + " frames after it (" +
               (heard.empty() ? "silence" : heard) + ")";
      }
    }
  }
  if (state == "credits") credits_ = true;
  return "";
}

// After every story the map waits for its flare: the flare glows and takes clicks, no node
// shows. After the flare's click the map is revealed: the visit is no longer pending, the
// flare takes no click, and the nodes show (or the map was left for a node's game).
std::string Explorer::CheckMapFlare(long frame, const std::string& state) {
  if (state == "cutscene") {
    state_.flareDue = true;
    flareCheckAt_ = -1;
  }
  hom::HOMRoom* map = state == "gamemap" ? LevelRoom() : nullptr;
  const bool fading = gameflow::GameFlowManager::Instance().GetTransitions().IsRunning();
  if (flareCheckAt_ >= 0) {
    if (TopPopup()) flarePopup_ = true;
    const bool left = state != "gamemap";
    if (left || (frame >= flareCheckAt_ && !fading)) {
      flareCheckAt_ = -1;
      const bool pending = GetGameVariable(kVarMapVisitPending) > 0;
      if (pending && flarePopup_) return "";  // the click may have gone to the popup
      if (pending) return "map-flare: the map's flare was clicked, the visit is still pending";
      state_.flareDue = false;
      if (!map || left) return "";
      int nodes = 0;
      int shown = 0;
      std::string looks;
      for (hom::HOMItem* item : map->Items.Items()) {
        const std::string& name = item->GetName();
        if (IsMapFlare(item) && item->IsShown() && item->IsActive()) {
          return "map-flare: after its click the flare " + name + " still takes clicks";
        }
        hom::HOMItem* current = map->FindItem(name + "_current");
        hom::HOMItem* locked = map->FindItem(name + "_locked");
        if (!current || !locked) continue;
        ++nodes;
        if (item->IsShown() || current->IsShown() || locked->IsShown()) ++shown;
        else looks += (looks.empty() ? "" : ", ") + name;
      }
      if (shown < nodes) {
        return "map-flare: " + std::to_string(frame - flareClickFrame_) +
               " frames after the flare's click the map shows " + std::to_string(shown) + " of " +
               std::to_string(nodes) + " nodes (hidden: " + looks + ")";
      }
    }
    return "";
  }
  if (!state_.flareDue || !map || fading) return "";
  std::string flare;
  std::string shownNodes;
  for (hom::HOMItem* item : map->Items.Items()) {
    const std::string& name = item->GetName();
    if (IsMapFlare(item) && item->IsShown() && item->IsActive()) flare = name;
    for (const char* look : {"", "_current", "_locked"}) {
      hom::HOMItem* node = map->FindItem(name + look);
      if (node && map->FindItem(name + "_current") && map->FindItem(name + "_locked") &&
          node->IsShown()) {
        shownNodes += (shownNodes.empty() ? "" : ", ") + node->GetName();
      }
    }
  }
  if (flare.empty() || !shownNodes.empty() || GetGameVariable(kVarMapVisitPending) <= 0) {
    state_.flareDue = false;  // told once
    return "map-flare: after a story the map does not wait for its flare (" +
           (flare.empty() ? std::string("no flare takes clicks") : "the flare " + flare) +
           (shownNodes.empty() ? "" : "; shown: " + shownNodes) + "; visit pending " +
           std::to_string(GetGameVariable(kVarMapVisitPending)) + ")";
  }
  return "";
}

std::string Explorer::LevelStarts(const CucGameInfo* game) {
  levelLeaveOffered_ = false;
  endLeaveGame_.clear();
  endLeaveMoment_ = -1;
  if (!game) return "";
  // Whether this level's end is left, when and how: drawn as it starts.
  endLeaveGame_ = game->Name;
  // Now and then a customer level is left within a second of one of its first finds: once a
  // game at most, in a quarter of the visits that may.
  findLeaveAt_ = -1;
  findsThisVisit_ = 0;
  findLeaveDue_ = false;
  if (const hom::MinigameInfo* main = hom::MinigameData::Instance().Find(game->Minigame);
      main && (main->Type == "ho_fastshopper" || main->Type == "ho_pickycustomer") &&
      state_.findLeft.empty() && findRandom_() % 4u == 0u) {
    findLeaveAt_ = 1 + static_cast<int>(findRandom_() % 3u);
  }
  if (Chance(temper_.leave)) {
    // The boxes of the end take the clicks: the pause opens only in the end delay, and the
    // program can end anywhere.
    endLeaveMoment_ = Chance(40) ? 0 : 1 + Pick(kEndMomentCount - 1);
    endLeaveMove_ = DrawMove(endLeaveMoment_ == 0 ? 35 : 100);
    endLeaveInCount_ = countRandom_() % 2u == 1u;
    countWaitBy_ = -1;
  }
  // Its money is banked by its summary, which counts this visit's earnings (a level left
  // unfinished and resumed starts its count again, its earlier money in the purse).
  state_.levelGame = game->Name;
  state_.levelPurse = GetGameVariable(kVarMoney);
  state_.purseBase = -1;
  const std::string due = state_.nextDue;
  state_.nextDue.clear();
  if (!due.empty() && game->Name != due) {
    return "next-level: the level ended before leads to " + due + ", the next Play started " +
           game->Name;
  }
  // The story a level's end makes due plays before the next level.
  for (const CucGameInfo* ended : CucGameData::Instance().Ordered()) {
    if (!ended || ended->CompletedKeyword.empty() || !state_.endedRooms.count(ended->Room)) {
      continue;
    }
    for (const CucStoryboardInfo* story : CucStoryboardData::Instance().Ordered()) {
      if (story && story->Keyword == ended->CompletedKeyword &&
          !state_.storiesStarted.count(story->Name)) {
        return "story-missing: the level " + game->Name + " started, the story " + story->Name +
               " due after " + ended->Name + " never played";
      }
    }
  }
  return "";
}

void Explorer::LevelEnded(const CucGameInfo& game) {
  state_.nextDue = game.Next;
  if (game.Next.empty()) {
    state_.lastEnded = true;
    state_.lastEndedAction = state_.actions;
  }
}

void Explorer::LeftWon(const std::string& how) {
  const CucGameInfo* game = PlayingGame();
  hom::HOMRoom* level = LevelRoom();
  if (!game || !level) return;
  ++state_.levelsEnded;
  lastProgress_ = state_.actions;
  state_.endedRooms.insert(level->GetName());
  state_.wonLeft = game->Name;
  state_.wonLeftHow = how;
  LevelEnded(*game);
  // What its end pays: the purse of the level's start, what it earned (read once it is left:
  // money still lying on a counter is paid as the level closes), and its time tier (the
  // summary's own rule, which every summary seen is checked against).
  if (game->Name == state_.levelGame && state_.levelPurse >= 0) {
    const float clock = CucGameUI::Instance().GetClock();
    state_.purseBase = state_.levelPurse;
    state_.purseBonus = TimeBonus(*game, clock);
    state_.purseClock = static_cast<int>(clock);
    state_.purseSession = state_.session;
    state_.earnedAtLeave = Earned();
    PayOwed(&state_.owedLeast, &state_.owedMost);
  }
  Note("the level " + game->Name + " is left won, by " + MoveWords(how));
}

void Explorer::LeftAtFind(const std::string& how) {
  // Every ware still flying lands as the level goes, its customer paid once; the money on the
  // counter is paid too.
  long least = 0;
  long most = 0;
  PayOwed(&least, &most);
  const long purse = GetGameVariable(kVarMoney);
  state_.findPurseLeast = purse + least;
  state_.findPurseMost = purse + most;
  state_.findLeftHow = how;
  auto* play = CucPlayState::Find();
  auto* shopper =
      play ? dynamic_cast<CucMinigameFastShopper*>(play->GetCurrentMinigame()) : nullptr;
  Note("the level is left unwon by " + MoveWords(how) + " (" +
       std::to_string(shopper ? shopper->GetFlights().size() : 0) + " wares flying, " +
       std::to_string(least) + " to " + std::to_string(most) + " owed)");
}

std::string Explorer::CheckLeaves(long frame, const std::string& state) {
  // A leave's button leaves its screen.
  if (!pauseLeftState_.empty() && state == pauseLeftState_ &&
      frame > pauseLeftFrame_ + kLeaveFrames) {
    pauseLeftState_.clear();
    pauseLeft_ = false;
    return "pause-leave: " + std::to_string(kLeaveFrames) + " frames after the pause's " +
           "button the " + state + " screen is still shown";
  }
  if (state != pauseLeftState_) pauseLeftState_.clear();
  if (state != "play") pauseLeft_ = false;
  // Each story plays once: one with a keyword is marked as it starts, one without once it
  // has ended. Counted when its screen stands (its step is loaded as the screen comes in).
  if (state != "cutscene") {
    lastStory_.clear();
  } else if (const CucStoryboardInfo* story = CurrentStory(); story && !Fading()) {
    if (story->Name != lastStory_) {
      lastStory_ = story->Name;
      const bool again = state_.storiesSeen.count(story->Name) > 0;
      ++state_.storiesStarted[story->Name];
      if (!story->Keyword.empty()) state_.storiesSeen.insert(story->Name);
      if (again) {
        return "story-again: the story " + story->Name + " plays again (" +
               std::to_string(state_.storiesStarted[story->Name]) + " times)" +
               (state_.wonLeft.empty() ? "" : "; the last level left won: " + state_.wonLeft +
                                                  " by " + MoveWords(state_.wonLeftHow));
      }
    }
    auto* cutscene = dynamic_cast<CucCutsceneState*>(
        gameflow::GameFlowManager::Instance().GetCurrentState());
    if (cutscene && cutscene->IsFinished()) state_.storiesSeen.insert(story->Name);
  }
  // A won level left: its end's money, on the next screen that stands.
  const bool screen = state == "shop" || state == "gamemap" || state == "cutscene" ||
                      state == "credits";
  if (state_.purseBase >= 0 && screen && !Fading()) {
    const CucGameInfo* record = CucGameSummaryUI::Instance().GetGame();
    const bool sameRun = state_.session == state_.purseSession && record &&
                         record->Name == state_.wonLeft;
    const long earned = sameRun ? Earned() : EarnedKept();
    const long base = state_.purseBase;
    const long due = base + earned + state_.purseBonus;
    const long purse = GetGameVariable(kVarMoney);
    state_.purseBase = -1;
    // Recorded earnings and purse agree even when a pay is lost from both: the earnings must
    // also hold what the level had earned as it was left and the pay it still owed then.
    const long least = state_.earnedAtLeave + state_.owedLeast;
    const long most = state_.earnedAtLeave + state_.owedMost;
    if (state_.earnedAtLeave >= 0 && (earned < least || earned > most)) {
      return "purse: the level " + state_.wonLeft + ", won and left by " +
             MoveWords(state_.wonLeftHow) + ", records " + std::to_string(earned) +
             " earned; as it was left it had earned " + std::to_string(state_.earnedAtLeave) +
             " and owed " +
             (state_.owedLeast == state_.owedMost
                  ? std::to_string(state_.owedLeast)
                  : std::to_string(state_.owedLeast) + " to " + std::to_string(state_.owedMost)) +
             " (money on its counter, wares flying to their customers)";
    }
    if (purse != due) {
      return "purse: the level " + state_.wonLeft + ", won and left by " +
             MoveWords(state_.wonLeftHow) + ", leaves the purse at " + std::to_string(purse) +
             " on the " + state + " screen, a normal end's " + std::to_string(due) +
             " (the level's start " + std::to_string(base) + ", earned " +
             std::to_string(earned) + ", time bonus " + std::to_string(state_.purseBonus) +
             " at " + std::to_string(state_.purseClock) + " s)";
    }
  }
  // A customer level left unwon within a second of a find: on the next screen that shows the
  // purse, its wares flown and its counter paid, each once.
  if (state_.findPurseLeast >= 0 && state == "play") {
    state_.findPurseLeast = state_.findPurseMost = -1;  // played on: the purse moved since
  } else if (state_.findPurseLeast >= 0 && (state == "shop" || state == "gamemap") && !Fading()) {
    const long purse = GetGameVariable(kVarMoney);
    const long least = state_.findPurseLeast;
    const long most = state_.findPurseMost;
    state_.findPurseLeast = state_.findPurseMost = -1;
    if (purse < least || purse > most) {
      return "purse: a customer level left by " + MoveWords(state_.findLeftHow) +
             " leaves the purse at " + std::to_string(purse) + " on the " + state +
             " screen; with its pay owed then (money on its counter, wares flying to their "
             "customers) it must be " +
             (least == most ? std::to_string(least)
                            : std::to_string(least) + " to " + std::to_string(most));
    }
  }
  if (state == "credits") {
    for (const CucStoryboardInfo* story : CucStoryboardData::Instance().Ordered()) {
      if (story && !state_.storiesStarted.count(story->Name)) {
        return "story-missing: the credits came, the story " + story->Name + " never played";
      }
    }
  } else if (state_.lastEnded && state_.actions - state_.lastEndedAction > kCreditsActions) {
    state_.lastEnded = false;
    return "credits: " + std::to_string(kCreditsActions) + " actions after the last level ended" +
           (state_.wonLeft.empty() ? "" : " (" + state_.wonLeft + " left won by " +
                                              MoveWords(state_.wonLeftHow) + ")") +
           " no credits came (state " + state + ")";
  }
  return "";
}

std::string Explorer::LeaveMoment() const {
  if (Fading()) return "";
  const std::string state = StateName();
  if (state == "cutscene") return CurrentStory() ? "story" : "";
  if (state == "gamemap") return "map";
  if (state != "play" || !PlayingGame()) return "";
  // A level whose summary was answered is on its way out.
  if (leaveBy_ >= 0 || pauseLeft_) return "";
  if (!LevelWon()) return "level";
  if (PopupUp("minigame_summary")) return "summary";
  if (PopupUp("gain_item")) return "reward";
  if (PopupUp("completed")) return "completed";
  return "end-delay";
}

// The player's own way to end the program, or one of the pause's two.
int Explorer::DrawMove(int programEnd) {
  return Chance(programEnd) && temper_.quit >= 0 ? temper_.quit : kMainMenu + Pick(2);
}

bool Explorer::PlanLeave(long frame, std::vector<PlayStep>* steps) {
  // Not while an Escape is watched: the pause this opens would be taken for that Escape's.
  if (escapeCheckAt_ >= 0 || pauseLeave_ >= 0) return false;
  const std::string moment = LeaveMoment();
  const bool findLeave = findLeaveDue_;
  findLeaveDue_ = false;
  if (moment.empty()) return false;
  int move = -1;
  if (findLeave && (moment == "level" || moment == "end-delay")) {
    // Within a second of a find: the program's end or the pause's, the ware still flying.
    if (const CucGameInfo* playing = PlayingGame()) state_.findLeft.insert(playing->Name);
    move = DrawMove(50);
    if ((move == kCloseBox || move == kSigterm) && state_.restarts >= kMaxRestarts) {
      move -= kCloseBox;
    }
    return TakeLeave(frame, move, moment == "level" ? "find" : moment, steps);
  }
  if (moment == "map") {
    // Between levels a player may leave the map, or quit and come back: once a visit, with
    // nothing over the map.
    if (restartOffered_ || TopPopup()) return false;
    restartOffered_ = true;
    if (state_.levelsEnded == 0 || !Chance(15)) return false;
    move = DrawMove(25);
  } else if (moment == "story") {
    // Not the closing story: marked seen as it starts, it would not lead to the credits again.
    const CucStoryboardInfo* story = CurrentStory();
    if (storyLeaveOffered_ == story->Name ||
        story == CucStoryboardData::Instance().GetLastStory()) {
      return false;
    }
    storyLeaveOffered_ = story->Name;
    if (!Chance(temper_.leave / 2)) return false;
    move = DrawMove(25);
  } else if (moment == "level") {
    // Now and then in the middle of a level (a few per thousand actions), once a visit, with
    // no box over it.
    if (levelLeaveOffered_ || TopPopup() ||
        static_cast<int>(random_() % 1000u) >= temper_.leave / 2) {
      return false;
    }
    levelLeaveOffered_ = true;
    move = DrawMove(25);
  } else {
    // The won level's end: at the moment drawn at its start, or the first one after it.
    const CucGameInfo* playing = PlayingGame();
    int at = 0;
    while (at < kEndMomentCount && moment != kEndMoments[at]) ++at;
    if (endLeaveMoment_ < 0 || !playing || endLeaveGame_ != playing->Name ||
        at < endLeaveMoment_) {
      return false;
    }
    // A program end in the summary now and then waits until its count has moved part of the
    // time bonus into the purse (or the count is over): that part must not be paid again.
    if (moment == "summary" && endLeaveInCount_ && endLeaveMove_ >= kCloseBox &&
        state_.restarts < kMaxRestarts) {
      if (countWaitBy_ < 0) countWaitBy_ = frame + kCountWaitFrames;
      ui::UIWidget* bonus = ShownWidget("time_bonus_counter");
      const bool moved =
          ShownWidget("OK_btn") || (bonus && Digits(bonus->GetDisplayText()) > 0);
      if (!moved && frame < countWaitBy_) {
        Wait(20, steps);
        return true;
      }
    }
    endLeaveMoment_ = -1;
    move = endLeaveMove_;
    // The end delay went by before a plan came: the pause is out of reach.
    if (at > 0 && move < kCloseBox) return false;
  }
  // Each end of the program is a new session: a few only; past them the pause's ways.
  if ((move == kCloseBox || move == kSigterm) && state_.restarts >= kMaxRestarts) {
    if (moment == "completed" || moment == "reward" || moment == "summary") return false;
    move -= kCloseBox;
  }
  return TakeLeave(frame, move, moment, steps);
}

bool Explorer::TakeLeave(long frame, int move, const std::string& moment,
                         std::vector<PlayStep>* steps) {
  const std::string key = std::string(kMoveNames[move]) + "@" + moment;
  if (move == kCloseBox || move == kSigterm) {
    Note("the program ends by " + MoveWords(key) + ", to start again");
    if (LevelWon()) {
      LeftWon(key);
    } else if (moment == "find") {
      LeftAtFind(key);
    }
    PlayStep end;
    end.kind = move == kCloseBox ? Kind::kClose : Kind::kTerminate;
    steps->push_back(end);
    restart_ = true;
    ++state_.restarts;
    state_.leaves.push_back(key);
    lastProgress_ = state_.actions;
    return true;
  }
  // The pause: by Escape or the Menu button; by the button where a box or a dialog would take
  // Escape, and in a story (which has none) by Escape.
  if (moment != "story" && (ShownWidget("dialog") || TopPopup() || Chance(50))) {
    Note("the Menu button, to leave by " + MoveWords(key));
    if (!ClickWidgetNamed("menu_btn", steps)) return false;
  } else {
    Note("Escape: the pause menu, to leave by " + MoveWords(key));
    Key(VK_ESCAPE, steps);
    Wait(30, steps);
  }
  pauseLeave_ = move;
  pauseLeaveMoment_ = moment;
  pauseLeaveBy_ = frame + WaitedFrames(*steps, planStart_) + 60;
  return true;
}

std::string Explorer::Frame(long frame, bool stepsPending, std::vector<PlayStep>* steps) {
  std::string problem = CheckLog();
  if (problem.empty()) problem = CheckRules(frame);
  if (problem.empty() && !stepsPending && !Done() &&
      state_.actions - lastProgress_ > kStuckActions) {
    outOfActions_ = true;
    problem = "stuck: " + std::to_string(kStuckActions) +
              " actions without a find or a level's end (the last click on a wanted thing: " +
              (clickedItem_.empty() ? "none" : clickedItem_ + " in " + clickedRoom_) + ")";
  }
  if (!problem.empty()) {
    // Each log line is told once; a flood of them is cut short.
    if (problem.rfind("log: ", 0) != 0 || ++logProblems_ <= 5) {
      state_.problems.push_back(problem);
      Note("BROKEN " + problem);
    }
    return problem;
  }
  if (stepsPending || Done()) return "";
  if (state_.actions >= maxActions_) {
    outOfActions_ = true;
    return "";
  }
  Plan(frame, steps);
  return "";
}

void Explorer::Wait(long frames, std::vector<PlayStep>* steps) {
  PlayStep step;
  step.kind = Kind::kWait;
  step.count = frames;
  steps->push_back(step);
}

void Explorer::Key(uint32_t vk, std::vector<PlayStep>* steps) {
  PlayStep step;
  step.kind = Kind::kKeyDown;
  step.vk = vk;
  steps->push_back(step);
  Wait(2, steps);
  step.kind = Kind::kKeyUp;
  steps->push_back(step);
}

long Explorer::Click(Point at, std::vector<PlayStep>* steps, bool anyKind) {
  PlayStep move;
  move.kind = Kind::kMove;
  move.x = at.x;
  move.y = at.y;
  move.hasPoint = true;
  steps->push_back(move);
  Wait(2 + Pick(4), steps);
  const long press = WaitedFrames(*steps, planStart_);
  PlayStep down = move;
  down.kind = Kind::kDown;
  PlayStep up = move;
  up.kind = Kind::kUp;
  // A tap, a quick click, a held click or a double click.
  const int kind = anyKind ? Pick(10) : Pick(2);
  if (kind < 2) {
    PlayStep tap = move;
    tap.kind = kind == 0 ? Kind::kTap : Kind::kDown;
    steps->push_back(tap);
    if (kind == 1) {
      Wait(2, steps);
      steps->push_back(up);
    }
  } else if (kind < 6) {
    steps->push_back(down);
    Wait(2 + Pick(3), steps);
    steps->push_back(up);
  } else if (kind < 8) {
    steps->push_back(down);
    Wait(15 + Pick(30), steps);
    steps->push_back(up);
  } else {
    for (int i = 0; i < 2; ++i) {
      steps->push_back(down);
      Wait(1 + Pick(2), steps);
      steps->push_back(up);
      if (i == 0) Wait(2 + Pick(4), steps);
    }
  }
  return press;
}

bool Explorer::ClickWidgetNamed(const std::string& name, std::vector<PlayStep>* steps) {
  ui::UIWidget* widget = ShownWidget(name);
  if (!Clickable(widget)) return false;
  const Point at{static_cast<int>((widget->position.x + widget->size.x * 0.5f) * kAreaWidth),
                 static_cast<int>((widget->position.y + widget->size.y * 0.5f) * kAreaHeight)};
  Note("click " + name);
  Click(at, steps, false);
  Wait(20, steps);
  return true;
}

bool Explorer::PlanPopup(long frame, std::vector<PlayStep>* steps) {
  gameflow::UIPopup* popup = TopPopup();
  if (!popup) return false;
  const std::string name = popup->GetName();
  std::vector<ui::UIWidget*> buttons;
  CollectClickable(popup->panel, &buttons);
  if (name == "pause") {
    buttons.clear();
    // Opened for a leave: its Main menu or Back to the shop.
    if (pauseLeave_ >= 0) {
      const int move = pauseLeave_;
      pauseLeave_ = -1;
      ui::UIWidget* leave = popup->FindWidget(move == kMainMenu ? "button4" : "button5");
      if (Clickable(leave)) {
        // The pause holds the game: a level won now is won as the button is pressed.
        std::string moment = pauseLeaveMoment_;
        const bool won = LevelWon();
        if (won && (moment == "level" || moment == "find")) moment = "end-delay";
        const std::string key = std::string(kMoveNames[move]) + "@" + moment;
        if (won) {
          LeftWon(key);
        } else if (moment == "find") {
          LeftAtFind(key);
        }
        Note("click " + leave->GetName() + " on the popup pause: leave by " + MoveWords(key));
        const Point at{static_cast<int>((leave->position.x + leave->size.x * 0.5f) * kAreaWidth),
                       static_cast<int>((leave->position.y + leave->size.y * 0.5f) * kAreaHeight)};
        Click(at, steps, false);
        Wait(20, steps);
        pauseLeft_ = StateName() == "play";
        pauseLeftState_ = StateName();
        pauseLeftFrame_ = frame;
        state_.leaves.push_back(key);
        lastProgress_ = state_.actions;
        return true;
      }
      Note("the pause offers no " + std::string(kMoveNames[move]) + ": resumed");
    }
    // Else resumed by its button or by Escape.
    if (ui::UIWidget* resume = popup->FindWidget("button1"); Clickable(resume)) {
      buttons.push_back(resume);
    }
  }
  const bool escape = buttons.empty() || Chance(temper_.escape);
  if (escape) {
    Note("Escape on the popup " + name);
    Key(VK_ESCAPE, steps);
    escapedPopup_ = name;
    escapeTaken_ = false;
    escapeCounting_ = name == "minigame_summary" && !ShownWidget("OK_btn");
    // Checked once the popup's own fade is over.
    escapeCheckAt_ = frame + WaitedFrames(*steps, planStart_) + 60;
    Wait(30, steps);
    return true;
  }
  ui::UIWidget* button = buttons[Pick(static_cast<int>(buttons.size()))];
  Note("click " + button->GetName() + " on the popup " + name);
  const Point at{static_cast<int>((button->position.x + button->size.x * 0.5f) * kAreaWidth),
                 static_cast<int>((button->position.y + button->size.y * 0.5f) * kAreaHeight)};
  Click(at, steps, false);
  Wait(20, steps);
  return true;
}

bool Explorer::PlanMap(long frame, std::vector<PlayStep>* steps) {
  hom::HOMRoom* room = LevelRoom();
  if (!room) return false;
  std::vector<hom::HOMItem*> targets;
  for (hom::HOMItem* item : room->Items.Items()) {
    const std::string& name = item->GetName();
    if (!item->IsShown() || !item->IsActive()) continue;
    const bool current = name.size() > 8 && name.compare(name.size() - 8, 8, "_current") == 0;
    const bool flare = name.find("flare") != std::string::npos;
    if (current || flare) targets.push_back(item);
  }
  for (hom::HOMItem* item : targets) {
    Point at;
    if (!ItemPoint(room, item, &at)) continue;
    Note("click the map's " + item->GetName());
    const long press = Click(at, steps, false);
    if (item->GetName().find("flare") != std::string::npos) {
      // The nodes grow in from half a second on, a tenth of a second apart.
      flareClickFrame_ = frame + press;
      flareCheckAt_ = flareClickFrame_ + 240;
      flarePopup_ = false;
    }
    Wait(60, steps);
    return true;
  }
  return false;
}

bool Explorer::ItemPoint(hom::HOMRoom* room, hom::HOMItem* item, Point* at) {
  const Vec2 pos = item->GetPosition(true);
  const Vec2 size = item->GetSize();
  std::vector<Point> hits;
  for (int j = 1; j < 6; ++j) {
    for (int i = 1; i < 6; ++i) {
      const Vec2 p(pos.x + size.x * static_cast<float>(i) / 6.0f,
                   pos.y + size.y * static_cast<float>(j) / 6.0f);
      if (p.x < 0.0f || p.y < 0.0f || p.x >= 1.0f || p.y >= 1.0f) continue;
      if (ui::UIManager::Instance().IsPointOnActiveUI(p)) continue;
      if (room->Items.FindAt(p, hom::kItemClassRecord, -1) != item) continue;
      hits.push_back(Point{static_cast<int>(p.x * kAreaWidth), static_cast<int>(p.y * kAreaHeight)});
    }
  }
  if (hits.empty()) return false;
  // The middle of the points that hit it, where a player aims.
  *at = hits[hits.size() / 2];
  return true;
}

bool Explorer::PlanPlay(long frame, std::vector<PlayStep>* steps) {
  // A dialog: one of its options.
  if (ui::UIWidget* dialog = ShownWidget("dialog")) {
    std::vector<ui::UIWidget*> options;
    CollectClickable(dialog, &options);
    if (!options.empty()) {
      ui::UIWidget* option = options[Pick(static_cast<int>(options.size()))];
      Note("dialog option " + option->GetName());
      const Point at{static_cast<int>((option->position.x + option->size.x * 0.5f) * kAreaWidth),
                     static_cast<int>((option->position.y + option->size.y * 0.5f) * kAreaHeight)};
      Click(at, steps, false);
      Wait(40, steps);
      return true;
    }
  }
  // Coins a served customer left on the counter collect themselves, but not while the tutorial
  // teaches to pick them up: a player then clicks them, and the next customers wait for it.
  for (int i = 1; i <= 4; ++i) {
    const std::string name = "money" + std::to_string(i);
    if (!Clickable(ShownWidget(name))) {
      coinsSeen_.erase(name);
      continue;
    }
    const auto seen = coinsSeen_.emplace(name, frame).first;
    if (frame - seen->second > kCoinFrames && ClickWidgetNamed(name, steps)) {
      coinsSeen_.erase(seen);
      return true;
    }
  }
  if (Chance(temper_.hint) && ClickWidgetNamed("hint_btn", steps)) {
    Wait(30 + Pick(60), steps);
    return true;
  }
  // Not while an Escape on a popup is still watched: the pause menu this one opens would be
  // taken for that Escape's.
  if (Chance(temper_.pause) && escapeCheckAt_ < 0) {
    Note("Escape: the pause menu");
    Key(VK_ESCAPE, steps);
    Wait(30, steps);
    return true;
  }
  // On a board its Skip, once it is offered, now and then.
  if (Chance(30) && ClickWidgetNamed("minigame_skip", steps)) {
    Wait(60, steps);
    return true;
  }
  hom::HOMRoom* room = ActiveRoom();
  if (!room) return false;
  std::vector<hom::HOMItem*> wanted;
  std::vector<hom::HOMItem*> glowing;
  std::vector<hom::HOMItem*> others;
  for (hom::HOMItem* item : room->Items.Items()) {
    if (!item->IsShown() || !item->IsActive() || !item->GetRecord()) continue;
    if (item->IsHintable(0) || IsWanted(room, item)) {
      wanted.push_back(item);
    } else if (hintAsked_ && item->IsGlowForced() && !glowBefore_.count(item->GetName())) {
      // What the hint made glow.
      glowing.push_back(item);
    } else {
      others.push_back(item);
    }
  }
  std::shuffle(wanted.begin(), wanted.end(), random_);
  std::shuffle(others.begin(), others.end(), random_);
  // Mostly what the search wants, in any order, or what a hint made glow; now and then
  // anything else there.
  std::vector<hom::HOMItem*> order = wanted;
  order.insert(order.begin(), glowing.begin(), glowing.end());
  const bool lost = order.empty() && !hintAsked_;
  if (lost && ClickWidgetNamed("hint_btn", steps)) {
    hintAsked_ = true;
    glowBefore_.clear();
    for (hom::HOMItem* item : room->Items.Items()) {
      if (item->IsGlowForced()) glowBefore_.insert(item->GetName());
    }
    Wait(30, steps);
    return true;
  }
  if (order.empty() || Chance(temper_.wander)) order.insert(order.begin(), others.begin(), others.end());
  for (hom::HOMItem* item : order) {
    Point at;
    if (!ItemPoint(room, item, &at)) continue;
    const bool isWanted = item->IsHintable(0) || IsWanted(room, item);
    const bool hinted =
        std::find(glowing.begin(), glowing.end(), item) != glowing.end();
    Note(std::string(isWanted ? "find " : hinted ? "click the hinted " : "click ") +
         item->GetName() + " in " + room->GetName());
    // A find sounds from the first press on (a double click's second may miss).
    const long press = Click(at, steps, true);
    hintAsked_ = false;
    if (isWanted) {
      clickedItem_ = item->GetName();
      clickedRoom_ = room->GetName();
      clickedFrame_ = frame + press;
      findCheckAt_ = frame + WaitedFrames(*steps, planStart_) + kFindSoundFrames;
      listedFind_ = IsListedFind(room, item);
    }
    // The last find of a level whose end delay is to be left: the leave comes in it.
    const CucGameInfo* playing = PlayingGame();
    const bool lastFind = isWanted && wanted.size() == 1 && endLeaveMoment_ == 0 && playing &&
                          playing->Name == endLeaveGame_;
    // The find after which this customer level is left: its ware still flies as the leave
    // comes, in the first second after the press.
    if (isWanted && room == LevelRoom() && findLeaveAt_ > 0 && ++findsThisVisit_ == findLeaveAt_) {
      findLeaveDue_ = true;
      Wait(5 + static_cast<long>(findRandom_() % 40u), steps);
      return true;
    }
    Wait(lastFind ? 10 + Pick(20) : kFindSoundFrames + 5 + Pick(40), steps);
    return true;
  }
  if (ClickWidgetNamed("hint_btn", steps)) {
    Wait(60, steps);
    return true;
  }
  return false;
}

void Explorer::Plan(long frame, std::vector<PlayStep>* steps) {
  const size_t before = steps->size();
  planStart_ = before;
  planStarts_.push_back(before);
  const std::string state = StateName();
  bool planned = false;
  if (state != "gamemap") restartOffered_ = false;
  if (pauseLeave_ >= 0 && frame > pauseLeaveBy_ && !PopupUp("pause")) {
    Note("the pause did not open: no leave");
    pauseLeave_ = -1;
  }
  gameflow::UIPopup* top = TopPopup();
  if (!pauseLeftState_.empty()) {
    // The screen left by the pause's button fades out: the player waits for the next one.
    planned = false;
  } else if ((!top || top->GetName() != "pause") && PlanLeave(frame, steps)) {
    planned = true;
  } else if (PlanPopup(frame, steps)) {
    planned = true;
  } else if (state == "MainMenu") {
    planned = ClickWidgetNamed("PLAY_GAME", steps);
  } else if (state == "cutscene") {
    planned = ClickWidgetNamed(Chance(50) ? "btn_skip" : "btn_right", steps) ||
              ClickWidgetNamed("btn_skip", steps);
  } else if (state == "shop") {
    // A player without a pet chooses one first; then the map, or the next game at once.
    planned = ClickWidgetNamed("choose_button", steps) ||
              ClickWidgetNamed(Chance(50) ? "shop_button_map" : "shop_button_play", steps);
  } else if (state == "gamemap") {
    planned = PlanMap(frame, steps);
  } else if (state == "play") {
    planned = PlanPlay(frame, steps);
  }
  if (planned) ++state_.actions;
  if (steps->size() == before) Wait(10, steps);
}

}  // namespace play
