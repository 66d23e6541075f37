// "popanim": grow, swell and shrink timings, spins, the nostart flag, no bounce with pop[0],
// nothing before the minigame begins, release, and stopping mid-pop.
#include "hom/minigame/hom_item_anim_pop.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "hom_minigame_fixture.h"

namespace {

// Each test gets one item named "vase" at 200, 200 under the fixture's parent; the pop tests all
// act on it.
class PopAnimTest : public minigame_test::MinigameTest {
 protected:
  PopAnimTest() { item_ = AddItem(parent_, "vase", 200, 200); }
  // Builds the animation through the factory with no minigame, starts it and sets it active;
  // passing active as false stands for a minigame that has not begun. The static_cast relies on
  // the factory making a HOMItemAnimPop for any "popanim" text.
  std::unique_ptr<hom::HOMItemAnimPop> Make(const std::string& text, bool active = true) {
    auto anim = std::unique_ptr<hom::HOMItemAnimPop>(static_cast<hom::HOMItemAnimPop*>(
        hom::HOMItemAnimFactory::Instance().Create(text, nullptr)));
    anim->Start();
    anim->SetActive(active);
    return anim;
  }

  hom::HOMItem* item_ = nullptr;
};

TEST_F(PopAnimTest, AnItemGrowsSwellsAndLaterShrinksAway) {
  auto anim = Make("popanim");
  EXPECT_TRUE(anim->ShowItem(item_, 0, 0));
  EXPECT_TRUE(anim->IsBusy());
  EXPECT_TRUE(anim->IsItemBusy(item_, 0));
  // The times add up: 0.25 s gives half scale and 0.51 s ends the grow at full scale. A further
  // 0.1 s reaches the swell's peak of 1.25, 0.05 s more brings it back to 1.125, and after 0.06 s
  // more the item is at 1.0 and nothing is busy.
  struct Step {
    float seconds;
    float scale;
    bool busy;
  } grow[] = {{0.25f, 0.5f, true}, {0.26f, 1.0f, true},   // grown, the swell starts
              {0.1f, 1.25f, true}, {0.05f, 1.125f, true},  // up to 1.25 halfway, back
              {0.06f, 1.0f, false}};
  for (const Step& s : grow) {
    anim->Update(s.seconds);
    EXPECT_NEAR(item_->GetScale(), s.scale, 1e-3f) << s.seconds;
    EXPECT_EQ(anim->IsBusy(), s.busy) << s.seconds;
  }
  // Without a spin, growing and swelling leave the rotation alone.
  EXPECT_FLOAT_EQ(item_->GetRotation(), 0.0f);

  // The shrink mirrors the grow. After 0.25 s the item is at half scale, and it is marked removed
  // only once the shrink ends after 0.51 s.
  EXPECT_TRUE(anim->TakeItem(item_, 0));
  anim->Update(0.25f);
  EXPECT_NEAR(item_->GetScale(), 0.5f, 1e-3f);
  EXPECT_FALSE(item_->IsRemoved());
  anim->Update(0.26f);
  EXPECT_TRUE(item_->IsRemoved());
  EXPECT_NEAR(item_->GetScale(), 0.5f, 1e-3f);  // stays at its last value
  EXPECT_FALSE(anim->IsBusy());
}

TEST_F(PopAnimTest, SpinsTurnOneWayInAndTheOtherOut) {
  auto anim = Make("popanim[spin[2],pop[0]]");
  // Starting from 30 degrees shows that the spin is added to the item's own rotation and returns
  // to it: 30 + 180 = 210 after a quarter of the grow.
  item_->SetRotation(30.0f);
  anim->ShowItem(item_, 0, 0);
  anim->Update(0.125f);  // a quarter: half a turn of two
  EXPECT_NEAR(item_->GetRotation(), 210.0f, 1e-2f);
  anim->Update(0.125f);
  EXPECT_NEAR(item_->GetRotation(), 30.0f, 1e-2f);  // halfway: one whole turn
  anim->Update(0.3f);
  EXPECT_FALSE(anim->IsBusy());  // pop[0]: no swell
  EXPECT_FLOAT_EQ(item_->GetScale(), 1.0f);
  EXPECT_FLOAT_EQ(item_->GetRotation(), 30.0f);

  // The hide turns the other way: 30 - 90 = -60, which reads as 300. After the full shrink the
  // item is back at 30 and removed.
  anim->HideItem(item_, 1, 0);
  anim->Update(0.0625f);  // an eighth: a quarter turn back
  EXPECT_NEAR(item_->GetRotation(), 300.0f, 1e-2f);
  anim->Update(0.5f);
  EXPECT_FLOAT_EQ(item_->GetRotation(), 30.0f);
  EXPECT_TRUE(item_->IsRemoved());
}

// While `starting` is set, ShowItem and RestoreItem decline with false, so the minigame places its
// first items itself. Only the first TakeItem clears `starting`.
TEST_F(PopAnimTest, NoStartLetsTheFirstItemsAppearPlainly) {
  auto anim = Make("popanim[nostart,time[1]]");
  EXPECT_FLOAT_EQ(anim->time, 1.0f);
  EXPECT_FALSE(anim->playOnStart);
  EXPECT_FALSE(anim->ShowItem(item_, 0, 0));
  EXPECT_FALSE(anim->RestoreItem(item_, 0));
  EXPECT_FALSE(anim->IsBusy());
  EXPECT_TRUE(anim->TakeItem(item_, 0));
  EXPECT_FALSE(anim->starting);
  // Once `starting` is cleared, a restore during the item's shrink is handled: the one pop entry
  // becomes a growing one instead of a second entry being added.
  EXPECT_TRUE(anim->RestoreItem(item_, 0));
  ASSERT_EQ(anim->pops.size(), 1u);  // the running pop out was replaced
  EXPECT_TRUE(anim->pops[0]->growing);
  // ReleaseItem drops the item's pop, so nothing is left busy.
  anim->ReleaseItem(item_, 0);
  EXPECT_FALSE(anim->IsBusy());
  // A null item is accepted with true but starts nothing.
  EXPECT_TRUE(anim->ShowItem(nullptr, 0, 0));
  EXPECT_FALSE(anim->IsBusy());
}

TEST_F(PopAnimTest, NothingMovesBeforeTheMinigameBegins) {
  minigame_test::FakeMinigame minigame(parent_);
  minigame.SetItemAnim("popanim");
  ASSERT_NE(minigame.itemAnim, nullptr);
  // Through FakeMinigame, the pop is accepted while the animation is inactive. Updates then leave
  // the scale at 1.0, even though the minigame reports busy.
  EXPECT_TRUE(minigame.itemAnim->ShowItem(item_, 0, 0));
  minigame.Update(0.25f);
  EXPECT_FLOAT_EQ(item_->GetScale(), 1.0f);
  EXPECT_TRUE(minigame.IsBusy());
  minigame.itemAnim->SetActive(true);
  // After activation, 0.25 s gives half scale as in the first test, so the pending grow made no
  // progress while inactive.
  minigame.Update(0.25f);
  EXPECT_NEAR(item_->GetScale(), 0.5f, 1e-3f);
}

// Stop runs while item_ is a fifth of a second into its grow, with a scale under 0.5. It puts
// item_ back at full scale and zero rotation, and it finishes the shrink of `other`, removing it
// with its spin undone.
TEST_F(PopAnimTest, StoppingMidPopLeavesNoItemShrunk) {
  hom::HOMItem* other = AddItem(parent_, "lamp", 400, 200);
  auto anim = Make("popanim[spin[1]]");
  anim->ShowItem(item_, 0, 0);
  anim->TakeItem(other, 0);
  anim->Update(0.2f);
  ASSERT_LT(item_->GetScale(), 0.5f);
  anim->Stop();
  EXPECT_FALSE(anim->IsBusy());
  EXPECT_FLOAT_EQ(item_->GetScale(), 1.0f);
  EXPECT_FLOAT_EQ(item_->GetRotation(), 0.0f);
  EXPECT_FALSE(item_->IsRemoved());
  EXPECT_TRUE(other->IsRemoved());
  EXPECT_FLOAT_EQ(other->GetRotation(), 0.0f);
}

}  // namespace
