// The demo puzzle of data/puzzle, solved by hand: turning, dragging, sliding and swapping.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "puzzle_fixture.h"
#include "support/temp_dir.h"

namespace puzzle_test {
namespace {

class DemoPuzzleTest : public PuzzleFixture {
 protected:
  void SetUp() override {
    PuzzleFixture::SetUp();
    for (const auto& [name, pixels] : {std::pair{"puzzle/wheel.png", 128},
                                       {"puzzle/gem.png", 64},
                                       {"puzzle/knob.png", 64},
                                       {"puzzle/tile_a.png", 64},
                                       {"puzzle/tile_b.png", 64}}) {
      gfx_.AddImage(name, pixels, pixels);
    }
    // The game shows the gem through an item of the puzzle's room (puzzlehall_puzzle_object
    // .play); with no rooms here it is a sprite like the others.
    std::string text = testing_support::TempDir::Read(std::string(VANTOR_TEST_DATA) +
                                                      "/../../data/puzzle/demo.lua");
    const size_t item = text.find("Vis = \"item\"");
    ASSERT_NE(item, std::string::npos);
    text.replace(item, 12, "Vis = \"sprite\"");
    Write("demo.lua", text);
    ASSERT_TRUE(puzzle_.Load("demo.lua"));
    ASSERT_EQ(puzzle_.Objects().Size(), 5u);
    puzzle_.Render(Vec2(0.0f, 0.0f), 1.0f);
    Ticks(1);
  }
  template <typename T>
  T* Find(const char* kind, int32_t id) {
    for (PuzObjectBase* o : puzzle_.Objects().Items()) {
      if (o->GetKindName() == kind && o->id == id) return dynamic_cast<T*>(o);
    }
    return nullptr;
  }
  // Presses at the object's centre and drags it to the point.
  void Drag(PuzObjectBase* o, const Vec2& to) {
    Press(o->GetPosition());
    ASSERT_EQ(puzzle_.GetHeld(), o);
    Ticks(1);
    MoveTo(to);
    Ticks(1);
    Release();
  }
};

TEST_F(DemoPuzzleTest, SolvedByTurningDraggingSlidingAndSwapping) {
  auto* wheel = Find<PuzPivotObject>("pivot", 0);
  auto* gem = Find<PuzPickupObject>("pickup", 1);
  auto* knob = Find<PuzSliderObject>("slider", 2);
  auto* tileA = Find<PuzSwapObject>("swap", 3);
  auto* tileB = Find<PuzSwapObject>("swap", 4);
  ASSERT_TRUE(wheel && gem && knob && tileA && tileB);
  EXPECT_FALSE(puzzle_.IsSolved());
  for (PuzObjectBase* o : puzzle_.Objects().Items()) EXPECT_FALSE(o->IsCorrect()) << o->id;
  EXPECT_FLOAT_EQ(wheel->GetRotation(), 90.0f);
  EXPECT_NEAR(knob->GetPosition().x, 0.55f, 1e-3f);  // placed at its rail's start

  // The wheel: grabbed above its hub and turned 85 degrees the other way round the clock.
  const Vec2 hub = wheel->GetPosition();
  auto onRim = [&](float degrees) {
    const float a = degrees * 0.0174533f;
    return Vec2(hub.x + 0.05f * std::sin(a), hub.y - 0.05f * std::cos(a));
  };
  MoveTo(onRim(0.0f));
  Ticks(1);
  Press(onRim(0.0f));
  ASSERT_EQ(puzzle_.GetHeld(), wheel);
  for (float a = -20.0f; a >= -125.0f; a -= 5.0f) {
    MoveTo(onRim(a));
    Ticks(1);
  }
  Release();
  EXPECT_FALSE(wheel->IsCorrect());
  Ticks(60);  // snaps to the nearest quarter
  EXPECT_TRUE(wheel->IsCorrect());
  EXPECT_NEAR(wheel->GetRotation(), 180.0f, 1e-3f);

  // The gem: dropped too far from the tray it stays; dropped near the tray it glides in.
  Drag(gem, Vec2(0.3f, 0.8f));
  Ticks(30);
  EXPECT_NEAR(gem->GetPosition().x, 0.3f, 1e-5f);
  EXPECT_FALSE(gem->IsCorrect());
  Drag(gem, Vec2(0.422f, 0.8f));
  EXPECT_FALSE(gem->IsCorrect());
  Ticks(30);
  EXPECT_TRUE(gem->IsCorrect());

  // The knob: held and pulled to the right end of its rail.
  Press(knob->GetPosition());
  ASSERT_EQ(puzzle_.GetHeld(), knob);
  MoveTo(Vec2(0.95f, 0.35f));
  Ticks(25);
  EXPECT_FALSE(knob->IsCorrect());  // half way
  Ticks(40);
  Release();
  EXPECT_NEAR(knob->GetPosition().x, 0.9f, 2e-3f);
  EXPECT_TRUE(knob->IsCorrect());

  // The tiles: A dropped on B's place, B goes to A's.
  Drag(tileA, Vec2(0.41f, 0.56f));
  Ticks(60);
  EXPECT_TRUE(tileA->IsCorrect());
  EXPECT_TRUE(tileB->IsCorrect());
  EXPECT_TRUE(puzzle_.IsSolved());
}

TEST_F(DemoPuzzleTest, HintsSolveOneObjectAtATime) {
  EXPECT_TRUE(puzzle_.SolveNext());  // the wheel turns
  Ticks(60);
  EXPECT_TRUE(puzzle_.Objects()[0]->IsCorrect());
  EXPECT_TRUE(puzzle_.SolveNext());   // the gem
  EXPECT_FALSE(puzzle_.SolveNext());  // the knob cannot be solved
  EXPECT_FALSE(puzzle_.SolveAll());
  EXPECT_FALSE(puzzle_.IsSolved());
}

}  // namespace
}  // namespace puzzle_test
