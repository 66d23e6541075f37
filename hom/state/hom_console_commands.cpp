/*
 * Implements the framework's developer console commands and the END_SURVEY action. Most handlers
 * wrap their argument in an action-list text, for example "story" sends START_STORY[argument], and
 * run it in the target room, while "room", "item", "game" and "chapter" call the room data, the
 * inventory, the minigame opener and the chapter manager directly. ConsoleTargetState and
 * ConsoleTargetRoom are the gate that every room-bound handler goes through. Registration stores
 * the console's address as each handler's user word.
 */
#include "hom/state/hom_console_commands.h"

#include <algorithm>

#include "core/string_util.h"
#include "gameflow/game_flow_manager.h"
#include "hom/room/hom_action.h"
#include "hom/core/hom_console.h"
#include "hom/core/hom_inventory.h"
#include "hom/data/hom_data_items.h"
#include "hom/minigame/hom_minigame_actions.h"
#include "hom/room/hom_item_transition.h"
#include "hom/room/hom_room.h"
#include "hom/room/hom_room_pool.h"
#include "hom/state/hom_game_state.h"
#include "hom/story/hom_chapters.h"

namespace hom {

namespace {

void RunConsoleList(const std::string& list) {
  // Does nothing when there is no target room, so a typed list is dropped rather than queued for
  // later.
  if (HOMRoom* room = ConsoleTargetRoom()) room->RunActions(list, false, std::string());
}

void ConsoleActionCommand(const std::string& argument, uintptr_t) {
  RunConsoleList(argument);
}

void ConsoleGameCommand(const std::string& argument, uintptr_t) {
  HOMRoom* room = ConsoleTargetRoom();
  if (room) OpenMinigameFromConsole(room, argument);
}

void ConsoleRoomCommand(const std::string& argument, uintptr_t) {
  // Unknown room names are rejected before the state is asked, so a mistyped name never replaces
  // the next room.
  if (!RoomData::Instance().Find(argument)) return;
  if (HOMGameState* state = ConsoleTargetState()) state->SetNextRoom(argument, -1.0f, false);
}

void ConsoleItemCommand(const std::string& argument, uintptr_t) {
  std::string name;
  int32_t count = 1;
  ParseConsoleItemArgument(argument, &name, &count);
  HOMInventory* inventory = HOMInventory::Current();
  const ItemInfo* record = ItemData::Instance().Find(name);
  if (!inventory || !record) return;
  HOMRoom* room = ConsoleTargetRoom();
  // A flight that starts adds the pieces when it lands.
  if (room && HOMTransitionManager::StartWithTarget(record->FlyInFX, record, room, 0, count)) {
    return;
  }
  inventory->Add(name, true, count);
}

void ConsoleStoryCommand(const std::string& argument, uintptr_t) {
  RunConsoleList("START_STORY[" + argument + "]");
}

void ConsoleVideoCommand(const std::string& argument, uintptr_t) {
  // For example, "intro" becomes START_STORY[intro[video]], with the video marker nested inside
  // the story's brackets.
  RunConsoleList("START_STORY[" + argument + "[video]]");
}

void ConsoleDialogCommand(const std::string& argument, uintptr_t) {
  RunConsoleList("START_DIALOG[" + argument + "]");
}

void ConsoleChapterCommand(const std::string& argument, uintptr_t) {
  // Not gated by ConsoleTargetState, so this handler runs even while another game-flow state is
  // current.
  GetChapterManager().StartChapter(argument, false);
}

// Completes on its first run.
class HOMActionEndSurvey : public HOMAction {
 public:
  using HOMAction::HOMAction;
  void Execute() override { SetDone(true); }
};

std::unique_ptr<HOMAction> CreateEndSurveyAction(HOMItem* item, ActionInfo* record, HOMRoom* room) {
  return std::make_unique<HOMActionEndSurvey>(item, record, room);
}

}  // namespace

HOMGameState* ConsoleTargetState() {
  HOMGameState* state = HOMGameState::Current();
  // Null covers both cases: there is no framework state, or the game flow has moved on to a
  // different state.
  if (!state || gameflow::GameFlowManager::Instance().GetCurrentState() != state) return nullptr;
  return state;
}

HOMRoom* ConsoleTargetRoom() {
  HOMGameState* state = ConsoleTargetState();
  return state ? HOMRoomPool::Instance().CurrentRoom(state) : nullptr;
}

void ParseConsoleItemArgument(const std::string& argument, std::string* name, int32_t* count) {
  std::string head;
  std::string inner;
  util::SplitEnclosed(argument, '[', ']', head, inner);
  *name = head;
  *count = 1;
  // For example, "key[3]" gives count 3, while "key[0]" or "key[-2]" is raised to 1 by the max. A
  // plain "key" keeps the 1 set above.
  if (!inner.empty()) *count = std::max(1, util::ParseInt(inner));
}

void RegisterFrameworkConsoleCommands(HOMConsole& console) {
  // The handlers accept this word but never read it.
  const auto word = reinterpret_cast<uintptr_t>(&console);
  console.RegisterCommand("action", &ConsoleActionCommand, word, true);
  console.RegisterCommand("game", &ConsoleGameCommand, word, true);
  console.RegisterCommand("room", &ConsoleRoomCommand, word, true);
  console.RegisterCommand("item", &ConsoleItemCommand, word, true);
  console.RegisterCommand("story", &ConsoleStoryCommand, word, true);
  console.RegisterCommand("video", &ConsoleVideoCommand, word, true);
  console.RegisterCommand("dialog", &ConsoleDialogCommand, word, true);
  console.RegisterCommand("chapter", &ConsoleChapterCommand, word, true);
}

void RegisterEndSurveyAction() {
  HOMActionRegistry::Instance().Register("END_SURVEY", &CreateEndSurveyAction, true);
}

}  // namespace hom
