// A puzzle object shown as an item of the current room, through the rooms' own item host:
// it binds the room's item of the name or makes one, orders it by its shown state, and
// deletes only the item it made.
#include <gtest/gtest.h>

#include "hom/room/hom_puzzle_item_host.h"
#include "hom/room/hom_room_pool.h"
#include "item_fixture.h"
#include "puzzle/puzzle_object.h"
#include "puzzle/puzzle_system.h"
#include "puzzle/puzzle_visual.h"

namespace {

class PuzzleItemHostTest : public item_test::ItemTest {
 protected:
  PuzzleItemHostTest() {
    previous_ = PuzItemHost::Register(&hom::PuzzleItemHost());
    room_ = hom::HOMRoomPool::Instance().Allocate(nullptr);
    room_->Name = "hall";
  }
  ~PuzzleItemHostTest() override {
    object_.reset();
    if (room_) hom::HOMRoomPool::Instance().Free(room_);
    PuzItemHost::Register(previous_);
  }

  // A pickup object at the centre of the screen with an item visual.
  PuzItemVisual* Visual() {
    object_ = std::make_unique<PuzPickupObject>(&puzzle_);
    object_->SetPosition(Vec2(0.5f, 0.5f));
    object_->SetVisual("item");
    return dynamic_cast<PuzItemVisual*>(object_->GetVisual());
  }

  PuzItemHost* previous_ = nullptr;
  hom::HOMRoom* room_ = nullptr;
  PuzzleSystem puzzle_;
  std::unique_ptr<PuzPickupObject> object_;
};

TEST_F(PuzzleItemHostTest, BindsTheRoomsItemAndLeavesItInTheRoom) {
  auto owned = Make("vase", room_, 100, 100, 50, 80);
  hom::HOMItem* vase = owned.release();
  vase->SetLayer(5);
  room_->Items.AddToItemList(vase);

  PuzItemVisual* vis = Visual();
  ASSERT_NE(vis, nullptr);
  object_->SetStateImage(0, "VASE");  // names match in any letter case
  EXPECT_EQ(vis->GetItem(), vase);
  EXPECT_FALSE(vis->OwnsItem());
  EXPECT_EQ(vis->GetSavedSortKey(), 5);
  EXPECT_FLOAT_EQ(object_->GetSize().x, vase->GetSize().x);

  // Raised, the item goes under the others and the room re-sorts; any other state restores
  // the key it had.
  object_->SetStateImage(1, "vase_lit");
  room_->SortPending = false;
  vis->SetState(1);
  EXPECT_EQ(vase->GetLayer(), 0);
  EXPECT_EQ(vase->GetCustomData(), "vase_lit");
  vis->SetState(3);
  EXPECT_EQ(vase->GetLayer(), 5);
  EXPECT_TRUE(hom::PuzzleItemHost().IsAlive(room_, vase));
  EXPECT_EQ(hom::PuzzleItemHost().GetName(vase), "vase");
  EXPECT_TRUE(hom::PuzzleItemHost().HitTest(vase, vase->GetCenter(true)));

  object_.reset();
  EXPECT_TRUE(room_->Items.Contains(vase));  // the room's own item stays
}

TEST_F(PuzzleItemHostTest, AnItemItMadeIsDeletedWithItOrWhenTheNameChanges) {
  PuzItemVisual* vis = Visual();
  object_->SetStateImage(0, "lamp");
  hom::HOMItem* lamp = room_->Items.FindByName("lamp");
  ASSERT_NE(lamp, nullptr);
  EXPECT_EQ(vis->GetItem(), lamp);
  EXPECT_TRUE(vis->OwnsItem());
  EXPECT_EQ(lamp->GetLayer(), 1);
  vis->SetState(1);
  EXPECT_EQ(lamp->GetLayer(), 0);
  vis->SetState(2);
  EXPECT_EQ(lamp->GetLayer(), 1);

  vis->SetItem("chair");
  EXPECT_EQ(room_->Items.FindByName("lamp"), nullptr);
  ASSERT_NE(room_->Items.FindByName("chair"), nullptr);
  const size_t before = room_->Items.Size();
  object_.reset();
  EXPECT_EQ(room_->Items.FindByName("chair"), nullptr);
  EXPECT_EQ(room_->Items.Size(), before - 1);
}

TEST_F(PuzzleItemHostTest, AVisualThatOutlivesItsRoomLetsTheItemGo) {
  PuzItemVisual* vis = Visual();
  object_->SetStateImage(0, "lamp");
  void* lamp = vis->GetItem();
  ASSERT_NE(lamp, nullptr);
  hom::HOMRoomPool::Instance().Free(room_);
  EXPECT_FALSE(hom::PuzzleItemHost().IsAlive(room_, lamp));
  room_ = nullptr;
  EXPECT_EQ(vis->GetItem(), nullptr);
  object_.reset();  // nothing left to delete

  // No current room: nothing is bound or made.
  vis = Visual();
  object_->SetStateImage(0, "bench");
  EXPECT_EQ(vis->GetItem(), nullptr);
  EXPECT_EQ(hom::PuzzleItemHost().CurrentRoom(), nullptr);
  EXPECT_EQ(hom::PuzzleItemHost().CreateItem(nullptr, "bench"), nullptr);
  EXPECT_EQ(hom::PuzzleItemHost().FindItem(nullptr, "bench"), nullptr);
}

}  // namespace
