/*
 * Handles the ":story argument" console line by wrapping the argument as "START_STORY[argument]"
 * and running that action list. It runs the list through the room-action hook when the optional
 * query function returns a room, and directly without a room otherwise. The query lives in a
 * function-local static slot that SetStoryConsoleRoomQuery swaps, returning the old query. The
 * handler is registered on the console under the address of a private constant, which serves only
 * as a unique id.
 */
#include "hom/core/hom_console_story.h"

#include <vector>

#include "core/string_util.h"
#include "hom/core/hom_action.h"
#include "hom/core/hom_sys_opt.h"
#include "ui/console.h"

namespace hom {

namespace {

StoryConsoleRoomQuery& StoryConsoleRoomSlot() {
  static StoryConsoleRoomQuery query = nullptr;
  return query;
}

// The handler's id on the console.
const char kStoryConsoleHandlerId = 0;

bool StoryConsoleHandler(const std::string& line, uintptr_t /*user*/) {
  return ExecuteStoryConsoleLine(line);
}

}  // namespace

StoryConsoleRoomQuery SetStoryConsoleRoomQuery(StoryConsoleRoomQuery query) {
  StoryConsoleRoomQuery old = StoryConsoleRoomSlot();
  StoryConsoleRoomSlot() = query;
  return old;
}

void InstallStoryConsoleCommand() {
  console::Console::Instance().SetCommandHandler(
      reinterpret_cast<uintptr_t>(&kStoryConsoleHandlerId), &StoryConsoleHandler, 0);
}

void RemoveStoryConsoleCommand() {
  console::Console::Instance().RemoveCommandHandler(
      reinterpret_cast<uintptr_t>(&kStoryConsoleHandlerId));
}

bool ExecuteStoryConsoleLine(const std::string& line) {
  if (line.empty() || line[0] != ':') return false;
  const size_t blank = line.find(' ');
  if (blank == std::string::npos) return false;
  const std::string command = line.substr(1, blank - 1);
  const std::string argument = line.substr(blank + 1);
  // The command name is compared without letter case, so ":STORY Intro" is taken too.
  if (command.empty() || argument.empty() || !util::EqualsNoCase(command, "story")) return false;
  HOMSysOpt* options = HOMSysOpt::Instance();
  // Answers true outside developer mode, so the line is swallowed rather than passed on to Lua.
  if (!options || !options->IsDeveloperMode()) return true;
  const std::string list = "START_STORY[" + argument + "]";
  // A null query, or a query that answers null, leads to the roomless path below.
  HOMRoom* room = StoryConsoleRoomSlot() ? StoryConsoleRoomSlot()() : nullptr;
  const ActionLookups& lookups = GetActionLookups();
  if (room && lookups.runRoomActions) {
    lookups.runRoomActions(room, list, false, std::string());
    return true;
  }
  // No room to run the list: its actions run here and now (a story needs no room).
  HOMActionList actions;
  // The actions are created with a null room and placed in a list local to this call.
  for (HOMAction* action : HOMActionRegistry::Instance().CreateAction(list, room, nullptr)) {
    actions.Place(action);
  }
  return true;
}

}  // namespace hom
