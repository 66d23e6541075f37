// Item animations over a fake minigame whose layout the test lays out: items of 0.1 by 0.1
// screen fractions, waypoints placed by hand, animations made through the factory.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "hom/room/hom_layout.h"
#include "hom/minigame/hom_item_anim.h"
#include "hom_minigame_fixture.h"

namespace minigame_test {

class MotionAnimTest : public MinigameTest {
 protected:
  MotionAnimTest() {
    Items(
        "{ Name = 'a', IsVisible = true, IsActive = true },"
        " { Name = 'b', IsVisible = true, IsActive = true },"
        " { Name = 'c', IsVisible = true, IsActive = true }");
  }
  ~MotionAnimTest() override { anim_.reset(); }

  // An item whose top-left corner is at (x, y) in screen fractions, 0.1 wide and high.
  hom::HOMItem* Item(const std::string& name, float x, float y) {
    hom::HOMItem* item = AddItem(parent_, name, 0, 0, 102, 77);
    item->SetSize(Vec2(0.1f, 0.1f));
    item->SetPosition(Vec2(x, y), true);
    return item;
  }
  hom::HOMLayout& Layout() {
    if (!game_.layout) game_.layout = new hom::HOMLayout(parent_, false);
    return *game_.layout;
  }
  // A waypoint on which an item's top-left corner comes to rest at (x, y).
  hom::HOMWaypoint* Waypoint(float x, float y, int32_t type = 0) {
    return Layout().AddWaypoint(Vec2(x + 0.05f, y + 0.05f), type, 0.0f, -1);
  }
  // Made, started and switched active, as the minigame does on Begin.
  template <typename T = hom::HOMMinigameItemAnim>
  T* Make(const std::string& text) {
    anim_.reset(hom::HOMItemAnimFactory::Instance().Create(text, &game_));
    EXPECT_NE(anim_, nullptr) << text;
    if (!anim_) return nullptr;
    anim_->Start();
    anim_->SetActive(true);
    return dynamic_cast<T*>(anim_.get());
  }
  void Run(float seconds, float step = 0.02f) {
    for (float t = 0.0f; t < seconds - 1e-6f; t += step) anim_->Update(step);
  }
  static int LoggedCount(const std::string& text) {
    int n = 0;
    for (const std::string& line : room_test::RoomLogLines()) {
      if (line.find(text) != std::string::npos) ++n;
    }
    return n;
  }

  FakeMinigame game_{parent_};
  std::unique_ptr<hom::HOMMinigameItemAnim> anim_;
};

inline void ExpectNear(const Vec2& got, const Vec2& want, float tolerance = 1e-3f) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
}

}  // namespace minigame_test
