// What minigames and their holder work out of the room they run in: the play rectangle and
// the item under the pointer.
#pragma once

#include <cstdint>
#include <string>

#include "core/math_vector.h"

namespace hom {

class HOMItem;
class HOMRoom;

// The play rectangle in room fractions: the rectangle of the room's active-area item (the
// options object's name), else the whole room.
void MinigameRoomPlayArea(HOMRoom* room, Vec2& topLeft, Vec2& bottomRight);
// The held item's item-under-cursor query, else the room's topmost item with a record under
// the point.
HOMItem* MinigameItemUnderPoint(const Vec2& point, HOMRoom* room, bool primary);

// Registers the close-up type, the minigame actions (replacing the stand-ins) and the
// hooks other layers read. Called once at start-up, after the options object exists.
void InstallMinigameHooks();

}  // namespace hom
