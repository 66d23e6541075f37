// The wandering "move" animation: speeds from the ItemAnim table, free waypoints shared out
// without two items on one goal, items sent with and without partner and waypoint, and the
// arrival of a sent item that has no speed.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "hom/data/hom_data_minigames.h"
#include "hom/minigame/hom_item_anim_move.h"
#include "hom/room/hom_action.h"
#include "hom_item_anim_motion_fixture.h"

namespace {

using hom::HOMItemAnimMove;
using minigame_test::ExpectNear;
using minigame_test::MotionAnimTest;

// Notes "ACTION:item" instead of hiding anything.
class HideNoting : public hom::HOMAction {
 public:
  using hom::HOMAction::HOMAction;
  // Records "action:item name" in MarkedRuns and marks itself done, without touching the item.
  void Execute() override {
    room_test::MarkedRuns().push_back(record_->Action + ":" + item_->GetName());
    done_ = true;
  }
};

// Factory that the take-item test registers under HIDE_ITEM, so hides asked for by the animation
// show up as marked runs.
std::unique_ptr<hom::HOMAction> MakeHideNoting(hom::HOMItem* item, hom::ActionInfo* record,
                                                   hom::HOMRoom* room) {
  return std::make_unique<HideNoting>(item, record, room);
}

class MoveAnimTest : public MotionAnimTest {
 protected:
  // No two entries hold one waypoint, and held plus free waypoints are the layout's type 0.
  void ExpectWaypointsShared(const HOMItemAnimMove& move) {
    // A multiset counts a waypoint twice if it is both free and held, or held by two entries.
    // Either case makes the size or the counts below fail.
    std::multiset<hom::HOMWaypoint*> all(move.freeWaypoints.begin(), move.freeWaypoints.end());
    for (const auto* entry : move.entries) {
      if (entry->waypoint) all.insert(entry->waypoint);
    }
    const auto& layout = Layout().Waypoints();
    // Equal sizes, plus a count of exactly one for each layout waypoint, mean every waypoint is in
    // exactly one place.
    EXPECT_EQ(all.size(), layout.size());
    for (hom::HOMWaypoint* w : layout) EXPECT_EQ(all.count(w), 1u);
  }
};

// Plain "move" uses the defaults 0.1, 0.6 and 90. A matching record replaces all three speeds, so
// any field the record leaves out becomes 0, as with 'slow'. Names match in any case
// ("MOVE[slow]"), and an unknown name keeps the defaults.
TEST_F(MoveAnimTest, ARecordReplacesAllThreeSpeeds) {
  dir_.Write("infos/itemanim.lua",
             "ItemAnim = { { Name = 'slow', RandomMoveSpeed = 0.3 },"
             " { Name = 'full', RandomMoveSpeed = 0.2, MoveToFoundSlotSpeed = 1.5,"
             " RotationSpeed = 45 } }");
  struct Case {
    const char* text;
    float random, found, rotation;
  } cases[] = {
      {"move", 0.1f, 0.6f, 90.0f},
      {"MOVE[slow]", 0.3f, 0.0f, 0.0f},
      {"move[full]", 0.2f, 1.5f, 45.0f},
      {"move[nothing]", 0.1f, 0.6f, 90.0f},
  };
  // Adding a waypoint creates the layout, so each Make below finds one.
  Waypoint(0.1f, 0.1f);
  for (const Case& c : cases) {
    auto* move = Make<HOMItemAnimMove>(c.text);
    ASSERT_NE(move, nullptr) << c.text;
    EXPECT_FLOAT_EQ(move->randomMoveSpeed, c.random) << c.text;
    EXPECT_FLOAT_EQ(move->moveToFoundSlotSpeed, c.found) << c.text;
    EXPECT_FLOAT_EQ(move->rotationSpeed, c.rotation) << c.text;
  }
}

// No waypoint is added, so game_.layout stays null. The log names the minigame from its loaded
// data, and a shown item then stays where it was placed.
TEST_F(MoveAnimTest, WithoutLayoutItemsRestAndTheMinigameIsNamed) {
  Minigames("{ Name = 'drift', Type = 'fake' }");
  game_.LoadData(hom::MinigameData::Instance().Find("drift"));
  auto* move = Make<HOMItemAnimMove>("move");
  EXPECT_TRUE(Logged("Cannot animate movement, no valid layout for minigame drift"));
  hom::HOMItem* a = Item("a", 0.4f, 0.4f);
  EXPECT_TRUE(move->ShowItem(a, 0, 0));
  Run(1.0f);
  ExpectNear(a->GetPosition(true), Vec2(0.4f, 0.4f), 1e-5f);
  EXPECT_FALSE(move->IsBusy());
}

TEST_F(MoveAnimTest, ItemsWanderToDistinctWaypointsAndTheOneWithoutWaits) {
  Waypoint(0.1f, 0.1f);
  Waypoint(0.8f, 0.1f);
  Waypoint(0.8f, 0.8f);
  hom::HOMItem* a = Item("a", 0.1f, 0.5f);
  hom::HOMItem* b = Item("b", 0.5f, 0.5f);
  hom::HOMItem* c = Item("c", 0.45f, 0.8f);
  auto* move = Make<HOMItemAnimMove>("move");
  // Showing a a second time adds no second entry: three items give three entries.
  for (hom::HOMItem* item : {a, b, c, a}) EXPECT_TRUE(move->ShowItem(item, 0, 0));
  ASSERT_EQ(move->entries.size(), 3u);
  move->Update(0.02f);
  // Three waypoints for three items, but an item may not aim at a waypoint too near to it.
  int aiming = 0;
  for (const auto* entry : move->entries) aiming += entry->waypoint ? 1 : 0;
  EXPECT_GE(aiming, 2);
  // Runs 1500 steps of 0.02 s, thirty seconds in all. After every step it checks that the
  // waypoints are shared out and that no two entries aim at one. Wandering never counts as busy.
  for (int i = 0; i < 1500; ++i) {
    move->Update(0.02f);
    ExpectWaypointsShared(*move);
    std::set<hom::HOMWaypoint*> goals;
    for (const auto* entry : move->entries) {
      if (entry->waypoint) {
        EXPECT_TRUE(goals.insert(entry->waypoint).second);
      }
    }
    ASSERT_FALSE(move->IsBusy());
  }
  // Wandering items are turned by the animation and stay in the room's drawing.
  EXPECT_FALSE(a->IsRemoved());
  // An exact inequality: a has moved off its starting column.
  EXPECT_NE(a->GetPosition(true).x, 0.1f);
}

// With one waypoint and two items, the first entry takes the waypoint and the second waits where
// it stands.
TEST_F(MoveAnimTest, FewerWaypointsThanItemsLeavesTheRestWaiting) {
  Waypoint(0.8f, 0.8f);
  hom::HOMItem* a = Item("a", 0.1f, 0.1f);
  hom::HOMItem* b = Item("b", 0.2f, 0.1f);
  auto* move = Make<HOMItemAnimMove>("move");
  move->ShowItem(a, 0, 0);
  move->ShowItem(b, 0, 0);
  Run(1.0f);
  EXPECT_NE(move->entries[0]->waypoint, nullptr);  // the first in the list picks first
  EXPECT_EQ(move->entries[1]->waypoint, nullptr);
  ExpectNear(b->GetPosition(true), Vec2(0.2f, 0.1f), 1e-5f);
  // Giving the waypoint back lets the waiting item take it.
  move->HideItem(a, 0, 0);
  move->Update(0.02f);
  // HideItem dropped a's entry and freed its waypoint, so b's entry is now first and takes the
  // waypoint on the next Update.
  EXPECT_NE(move->entries[0]->waypoint, nullptr);
  EXPECT_EQ(move->entries[0]->item, b);
}

TEST_F(MoveAnimTest, ASentItemDrivesToItsWaypointDrawnAboveTheRoomAndRests) {
  hom::HOMWaypoint* slot = Waypoint(0.7f, 0.1f, 1);
  hom::HOMItem* a = Item("a", 0.1f, 0.1f);
  auto* item = static_cast<item_test::TestItem*>(a);
  auto* move = Make<HOMItemAnimMove>("move");
  // An item that was never shown has no entry, so sending it is refused.
  EXPECT_FALSE(move->MoveItem(a, 0.0f, 0.0f, nullptr, slot));  // never shown
  move->ShowItem(a, 0, 0);
  // Sending hides the item from the room and makes the animation busy. From then on DrawTop draws
  // the item itself, once per call.
  ASSERT_TRUE(move->MoveItem(a, 0.0f, 0.0f, nullptr, slot));
  EXPECT_TRUE(move->IsBusy());
  EXPECT_TRUE(a->IsRemoved());
  move->Update(0.02f);
  EXPECT_TRUE(move->IsBusy());
  const int before = item->draws;
  move->DrawTop(Vec2(0.0f, 0.0f), 1.0f);
  EXPECT_EQ(item->draws, before + 1);
  EXPECT_TRUE(a->IsRemoved());  // drawn by the animation only
  // 0.6 apart at 0.6 a second, turning at 3600 degrees a second: about a second.
  Run(1.2f);
  EXPECT_FALSE(move->IsBusy());
  // The loose 0.02 tolerance allows for the last step overshooting.
  ExpectNear(a->GetPosition(true), slot->GetAlignedPosition(a->GetSize()), 0.02f);
  // After arriving at a waypoint the item is visible, and DrawTop still draws it.
  EXPECT_TRUE(a->IsVisible());
  move->DrawTop(Vec2(0.0f, 0.0f), 1.0f);
  EXPECT_EQ(item->draws, before + 2);
}

TEST_F(MoveAnimTest, ASentItemWithoutWaypointIsHiddenOnArrival) {
  hom::HOMItem* a = Item("a", 0.1f, 0.1f);
  auto* move = Make<HOMItemAnimMove>("move");
  move->ShowItem(a, 0, 0);
  // With no waypoint, one update is enough for the item to be invisible, still out of the room,
  // and its entry marked not drawn.
  ASSERT_TRUE(move->MoveItem(a, 0.5f, 0.5f, nullptr, nullptr));
  move->Update(0.02f);
  EXPECT_FALSE(a->IsVisible());
  EXPECT_TRUE(a->IsRemoved());
  EXPECT_FALSE(move->entries[0]->drawn);
}

TEST_F(MoveAnimTest, APartnerMakesASecondEntryAndForgettingTheItemDropsBoth) {
  hom::HOMWaypoint* rest = Waypoint(0.1f, 0.1f);
  hom::HOMWaypoint* slot = Waypoint(0.7f, 0.7f, 1);
  hom::HOMItem* a = Item("a", 0.1f, 0.1f);
  hom::HOMItem* b = Item("b", 0.5f, 0.1f);
  auto* move = Make<HOMItemAnimMove>("move");
  move->ShowItem(a, 0, 0);
  // The partner adds a second entry that moves a itself from b's spot (0.5, 0.1) to the midpoint
  // (0.3, 0.1). The first entry's path is that midpoint, then the slot.
  ASSERT_TRUE(move->MoveItem(a, 0.5f, 0.1f, b, slot));
  ASSERT_EQ(move->entries.size(), 2u);
  const auto* second = move->entries[1];
  EXPECT_EQ(second->item, a);
  ExpectNear(second->position, Vec2(0.5f, 0.1f), 1e-5f);
  ASSERT_EQ(second->path.size(), 1u);
  ExpectNear(second->path[0], Vec2(0.3f, 0.1f), 1e-5f);
  EXPECT_EQ(move->entries[0]->path.size(), 2u);  // the midpoint, then the slot
  Run(0.2f);
  EXPECT_TRUE(move->IsBusy());
  // Both entries point at the item: forgetting it must leave none behind.
  move->HideItem(a, 0, 0);
  EXPECT_TRUE(move->entries.empty());
  // rest must appear exactly once among the free waypoints after both entries are dropped.
  EXPECT_EQ(std::count(move->freeWaypoints.begin(), move->freeWaypoints.end(), rest), 1);
  move->Update(0.02f);
  EXPECT_FALSE(move->IsBusy());
}

TEST_F(MoveAnimTest, TakingAnItemHidesItAndDropsItsEntriesWhileReleasingOnlyDrops) {
  // Registers HideNoting for HIDE_ITEM, so the hide that TakeItem asks for becomes a marked run.
  hom::HOMActionRegistry::Instance().Register("HIDE_ITEM", &MakeHideNoting, true);
  hom::HOMWaypoint* rest = Waypoint(0.1f, 0.1f);
  hom::HOMWaypoint* slot = Waypoint(0.7f, 0.7f, 1);
  hom::HOMItem* a = Item("a", 0.1f, 0.1f);
  hom::HOMItem* b = Item("b", 0.5f, 0.1f);
  auto* move = Make<HOMItemAnimMove>("move");
  move->ShowItem(a, 0, 0);
  move->ShowItem(b, 0, 0);
  ASSERT_TRUE(move->MoveItem(a, 0.5f, 0.1f, b, slot));
  // Two entries for a (its own and the partner entry) plus one for b.
  ASSERT_EQ(move->entries.size(), 3u);
  // TakeItem runs HIDE_ITEM on a exactly once and drops both of a's entries, leaving only b's.
  EXPECT_TRUE(move->TakeItem(a, 0));
  EXPECT_EQ(room_test::MarkedRuns(), std::vector<std::string>{"HIDE_ITEM:a"});
  ASSERT_EQ(move->entries.size(), 1u);
  EXPECT_EQ(move->entries[0]->item, b);
  // ReleaseItem drops b's entry without running any hide.
  move->ReleaseItem(b, 0);
  EXPECT_TRUE(move->entries.empty());
  EXPECT_EQ(room_test::MarkedRuns().size(), 1u);  // released items are not hidden
  EXPECT_EQ(std::count(move->freeWaypoints.begin(), move->freeWaypoints.end(), rest), 1);
  // A null item is answered with true and runs nothing.
  EXPECT_TRUE(move->TakeItem(nullptr, 0));
  EXPECT_EQ(room_test::MarkedRuns().size(), 1u);
  move->Update(0.02f);
  EXPECT_FALSE(move->IsBusy());
}

// The 'slow' record leaves MoveToFoundSlotSpeed at 0. A sent item with no speed is put on its slot
// at the first update, and at the second nothing is left to reach.
TEST_F(MoveAnimTest, ASentItemWithoutSpeedArrivesAtOnce) {
  dir_.Write("infos/itemanim.lua", "ItemAnim = { { Name = 'slow', RandomMoveSpeed = 0.3 } }");
  hom::HOMWaypoint* slot = Waypoint(0.7f, 0.1f, 1);
  hom::HOMItem* a = Item("a", 0.1f, 0.1f);
  auto* move = Make<HOMItemAnimMove>("move[slow]");
  move->ShowItem(a, 0, 0);
  move->MoveItem(a, 0.0f, 0.0f, nullptr, slot);
  move->Update(0.02f);  // reached
  move->Update(0.02f);  // and left behind: nothing more to reach
  EXPECT_FALSE(move->IsBusy());
  // The entry rests exactly on the slot's aligned position, not merely near it.
  ExpectNear(move->entries[0]->position, slot->GetAlignedPosition(a->GetSize()), 1e-5f);
}

// matchOnArrival is set only for a collection family with the match effect on. In every case it is
// cleared again after a second of running.
TEST_F(MoveAnimTest, OnlyACollectionWithMatchEffectsPlaysOnArrival) {
  struct Case {
    int32_t family;
    bool effect;
    bool match;
  } cases[] = {{hom::kFamilyCollection, true, true},
               {hom::kFamilyCollection, false, false},
               {hom::kFamilyHiddenObject, true, false}};
  // The item is reused across the cases; each Make replaces the previous animation in anim_.
  hom::HOMItem* a = Item("a", 0.1f, 0.1f);
  for (const Case& c : cases) {
    game_.familyCode = c.family;
    auto* move = Make<HOMItemAnimMove>("move");
    move->SetMatchEffect(c.effect);
    move->ShowItem(a, 0, 0);
    move->MoveItem(a, 0.5f, 0.5f, nullptr, nullptr);
    EXPECT_EQ(move->entries[0]->matchOnArrival, c.match) << c.family;
    Run(1.0f);
    EXPECT_FALSE(move->entries[0]->matchOnArrival);
  }
}

}  // namespace
