// The framework game state as the rooms, minigames and stories below it see it: its scene,
// which overlay animations and background effects draw into their pictures; its room, busy
// flag and room changes; its hint; and what it composes above these layers (the open
// minigames' panels, the goal tracker). The game state stands above them all: its layer
// implements this and registers the one view at start-up.
#pragma once

#include <cstdint>
#include <string>

#include "core/math_vector.h"
#include "core/seam.h"

namespace hom {

class HOMGameState;
class HOMRoom;

class HOMSceneView {
  VANTOR_SEAM(HOMSceneView)

 public:
  virtual ~HOMSceneView() = default;

  // Whether a framework game state is current; the scene calls below act on it and do
  // nothing without one.
  virtual bool HasScene() = 0;
  // Warms the state up and draws its whole scene with the user interface.
  virtual void WarmUpAndDraw() = 0;
  // Draws the state's scene alone.
  virtual void Draw() = 0;
  virtual void GetView(Vec2* offset, float* zoom) = 0;
  virtual void SetZoom(float zoom) = 0;

  // The framework game state entered last; none when none is current. Below its layer the
  // state is only handed back to the calls that take one.
  virtual HOMGameState* CurrentState() = 0;
  // The state's room; none for no state.
  virtual HOMRoom* StateRoom(HOMGameState* state) = 0;
  // Whether the state is busy (changing room, fading); false for no state.
  virtual bool IsStateBusy(HOMGameState* state) = 0;
  // Changes the state's room after the given seconds (below 0: the state's own time).
  virtual void SetNextRoom(HOMGameState* state, const std::string& room, float seconds,
                           bool closeOverlays) = 0;
  // GO_ROOM: the request waits in the current state until its next update, unless the state
  // declines it; nothing without a current state.
  virtual void RequestRoom(const std::string& room) = 0;
  // The current state's own hint (value, room), when a minigame passes a hint on.
  virtual void ShowStateHint(int32_t value, HOMRoom* room) = 0;

  // The screen position of the entry listing the name (an item or group name) in the panel of
  // the open minigame that runs in the room, the most recently opened first; false when no
  // minigame runs there, it has no panel or its panel lists no such name.
  virtual bool MinigameEntryPosition(HOMRoom* room, const std::string& name,
                                     Vec2* position) = 0;
  // The goal tracker's refresh after a room's keyword refresh.
  virtual void RefreshGoals() = 0;
};

}  // namespace hom
