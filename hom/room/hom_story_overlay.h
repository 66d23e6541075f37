// The overlay through which stories play over a room: opening it starts the story player,
// the story's end runs the end actions in the room and asks for the close, and closing gives
// the room its ambience back (and, when the overlay goes, its music).
#pragma once

#include <string>
#include <vector>

#include "hom/core/hom_overlay.h"

namespace hom {

class HOMRoom;

class HOMStoryOverlay : public HOMOverlay {
 public:
  explicit HOMStoryOverlay(HOMRoom* room);
  ~HOMStoryOverlay() override;

  bool CoversBelow() override { return true; }
  bool ReplacesSameType() override { return true; }
  background::BGScene* GetInputReceiver() override;
  // The overlay's own transitions replace the names handed in.
  void Open(const std::string& openTransition, const std::string& stateAnimation) override;
  void Close(const std::string& closeTransition) override;
  void UpdateAnims(float dt) override;
  void Render(const Vec2& scroll, float zoom) override;
  bool OnKey(const input::KeyRecord& key) override;
  // A click advances while the story hides its frame, at most once per cool-down.
  bool OnMouseUp(const Vec2& mouse, bool notLeft) override;
  // Transitions: "open[,close]" (also split at ";" and "|"). Always true.
  virtual bool Setup(const std::string& specification, const std::string& endActions,
                     const std::string& transitions);

  void RunEndActions();
  // The room pool let go of a room: a story of that room goes on with its parent.
  static void OnRoomEvent(HOMRoom* released, void* user);
  void HideOtherPanels();
  void ShowOtherPanels();

  HOMRoom* room = nullptr;  // not owned
  std::string specification;
  std::string endActions;
  std::string openTransition;
  std::string closeTransition;
  bool started = false;
  // The interface panels the story hid while it plays (by name: a panel may go meanwhile).
  std::vector<std::string> hiddenPanels;
};

}  // namespace hom
