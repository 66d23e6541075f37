// The game's tabbed jigsaw: dealing with more and fewer pieces than waypoints and after a
// restore, the refill of a freed slot, exclusive tabs and their heights, the skip, and the
// item animation's spins, glides and ghosts.
#include "game/minigames/cuc_minigame_tabbedjigsaw.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "hom/room/hom_layout.h"
#include "hom/puzzles/puzzle_drag_fixture.h"
#include "hom/room/hom_item.h"

namespace {

using puzzle_test::PuzzleDragTest;

// Fixture for the tabbed jigsaw: two tabs (drawer and shelf), a trigger item for each, and four
// pieces, two per tab. It also sets up a three-waypoint and a five-waypoint layout, so the tests
// can deal more pieces, and fewer pieces, than there are slots.
class CucTabbedJigsawTest : public PuzzleDragTest {
 protected:
  CucTabbedJigsawTest() {
    // Registers the tabbed jigsaw kind before any record of type 'tabbed_jigsaw' is opened by the
    // tests.
    hom::RegisterCucTabbedJigsaw();
    AddItem(parent_, "drawer", 100, 500, 300, 200);
    AddItem(parent_, "shelf", 500, 500, 300, 200);
    AddItem(parent_, "knob", 30, 500, 40, 40);
    AddItem(parent_, "bell", 900, 500, 40, 40);
    AddItem(parent_, "p1", 120, 320, 50, 50);
    AddItem(parent_, "p2", 200, 320, 50, 50);
    AddItem(parent_, "p3", 520, 320, 50, 50);
    AddItem(parent_, "p4", 600, 320, 50, 50);
    // Each entry's CustomData gives a role and a tab name: p1 and p2 belong to the drawer, p3 and
    // p4 to the shelf; knob opens the drawer and bell the shelf.
    Lists(
        "{ Name = 'l', Item = 'drawer', CustomData = 'tab:drawer' },"
        "{ Name = 'l', Item = 'shelf', CustomData = 'tab:shelf' },"
        "{ Name = 'l', Item = 'knob', CustomData = 'trigger:drawer' },"
        "{ Name = 'l', Item = 'bell', CustomData = 'trigger:shelf' },"
        "{ Name = 'l', Item = 'p1', CustomData = 'piece:drawer' },"
        "{ Name = 'l', Item = 'p2', CustomData = 'piece:drawer' },"
        "{ Name = 'l', Item = 'p3', CustomData = 'piece:shelf' },"
        "{ Name = 'l', Item = 'p4', CustomData = 'piece:shelf' }");
    Layout("three", {Vec2(200, 100), Vec2(500, 100), Vec2(800, 100)});
    Layout("five", {Vec2(100, 100), Vec2(300, 100), Vec2(500, 100), Vec2(700, 100),
                    Vec2(900, 100)});
    // t3 sets the shelf's height to 150 pixels through Parameters; t5 adds the tabbed item
    // animation; t0 has no layout at all.
    Minigames(
        "{ Name = 't3', Type = 'tabbed_jigsaw', ItemList = 'l', Layout = 'three',"
        " Parameters = 'shelf[150]' },"
        "{ Name = 't5', Type = 'tabbed_jigsaw', ItemList = 'l', Layout = 'five',"
        " ItemAnim = 'tabbed_jigsaw' },"
        "{ Name = 't0', Type = 'tabbed_jigsaw', ItemList = 'l' }");
  }
  hom::CucMinigameTabbedJigsaw* Start(const std::string& record) {
    return Open<hom::CucMinigameTabbedJigsaw>("tabbed_jigsaw", record);
  }
  hom::HOMItem* Item(const std::string& name) { return parent_->FindItem(name); }
  // Builds a click on the named item and returns the game's click result, such as kClickSwallowed.
  int32_t Click(hom::CucMinigameTabbedJigsaw* game, const std::string& name) {
    hom::HOMMinigameClick click;
    click.item = Item(name);
    return game->OnClick(click);
  }
  // True only when the slot has a record, an item and a waypoint, and the item is visible within
  // 1e-5 of the waypoint's position aligned for the item's size.
  static bool OnItsSlot(const hom::CucMinigameTabbedJigsaw::Slot& slot) {
    if (!slot.record || !slot.record->item || !slot.waypoint) return false;
    hom::HOMItem* item = slot.record->item;
    const Vec2 d = item->GetPosition(true) - slot.waypoint->GetAlignedPosition(item->GetSize());
    return std::fabs(d.x) < 1e-5f && std::fabs(d.y) < 1e-5f && !item->IsRemoved();
  }
};

// Four pieces on three waypoints: three are dealt, and the fourth waits hidden in the reserve with
// x at 0. pieces holds only the dealt records, so its size grows from 3 to 4 when the reserve is
// emptied.
TEST_F(CucTabbedJigsawTest, MorePiecesThanSlotsWaitInTheReserveAndRefillFreedSlots) {
  hom::CucMinigameTabbedJigsaw* game = Start("t3");
  ASSERT_NE(game, nullptr);
  ASSERT_EQ(game->slots.size(), 3u);
  EXPECT_EQ(game->pieces.size(), 3u);
  ASSERT_EQ(game->reserve.size(), 1u);
  for (const auto& slot : game->slots) EXPECT_TRUE(OnItsSlot(slot));
  hom::HOMItem* waiting = game->reserve[0]->item;
  EXPECT_TRUE(waiting->IsRemoved());
  EXPECT_EQ(waiting->GetPosition(true).x, 0.0f);
  // CanFinish stays false while a piece still waits in the reserve, and becomes true once the
  // reserve is empty.
  EXPECT_FALSE(game->CanFinish());

  // A placed piece frees its slot for the waiting one.
  hom::HOMItem* placed = game->slots[1].record->item;
  game->OnItemCorrect(placed, false);
  EXPECT_TRUE(game->reserve.empty());
  ASSERT_NE(game->slots[1].record, nullptr);
  EXPECT_EQ(game->slots[1].record->item, waiting);
  EXPECT_TRUE(OnItsSlot(game->slots[1]));
  EXPECT_EQ(game->pieces.size(), 4u);
  EXPECT_TRUE(game->CanFinish());

  // The next one leaves its slot empty; a piece in no slot frees and refills nothing.
  hom::HOMItem* next = game->slots[0].record->item;
  game->OnItemCorrect(next, false);
  EXPECT_EQ(game->slots[0].record, nullptr);
  // Placing the already placed piece again finds no slot for it, so slot 1 keeps the refilled
  // piece.
  game->OnItemCorrect(placed, false);
  EXPECT_EQ(game->slots[1].record->item, waiting);
}

// Four pieces on five waypoints: slots 0 to 3 are filled in order, and slot 4 keeps a null record.
TEST_F(CucTabbedJigsawTest, FewerPiecesThanSlotsLeaveTheLastSlotsEmpty) {
  hom::CucMinigameTabbedJigsaw* game = Start("t5");
  ASSERT_EQ(game->slots.size(), 5u);
  EXPECT_TRUE(game->reserve.empty());
  EXPECT_EQ(game->pieces.size(), 4u);
  for (size_t i = 0; i < 4; ++i) EXPECT_TRUE(OnItsSlot(game->slots[i])) << i;
  EXPECT_EQ(game->slots[4].record, nullptr);
}

TEST_F(CucTabbedJigsawTest, AfterARestorePlacedPiecesStayWhereTheyAre) {
  hom::CucMinigameTabbedJigsaw* game = Start("t3");
  // As the framework leaves it after reading the save: one piece placed on its tab.
  hom::JigsawItemRecord* kept = game->pieces[0].get();
  // Setting placed and clearing freshStart stands for the state after a save has been read;
  // RefreshPieces(false) then deals only the unplaced pieces.
  kept->placed = true;
  hom::HOMItem* item = kept->item;
  const Vec2 at = item->GetPosition(true);
  game->freshStart = false;
  game->RefreshPieces(false);
  // The other three are dealt again, one to each slot; the placed one takes none.
  EXPECT_EQ(game->pieces.size(), 4u);
  EXPECT_TRUE(game->reserve.empty());
  // A placed piece holds no slot, and it keeps its visibility and its position.
  EXPECT_EQ(game->FindSlot(item), nullptr);
  for (const auto& slot : game->slots) EXPECT_TRUE(OnItsSlot(slot));
  EXPECT_FALSE(item->IsRemoved());
  EXPECT_EQ(item->GetPosition(true).x, at.x);
  EXPECT_TRUE(kept->placed);
}

TEST_F(CucTabbedJigsawTest, WithoutALayoutNothingIsDealt) {
  // With no layout there are no waypoints and so no slots, yet all four pieces are still listed
  // and none is held back in the reserve.
  hom::CucMinigameTabbedJigsaw* game = Start("t0");
  EXPECT_TRUE(game->slots.empty());
  EXPECT_TRUE(game->reserve.empty());
  EXPECT_EQ(game->pieces.size(), 4u);
}

TEST_F(CucTabbedJigsawTest, TheSkipBringsTheReserveBackAndPlacesEveryPiece) {
  hom::CucMinigameTabbedJigsaw* game = Start("t3");
  hom::HOMItem* waiting = game->reserve[0]->item;
  // AutoSolve empties the reserve into pieces, marks every record placed, and shows the waiting
  // piece at its start position.
  game->AutoSolve();
  EXPECT_TRUE(game->reserve.empty());
  ASSERT_EQ(game->pieces.size(), 4u);
  for (const auto& p : game->pieces) EXPECT_TRUE(p->placed);
  EXPECT_FALSE(waiting->IsRemoved());
  EXPECT_NEAR(waiting->GetPosition(true).x, waiting->GetStartPosition().x, 1e-6f);
}

TEST_F(CucTabbedJigsawTest, TabsAreExclusiveAndOpenByTheirHeight) {
  hom::CucMinigameTabbedJigsaw* game = Start("t3");
  hom::JigsawTab* drawer = game->FindTab("drawer");
  hom::JigsawTab* shelf = game->FindTab("shelf");
  ASSERT_TRUE(drawer && shelf);
  // Without a height parameter a tab rises by its item's height; the shelf by 150 pixels.
  EXPECT_NEAR(drawer->inactivePosition.y - drawer->activePosition.y, 200.0f / 768.0f, 1e-6f);
  EXPECT_NEAR(shelf->inactivePosition.y - shelf->activePosition.y, 150.0f / 768.0f, 1e-6f);
  EXPECT_NE(drawer->active, shelf->active);  // the first tab starts open
  EXPECT_FALSE(game->IsTabMoving(drawer));
  EXPECT_NEAR(drawer->slide.duration, 0.5f, 1e-6f);

  // Which tab is open is read from the game rather than assumed, so the test only relies on
  // exactly one of the two being active.
  hom::JigsawTab* open = drawer->active ? drawer : shelf;
  hom::JigsawTab* closed = drawer->active ? shelf : drawer;
  const std::string closedTrigger = closed == drawer ? "knob" : "bell";
  // A click on the closed tab's trigger is swallowed; it opens that tab, closes the other, and
  // sets the other sliding.
  EXPECT_EQ(Click(game, closedTrigger), hom::kClickSwallowed);
  EXPECT_TRUE(closed->active);
  EXPECT_FALSE(open->active);
  EXPECT_TRUE(game->IsTabMoving(open));
  // Thirty frames of 0.02 s make 0.6 s, longer than the 0.5 s slide, so the newly opened tab ends
  // at its active position.
  for (int i = 0; i < 30; ++i) Frame(0.02f);
  EXPECT_FALSE(game->IsTabMoving(closed));
  EXPECT_NEAR(closed->item->GetPosition(true).y, closed->activePosition.y, 1e-6f);
  // Toggling the open tab closes it and opens nothing else.
  Click(game, closedTrigger);
  EXPECT_FALSE(closed->active);
  EXPECT_FALSE(open->active);
  game->OnTabActivated(nullptr);  // logged, nothing happens
  EXPECT_FALSE(closed->active);
}

// Eight lists order two or three tabs differently, and only the first tab listed in each starts
// active. The single piece is tagged for the last tab, so its tab does not decide which one opens.
TEST_F(CucTabbedJigsawTest, TheFirstTabOfTheListStartsOpen) {
  AddItem(parent_, "chest", 850, 500, 100, 200);
  AddItem(parent_, "latch", 960, 500, 40, 40);
  const std::vector<std::vector<std::string>> orders = {
      {"drawer", "shelf"},          {"shelf", "drawer"},          {"shelf", "chest"},
      {"chest", "shelf"},           {"drawer", "shelf", "chest"}, {"shelf", "chest", "drawer"},
      {"chest", "drawer", "shelf"}, {"chest", "shelf", "drawer"}};
  const std::map<std::string, std::string> triggerOf = {
      {"drawer", "knob"}, {"shelf", "bell"}, {"chest", "latch"}};
  std::string entries;
  std::string records;
  for (size_t o = 0; o < orders.size(); ++o) {
    // Each order o gets a list and a record both named "o" plus o, and both are loaded together
    // before any game starts.
    const std::string list = "o" + std::to_string(o);
    for (const std::string& tab : orders[o]) {
      entries += "{ Name = '" + list + "', Item = '" + tab + "', CustomData = 'tab:" + tab + "' },";
    }
    for (const std::string& tab : orders[o]) {
      entries += "{ Name = '" + list + "', Item = '" + triggerOf.at(tab) +
                 "', CustomData = 'trigger:" + tab + "' },";
    }
    entries += "{ Name = '" + list + "', Item = 'p1', CustomData = 'piece:" + orders[o].back() +
               "' },";
    records += "{ Name = '" + list + "', Type = 'tabbed_jigsaw', ItemList = '" + list +
               "', Layout = 'three' },";
  }
  Lists(entries);
  Minigames(records);
  for (size_t o = 0; o < orders.size(); ++o) {
    hom::CucMinigameTabbedJigsaw* game = Start("o" + std::to_string(o));
    ASSERT_NE(game, nullptr);
    for (size_t t = 0; t < orders[o].size(); ++t) {
      hom::JigsawTab* tab = game->FindTab(orders[o][t]);
      ASSERT_NE(tab, nullptr) << orders[o][t];
      EXPECT_EQ(tab->active, t == 0) << "order " << o << ", tab " << tab->name;
    }
    // Each game is ended before the next record is started.
    game->End();
  }
}

// Timings traced from the checks: at 0.25 s a dealt piece has scale 0.5 and rotation 180, which
// fits a 0.5 s spin. After 0.55 s it sits at scale 1 and rotation 0, and its entry is gone.
TEST_F(CucTabbedJigsawTest, PiecesSpinInWhenDealtAndGlideWhenMoved) {
  hom::CucMinigameTabbedJigsaw* game = Start("t5");
  auto* anim = dynamic_cast<hom::CucItemAnimTabbedJigsaw*>(game->itemAnim);
  ASSERT_NE(anim, nullptr);
  hom::HOMItem* piece = game->slots[0].record->item;
  // Dealt pieces spin in from nothing; placed ones (flag set) are left alone.
  ASSERT_NE(anim->FindEntry(piece), nullptr);
  EXPECT_TRUE(anim->FindEntry(piece)->spin);
  EXPECT_TRUE(anim->IsItemBusy(piece, 1));
  // ShowItem is refused while the piece's spin entry is still running.
  EXPECT_FALSE(anim->ShowItem(piece, 1, 0));
  anim->Update(0.25f);
  EXPECT_NEAR(piece->GetScale(), 0.5f, 1e-5f);
  EXPECT_NEAR(piece->GetRotation(), 180.0f, 1e-3f);
  anim->Update(0.3f);
  EXPECT_EQ(piece->GetScale(), 1.0f);
  EXPECT_EQ(piece->GetRotation(), 0.0f);
  EXPECT_EQ(anim->FindEntry(piece), nullptr);

  const Vec2 from = piece->GetPosition(true);
  // A glide is halfway after 0.075 s and reaches the target after 0.175 s in total; a null item is
  // refused.
  EXPECT_TRUE(anim->MoveItem(piece, 0.5f, 0.5f, nullptr, nullptr));
  anim->Update(0.075f);
  EXPECT_NEAR(piece->GetPosition(true).x, (from.x + 0.5f) * 0.5f, 1e-5f);
  anim->Update(0.1f);
  EXPECT_NEAR(piece->GetPosition(true).x, 0.5f, 1e-6f);
  EXPECT_FALSE(anim->MoveItem(nullptr, 0.5f, 0.5f, nullptr, nullptr));

  // A hidden item does not spin; hiding at once shrinks it away.
  piece->SetRemoved(true);
  // A hidden item gets no hide animation. TakeItem accepts it and leaves its scale at 1, and
  // ReleaseItem leaves no entry behind.
  EXPECT_FALSE(anim->HideItem(piece, 0, 0));
  EXPECT_TRUE(anim->TakeItem(piece, 0));
  EXPECT_EQ(piece->GetScale(), 1.0f);
  anim->ReleaseItem(piece, 0);
  EXPECT_EQ(anim->FindEntry(piece), nullptr);
  // Shown again at once, even while out of the room's drawing: it spins in.
  EXPECT_FALSE(anim->RestoreItem(nullptr, 0));
  EXPECT_TRUE(anim->RestoreItem(piece, 0));
  ASSERT_NE(anim->FindEntry(piece), nullptr);
  EXPECT_TRUE(anim->FindEntry(piece)->spin);
  anim->Update(0.4f);
  EXPECT_NEAR(piece->GetScale(), 0.8f, 1e-5f);
}

TEST_F(CucTabbedJigsawTest, AGhostGrowsToOneAndAHalfTimesWhileFadingOverASecond) {
  hom::CucItemAnimTabbedJigsaw anim(nullptr);
  // AddGhost refuses a null item, so a ghost is built by hand and pushed straight into ghosts.
  EXPECT_FALSE(anim.AddGhost(nullptr));
  auto ghost = std::make_unique<hom::CucItemAnimTabbedJigsaw::Ghost>();
  ghost->size = Vec2(0.1f, 0.2f);
  ghost->centre = Vec2(0.5f, 0.5f);
  // A one-second counter drives the ghost. Its size factor runs from 1 to 1.5 and its alpha from
  // 255 down to 0, while the colour stays white.
  ghost->counter = math::Counter(1.0f, 1.0f);
  hom::CucItemAnimTabbedJigsaw::Ghost* g = ghost.get();
  anim.ghosts.push_back(std::move(ghost));
  anim.Update(0.5f);
  // The picture's size and colour are filled in by Draw, so they are read after it. At 0.5 s the
  // width is 0.1 × 1.25 = 0.125 and the alpha is 127.
  anim.Draw(Vec2(0.0f, 0.0f), 1.0f);
  EXPECT_NEAR(g->picture.size.x, 0.125f, 1e-6f);
  EXPECT_EQ(g->picture.color >> 24, 127u);
  EXPECT_EQ(g->picture.color & 0xFFFFFFu, 0xFFFFFFu);
  anim.Update(0.499f);
  anim.Draw(Vec2(0.0f, 0.0f), 1.0f);
  // At 0.999 s the factor is 1 + 0.5 × 0.999 = 1.4995. The last 0.001 s finishes the counter, and
  // the ghost is then removed.
  EXPECT_NEAR(g->picture.size.y, 0.2f * 1.4995f, 1e-5f);
  anim.Update(0.001f);
  EXPECT_TRUE(anim.ghosts.empty());
}

}  // namespace
