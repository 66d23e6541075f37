// A framework scene view that stands for a current game state: it registers itself while it
// lives, counts the drawings asked of it and keeps the zooms it was given.
#pragma once

#include <vector>

#include "core/math_vector.h"
#include "hom/room/hom_scene_view.h"

namespace test_doubles {

class FakeSceneView : public hom::HOMSceneView {
 public:
  FakeSceneView() { hom::HOMSceneView::Register(this); }
  ~FakeSceneView() override { hom::HOMSceneView::Register(nullptr); }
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

  bool hasScene = true;
  int draws = 0;
  int wholeDraws = 0;
  Vec2 viewOffset{0.0f, 0.0f};
  float zoom = 1.0f;
  std::vector<float> zooms;
};

}  // namespace test_doubles
