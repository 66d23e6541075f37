// "rotscale": growing and shrinking with whole turns in one second, and a hide that catches
// a growing item.
#include <gtest/gtest.h>

#include <cmath>

#include "hom/minigame/hom_item_anim_rotscale.h"
#include "hom_item_anim_motion_fixture.h"

namespace {

using hom::HOMItemAnimRotScale;
using minigame_test::MotionAnimTest;

using RotScaleAnimTest = MotionAnimTest;

// A positive whole number in brackets gives that many turns, and " 2x" reads as 2. A missing,
// zero, negative or non-numeric value gives one turn. At 0.25 s into the one-second grow, the
// scale is 0.25 and the angle is turns × 90 mod 360, so 3 turns give 270.
TEST_F(RotScaleAnimTest, ItemsGrowWhileTurningTheirTurnsInOneSecond) {
  struct Case {
    const char* text;
    int32_t turns;
  } cases[] = {{"rotscale[3]", 3}, {"rotscale", 1}, {"rotscale[0]", 1},
               {"rotscale[-2]", 1}, {"rotscale[abc]", 1}, {"rotscale[ 2x]", 2}};
  hom::HOMItem* a = Item("a", 0.3f, 0.3f);
  for (const Case& c : cases) {
    auto* spin = Make<HOMItemAnimRotScale>(c.text);
    EXPECT_TRUE(spin->ShowItem(a, 0, 0));
    EXPECT_FLOAT_EQ(a->GetScale(), 0.0f);
    EXPECT_EQ(spin->records[0].turns, c.turns) << c.text;
    spin->Update(0.25f);
    EXPECT_NEAR(a->GetScale(), 0.25f, 1e-5f);
    EXPECT_NEAR(a->GetRotation(), std::fmod(c.turns * 90.0f, 360.0f), 1e-3f) << c.text;
    // A growing item does not make the animation busy.
    EXPECT_FALSE(spin->IsBusy());
    spin->Update(0.8f);
    EXPECT_FLOAT_EQ(a->GetScale(), 1.0f);
    EXPECT_FLOAT_EQ(a->GetRotation(), 0.0f);
    EXPECT_TRUE(spin->records.empty());
  }
  // A null item is accepted with true.
  EXPECT_TRUE(Make<HOMItemAnimRotScale>("rotscale")->ShowItem(nullptr, 0, 0));
}

TEST_F(RotScaleAnimTest, HidingAGrowingItemShrinksItFromFullScale) {
  hom::HOMItem* a = Item("a", 0.3f, 0.3f);
  auto* spin = Make<HOMItemAnimRotScale>("rotscale[2]");
  spin->ShowItem(a, 0, 0);
  spin->Update(0.5f);
  EXPECT_TRUE(spin->TakeItem(a, 0));
  ASSERT_EQ(spin->records.size(), 1u);
  spin->Update(0.25f);
  EXPECT_NEAR(a->GetScale(), 0.75f, 1e-5f);
  spin->Update(0.8f);
  EXPECT_FLOAT_EQ(a->GetScale(), 0.0f);
  // Released items keep what they have.
  spin->RestoreItem(a, 0);
  spin->Update(0.5f);
  spin->ReleaseItem(a, 0);
  spin->Update(0.5f);
  EXPECT_NEAR(a->GetScale(), 0.5f, 1e-5f);
}

}  // namespace
