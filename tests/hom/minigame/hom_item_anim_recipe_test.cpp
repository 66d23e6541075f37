// "recipe": results and undos run once each, names in any case, waiting while the minigame is
// busy, forgetting released items, and ending itself without a group name.
#include "hom/minigame/hom_item_anim_recipe.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "hom_minigame_fixture.h"

namespace {

// Lets a test hold the minigame busy with a flag, on top of whatever the fake minigame itself
// reports.
class BusyMinigame : public minigame_test::FakeMinigame {
 public:
  using FakeMinigame::FakeMinigame;
  bool IsBusy() override { return busy || FakeMinigame::IsBusy(); }
  bool busy = false;
};

class RecipeAnimTest : public minigame_test::MinigameTest {
 protected:
  // Two 'batter' recipes: a two-item one with a result and an undo, and a three-item one with only
  // a result. The table writes 'Flour, EGG' while the items are "flour" and "Egg", so names match
  // in any case. Each ROOMTEST_MARK[x] action records x in MarkedRuns.
  RecipeAnimTest() {
    dir_.Write("infos/recipe.lua",
               "Recipe = {\n"
               "  { Name = 'batter', Item1 = 'Flour, EGG', ResultTarget = 'bowl',\n"
               "    ResultAction = 'ROOMTEST_MARK[made]', UndoAction = 'ROOMTEST_MARK[undone]' },\n"
               "  { Name = 'batter', Item1 = 'flour, egg, milk', ResultAction = 'ROOMTEST_MARK[cake]' },\n"
               "}\n");
    flour_ = AddItem(parent_, "flour");
    egg_ = AddItem(parent_, "Egg");
    milk_ = AddItem(parent_, "milk");
    salt_ = AddItem(parent_, "salt");
    AddItem(parent_, "bowl");
    minigame_ = std::make_unique<BusyMinigame>(parent_);
    minigame_->SetItemAnim("recipe[batter]");
    // dynamic_cast yields null if the factory made another type, so each test first asserts that
    // anim_ is set.
    anim_ = dynamic_cast<hom::HOMItemAnimRecipe*>(minigame_->itemAnim);
  }
  // Clears the recorded marks, advances the minigame by one 0.02 s frame and returns the actions
  // that ran in that frame.
  std::vector<std::string> Step() {
    room_test::MarkedRuns().clear();
    minigame_->Update(0.02f);
    return room_test::MarkedRuns();
  }

  hom::HOMItem* flour_ = nullptr;
  hom::HOMItem* egg_ = nullptr;
  hom::HOMItem* milk_ = nullptr;
  hom::HOMItem* salt_ = nullptr;
  std::unique_ptr<BusyMinigame> minigame_;
  hom::HOMItemAnimRecipe* anim_ = nullptr;
};

using Runs = std::vector<std::string>;

TEST_F(RecipeAnimTest, AResultRunsOnceAndItsUndoOnceWhenItBreaks) {
  ASSERT_NE(anim_, nullptr);
  // A second argument of 1 makes ShowItem put the item into the set, while 0 takes it out again.
  // One item alone matches no recipe.
  EXPECT_TRUE(anim_->ShowItem(flour_, 1, 0));
  EXPECT_EQ(Step(), Runs{});
  EXPECT_TRUE(anim_->ShowItem(egg_, 1, 0));
  EXPECT_TRUE(anim_->ShowItem(egg_, 1, 0));  // no item twice
  EXPECT_EQ(anim_->items.size(), 2u);
  EXPECT_EQ(Step(), Runs{"made"});
  EXPECT_FALSE(anim_->OnItemCorrect(salt_, 0));  // a third item: nothing runs again
  EXPECT_EQ(Step(), Runs{});
  // Taking egg out breaks the applied recipe. Its undo runs once in the next frame and never
  // again, after which `applied` is empty.
  EXPECT_FALSE(anim_->TakeItem(egg_, 0));
  EXPECT_EQ(Step(), Runs{"undone"});
  EXPECT_EQ(Step(), Runs{});
  EXPECT_TRUE(anim_->applied.empty());
  EXPECT_FALSE(anim_->IsBusy());
}

// With both flags true, the swap puts flour and milk in. Adding egg then makes both recipes match
// in one frame, and their results run in table order.
TEST_F(RecipeAnimTest, SwapFlagsPutItemsInAndOutAndTheBiggerRecipeFollows) {
  ASSERT_NE(anim_, nullptr);
  EXPECT_FALSE(anim_->SwapItems(flour_, milk_, true, true, nullptr, nullptr, 0, 0));
  EXPECT_EQ(Step(), Runs{});  // two items, no recipe of those two
  EXPECT_TRUE(anim_->ShowItem(egg_, 1, 0));
  EXPECT_EQ(Step(), (Runs{"made", "cake"}));
  EXPECT_FALSE(anim_->OnItemWrong(milk_, 0));
  // The three-item recipe broke; it has no undo action.
  EXPECT_EQ(Step(), Runs{});
  EXPECT_EQ(anim_->applied.size(), 1u);
  // Taking flour out breaks the two-item recipe, which is still in `applied`, so its undo runs.
  EXPECT_TRUE(anim_->ShowItem(flour_, 0, 0));
  EXPECT_EQ(Step(), Runs{"undone"});
}

// While the minigame is busy, nothing is evaluated. Taking egg out and putting it back within that
// time leaves no trace: once the minigame is free, only "made" runs, and no undo.
TEST_F(RecipeAnimTest, EvaluationWaitsWhileTheMinigameIsBusy) {
  ASSERT_NE(anim_, nullptr);
  minigame_->busy = true;
  anim_->ShowItem(flour_, 1, 0);
  anim_->ShowItem(egg_, 1, 0);
  EXPECT_EQ(Step(), Runs{});
  anim_->TakeItem(egg_, 0);
  anim_->ShowItem(egg_, 1, 0);
  EXPECT_EQ(Step(), Runs{});
  minigame_->busy = false;
  EXPECT_EQ(Step(), Runs{"made"});
  EXPECT_EQ(Step(), Runs{});
}

// ReleaseItem removes egg from `items`, so the room may delete it. The next frame sees a broken
// recipe and runs its undo.
TEST_F(RecipeAnimTest, AReleasedItemIsForgotten) {
  ASSERT_NE(anim_, nullptr);
  anim_->ShowItem(flour_, 1, 0);
  anim_->ShowItem(egg_, 1, 0);
  EXPECT_EQ(Step(), Runs{"made"});
  anim_->ReleaseItem(egg_, 0);
  EXPECT_EQ(anim_->items, std::vector<hom::HOMItem*>{flour_});
  parent_->Items.Remove(egg_, true);  // the minigame may delete it now
  EXPECT_EQ(Step(), Runs{"undone"});
}

TEST_F(RecipeAnimTest, WithoutAGroupNameItEndsItself) {
  // An empty group marks the animation finished when it is made, and the minigame's next Update
  // drops it.
  minigame_->SetItemAnim("recipe[]");
  ASSERT_NE(minigame_->itemAnim, nullptr);
  EXPECT_TRUE(minigame_->itemAnim->finished);
  minigame_->Update(0.02f);
  EXPECT_EQ(minigame_->itemAnim, nullptr);
  // An unknown group stays and never matches.
  minigame_->SetItemAnim("recipe[nothing]");
  ASSERT_NE(minigame_->itemAnim, nullptr);
  minigame_->itemAnim->ShowItem(flour_, 1, 0);
  minigame_->itemAnim->ShowItem(egg_, 1, 0);
  EXPECT_EQ(Step(), Runs{});
  EXPECT_NE(minigame_->itemAnim, nullptr);
}

}  // namespace
