#include "play/play_explore.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iostream>
#include <sstream>
#include <utility>

#include "game/tables/game_variables.h"
#include "gameflow/game_flow_manager.h"
#include "gameflow/popup_manager.h"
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
// Frames after a find's click in which its sound must have started.
constexpr long kFindSoundFrames = 45;
// Actions without a find or a level's end before the explorer calls itself stuck.
constexpr long kStuckActions = 150;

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
    else if (key == "ended") {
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
      << flareDue << "\n";
  for (const std::string& room : endedRooms) out << "ended " << room << "\n";
  for (const std::string& text : problems) out << "problem " << text << "\n";
  return static_cast<bool>(out.flush());
}

Explorer::Explorer(ExploreState state, long maxActions,
                   std::function<std::vector<std::string>(long)> startedIn, std::string logPath)
    : state_(std::move(state)),
      maxActions_(maxActions),
      startedIn_(std::move(startedIn)),
      logPath_(std::move(logPath)),
      random_(state_.seed * 7919u + static_cast<uint32_t>(state_.session) * 104729u + 1u) {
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
  std::ostringstream line;
  line << "explore: seed " << state_.seed << ": Escape on popups " << temper_.escape
       << " %, Hint " << temper_.hint << " %, pause " << temper_.pause << " %, stray clicks "
       << temper_.wander << " %\n";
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

  // A level ends once: its summary's OK leaves it, and it is never played again.
  if (!room.empty() && room != lastPlayRoom_ && state_.endedRooms.count(room)) {
    lastPlayRoom_ = room;
    return "level-again: the level " + room + " ended before and is played again";
  }
  if (!room.empty() && room != lastPlayRoom_ && room != leavingRoom_) {
    // A level starts: its money is banked by its summary.
    levelPurse_ = GetGameVariable(kVarMoney);
  }
  if (!room.empty()) lastPlayRoom_ = room;
  if (state != "play") lastPlayRoom_.clear();

  const bool summary = PopupUp("minigame_summary");
  if (summary) {
    if (!summaryUp_) {
      summaryUp_ = true;
      summaryRoom_ = level ? level->GetName() : "";
      summaryPurse_ = levelPurse_;
    }
    if (ui::UIWidget* total = ShownWidget("total_earnings_counter")) {
      const long shown = Digits(total->GetDisplayText());
      if (shown >= 0) summaryTotal_ = shown;
    }
  } else if (summaryUp_ && !PopupUp("pause")) {
    summaryUp_ = false;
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
    if (summaryTotal_ >= 0 && purse != summaryPurse_ + summaryTotal_) {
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
    // Resumed by its button or by Escape; its other ways lead elsewhere.
    buttons.clear();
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
  // Between levels a player may quit and come back.
  if (state_.levelsEnded > 0 && state_.restarts < 2 && state_.mapDone >= 0 &&
      !restartOffered_ && Chance(20)) {
    restartOffered_ = true;
    if (Chance(50)) {
      Note("quit by the window's close box, to start again");
      PlayStep close;
      close.kind = Kind::kClose;
      steps->push_back(close);
      restart_ = true;
      ++state_.restarts;
      return true;
    }
  }
  restartOffered_ = true;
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
    Wait(kFindSoundFrames + 5 + Pick(40), steps);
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
  if (PlanPopup(frame, steps)) {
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
