// "picswap" and "picswaplock": arcs and arrival, release and stop, and which placed items
// flash.
#include "hom/minigame/hom_item_anim_picswap.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "hom_minigame_fixture.h"

namespace {

// Notes where the item was drawn and whether it was hidden from the room then.
class TracedItem : public item_test::TestItem {
 public:
  using item_test::TestItem::TestItem;
  void Draw(const Vec2& position, const Vec2&, float) override {
    drawnAt.push_back(position);
    drawnRemoved.push_back(IsRemoved());
  }
  std::vector<Vec2> drawnAt;
  std::vector<bool> drawnRemoved;
};

class PicSwapTest : public minigame_test::MinigameTest {
 protected:
  PicSwapTest() {
    a_ = Traced("a", 100, 300);
    b_ = Traced("b", 700, 300);
    startA_ = a_->GetPosition(true);
    startB_ = b_->GetPosition(true);
  }
  TracedItem* Traced(const std::string& name, int x, int y) {
    auto* item = new TracedItem(parent_);
    item->Init(name, "", x, y, 100, 100, 0, "");
    parent_->Items.AddToItemList(item);
    return item;
  }
  std::unique_ptr<hom::HOMItemAnimPicSwap> Make(const char* kind) {
    return std::unique_ptr<hom::HOMItemAnimPicSwap>(static_cast<hom::HOMItemAnimPicSwap*>(
        hom::HOMItemAnimFactory::Instance().Create(kind, nullptr)));
  }
  // Swaps a and b into each other's places.
  bool Swap(hom::HOMItemAnimPicSwap& anim, bool flagA = false, bool flagB = false) {
    return anim.SwapItems(a_, b_, flagA, flagB, &startB_, &startA_, 0, 0);
  }

  TracedItem* a_ = nullptr;
  TracedItem* b_ = nullptr;
  Vec2 startA_;
  Vec2 startB_;
};

TEST_F(PicSwapTest, ANullOrRepeatedItemIsLeftToTheMinigame) {
  auto anim = Make("picswap");
  EXPECT_FALSE(anim->SwapItems(a_, a_, false, false, &startB_, &startA_, 0, 0));
  EXPECT_FALSE(anim->SwapItems(nullptr, b_, false, false, &startB_, &startA_, 0, 0));
  EXPECT_FALSE(anim->SwapItems(a_, nullptr, false, false, &startB_, &startA_, 0, 0));
  EXPECT_FALSE(anim->IsBusy());
  EXPECT_FALSE(a_->IsRemoved());
  EXPECT_FLOAT_EQ(a_->GetPosition(true).x, startA_.x);
}

TEST_F(PicSwapTest, TwoItemsPassOnOppositeSidesAndArriveAfterHalfASecond) {
  auto anim = Make("PicSwap");
  ASSERT_TRUE(Swap(*anim));
  EXPECT_TRUE(anim->IsBusy());
  EXPECT_TRUE(anim->IsItemBusy(a_, 0));
  EXPECT_TRUE(anim->IsItemBusy(b_, 0));
  EXPECT_TRUE(a_->IsRemoved());
  EXPECT_TRUE(b_->IsRemoved());

  anim->Update(0.25f);  // halfway: both at the middle, a above the line and b below it
  anim->DrawTop(Vec2(0.0f, 0.0f), 1.0f);
  ASSERT_EQ(a_->drawnAt.size(), 1u);
  ASSERT_EQ(b_->drawnAt.size(), 1u);
  const float midX = (startA_.x + startB_.x) * 0.5f;
  const float halfGap = (startB_.x - startA_.x) * 0.5f;
  EXPECT_NEAR(a_->drawnAt[0].x, midX, 1e-3f);
  EXPECT_NEAR(b_->drawnAt[0].x, midX, 1e-3f);
  EXPECT_NEAR(a_->drawnAt[0].y, startA_.y - halfGap, 1e-3f);
  EXPECT_NEAR(b_->drawnAt[0].y, startA_.y + halfGap, 1e-3f);
  // Drawn while shown, hidden from the room again afterwards, and not moved yet.
  EXPECT_FALSE(a_->drawnRemoved[0]);
  EXPECT_TRUE(a_->IsRemoved());
  EXPECT_FLOAT_EQ(a_->GetPosition(true).x, startA_.x);

  anim->Update(0.24f);
  EXPECT_TRUE(anim->IsBusy());
  anim->Update(0.02f);
  EXPECT_FALSE(anim->IsBusy());
  EXPECT_FALSE(a_->IsRemoved());
  EXPECT_FALSE(b_->IsRemoved());
  EXPECT_FLOAT_EQ(a_->GetPosition(true).x, startB_.x);
  EXPECT_FLOAT_EQ(b_->GetPosition(true).x, startA_.x);
}

TEST_F(PicSwapTest, ReleaseFinishesThePartnerAndStopLeavesBothHidden) {
  auto anim = Make("picswap");
  ASSERT_TRUE(Swap(*anim));
  anim->Update(0.1f);
  anim->ReleaseItem(a_, 0);
  EXPECT_FALSE(anim->IsBusy());
  EXPECT_FALSE(b_->IsRemoved());
  EXPECT_FLOAT_EQ(b_->GetPosition(true).x, startA_.x);
  EXPECT_TRUE(a_->IsRemoved());  // the released item is not touched
  EXPECT_FLOAT_EQ(a_->GetPosition(true).x, startA_.x);

  auto other = Make("picswap");
  b_->SetPosition(startB_, true);
  ASSERT_TRUE(Swap(*other));
  other->Stop();
  EXPECT_FALSE(other->IsBusy());
  EXPECT_TRUE(a_->IsRemoved());
  EXPECT_TRUE(b_->IsRemoved());
  EXPECT_FLOAT_EQ(b_->GetPosition(true).x, startB_.x);
}

TEST_F(PicSwapTest, OnlyFlaggedItemsWithAPictureFlash) {
  auto anim = Make("picswaplock");
  auto* lock = dynamic_cast<hom::HOMItemAnimPicSwapLock*>(anim.get());
  ASSERT_NE(lock, nullptr);
  // Flag off: no flash.
  ASSERT_TRUE(Swap(*anim, false, false));
  anim->Update(0.6f);
  EXPECT_TRUE(lock->flashes.empty());
  // Flag on, but the picture does not load (no size to cut the texture by): no flash.
  a_->SetCustomData("img/missing.png");
  ASSERT_TRUE(Swap(*anim, true, false));
  anim->Update(0.6f);
  EXPECT_TRUE(lock->flashes.empty());
  EXPECT_FALSE(anim->IsBusy());
  anim->DrawTop(Vec2(0.0f, 0.0f), 1.0f);
}

}  // namespace
