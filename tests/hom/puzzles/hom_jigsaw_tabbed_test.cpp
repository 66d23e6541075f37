// The tabbed jigsaw through a small kind whose closed tabs rest 400 pixels to the right:
// placing only on a resting active tab, pieces riding along, toggles (also during a slide),
// tab clicks, the skip and the hint.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "hom/puzzles/hom_jigsaw_tabbed.h"
#include "hom/room/hom_item.h"
#include "puzzle_drag_fixture.h"

namespace {

using puzzle_test::PuzzleDragTest;

// Opens "drawer" and closes "shelf" at the start; a closed tab rests 400 pixels right.
class SlidingTabsJigsaw : public hom::HOMMinigameTabbedJigsaw {
 public:
  using hom::HOMMinigameTabbedJigsaw::HOMMinigameTabbedJigsaw;
  void ArrangeTabs() override {
    ++arranged;
    for (auto& [key, tab] : tabs) {
      tab->inactivePosition = tab->activePosition + Vec2(400.0f / 1024.0f, 0.0f);
    }
    SetTabActive("shelf", false, true);
  }
  int arranged = 0;
};

class TabbedJigsawTest : public PuzzleDragTest {
 protected:
  TabbedJigsawTest() {
    AddItem(parent_, "drawer", 100, 300, 300, 200);
    AddItem(parent_, "shelf", 100, 550, 300, 150);
    AddItem(parent_, "knob", 450, 300, 40, 40);
    AddItem(parent_, "bell", 450, 550, 40, 40);
    AddItem(parent_, "p1", 120, 320, 50, 50);
    AddItem(parent_, "p2", 120, 570, 50, 50);
    Lists(
        "{ Name = 'l', Item = 'drawer', CustomData = 'tab:drawer' },"
        "{ Name = 'l', Item = 'shelf', CustomData = 'Tab:shelf' },"
        "{ Name = 'l', Item = 'knob', CustomData = 'trigger:drawer' },"
        "{ Name = 'l', Item = 'bell', CustomData = 'trig:shelf' },"
        "{ Name = 'l', Item = 'p1', CustomData = 'piece:drawer' },"
        "{ Name = 'l', Item = 'p2', CustomData = 'piece:shelf' }");
    Layout("scatter", {Vec2(700, 150), Vec2(900, 150)});
    Minigames(
        "{ Name = 't', Type = 'tabbed', ItemList = 'l', Layout = 'scatter',"
        " Parameters = 'EnableDragReturn[0]' },"
        "{ Name = 'x', Type = 'tabbed', ItemList = 'l', Layout = 'scatter',"
        " Parameters = 'ExclusiveTriggers' }");
  }

  SlidingTabsJigsaw* Start(const std::string& record) {
    auto* game = new SlidingTabsJigsaw(parent_);
    game_.reset(game);
    game->LoadData(hom::MinigameData::Instance().Find(record));
    game->Begin();
    return game;
  }
  hom::HOMItem* Item(const std::string& name) { return parent_->FindItem(name); }
  int32_t Click(const std::string& name) {
    hom::HOMMinigameClick click;
    click.item = Item(name);
    return static_cast<SlidingTabsJigsaw*>(game_.get())->OnClick(click);
  }
  // The piece's home centre with its tab where the layout put it.
  Vec2 Home(const std::string& piece) {
    hom::HOMItem* item = Item(piece);
    return item->GetStartPosition() + item->GetSize() * 0.5f;
  }
  float XPixels(const std::string& name) { return Item(name)->GetPosition(true).x * 1024.0f; }
  void Run(float seconds) {
    for (float t = 0.0f; t < seconds; t += 0.05f) Frame(0.05f);
  }
};

TEST_F(TabbedJigsawTest, APieceSnapsOnlyOnAnActiveTabAtRestAndThenRidesAlong) {
  SlidingTabsJigsaw* game = Start("t");
  EXPECT_EQ(game->arranged, 1);
  EXPECT_TRUE(game->enableDragReturn);  // forced, whatever the row says
  EXPECT_TRUE(game->sortOnTop);
  ASSERT_EQ(game->pieces.size(), 2u);
  EXPECT_EQ(game->tabs.Size(), 2u);
  EXPECT_NEAR(XPixels("shelf"), 500.0f, 0.01f);
  hom::JigsawItemRecord* p2 = game->pieces[1].get();
  // Closed: a drop on the home does not snap and the piece goes back.
  const Vec2 start = Item("p2")->GetCenter(true);
  Drag(start, Home("p2"));
  Run(0.1f);
  EXPECT_FALSE(p2->placed);
  EXPECT_NEAR(Item("p2")->GetCenter(true).x, start.x, 1e-5f);
  // Opening: the slide starts at the closed place and lasts a second.
  EXPECT_EQ(Click("bell"), hom::kClickSwallowed);
  EXPECT_TRUE(game->IsTabMoving(game->FindTab("shelf")));
  EXPECT_FALSE(game->CanSkip());
  Run(0.5f);
  EXPECT_FALSE(game->CanDragPiece(p2));
  EXPECT_FALSE(game->IsPieceCorrect(p2));
  Run(0.6f);
  EXPECT_FALSE(game->IsTabMoving(game->FindTab("shelf")));
  EXPECT_NEAR(XPixels("shelf"), 100.0f, 0.01f);
  Drag(Item("p2")->GetCenter(true), Home("p2"));
  Run(0.1f);
  EXPECT_TRUE(p2->placed);
  EXPECT_EQ(Item("p2")->GetParent(), Item("shelf"));
  // Closing again carries the placed piece along.
  Click("bell");
  Run(1.2f);
  EXPECT_NEAR(XPixels("p2"), 520.0f, 0.01f);
}

TEST_F(TabbedJigsawTest, AToggleDuringASlideJumpsToTheNewStartAndSlidesTheWholeWay) {
  SlidingTabsJigsaw* game = Start("t");
  hom::JigsawTab* drawer = game->FindTab("drawer");
  ASSERT_TRUE(drawer->active);
  Click("knob");  // closing: starts at the open place
  EXPECT_NEAR(XPixels("drawer"), 100.0f, 0.01f);
  Run(0.5f);
  EXPECT_GT(XPixels("drawer"), 250.0f);
  Click("knob");  // opening again: jumps to the closed place
  EXPECT_TRUE(drawer->active);
  EXPECT_NEAR(XPixels("drawer"), 500.0f, 0.01f);
  Run(0.9f);
  EXPECT_TRUE(game->IsTabMoving(drawer));
  EXPECT_FALSE(game->CanSkip());
  Run(0.2f);
  EXPECT_FALSE(game->IsTabMoving(drawer));
  EXPECT_NEAR(XPixels("drawer"), 100.0f, 0.01f);
  EXPECT_TRUE(game->CanSkip());
}

TEST_F(TabbedJigsawTest, AnActiveTabsOwnItemTogglesItUnlessTriggersAreExclusive) {
  SlidingTabsJigsaw* game = Start("t");
  EXPECT_EQ(Click("shelf"), hom::kClickNotTaken);  // closed
  EXPECT_EQ(Click("drawer"), hom::kClickSwallowed);
  EXPECT_FALSE(game->FindTab("drawer")->active);
  EXPECT_EQ(Click("p1"), hom::kClickNotTaken);

  game = Start("x");
  EXPECT_EQ(Click("drawer"), hom::kClickNotTaken);
  EXPECT_TRUE(game->FindTab("drawer")->active);
  EXPECT_EQ(Click("knob"), hom::kClickSwallowed);
  EXPECT_FALSE(game->FindTab("drawer")->active);
}

TEST_F(TabbedJigsawTest, TheSkipOpensClosedTabsOnlyWhileSolving) {
  SlidingTabsJigsaw* game = Start("t");
  game->AutoSolve();
  EXPECT_TRUE(game->pieces[0]->placed);
  EXPECT_TRUE(game->pieces[1]->placed);
  EXPECT_FALSE(game->FindTab("shelf")->active);
  EXPECT_NEAR(XPixels("shelf"), 500.0f, 0.01f);
  EXPECT_EQ(Item("p2")->GetParent(), Item("shelf"));
  EXPECT_NEAR(XPixels("p2"), 520.0f, 0.01f);
  EXPECT_NEAR(XPixels("p1"), 120.0f, 0.01f);
  Click("bell");
  Run(1.2f);
  EXPECT_NEAR(XPixels("p2"), 120.0f, 0.01f);
}

TEST_F(TabbedJigsawTest, TheHintTriesTheOpenTabFirstThenTogglesAClosedOne) {
  SlidingTabsJigsaw* game = Start("t");
  EXPECT_EQ(game->Hint(0), hom::kHintGiven);  // p1 on the open drawer flies home
  Run(5.0f);
  EXPECT_TRUE(game->pieces[0]->placed);
  EXPECT_FALSE(game->FindTab("shelf")->active);
  EXPECT_EQ(game->Hint(0), hom::kHintGiven);  // only the closed shelf holds a loose piece
  EXPECT_TRUE(game->FindTab("shelf")->active);
  EXPECT_TRUE(game->IsTabMoving(game->FindTab("shelf")));
  EXPECT_EQ(game->Hint(0), hom::kHintNone);  // nothing while it slides
}

std::vector<std::string>& WrongNotices() {
  static std::vector<std::string> notices;
  return notices;
}

void NoteWrongPiece(void*, void* item, uint64_t, uintptr_t) {
  WrongNotices().push_back(static_cast<hom::HOMItem*>(item)->GetName());
}

// A rejected piece is answered as wrong and taken off the tab it rode on.
TEST_F(TabbedJigsawTest, ARejectedPieceIsWrongAndLeavesItsTab) {
  WrongNotices().clear();
  hom::HOMOpenMinigames::Instance().onItemWrong.RegisterItem(9, &NoteWrongPiece, 0);
  SlidingTabsJigsaw* game = Start("t");
  Drag(Item("p1")->GetCenter(true), Home("p1"));
  Run(0.1f);
  ASSERT_TRUE(game->pieces[0]->placed);
  ASSERT_EQ(Item("p1")->GetParent(), Item("drawer"));
  game->RejectPiece(Item("p1"), 0);
  EXPECT_EQ(Item("p1")->GetParent(), nullptr);
  EXPECT_EQ(WrongNotices(), std::vector<std::string>{"p1"});
  hom::HOMOpenMinigames::Instance().onItemWrong.RemoveListener(9);
}

}  // namespace
