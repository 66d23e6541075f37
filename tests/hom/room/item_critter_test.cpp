// The critter table and the critter's movement; scroll commands refusing other items.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hom/room/hom_action.h"
#include "hom/room/hom_actions_common.h"
#include "hom/room/hom_item_critter.h"
#include "hom/room/hom_room.h"
#include "room_fixture.h"

namespace {

using room_test::RoomTest;

class CritterTest : public RoomTest {
 protected:
  CritterTest() {
    // There are nine records. 'MOUSE' repeats 'mouse' under a lookup that ignores case, and the
    // last record has no Name. Rat's Movement has a space after a ';', and stoat's last point has
    // no y.
    dir_.Write("infos/critter.lua", R"(Critter = {
      {Name = 'mouse', MoveTime = 2, StartPoint = 3, MoveAnim = 'run', Movement = 'path1',
       OnClick = 'ROOMTEST_MARK[squeak]'},
      {Name = 'MOUSE', MoveTime = 9},
      {Name = 'bat', MoveTime = 0, AlignPath = true},
      {Name = 'moth', MoveTime = -1, MoveIdle = true},
      {Name = 'rat', MoveTime = 1, Movement = '256,192; 768,192;768,576', StartPoint = -1},
      {Name = 'shrew', MoveTime = 1, Movement = '256,192;768,192;768,576', StartPoint = 1},
      {Name = 'vole', MoveTime = 1, Movement = '256,192;768,192;768,576', StartPoint = 2},
      {Name = 'stoat', MoveTime = 1, Movement = '256,192;768'},
      {MoveTime = 4},
    })");
  }

  // Each critter is a 10x10 item at room pixel 512,384. Positions are read back as fractions of
  // the room, so it starts at 0.5,0.5 (the point 256,192 reads as 0.25,0.25).
  hom::HOMItemCritter* Critter(const std::string& record) {
    auto* c = new hom::HOMItemCritter(&room_);
    room_.Items.AddToItemList(c);
    c->Init("critter", record, 512, 384, 10, 10, 0, "");
    return c;
  }

  hom::HOMRoom room_;
};

TEST_F(CritterTest, TheTableKeepsTheFirstNamedRecordWithEveryKey) {
  hom::CritterData& table = hom::CritterData::Instance();
  // Of the nine records, the later 'MOUSE' duplicate and the nameless record are dropped, which
  // leaves 7.
  EXPECT_EQ(table.Count(), 7u);
  // "Mouse" finds the first record, 'mouse' with MoveTime 2, and not the later 'MOUSE' with 9, so
  // the lookup ignores case and keeps the first record.
  const hom::CritterInfo* mouse = table.Find("Mouse");
  ASSERT_NE(mouse, nullptr);
  EXPECT_FLOAT_EQ(mouse->MoveTime, 2.0f);
  EXPECT_EQ(mouse->StartPoint, 3);
  EXPECT_EQ(mouse->MoveAnim, "run");
  EXPECT_EQ(mouse->Movement, "path1");
  EXPECT_FALSE(mouse->IsBiped);
  // Bat's record gives no StartPoint, so it reads -1.
  EXPECT_EQ(table.Find("bat")->StartPoint, -1);
}

TEST_F(CritterTest, ACritterGlidesBetweenItsPointsOverMoveTime) {
  hom::HOMItemCritter* mouse = Critter("mouse");
  ASSERT_NE(mouse->GetCritter(), nullptr);
  mouse->SetMovePoints(Vec2(0.0f, 0.0f), Vec2(0.4f, 0.2f));
  // Before StartMoving, an update leaves the critter where Init put it, at 0.5.
  mouse->Update(1.0f);  // not started: stays
  EXPECT_NEAR(mouse->GetPosition(true).x, 0.5f, 1e-6f);
  // The first StartMoving returns false and the second returns true. The rest of the test relies
  // on this order.
  EXPECT_FALSE(mouse->StartMoving());
  EXPECT_TRUE(mouse->StartMoving());
  mouse->Update(1.0f);
  // One second of the 2 s MoveTime is halfway from (0,0) to (0.4,0.2), which gives (0.2,0.1).
  EXPECT_NEAR(mouse->GetPosition(true).x, 0.2f, 1e-5f);
  EXPECT_NEAR(mouse->GetPosition(true).y, 0.1f, 1e-5f);
  mouse->Update(5.0f);
  // A further 5 s goes past MoveTime and stops at the end point 0.4 rather than overshooting.
  EXPECT_NEAR(mouse->GetPosition(true).x, 0.4f, 1e-5f);
}

TEST_F(CritterTest, AZeroOrNegativeMoveTimeArrivesAtOnce) {
  hom::HOMItemCritter* bat = Critter("bat");
  bat->SetMovePoints(Vec2(0.1f, 0.1f), Vec2(0.9f, 0.1f));
  bat->StartMoving();
  // With MoveTime 0, a single 0.01 s step lands on the end point.
  bat->Update(0.01f);
  EXPECT_FLOAT_EQ(bat->GetPosition(true).x, 0.9f);
  // The turn has speed 0: it keeps its starting angle.
  EXPECT_FLOAT_EQ(bat->GetRotation(), 180.0f);

  hom::HOMItemCritter* moth = Critter("moth");
  moth->SetMovePoints(Vec2(0.3f, 0.3f), Vec2(0.6f, 0.6f));
  // Moth's MoveTime is -1 and it is MoveIdle, so it reaches the end at once without StartMoving.
  moth->Update(0.01f);  // MoveIdle: moves unstarted
  EXPECT_FLOAT_EQ(moth->GetPosition(true).y, 0.6f);
}

TEST_F(CritterTest, WithoutPointsOrRecordACritterStaysPut) {
  // 'path1' is not a list of points, and no SetMovePoints call is made, so this mouse has nowhere
  // to go.
  hom::HOMItemCritter* mouse = Critter("mouse");
  mouse->StartMoving();
  mouse->Update(1.0f);
  EXPECT_NEAR(mouse->GetPosition(true).x, 0.5f, 1e-6f);
  EXPECT_NEAR(mouse->GetPosition(true).y, 0.5f, 1e-6f);

  // 'ghost' has no record. StartMoving doesn't set it moving, and a point just off its centre
  // doesn't hit it.
  hom::HOMItemCritter* ghost = Critter("ghost");
  EXPECT_EQ(ghost->GetCritter(), nullptr);
  ghost->StartMoving();
  EXPECT_FALSE(ghost->IsMoving());
  EXPECT_FALSE(ghost->HitTest(Vec2(0.505f, 0.505f)));
}

// Movement's points (room pixels) are walked one after another, each leg in MoveTime, from
// the StartPoint (or the critter's own place), and the critter stays at the last point.
TEST_F(CritterTest, ACritterWalksItsMovementFromItsStartPoint) {
  struct Case {
    const char* record;
    bool moves;  // the StartPoint is not the last point
    Vec2 start;
    std::vector<Vec2> after;  // at the end of each second
  };
  // Rat (StartPoint -1) walks from its own place to all three points in turn. Shrew's StartPoint 1
  // is the 0-based second point (0.75,0.25), so one leg remains. Vole's StartPoint 2 is the last
  // point, so it doesn't move.
  const Case cases[] = {
      {"rat", true, {0.5f, 0.5f}, {{0.25f, 0.25f}, {0.75f, 0.25f}, {0.75f, 0.75f}, {0.75f, 0.75f}}},
      {"shrew", true, {0.75f, 0.25f}, {{0.75f, 0.75f}, {0.75f, 0.75f}}},
      {"vole", false, {0.75f, 0.75f}, {{0.75f, 0.75f}}},
  };
  for (const Case& c : cases) {
    hom::HOMItemCritter* critter = Critter(c.record);
    EXPECT_EQ(critter->IsMoving(), c.moves) << c.record;
    EXPECT_NEAR(critter->GetPosition(true).x, c.start.x, 1e-5f) << c.record;
    EXPECT_NEAR(critter->GetPosition(true).y, c.start.y, 1e-5f) << c.record;
    for (size_t i = 0; i < c.after.size(); ++i) {
      // Four 0.25 s frames make one second, which is one leg at MoveTime 1.
      for (int frame = 0; frame < 4; ++frame) critter->Update(0.25f);
      EXPECT_NEAR(critter->GetPosition(true).x, c.after[i].x, 1e-4f) << c.record << " " << i;
      EXPECT_NEAR(critter->GetPosition(true).y, c.after[i].y, 1e-4f) << c.record << " " << i;
    }
  }
  // Half way along the first leg.
  hom::HOMItemCritter* rat = Critter("rat");
  // Half of the first leg from 0.5 to 0.25 gives x = 0.5 - 0.125 = 0.375.
  rat->Update(0.5f);
  EXPECT_NEAR(rat->GetPosition(true).x, 0.375f, 1e-5f);
}

TEST_F(CritterTest, AMovementThatIsNotAListOfPointsLeavesTheCritterStill) {
  // Stoat's Movement doesn't parse because its last point lacks y, and mouse's 'path1' holds no
  // points. Both are left with an empty path and don't move.
  for (const char* record : {"stoat", "mouse"}) {
    hom::HOMItemCritter* critter = Critter(record);
    EXPECT_FALSE(critter->IsMoving()) << record;
    EXPECT_TRUE(critter->GetPath().empty()) << record;
  }
  EXPECT_TRUE(Logged("Critter 'stoat': Movement '256,192;768' is not a list of x,y points"));
}

TEST_F(CritterTest, AClickRunsTheOnClickList) {
  hom::HOMItemCritter* mouse = Critter("mouse");
  mouse->OnClick(Vec2(0.5f, 0.5f));
  // The click's OnClick list is only checked after a room update. One update records the single
  // mark "squeak".
  room_.Update(0.1f);
  ASSERT_EQ(room_test::MarkedRuns().size(), 1u);
  EXPECT_EQ(room_test::MarkedRuns()[0], "squeak");
}

TEST_F(CritterTest, ScrollCommandsRefuseAnItemThatIsNotAScroll) {
  // Registers the room's actions so that FindCreator can find the three scroll commands.
  hom::RegisterRoomActions();
  auto item = Make("plain", &room_);
  for (const char* action : {"START_SCROLL", "STOP_SCROLL", "RESET_SCROLL"}) {
    hom::ActionInfo record;
    record.Name = action;
    record.Action = action;
    hom::HOMActionCreator creator = hom::HOMActionRegistry::Instance().FindCreator(action);
    ASSERT_NE(creator, nullptr) << action;
    std::unique_ptr<hom::HOMAction> a(creator(item.get(), &record, &room_));
    a->Run();
    // On an item that is not a scroll, each command is done straight after Run. Only STOP_SCROLL's
    // log message is checked.
    EXPECT_TRUE(a->IsDone());
  }
  EXPECT_TRUE(Logged("STOP_SCROLL Need valid scroll item!"));
}

}  // namespace
