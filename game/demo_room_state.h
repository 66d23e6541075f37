// The demo room host: until the framework game state drives rooms, this state runs the demo
// room taken from the room pool, with the inventory bar and the item held on the cursor. It
// updates and draws the room every frame and returns to the first screen on Escape.
#pragma once

#include <string>

#include "gameflow/ui_state.h"

namespace hom {
class HOMRoom;
}  // namespace hom

class CucDemoRoomState : public gameflow::UIState {
 public:
  static constexpr const char* kRoomName = "demo_room";
  static constexpr const char* kInventoryPanel = "ui/inventory.ui";
  static constexpr const char* kReturnState = "demo";

  explicit CucDemoRoomState(camera::AbstractCamera* camera);
  ~CucDemoRoomState() override;

  bool Enter() override;
  bool Exit() override;
  bool Update(float dt) override;
  bool RenderBeforeUI() override;
  bool RenderAfterUI() override;
  std::string GetTypeName() const override { return "demo_room_state"; }
  void OnKeyDown(const input::KeyRecord& key) override;

  // Takes a room from the pool and loads the demo room into it; false when it does not load
  // (the room is given back).
  bool BuildRoom();
  // Gives the room back to the pool.
  void ClearRoom();
  hom::HOMRoom* GetRoom() const { return room_; }

 private:
  hom::HOMRoom* room_ = nullptr;  // the pool's
};
