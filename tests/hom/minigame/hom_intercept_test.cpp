// The item click interceptor as minigames meet it: the newest is current, deleting it leaves
// none, and one that takes a click keeps it from the minigame.
#include <gtest/gtest.h>

#include <memory>

#include "hom/room/hom_room_hooks.h"
#include "hom_minigame_fixture.h"

namespace {

using minigame_test::FakeMinigame;
using minigame_test::MinigameTest;

class TakingInterceptor : public hom::HOMIntercept {
 public:
  bool OnClickRecord(const hom::ItemRecordView*, uint32_t) override {
    ++taken;
    return true;
  }
  int taken = 0;
};

TEST_F(MinigameTest, TheNewestInterceptorIsCurrentAndDeletingItLeavesNone) {
  auto first = std::make_unique<hom::HOMIntercept>();
  auto second = std::make_unique<TakingInterceptor>();
  EXPECT_EQ(hom::HOMIntercept::Current(), second.get());
  second.reset();
  EXPECT_EQ(hom::HOMIntercept::Current(), nullptr);
  hom::HOMItem* loose = AddItem(parent_, "loose");
  EXPECT_FALSE(first->OnClickItem(loose, 0));  // the base takes nothing
}

// Replacing an interceptor makes the new one before the old one goes: the new one stays.
TEST_F(MinigameTest, DeletingAnOlderInterceptorLeavesTheNewerCurrent) {
  auto older = std::make_unique<hom::HOMIntercept>();
  TakingInterceptor newer;
  older.reset();
  EXPECT_EQ(hom::HOMIntercept::Current(), &newer);
}

// An item without a record is never handed on to OnClickRecord with a null record.
TEST_F(MinigameTest, AnItemWithoutRecordIsNeverTakenByRecord) {
  hom::HOMItem* loose = AddItem(parent_, "loose");
  TakingInterceptor intercept;
  EXPECT_FALSE(intercept.OnClickItem(loose, 0));
  EXPECT_EQ(intercept.taken, 0);
}

TEST_F(MinigameTest, AnInterceptedClickNeverReachesTheMinigame) {
  Items("{ Name = 'cup', IsVisible = true, IsActive = true }");
  Minigames("{ Name = 'g', Type = 'fake' }");
  AddItem(parent_, "cup", 500, 400, 50, 50);
  hom::HOMMinigameHolder holder(parent_);
  ASSERT_TRUE(holder.Open("g"));
  holder.Activate();
  auto* game = static_cast<FakeMinigame*>(holder.minigame);
  const Vec2 onCup(520.0f / 1024.0f, 420.0f / 768.0f);
  {
    TakingInterceptor intercept;
    holder.OnMouseDown(onCup, false);
    EXPECT_EQ(intercept.taken, 1);
    EXPECT_TRUE(game->clicked.empty());
  }
  holder.OnMouseDown(onCup, false);
  EXPECT_EQ(game->clicked.size(), 1u);
}

}  // namespace
