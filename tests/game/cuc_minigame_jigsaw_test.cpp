// The game's jigsaw family: the subgame item hidden at begin and revealed (or, for the
// multisquare, left hidden) at completion, the multi kinds that ignore the leave request and
// chain games of their own type in the holder, and the piece animation's fly-in.
#include "game/minigames/cuc_minigame_jigsaw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "hom/minigame/hom_minigame_holder.h"
#include "hom/puzzles/puzzle_drag_fixture.h"
#include "hom/room/hom_item.h"

namespace {

using puzzle_test::PuzzleDragTest;

class CucJigsawFamilyTest : public PuzzleDragTest {
 protected:
  CucJigsawFamilyTest() {
    hom::RegisterCucJigsawKinds();
    AddItem(parent_, "seal", 900, 600, 64, 64);
    AddItem(parent_, "p1", 300, 200, 100, 100);
    AddItem(parent_, "p2", 400, 200, 100, 100);
    Lists("{ Name = 'l', Item = 'p1' }, { Name = 'l', Item = 'p2' }");
    Layout("scatter", {Vec2(100, 600), Vec2(250, 600)});
    Minigames(
        "{ Name = 'j', Type = 'jigsaw', ItemList = 'l', Layout = 'scatter', AppData = 'seal' },"
        "{ Name = 'mj1', Type = 'multijigsaw', ItemList = 'l', Layout = 'scatter',"
        " AppData = 'seal' },"
        "{ Name = 'mj2', Type = 'MultiJigsaw', ItemList = 'l', Layout = 'scatter' },"
        "{ Name = 'ms', Type = 'multisquare', AppData = 'seal' },"
        "{ Name = 'ms2', Type = 'multisquare' },"
        "{ Name = 'fly', Type = 'jigsaw', ItemList = 'l', Layout = 'scatter',"
        " ItemAnim = 'jigsaw' }");
  }
  hom::HOMItem* Item(const std::string& name) { return parent_->FindItem(name); }
};

TEST_F(CucJigsawFamilyTest, JigsawsRevealTheSubgameItemAndTheMultisquareLeavesItHidden) {
  struct Case {
    const char* type;
    const char* record;
    bool revealed;
  } cases[] = {{"jigsaw", "j", true}, {"multijigsaw", "mj1", true}, {"multisquare", "ms", false}};
  for (const Case& c : cases) {
    Item("seal")->SetRemoved(false);
    auto* game = Open<hom::HOMMinigameBase>(c.type, c.record);
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(Item("seal")->IsRemoved()) << c.type;
    game->OnComplete();
    EXPECT_EQ(Item("seal")->IsRemoved(), !c.revealed) << c.type;
  }
  // The jigsaw replaces the framework's under its name.
  EXPECT_NE(Open<hom::CucMinigameJigsaw>("jigsaw", "j"), nullptr);
}

TEST_F(CucJigsawFamilyTest, OnlyThePlainJigsawCanBeLeft) {
  struct Case {
    const char* type;
    const char* record;
    bool leaves;
  } cases[] = {{"jigsaw", "j", true}, {"multijigsaw", "mj1", false}, {"multisquare", "ms", false}};
  for (const Case& c : cases) {
    auto* game = Open<hom::HOMMinigameBase>(c.type, c.record);
    ASSERT_NE(game, nullptr);
    game->RequestClose();
    EXPECT_EQ(game->closeRequested, c.leaves) << c.type;
  }
}

TEST_F(CucJigsawFamilyTest, AMultiKindChainsOnlyItsOwnTypeAndOnlyInAHolder) {
  // Without a holder, or towards another type or an unknown name, nothing is chained.
  auto* loose = Open<hom::HOMMinigameBase>("multijigsaw", "mj1");
  EXPECT_FALSE(loose->ContinueWith("mj2", ""));
  game_.reset();  // a minigame's row is open once at a time

  hom::HOMMinigameHolder holder(parent_);
  ASSERT_TRUE(holder.Open("mj1"));
  holder.Activate();
  EXPECT_TRUE(Item("seal")->IsRemoved());
  for (const char* other : {"j", "ms", "nothing"}) {
    EXPECT_FALSE(holder.minigame->ContinueWith(other, "")) << other;
  }
  EXPECT_EQ(holder.minigame->GetDataName(), "mj1");
  // The type compares without regard to case; the holder runs the next game in place.
  holder.NextGame("mj2");
  ASSERT_NE(holder.minigame, nullptr);
  EXPECT_EQ(holder.minigame->GetDataName(), "mj2");
  EXPECT_NE(dynamic_cast<hom::CucMinigameMultijigsaw*>(holder.minigame), nullptr);
  EXPECT_FALSE(holder.closing);

  ASSERT_TRUE(holder.ChangeData("ms", true));
  EXPECT_TRUE(holder.minigame->ContinueWith("ms2", ""));
  EXPECT_EQ(holder.minigame->GetDataName(), "ms2");
  holder.Release();
}

class CucJigsawPieceAnimTest : public CucJigsawFamilyTest {
 protected:
  hom::CucItemAnimJigsaw anim_{nullptr};
};

TEST_F(CucJigsawPieceAnimTest, PiecesAppearOneUnitOutAlongTheLineFromTheCentreAndFlyHome) {
  hom::HOMItem* a = Item("p1");
  hom::HOMItem* b = Item("p2");
  b->SetRemoved(true);  // hidden already: stays hidden until the flight starts
  const Vec2 homeA = a->GetPosition(true);
  const Vec2 homeB = b->GetPosition(true);
  EXPECT_TRUE(anim_.ShowItem(a, 1, 0));
  anim_.AddItem(b);
  anim_.AddItem(nullptr);
  EXPECT_TRUE(a->IsRemoved());
  EXPECT_TRUE(b->IsRemoved());
  ASSERT_EQ(anim_.entries.size(), 2u);
  EXPECT_TRUE(anim_.IsBusy());

  anim_.Update(0.02f);  // the start: no time passes yet
  EXPECT_FALSE(a->IsRemoved());
  EXPECT_FALSE(b->IsRemoved());
  // The centre is the mean of the pieces' middles; each comes from its place away from it.
  const Vec2 centre = (homeA + homeB + a->GetSize()) * 0.5f;
  const Vec2 d = homeA - centre;
  const float length = std::sqrt(d.x * d.x + d.y * d.y);
  EXPECT_NEAR(a->GetPosition(true).x, homeA.x + d.x / length, 1e-5f);
  EXPECT_NEAR(a->GetPosition(true).y, homeA.y + d.y / length, 1e-5f);
  // b stands right of a by exactly half their common width: it lies straight below the centre.
  EXPECT_NEAR(b->GetPosition(true).x, homeB.x, 1e-6f);
  EXPECT_NEAR(b->GetPosition(true).y, homeB.y - 1.0f, 1e-6f);

  anim_.Update(0.25f);
  EXPECT_NEAR(a->GetPosition(true).x, homeA.x + 0.5f * d.x / length, 1e-5f);
  anim_.Update(0.3f);
  EXPECT_NEAR(a->GetPosition(true).x, homeA.x, 1e-6f);
  EXPECT_NEAR(b->GetPosition(true).y, homeB.y, 1e-6f);
  EXPECT_FALSE(anim_.IsBusy());
}

TEST_F(CucJigsawPieceAnimTest, APieceAtTheCentreComesFromAboveAndNoEntryMeansNoFlight) {
  EXPECT_EQ(hom::CucItemAnimJigsaw::FlightDirection(Vec2(0.3f, 0.4f), Vec2(0.3f, 0.4f)).y,
            -1.0f);
  // A piece of no size is its own centre.
  hom::HOMItem* dot = AddItem(parent_, "dot", 512, 384, 0, 0);
  anim_.AddItem(dot);
  anim_.Update(0.02f);
  EXPECT_NEAR(dot->GetPosition(true).x, 0.5f, 1e-6f);
  EXPECT_NEAR(dot->GetPosition(true).y, 0.5f - 1.0f, 1e-6f);
  anim_.Update(1.0f);
  EXPECT_NEAR(dot->GetPosition(true).y, 0.5f, 1e-6f);

  // Announced and taken away before the first update: nothing moves, nothing is shown.
  hom::CucItemAnimJigsaw empty(nullptr);
  hom::HOMItem* p1 = Item("p1");
  const Vec2 home = p1->GetPosition(true);
  empty.AddItem(p1);
  empty.RemoveItem(p1);
  empty.Update(0.02f);
  empty.Update(0.02f);
  EXPECT_FALSE(empty.started);
  EXPECT_FALSE(empty.IsBusy());
  EXPECT_EQ(p1->GetPosition(true).x, home.x);
}

TEST_F(CucJigsawPieceAnimTest, AJigsawWithThePieceAnimationFliesItsPiecesInAtBegin) {
  auto* game = Open<hom::CucMinigameJigsaw>("jigsaw", "fly");
  ASSERT_NE(game, nullptr);
  auto* anim = dynamic_cast<hom::CucItemAnimJigsaw*>(game->itemAnim);
  ASSERT_NE(anim, nullptr);
  EXPECT_EQ(anim->entries.size(), 2u);
  EXPECT_TRUE(Item("p1")->IsRemoved());
  for (int i = 0; i < 40; ++i) Frame(0.02f);
  EXPECT_FALSE(Item("p1")->IsRemoved());
  EXPECT_FALSE(anim->IsBusy());
  // The pieces end on the waypoints they were thrown on.
  const Vec2 centre = Item("p1")->GetCenter(true);
  const bool onWaypoint = std::fabs(centre.x - 100.0f / 1024.0f) < 1e-4f ||
                          std::fabs(centre.x - 250.0f / 1024.0f) < 1e-4f;
  EXPECT_TRUE(onWaypoint);
}

}  // namespace
