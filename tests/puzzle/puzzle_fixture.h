// Puzzle tests run in a fresh working folder on the recording fake device at 1000 x 500
// with the puzzle's view at offset 0 and scale 1, and drive the mouse device by hand.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "editor/editor_fixture.h"
#include "puzzle/puzzle_object.h"
#include "puzzle/puzzle_system.h"
#include "puzzle/puzzle_visual.h"
#include "puzzle/puzzle_volume.h"
#include "ui/mouse_device.h"

namespace puzzle_test {

class PuzzleFixture : public editor_test::EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    input::MouseDevice::Instance().Reset();
    puzzle_.SetView(Vec2(0.0f, 0.0f), 1.0f);
  }

  // An object of the kind without a visual, hit on its box.
  template <typename T>
  T* AddObject(const Vec2& position, const Vec2& size = Vec2(0.1f, 0.1f)) {
    auto* o = new T(&puzzle_);
    o->SetKindName(KindOf<T>());
    o->SetPosition(position);
    o->SetSize(size);
    o->NewId();
    puzzle_.Objects().Add(o);
    return o;
  }
  template <typename T>
  static const char* KindOf() {
    if constexpr (std::is_same_v<T, PuzPivotObject>) return "pivot";
    if constexpr (std::is_same_v<T, PuzPickupObject>) return "pickup";
    if constexpr (std::is_same_v<T, PuzSliderObject>) return "slider";
    return "swap";
  }

  PuzVolume* AddVolume(const Vec2& min, const Vec2& max) {
    auto* v = new PuzVolume(&puzzle_);
    v->NewId();
    v->AddRect(min, max);
    puzzle_.Volumes().Add(v);
    return v;
  }

  PuzPath* AddPath(std::initializer_list<Vec2> points) {
    auto* p = new PuzPath(&puzzle_);
    p->NewId();
    for (const Vec2& point : points) p->Spline().AddControlPoint(point);
    puzzle_.Paths().Add(p);
    return p;
  }

  // The player's hand: press, move, release at screen points.
  void Press(const Vec2& at) {
    input::MouseDevice& mouse = input::MouseDevice::Instance();
    mouse.position = at;
    mouse.buttons[0].down = true;
    puzzle_.PickObject(Button(0), at);
  }
  void MoveTo(const Vec2& at) { input::MouseDevice::Instance().position = at; }
  void Release() {
    input::MouseDevice& mouse = input::MouseDevice::Instance();
    mouse.buttons[0].down = false;
    puzzle_.OnMouseUp(Button(0), mouse.position);
  }
  void Ticks(int count, float dt = 0.02f) {
    for (int i = 0; i < count; ++i) puzzle_.Tick(dt);
  }

  PuzzleSystem puzzle_;
};

}  // namespace puzzle_test
