// A framework scene view that stands for a current game state: it registers itself while it
// lives, counts the drawings asked of it, keeps the zooms it was given and records what the
// layers below ask of the state (room changes, hints, goal refreshes). Its state is a tag:
// present while hasScene holds.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/math_vector.h"
#include "hom/room/hom_scene_view.h"

namespace test_doubles {

class FakeSceneView : public hom::HOMSceneView {
 public:
  FakeSceneView() { previous_ = hom::HOMSceneView::Register(this); }
  ~FakeSceneView() override { hom::HOMSceneView::Register(previous_); }
  FakeSceneView(const FakeSceneView&) = delete;
  FakeSceneView& operator=(const FakeSceneView&) = delete;

  bool HasScene() override { return hasScene; }
  void WarmUpAndDraw() override { ++wholeDraws; }
  void Draw() override { ++draws; }
  void GetView(Vec2* offset, float* zoom) override {
    if (offset) *offset = viewOffset;
    if (zoom) *zoom = this->zoom;
  }
  void SetZoom(float newZoom) override {
    zooms.push_back(newZoom);
    zoom = newZoom;
  }

  hom::HOMGameState* CurrentState() override { return hasScene ? State() : nullptr; }
  hom::HOMRoom* StateRoom(hom::HOMGameState* state) override {
    return state == State() ? stateRoom : nullptr;
  }
  bool IsStateBusy(hom::HOMGameState* state) override { return state == State() && stateBusy; }
  // "room|seconds" with "|close" when the overlays close.
  void SetNextRoom(hom::HOMGameState* state, const std::string& room, float seconds,
                   bool closeOverlays) override {
    if (state != State()) return;
    nextRooms.push_back(room + "|" + std::to_string(static_cast<int>(seconds)) +
                        (closeOverlays ? "|close" : ""));
  }
  void RequestRoom(const std::string& room) override {
    if (hasScene) requestedRooms.push_back(room);
  }
  void ShowStateHint(int32_t value, hom::HOMRoom* room) override {
    stateHints.emplace_back(value, room);
  }
  bool MinigameEntryPosition(hom::HOMRoom* room, const std::string& name,
                             Vec2* position) override {
    entryQueries.push_back(name);
    if (room != entryRoom) return false;
    auto found = entries.find(name);
    if (found == entries.end()) return false;
    if (position) *position = found->second;
    return true;
  }
  void RefreshGoals() override { ++goalRefreshes; }

  // The tag that stands for the current state.
  hom::HOMGameState* State() { return reinterpret_cast<hom::HOMGameState*>(&stateTag_); }

  bool hasScene = true;
  int draws = 0;
  int wholeDraws = 0;
  Vec2 viewOffset{0.0f, 0.0f};
  float zoom = 1.0f;
  std::vector<float> zooms;

  hom::HOMRoom* stateRoom = nullptr;
  bool stateBusy = false;
  std::vector<std::string> nextRooms;
  std::vector<std::string> requestedRooms;
  std::vector<std::pair<int32_t, hom::HOMRoom*>> stateHints;
  // The open minigame's panel: the room it runs in and its entries' positions.
  hom::HOMRoom* entryRoom = nullptr;
  std::map<std::string, Vec2> entries;
  std::vector<std::string> entryQueries;
  int goalRefreshes = 0;

 private:
  hom::HOMSceneView* previous_ = nullptr;
  int stateTag_ = 0;
};

}  // namespace test_doubles
