// What minigames and their holder ask of rooms, item transitions, reward popups and the
// framework game state, which live in other modules. Each entry starts empty; an empty entry
// answers with the least the framework can tell by itself (see each entry). The modules that
// bring the real operation fill their entries at start-up; tests put fakes in.
#pragma once

#include "core/hook.h"

#include <cstdint>
#include <string>

#include "core/math_vector.h"

namespace hom {

class HOMItem;
class HOMRoom;

struct MinigameRoomCalls {
  // Empty: actions run in the room (with blockingOnly, a blocking one runs).
  vantor::Hook<"MinigameRoomCalls.isBusy", bool (*)(HOMRoom* room, bool blockingOnly)> isBusy;
  // The play rectangle in room fractions. Empty: the rectangle of the room's "active_area"
  // item (the options object's active-area name), else the whole room.
  vantor::Hook<"MinigameRoomCalls.getPlayArea", void (*)(HOMRoom* room, Vec2& topLeft, Vec2& bottomRight)> getPlayArea;
  // Empty: no hint text.
  vantor::Hook<"MinigameRoomCalls.showHintMessage", void (*)(HOMRoom* room, const std::string& key, float seconds, int32_t priority, bool explicitHint)> showHintMessage;
  // The room's hover update, click and release. Empty: nothing.
  vantor::Hook<"MinigameRoomCalls.updateHover", void (*)(HOMRoom* room, float dt)> updateHover;
  vantor::Hook<"MinigameRoomCalls.click", void (*)(HOMRoom* room, const Vec2& point, bool secondary)> click;
  vantor::Hook<"MinigameRoomCalls.release", void (*)(HOMRoom* room, const Vec2& point, bool primary)> release;
  // The room's own hint; true when one was given. Empty: none.
  vantor::Hook<"MinigameRoomCalls.hint", bool (*)(HOMRoom* room, int32_t value)> hint;
  // The room's hint effect on an item (none: the empty effect). Empty: nothing.
  vantor::Hook<"MinigameRoomCalls.hintEffect", void (*)(HOMRoom* room, HOMItem* item)> hintEffect;
  vantor::Hook<"MinigameRoomCalls.glint", void (*)(HOMRoom* room)> glint;
  // Empty: the held item's item-under-cursor query, else the room's topmost item with a
  // record under the point.
  vantor::Hook<"MinigameRoomCalls.itemUnderPoint", HOMItem* (*)(const Vec2& point, HOMRoom* room, bool primary)> itemUnderPoint;
  // Item transitions run. Empty: the transition manager's answer.
  vantor::Hook<"MinigameRoomCalls.transitionsBusy", bool (*)()> transitionsBusy;
  // Shows or queues a reward popup. Empty: the reward is logged only.
  vantor::Hook<"MinigameRoomCalls.addReward", void (*)(const std::string& item, int32_t quantity, HOMRoom* room)> addReward;
  // The framework game state's view: false when the current state is not one.
  vantor::Hook<"MinigameRoomCalls.stateView", bool (*)(Vec2& scroll, float& zoom)> stateView;
  // The framework game state's hint (value, room). Empty: none.
  vantor::Hook<"MinigameRoomCalls.stateHint", void (*)(int32_t value, HOMRoom* room)> stateHint;
};

// Returns the calls in place before.
MinigameRoomCalls SetMinigameRoomCalls(const MinigameRoomCalls& calls);
const MinigameRoomCalls& GetMinigameRoomCalls();

// The answers with the empty entries' fallbacks.
bool MinigameRoomBusy(HOMRoom* room, bool blockingOnly);
void MinigameRoomPlayArea(HOMRoom* room, Vec2& topLeft, Vec2& bottomRight);
HOMItem* MinigameItemUnderPoint(const Vec2& point, HOMRoom* room, bool primary);
bool MinigameTransitionsBusy();

// Registers the close-up type, the minigame actions (replacing the stand-ins) and the
// hooks other layers read. Called once at start-up, after the options object exists.
void InstallMinigameHooks();

}  // namespace hom
