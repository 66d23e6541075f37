// The fly-in animations: staggered flights from the screen's sides with their swerve and
// turn, the way out through the opposite side, and "fly_central" flights out of the centre.
#include <gtest/gtest.h>

#include <cmath>

#include "hom/minigame/hom_item_anim_fly.h"
#include "hom_item_anim_motion_fixture.h"

namespace {

using hom::HOMItemAnimFly;
using hom::HOMItemAnimFlyCentral;
using minigame_test::ExpectNear;
using minigame_test::MotionAnimTest;

using FlyAnimTest = MotionAnimTest;

// Three items whose expected positions step by 0.2 in x and y; their flights start 0.1 s apart.
TEST_F(FlyAnimTest, ItemsWaitHiddenAtTheEdgeAndSetOffATenthOfASecondApart) {
  hom::HOMItem* items[] = {Item("a", 0.2f, 0.1f), Item("b", 0.4f, 0.3f), Item("c", 0.6f, 0.5f)};
  auto* fly = Make<HOMItemAnimFly>("fly_left");
  for (hom::HOMItem* item : items) EXPECT_TRUE(fly->ShowItem(item, 0, 0));
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(items[i]->IsRemoved());
    EXPECT_FLOAT_EQ(fly->flights[i]->delay.duration, 0.1f * static_cast<float>(i));
    // A shown item waits hidden with its right side on the screen's left edge (x = minus its
    // width), keeping its own y.
    ExpectNear(items[i]->GetPosition(true), Vec2(-items[i]->GetSize().x, 0.1f + 0.2f * i), 1e-5f);
  }
  EXPECT_TRUE(fly->IsBusy());
  // The first waits one frame, the others their stagger besides.
  Run(0.26f, 0.01f);
  EXPECT_FALSE(items[0]->IsRemoved());
  EXPECT_FALSE(items[2]->IsRemoved());
  // The steps are 0.01 s, so the gaps in remaining flight time match the 0.1 s stagger to within
  // 0.015.
  EXPECT_NEAR(fly->flights[1]->flight.remaining - fly->flights[0]->flight.remaining, 0.1f, 0.015f);
  EXPECT_NEAR(fly->flights[2]->flight.remaining - fly->flights[1]->flight.remaining, 0.1f, 0.015f);
  Run(0.33f, 0.01f);
  EXPECT_FALSE(fly->IsItemBusy(items[0], 0));  // 0.01 + 0.5 s
  EXPECT_TRUE(fly->IsItemBusy(items[2], 0));   // 0.21 + 0.5 s
  Run(0.2f, 0.01f);
  EXPECT_FALSE(fly->IsBusy());
  for (int i = 0; i < 3; ++i) {
    // After 0.79 s all flights (at most 0.21 s of waiting plus 0.5 s in the air) have ended
    // exactly on each item's own place, unrotated.
    ExpectNear(items[i]->GetPosition(true), Vec2(0.2f + 0.2f * i, 0.1f + 0.2f * i), 2e-3f);
    EXPECT_FLOAT_EQ(items[i]->GetRotation(), 0.0f);
  }
}

// Each case gives the sideways offset expected at the flight's midpoint; fly_surround expects
// none.
TEST_F(FlyAnimTest, TheFlightSwervesAndTurnsOnceOnTheWay) {
  struct Case {
    const char* kind;
    Vec2 swerve;
  } cases[] = {{"fly_top", {0.1f, 0.0f}},
               {"fly_bottom", {-0.1f, 0.0f}},
               {"fly_left", {0.0f, -0.1f}},
               {"fly_right", {0.0f, 0.1f}},
               {"fly_surround", {0.0f, 0.0f}}};
  hom::HOMItem* a = Item("a", 0.4f, 0.4f);
  for (const Case& c : cases) {
    a->SetPosition(Vec2(0.4f, 0.4f), true);
    a->SetRotation(10.0f);
    auto* fly = Make<HOMItemAnimFly>(c.kind);
    fly->RestoreItem(a, 0);
    // RestoreItem starts a flight as ShowItem does; its start point and turn direction are read
    // back to build the expectation.
    const Vec2 from = fly->flights[0]->from;
    const int32_t spin = fly->flights[0]->spin;
    fly->Update(0.01f);   // the wait
    fly->Update(0.25f);   // halfway
    // Halfway through the 0.5 s flight the item sits at the midpoint of start and target, shifted
    // by the swerve.
    ExpectNear(a->GetPosition(true), (from + Vec2(0.4f, 0.4f)) * 0.5f + c.swerve, 1e-4f);
    // Halfway the item has turned spin times 180 degrees from its start rotation, and at the end
    // it is back at exactly 10.
    EXPECT_NEAR(a->GetRotation(), 10.0f + spin * 180.0f, 1e-3f) << c.kind;
    // The 0.3 s step overshoots the remaining 0.25 s; the item must stop on its target, not past
    // it.
    fly->Update(0.3f);
    ExpectNear(a->GetPosition(true), Vec2(0.4f, 0.4f), 1e-5f);
    EXPECT_FLOAT_EQ(a->GetRotation(), 10.0f);
  }
}

// Each case names the edge the taken item should reach: fly_top exits at the bottom, fly_left at
// the right.
TEST_F(FlyAnimTest, TakenItemsLeaveThroughTheOppositeSide) {
  struct Case {
    const char* kind;
    Vec2 end;
  } cases[] = {{"fly_top", {0.3f, 1.0f}},
               {"fly_bottom", {0.3f, -0.1f}},
               {"fly_left", {1.0f, 0.2f}},
               {"fly_right", {-0.1f, 0.2f}}};
  hom::HOMItem* a = Item("a", 0.3f, 0.2f);
  const Vec2 size = a->GetSize();
  for (const Case& c : cases) {
    a->SetPosition(Vec2(0.3f, 0.2f), true);
    auto* fly = Make<HOMItemAnimFly>(c.kind);
    EXPECT_TRUE(fly->TakeItem(a, 0));
    // A taken item stays visible while it flies out.
    EXPECT_FALSE(a->IsRemoved());
    Run(0.6f);
    Vec2 end = c.end;
    // For the left or top edge the expected coordinate is minus the item's size, so the item ends
    // wholly past that edge.
    if (end.x < 0.0f) end.x = -size.x;
    if (end.y < 0.0f) end.y = -size.y;
    ExpectNear(a->GetPosition(true), end, 1e-5f);
  }
  // Surround leaves through any side, entering from a random point along it.
  auto* fly = Make<HOMItemAnimFly>("fly_surround");
  for (int i = 0; i < 20; ++i) {
    // Each point lies on one of the four off-screen lines and within their bounds.
    const Vec2 p = fly->OffScreenPoint(Vec2(0.3f, 0.2f), size, true);
    const bool onSide = p.x == 1.0f || p.x == -size.x || p.y == 1.0f || p.y == -size.y;
    EXPECT_TRUE(onSide);
    EXPECT_TRUE(p.x >= -size.x && p.x <= 1.0f && p.y >= -size.y && p.y <= 1.0f);
  }
}

TEST_F(FlyAnimTest, NullItemsAndReleasedItemsLeaveNothingBehind) {
  hom::HOMItem* a = Item("a", 0.3f, 0.2f);
  auto* fly = Make<HOMItemAnimFly>("fly_right");
  EXPECT_FALSE(fly->ShowItem(nullptr, 0, 0));
  EXPECT_FALSE(fly->HideItem(nullptr, 0, 0));
  EXPECT_FALSE(fly->RestoreItem(nullptr, 0));
  EXPECT_FALSE(fly->TakeItem(nullptr, 0));
  EXPECT_FALSE(fly->IsBusy());
  EXPECT_FALSE(fly->IsItemBusy(a, 0));
  fly->ShowItem(a, 0, 0);
  fly->ReleaseItem(a, 0);
  EXPECT_FALSE(fly->IsBusy());
  // Releasing a waiting item ends its flight without moving it out of hiding.
  EXPECT_TRUE(a->IsRemoved());  // a released waiting item stays where it waited, hidden
  auto* central = Make<HOMItemAnimFlyCentral>("fly_central");
  EXPECT_FALSE(central->ShowItem(nullptr, 0, 0));
  // A null item queues nothing, so there is no pending layout.
  EXPECT_FALSE(central->pending);
}

TEST_F(FlyAnimTest, CentralFlightsComeOutOfTheCentreOfTheShownItems) {
  hom::HOMItem* a = Item("a", 0.2f, 0.45f);
  hom::HOMItem* b = Item("b", 0.6f, 0.45f);
  auto* central = Make<HOMItemAnimFlyCentral>("fly_central");
  central->ShowItem(a, 0, 0);
  central->ShowItem(b, 0, 0);
  EXPECT_TRUE(a->IsRemoved());
  central->Update(0.1f);  // the layout
  EXPECT_FALSE(a->IsRemoved());
  // The centre is the mean of the two items' centres; each item starts one unit away from it along
  // its own direction, so a begins at 0.2 - 1.0 = -0.8 and b at 0.6 + 1.0 = 1.6.
  ExpectNear(central->centre, Vec2(0.45f, 0.5f), 1e-3f);
  ExpectNear(a->GetPosition(true), Vec2(-0.8f, 0.45f), 1e-4f);
  ExpectNear(b->GetPosition(true), Vec2(1.6f, 0.45f), 1e-4f);
  central->Update(0.25f);
  // After 0.25 s of 0.5 s, a is at the midpoint of -0.8 and 0.2, so these flights run straight
  // with no swerve.
  ExpectNear(a->GetPosition(true), Vec2(-0.3f, 0.45f), 1e-4f);

  // A later item flies in on its own about the same centre, not from the screen's corner.
  hom::HOMItem* c = Item("c", 0.4f, 0.1f);
  central->ShowItem(c, 0, 0);
  central->Update(0.01f);
  Vec2 away = c->GetCenter(true) - central->centre;
  away.Normalize();
  ExpectNear(central->flights.back()->from, Vec2(0.4f, 0.1f) + away, 1e-4f);
  Run(0.6f);
  EXPECT_FALSE(central->IsBusy());
  ExpectNear(c->GetPosition(true), Vec2(0.4f, 0.1f), 1e-5f);
  ExpectNear(b->GetPosition(true), Vec2(0.6f, 0.45f), 1e-5f);
}

// A lone item's centre is the layout's centre, so it has no distance to fly and stays in place
// while still counted busy for about 0.5 s after the layout.
TEST_F(FlyAnimTest, ASingleCentralItemStaysInPlaceForHalfASecond) {
  hom::HOMItem* a = Item("a", 0.3f, 0.3f);
  auto* central = Make<HOMItemAnimFlyCentral>("fly_central");
  central->Update(0.1f);
  EXPECT_FALSE(central->laidOut);  // nothing queued yet
  central->ShowItem(a, 0, 0);
  central->Update(0.1f);
  Run(0.48f);
  EXPECT_TRUE(central->IsBusy());
  ExpectNear(a->GetPosition(true), Vec2(0.3f, 0.3f), 1e-5f);
  Run(0.04f);
  EXPECT_FALSE(central->IsBusy());
}

}  // namespace
