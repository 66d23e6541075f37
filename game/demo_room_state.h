// The demo room host: until the framework game state drives rooms, this state runs room
// items over a bare room. It makes the items of "rooms/demo_host.lua" from their custom-data
// texts, draws them in layer order, lets the pointed item glow and returns to the first
// screen on Escape.
#pragma once

#include <memory>
#include <string>

#include "gameflow/ui_state.h"

namespace hom {
class HOMItem;
class HOMRoom;
}  // namespace hom

class CucDemoRoomState : public gameflow::UIState {
 public:
  static constexpr const char* kItemFile = "rooms/demo_host.lua";
  static constexpr const char* kReturnState = "demo";

  explicit CucDemoRoomState(camera::AbstractCamera* camera);
  ~CucDemoRoomState() override;

  bool Enter() override;
  bool Exit() override;
  bool Update(float dt) override;
  bool RenderBeforeUI() override;
  std::string GetTypeName() const override { return "demo_room_state"; }
  void OnKeyDown(const input::KeyRecord& key) override;

  // Makes the room and its items from the item file; false when the file does not load.
  bool BuildRoom();
  void ClearRoom();
  hom::HOMRoom* GetRoom() const { return room_.get(); }
  // The topmost shown item under a screen point, or none.
  hom::HOMItem* FindItemAt(const Vec2& point) const;

 private:
  std::unique_ptr<hom::HOMRoom> room_;
};
