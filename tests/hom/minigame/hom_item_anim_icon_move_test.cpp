// "icon_move": plain placement before the minigame begins, icons that meet halfway and fly
// on, and finished icons that stay drawn at their targets.
#include <gtest/gtest.h>

#include "hom/minigame/hom_item_anim_icon_move.h"
#include "hom_item_anim_motion_fixture.h"

namespace {

using hom::HOMItemAnimIconMove;
using minigame_test::ExpectNear;
using minigame_test::MotionAnimTest;

using IconMoveAnimTest = MotionAnimTest;

// The animation comes straight from the factory, without Start or SetActive, which stands for the
// time before Begin. MoveItem then places the items at once: a at the given point and b on the
// slot's aligned position. No flight is recorded and a stays in the room.
TEST_F(IconMoveAnimTest, BeforeTheBeginItemsArePlacedAtOnce) {
  hom::HOMItem* a = Item("a", 0.1f, 0.1f);
  hom::HOMItem* b = Item("b", 0.5f, 0.1f);
  hom::HOMWaypoint* slot = Waypoint(0.7f, 0.7f);
  anim_.reset(hom::HOMItemAnimFactory::Instance().Create("icon_move", &game_));
  auto* icons = static_cast<HOMItemAnimIconMove*>(anim_.get());
  EXPECT_TRUE(icons->MoveItem(a, 0.3f, 0.4f, b, slot));
  ExpectNear(a->GetPosition(true), Vec2(0.3f, 0.4f), 1e-5f);
  ExpectNear(b->GetPosition(true), slot->GetAlignedPosition(b->GetSize()), 1e-5f);
  // With no first item and no waypoint, b goes straight to the given point.
  EXPECT_TRUE(icons->MoveItem(nullptr, 0.2f, 0.2f, b, nullptr));
  ExpectNear(b->GetPosition(true), Vec2(0.2f, 0.2f), 1e-5f);
  EXPECT_TRUE(icons->flights.empty());
  EXPECT_FALSE(a->IsRemoved());
}

// a and b start 0.7 apart on one row, so each covers 0.35 to meet at x 0.45. The slot lies
// straight below that point at x 0.45.
TEST_F(IconMoveAnimTest, PartnersMeetHalfwayAndTheItemFliesOnToItsWaypoint) {
  hom::HOMItem* a = Item("a", 0.1f, 0.1f);
  hom::HOMItem* b = Item("b", 0.8f, 0.1f);
  hom::HOMWaypoint* slot = Waypoint(0.45f, 0.8f);
  auto* icons = Make<HOMItemAnimIconMove>("icon_move");
  // Once started and active, a call with no first item is refused instead of placing b.
  EXPECT_FALSE(icons->MoveItem(nullptr, 0.8f, 0.1f, b, slot));
  ASSERT_TRUE(icons->MoveItem(a, 0.8f, 0.1f, b, slot));
  EXPECT_TRUE(a->IsRemoved() && b->IsRemoved());
  ASSERT_EQ(icons->flights.size(), 3u);
  // Three flights are made: the two meeting legs, and a third leg that stays inactive until the
  // meeting legs end.
  EXPECT_FALSE(icons->flights[2]->active);
  // 0.35 each at 0.7 a second: they meet after half a second.
  EXPECT_NEAR(icons->flights[0]->timer.duration, 0.5f, 1e-4f);
  // At 0.4 s the meeting legs are still short of their 0.5 s duration.
  Run(0.4f, 0.01f);
  EXPECT_TRUE(icons->IsBusy());
  // The extra 0.12 s brings the total to 0.52 s, which is past 0.5 s and ends both meeting legs.
  Run(0.12f, 0.01f);
  ASSERT_EQ(icons->flights.size(), 1u);  // the meeting legs are gone, the last leg flies
  EXPECT_TRUE(icons->flights[0]->active);
  EXPECT_TRUE(icons->IsBusy());
  // The last leg runs 0.7 down to the slot at 0.7 a second, about one second, so 1.1 s is enough
  // for it to land.
  Run(1.1f, 0.01f);
  EXPECT_FALSE(icons->IsBusy());
  ASSERT_EQ(icons->flights.size(), 1u);
  // A finished flight is not dropped. It stays in the list, resting exactly on its target, so the
  // icon is still drawn there.
  ExpectNear(icons->flights[0]->icon.position, icons->flights[0]->target, 1e-5f);
  EXPECT_TRUE(a->IsRemoved() && b->IsRemoved());  // the minigame gives them back
}

// A lone item with no partner or waypoint gets one flight of 0.7 to the given point. At 0.7 a
// second that takes about a second, which 1.05 s covers.
TEST_F(IconMoveAnimTest, ASingleFlightIsKeptAtItsTarget) {
  hom::HOMItem* a = Item("a", 0.1f, 0.1f);
  auto* icons = Make<HOMItemAnimIconMove>("icon_move");
  ASSERT_TRUE(icons->MoveItem(a, 0.8f, 0.1f, nullptr, nullptr));
  ExpectNear(icons->flights[0]->target - icons->flights[0]->start, Vec2(0.7f, 0.0f), 1e-5f);
  Run(1.05f, 0.01f);
  EXPECT_FALSE(icons->IsBusy());
  ASSERT_EQ(icons->flights.size(), 1u);
  // This kind declines swaps and image changes, and it does not ask for release.
  EXPECT_FALSE(icons->SwapItems(a, a, false, false, nullptr, nullptr, 0, 0));
  EXPECT_FALSE(icons->SetItemImage(a, "x", 0, 0));
  EXPECT_FALSE(icons->WantsRelease());
}

}  // namespace
