// The gliding "spline_move" animation and its SplineAnim table: defaults and record rules,
// ways that grow along waypoints and links, the messages of ways that cannot grow, items sent
// to their midpoint and destination, and their disappearance on arrival.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "hom/minigame/hom_item_anim_spline_move.h"
#include "hom/minigame/hom_spline_anim_data.h"
#include "hom_item_anim_motion_fixture.h"

namespace {

using hom::HOMItemAnimSplineMove;
using minigame_test::ExpectNear;
using minigame_test::MotionAnimTest;

// Logged when a way cannot get another waypoint; the tests count how often.
constexpr const char* kNotEnough = "Not enough waypoints for movement. Add more waypoints.";

class SplineAnimTest : public MotionAnimTest {
 protected:
  // Writes the SplineAnim table into the test directory, with the given records placed between its
  // braces.
  void Table(const std::string& records) {
    dir_.Write("infos/splineanim.lua", "SplineAnim = {" + records + "}");
  }
};

TEST_F(SplineAnimTest, TheTableKeepsDefaultsTheFirstOfANameAndOnlyNamedRecords) {
  // Of four records, only the first 'glide' and 'river' are kept: the second 'glide' and the
  // record without a Name are dropped, so Count is 2. The unset fields of 'glide' show the
  // defaults, and looking up "GLIDE" shows that lookup ignores case.
  Table(
      "{ Name = 'glide' },"
      " { Name = 'river', Speed = 0.2, FoundSpeed = 0.4, WaypointType = 2, UseLinks = true,"
      " Rotate = true },"
      " { Name = 'glide', Speed = 9 }, { Speed = 3 }");
  hom::SplineAnimData& table = hom::SplineAnimData::Instance();
  EXPECT_EQ(table.Count(), 2u);
  const hom::SplineAnimInfo* glide = table.Find("GLIDE");
  ASSERT_NE(glide, nullptr);
  EXPECT_FLOAT_EQ(glide->Speed, 0.05f);
  EXPECT_FLOAT_EQ(glide->FoundSpeed, 0.1f);
  EXPECT_EQ(glide->WaypointType, -1);
  EXPECT_FALSE(glide->UseLinks);
  EXPECT_FALSE(glide->Rotate);
  const hom::SplineAnimInfo* river = table.Find("river");
  ASSERT_NE(river, nullptr);
  EXPECT_FLOAT_EQ(river->Speed, 0.2f);
  EXPECT_FLOAT_EQ(river->FoundSpeed, 0.4f);
  EXPECT_EQ(river->WaypointType, 2);
  EXPECT_TRUE(river->UseLinks && river->Rotate);

  // With no name or an unknown one, there is no record and the accessors return the defaults.
  for (const char* text : {"spline_move", "spline_move[missing]"}) {
    auto* spline = Make<HOMItemAnimSplineMove>(text);
    EXPECT_EQ(spline->record, nullptr);
    EXPECT_FLOAT_EQ(spline->Speed(), 0.05f);
    EXPECT_EQ(spline->WaypointType(), -1);
    EXPECT_FALSE(spline->UseLinks() || spline->Rotate());
  }
  // A known name links the very record that the table returns.
  EXPECT_EQ(Make<HOMItemAnimSplineMove>("spline_move[river]")->record, river);
}

// ShowItem needs at least one waypoint, refuses null and refuses an item already shown. HideItem
// refuses an item that was never shown, and TakeItem drops the entry.
TEST_F(SplineAnimTest, ShowingNeedsALayoutAndOneEntryPerItem) {
  hom::HOMItem* a = Item("a", 0.1f, 0.1f);
  auto* spline = Make<HOMItemAnimSplineMove>("spline_move");
  EXPECT_FALSE(spline->ShowItem(a, 0, 0));  // no layout yet
  EXPECT_FALSE(spline->ShowItem(nullptr, 0, 0));
  Waypoint(0.1f, 0.1f);
  EXPECT_TRUE(spline->ShowItem(a, 0, 0));
  EXPECT_FALSE(spline->ShowItem(a, 0, 0));
  EXPECT_TRUE(spline->IsBusy());
  EXPECT_FALSE(spline->HideItem(Item("b", 0.5f, 0.5f), 0, 0));
  EXPECT_TRUE(spline->TakeItem(a, 0));
  EXPECT_FALSE(spline->IsBusy());
}

// With five untyped waypoints, the way starts at the nearest one and keeps four, with one spline
// control point each, and a new waypoint is never one already on the way. 600 updates of 0.1 s at
// speed 0.05 cover about 3.0 of the screen.
TEST_F(SplineAnimTest, ItemsGlideThroughWaypointsNeverRepeatingTheirLast) {
  hom::HOMWaypoint* w[] = {Waypoint(0.1f, 0.1f), Waypoint(0.7f, 0.1f), Waypoint(0.7f, 0.7f),
                           Waypoint(0.1f, 0.7f), Waypoint(0.4f, 0.4f)};
  hom::HOMItem* a = Item("a", 0.1f, 0.1f);
  auto* spline = Make<HOMItemAnimSplineMove>("spline_move");
  ASSERT_TRUE(spline->ShowItem(a, 0, 0));
  // This pointer stays valid across updates only while the entry is kept; the per-frame assert of
  // one entry guards that.
  const auto* entry = spline->entries[0];
  EXPECT_EQ(entry->waypoints[0], w[0]);  // the nearest
  float moved = 0.0f;
  Vec2 last = a->GetPosition(true);
  for (int i = 0; i < 600; ++i) {
    spline->Update(0.1f);
    ASSERT_EQ(spline->entries.size(), 1u);
    const auto& way = entry->waypoints;
    EXPECT_EQ(entry->spline.GetControlPointCount(), static_cast<int>(way.size()));
    EXPECT_EQ(way.size(), 4u);
    // No waypoint twice in a way while there is a choice of five.
    for (size_t j = 0; j < way.size(); ++j) {
      EXPECT_EQ(std::count(way.begin(), way.end(), way[j]), 1);
    }
    moved += (a->GetPosition(true) - last).Length();
    last = a->GetPosition(true);
  }
  EXPECT_NEAR(moved, 60.0f * 0.05f, 0.3f);  // 60 s at 0.05 along the curve
  EXPECT_FALSE(Logged(kNotEnough));
}

TEST_F(SplineAnimTest, TheOnlyWaypointNearestTheItemEndsTheEntryAtOnce) {
  // Only the waypoint at 0.1, 0.1 is of type 1, and it is also nearest the item. With no second
  // waypoint of that type, the first update logs once and ends the entry, and the item stays near
  // its place, still visible.
  Table("{ Name = 'pond', WaypointType = 1 }");
  Waypoint(0.1f, 0.1f, 1);
  Waypoint(0.8f, 0.8f, 0);
  hom::HOMItem* a = Item("a", 0.12f, 0.1f);
  auto* spline = Make<HOMItemAnimSplineMove>("spline_move[pond]");
  ASSERT_TRUE(spline->ShowItem(a, 0, 0));
  spline->Update(0.1f);
  EXPECT_TRUE(spline->entries.empty());
  EXPECT_EQ(LoggedCount(kNotEnough), 1);
  ExpectNear(a->GetPosition(true), Vec2(0.12f, 0.1f), 0.002f);
  EXPECT_TRUE(a->IsVisible());
}

TEST_F(SplineAnimTest, AWayThatCannotGrowLogsEveryUpdateAndRestsAtItsEnd) {
  // The only type-1 waypoint, `end`, lies 0.4 away, which takes 0.8 s at speed 0.5, well within
  // the 2 s run. The way can never grow, so each of the 20 updates logs once while the entry rests
  // at `end`.
  Table("{ Name = 'pond', WaypointType = 1, Speed = 0.5 }");
  Waypoint(0.1f, 0.1f, 0);
  hom::HOMWaypoint* end = Waypoint(0.5f, 0.1f, 1);
  hom::HOMItem* a = Item("a", 0.1f, 0.1f);
  auto* spline = Make<HOMItemAnimSplineMove>("spline_move[pond]");
  ASSERT_TRUE(spline->ShowItem(a, 0, 0));
  for (int i = 0; i < 20; ++i) spline->Update(0.1f);
  EXPECT_EQ(LoggedCount(kNotEnough), 20);
  ASSERT_EQ(spline->entries.size(), 1u);
  ExpectNear(a->GetPosition(true), end->GetAlignedPosition(a->GetSize()), 0.002f);
}

TEST_F(SplineAnimTest, LinksLeadTheWayAndAWaypointWithoutLinksEndsIt) {
  // Links make the way a0, a1, a2, a3, even though the a3–a2 link is stored in the other
  // direction, and the unlinked `lone` never joins it.
  Table("{ Name = 'rail', UseLinks = true, Speed = 0.5 }");
  hom::HOMWaypoint* a0 = Waypoint(0.1f, 0.1f);
  hom::HOMWaypoint* a1 = Waypoint(0.4f, 0.1f);
  hom::HOMWaypoint* a2 = Waypoint(0.4f, 0.4f);
  hom::HOMWaypoint* a3 = Waypoint(0.1f, 0.4f);
  hom::HOMWaypoint* lone = Waypoint(0.8f, 0.8f);
  Layout().AddLink(a0, a1);
  Layout().AddLink(a1, a2);
  Layout().AddLink(a3, a2);  // either direction counts
  hom::HOMItem* a = Item("a", 0.1f, 0.1f);
  auto* spline = Make<HOMItemAnimSplineMove>("spline_move[rail]");
  ASSERT_TRUE(spline->ShowItem(a, 0, 0));
  spline->Update(0.01f);
  const auto& way = spline->entries[0]->waypoints;
  ASSERT_EQ(way.size(), 4u);
  EXPECT_EQ(way[1], a1);
  EXPECT_EQ(way[2], a2);
  EXPECT_EQ(way[3], a3);
  EXPECT_EQ(std::count(way.begin(), way.end(), lone), 0);
  // From a3 the only link leads back to a2, which is still on the way: taken as the last one.
  for (int i = 0; i < 100 && !spline->entries.empty(); ++i) spline->Update(0.1f);
  // No "No path" message appears while the way ends at a3, whose only link leads back onto the
  // way.
  EXPECT_FALSE(Logged("No path from"));

  // A waypoint with no links at all.
  hom::HOMItem* b = Item("b", 0.8f, 0.8f);
  // b's nearest waypoint is `lone`, which has no links. The update logs the message with lone's
  // UID directly after "from" and drops b's entry.
  ASSERT_TRUE(spline->ShowItem(b, 0, 0));
  spline->Update(0.1f);
  EXPECT_TRUE(Logged("No path from" + std::to_string(lone->UID) + ". Add more links."));
  EXPECT_EQ(spline->FindEntry(b), nullptr);
}

TEST_F(SplineAnimTest, SentItemsGlideToTheirMidpointAndDestinationAndVanish) {
  // With FoundSpeed 0.5, sending a with partner b and `slot` makes b visible again. b's new curve
  // has two control points, ending at the midpoint of the two positions, while a's has three and
  // goes on to `slot`. bTime is b's distance to that midpoint divided by 0.5.
  Table("{ Name = 'fast', FoundSpeed = 0.5 }");
  Waypoint(0.1f, 0.1f);
  Waypoint(0.5f, 0.1f);
  Waypoint(0.5f, 0.5f);
  hom::HOMWaypoint* slot = Waypoint(0.8f, 0.8f, 3);
  hom::HOMItem* a = Item("a", 0.1f, 0.1f);
  hom::HOMItem* b = Item("b", 0.5f, 0.5f);
  hom::HOMItem* c = Item("c", 0.3f, 0.3f);
  auto* spline = Make<HOMItemAnimSplineMove>("spline_move[fast]");
  // c has no entry, so it cannot be sent.
  EXPECT_FALSE(spline->MoveItem(c, 0.0f, 0.0f, nullptr, nullptr));  // never shown
  spline->ShowItem(a, 0, 0);
  spline->ShowItem(b, 0, 0);
  spline->Update(0.1f);
  const Vec2 pa = a->GetPosition(true);
  const Vec2 pb = b->GetPosition(true);
  const Vec2 mid = (pa + pb) * 0.5f;
  b->SetVisible(false);
  // With a slot given, the 0, 0 coordinates are not where a goes; it ends at the slot's aligned
  // position.
  ASSERT_TRUE(spline->MoveItem(a, 0.0f, 0.0f, b, slot));
  EXPECT_TRUE(b->IsVisible());
  EXPECT_EQ(spline->entries[0]->spline.GetControlPointCount(), 3);
  EXPECT_EQ(spline->entries[1]->spline.GetControlPointCount(), 2);
  const float bTime = (mid - pb).Length() / 0.5f;
  Run(bTime + 0.1f, 0.01f);
  // The partner has arrived at the midpoint and is gone; the item glides on.
  EXPECT_FALSE(b->IsVisible());
  ASSERT_EQ(spline->entries.size(), 1u);
  EXPECT_TRUE(spline->IsBusy());
  Run(10.0f, 0.01f);
  EXPECT_FALSE(spline->IsBusy());
  EXPECT_FALSE(a->IsVisible());
  ExpectNear(a->GetPosition(true), slot->GetAlignedPosition(a->GetSize()), 0.01f);
  ExpectNear(b->GetPosition(true), mid, 0.01f);
}

TEST_F(SplineAnimTest, ASentItemWithoutSpeedArrivesAtOnce) {
  // With FoundSpeed 0, a sent item reaches its target in the next update and is hidden.
  Table("{ Name = 'stuck', FoundSpeed = 0 }");
  Waypoint(0.1f, 0.1f);
  Waypoint(0.5f, 0.5f);
  hom::HOMItem* a = Item("a", 0.1f, 0.1f);
  auto* spline = Make<HOMItemAnimSplineMove>("spline_move[stuck]");
  spline->ShowItem(a, 0, 0);
  spline->Update(0.1f);
  ASSERT_TRUE(spline->MoveItem(a, 0.7f, 0.6f, nullptr, nullptr));
  spline->Update(0.1f);
  EXPECT_FALSE(spline->IsBusy());
  EXPECT_FALSE(a->IsVisible());
  ExpectNear(a->GetPosition(true), Vec2(0.7f, 0.6f), 1e-5f);
}

TEST_F(SplineAnimTest, RotatingItemsFaceTheirWay) {
  // Two waypoints on one horizontal line keep the way straight, so the heading after 0.5 s is
  // plainly rightwards.
  Table("{ Name = 'turn', Rotate = true, Speed = 0.2 }");
  Waypoint(0.1f, 0.4f);
  Waypoint(0.8f, 0.4f);
  hom::HOMItem* a = Item("a", 0.1f, 0.4f);
  auto* spline = Make<HOMItemAnimSplineMove>("spline_move[turn]");
  spline->ShowItem(a, 0, 0);
  spline->Update(0.5f);
  // Heading right along the screen: 90 degrees below the up direction, turned clockwise.
  EXPECT_NEAR(a->GetRotation(), 270.0f, 5.0f);
}

}  // namespace
