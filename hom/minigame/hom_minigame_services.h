// What minigames and their holder ask of rooms, item transitions, reward popups and the
// framework game state, which live in other modules. Each entry starts empty; an empty entry
// answers with the least the framework can tell by itself (see each entry). The modules that
// bring the real operation fill their entries at start-up; tests put fakes in.
#pragma once

#include <cstdint>
#include <string>

#include "core/math_vector.h"

namespace hom {

class HOMItem;
class HOMRoom;

struct MinigameRoomCalls {
  // Empty: actions run in the room (with blockingOnly, a blocking one runs).
  bool (*isBusy)(HOMRoom* room, bool blockingOnly) = nullptr;
  // The play rectangle in room fractions. Empty: the rectangle of the room's "active_area"
  // item (the options object's active-area name), else the whole room.
  void (*getPlayArea)(HOMRoom* room, Vec2& topLeft, Vec2& bottomRight) = nullptr;
  // Empty: no hint text.
  void (*showHintMessage)(HOMRoom* room, const std::string& key, float seconds, int32_t priority,
                          bool explicitHint) = nullptr;
  // The room's hover update, click, release and mouse move. Empty: nothing.
  void (*updateHover)(HOMRoom* room, float dt) = nullptr;
  void (*click)(HOMRoom* room, const Vec2& point, bool secondary) = nullptr;
  void (*release)(HOMRoom* room, const Vec2& point, bool primary) = nullptr;
  void (*move)(HOMRoom* room, const Vec2& from, const Vec2& to) = nullptr;
  // The room's own hint; true when one was given. Empty: none.
  bool (*hint)(HOMRoom* room, int32_t value) = nullptr;
  // The room's hint effect on an item (none: the empty effect). Empty: nothing.
  void (*hintEffect)(HOMRoom* room, HOMItem* item) = nullptr;
  void (*glint)(HOMRoom* room) = nullptr;
  // Empty: the held item's item-under-cursor query, else the room's topmost item with a
  // record under the point.
  HOMItem* (*itemUnderPoint)(const Vec2& point, HOMRoom* room, bool primary) = nullptr;
  // Item transitions run. Empty: the transition manager's answer.
  bool (*transitionsBusy)() = nullptr;
  // Shows or queues a reward popup. Empty: the reward is logged only.
  void (*addReward)(const std::string& item, int32_t quantity, HOMRoom* room) = nullptr;
  // The framework game state's view: false when the current state is not one.
  bool (*stateView)(Vec2& scroll, float& zoom) = nullptr;
  // The framework game state's hint (value, room). Empty: none.
  void (*stateHint)(int32_t value, HOMRoom* room) = nullptr;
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
