// The overlay a minigame is shown in over the parent room: it owns the holder that runs the
// minigame and hands the popup manager's updates, drawing and input to it.
#pragma once

#include <string>

#include "hom/core/hom_overlay.h"

namespace hom {

class HOMMinigameHolder;
class HOMRoom;

class HOMMinigameOverlay : public HOMOverlay {
 public:
  static constexpr const char* kGenericName = "minigame_generic";

  // The holder comes from the options object (the framework's own class when it makes none).
  HOMMinigameOverlay(HOMRoom* parentRoom, bool ignoreCompletion);
  ~HOMMinigameOverlay() override;

  // Opens the record of the name in the holder; false when it cannot (the caller deletes
  // the overlay). On success the overlay takes the minigame's play rectangle.
  bool OpenMinigame(const std::string& name, bool forEditing);

  bool IsFullScreen();
  // The minigame is solved or asked to be closed.
  bool WantsClose();
  bool IsRoomExtension();

  bool CoversBelow() override { return IsFullScreen(); }
  bool CanDelete() override;
  bool PlaysInRoom(const HOMRoom* room) override;
  void Open(const std::string& openTransition, const std::string& stateAnimation) override;
  void Close(const std::string& closeTransition) override;
  void UpdateAnims(float dt) override;
  void Render(const Vec2& scroll, float zoom) override;
  void RenderTop(const Vec2& scroll, float zoom) override;
  bool OnKey(const input::KeyRecord& key) override;
  bool OnKeyHeld(const input::KeyRecord& key) override;
  bool OnMouseUp(const Vec2& mouse, bool notLeft) override;
  // A click on a panel drawn over the board's room that answers no click itself: no pick in
  // the room (the holder's panel click).
  bool OnMouseUpOverUI(const Vec2& mouse, bool notLeft) override;
  bool OnMouseMove(const Vec2& from, const Vec2& to) override;
  bool OnHint(int32_t mode) override;
  bool OnSparkle() override;
  void DebugDump() override;

  HOMMinigameHolder* holder = nullptr;  // owned
  Vec2 size{1.0f, 1.0f};

 private:
  bool closeStarted_ = false;
};

}  // namespace hom
