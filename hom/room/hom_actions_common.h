// Small rules every framework action type shares: refusals, yes/no parameters, branch lists
// and the room's item lookup.
#pragma once

#include <string>

#include "core/log.h"
#include "hom/room/hom_action.h"

namespace hom {

class HOMItem;
class HOMRoom;

// A yes/no parameter is on when it is not empty and does not start with the digit zero.
inline bool ActionParamOn(const std::string& text) {
  return !text.empty() && text[0] != '0';
}

// The record's Name, then the message (which starts with a blank); the action ends.
#define HOM_ACTION_REFUSE(action, message)                     \
  do {                                                         \
    VLOG(MSG_BADDATA, (action)->GetRecord()->Name << message); \
    (action)->SetDone(true);                                   \
  } while (0)

// The room's item of a name, letter case aside, the last match first; none without a room.
HOMItem* FindActionRoomItem(HOMRoom* room, const std::string& name);

// Runs a branch list through the item when there is one, else through the room (not
// deferred, no item name). An empty list runs nothing.
void RunActionBranch(HOMItem* item, HOMRoom* room, const std::string& list);

// Gives the registry a creator for the name unless one is registered already (a game type of
// that name, or an earlier call), so start-up may run more than once.
void ProvideActionCreator(const char* name, HOMActionCreator creator);

// Every creator of the framework's item, inventory, test and effect types.
void RegisterRoomActions();

}  // namespace hom
