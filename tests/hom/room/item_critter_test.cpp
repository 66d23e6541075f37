// The critter table and the critter's movement; scroll commands refusing other items.
#include <gtest/gtest.h>

#include <string>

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
    dir_.Write("infos/critter.lua", R"(Critter = {
      {Name = 'mouse', MoveTime = 2, StartPoint = 3, MoveAnim = 'run', Movement = 'path1',
       OnClick = 'ROOMTEST_MARK[squeak]'},
      {Name = 'MOUSE', MoveTime = 9},
      {Name = 'bat', MoveTime = 0, AlignPath = true},
      {Name = 'moth', MoveTime = -1, MoveIdle = true},
      {MoveTime = 4},
    })");
  }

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
  EXPECT_EQ(table.Count(), 3u);
  const hom::CritterInfo* mouse = table.Find("Mouse");
  ASSERT_NE(mouse, nullptr);
  EXPECT_FLOAT_EQ(mouse->MoveTime, 2.0f);
  EXPECT_EQ(mouse->StartPoint, 3);
  EXPECT_EQ(mouse->MoveAnim, "run");
  EXPECT_EQ(mouse->Movement, "path1");
  EXPECT_FALSE(mouse->IsBiped);
  EXPECT_EQ(table.Find("bat")->StartPoint, -1);
}

TEST_F(CritterTest, ACritterGlidesBetweenItsPointsOverMoveTime) {
  hom::HOMItemCritter* mouse = Critter("mouse");
  ASSERT_NE(mouse->GetCritter(), nullptr);
  mouse->SetMovePoints(Vec2(0.0f, 0.0f), Vec2(0.4f, 0.2f));
  mouse->Update(1.0f);  // not started: stays
  EXPECT_NEAR(mouse->GetPosition(true).x, 0.5f, 1e-6f);
  EXPECT_FALSE(mouse->StartMoving());
  EXPECT_TRUE(mouse->StartMoving());
  mouse->Update(1.0f);
  EXPECT_NEAR(mouse->GetPosition(true).x, 0.2f, 1e-5f);
  EXPECT_NEAR(mouse->GetPosition(true).y, 0.1f, 1e-5f);
  mouse->Update(5.0f);
  EXPECT_NEAR(mouse->GetPosition(true).x, 0.4f, 1e-5f);
}

TEST_F(CritterTest, AZeroOrNegativeMoveTimeArrivesAtOnce) {
  hom::HOMItemCritter* bat = Critter("bat");
  bat->SetMovePoints(Vec2(0.1f, 0.1f), Vec2(0.9f, 0.1f));
  bat->StartMoving();
  bat->Update(0.01f);
  EXPECT_FLOAT_EQ(bat->GetPosition(true).x, 0.9f);
  // The turn has speed 0: it keeps its starting angle.
  EXPECT_FLOAT_EQ(bat->GetRotation(), 180.0f);

  hom::HOMItemCritter* moth = Critter("moth");
  moth->SetMovePoints(Vec2(0.3f, 0.3f), Vec2(0.6f, 0.6f));
  moth->Update(0.01f);  // MoveIdle: moves unstarted
  EXPECT_FLOAT_EQ(moth->GetPosition(true).y, 0.6f);
}

TEST_F(CritterTest, WithoutPointsOrRecordACritterStaysPut) {
  hom::HOMItemCritter* mouse = Critter("mouse");
  mouse->StartMoving();
  mouse->Update(1.0f);
  EXPECT_NEAR(mouse->GetPosition(true).x, 0.5f, 1e-6f);
  EXPECT_NEAR(mouse->GetPosition(true).y, 0.5f, 1e-6f);

  hom::HOMItemCritter* ghost = Critter("ghost");
  EXPECT_EQ(ghost->GetCritter(), nullptr);
  ghost->StartMoving();
  EXPECT_FALSE(ghost->IsMoving());
  EXPECT_FALSE(ghost->HitTest(Vec2(0.505f, 0.505f)));
}

TEST_F(CritterTest, AClickRunsTheOnClickList) {
  hom::HOMItemCritter* mouse = Critter("mouse");
  mouse->OnClick(Vec2(0.5f, 0.5f));
  room_.Update(0.1f);
  ASSERT_EQ(room_test::MarkedRuns().size(), 1u);
  EXPECT_EQ(room_test::MarkedRuns()[0], "squeak");
}

TEST_F(CritterTest, ScrollCommandsRefuseAnItemThatIsNotAScroll) {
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
    EXPECT_TRUE(a->IsDone());
  }
  EXPECT_TRUE(Logged("STOP_SCROLL Need valid scroll item!"));
}

}  // namespace
