// The jigsaw and its ordered and multi-round kinds: the snap and rotation tables, the
// scatter, dragging, the click turn, drag return, hints, the skip, blocked pieces and rounds.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "core/string_util.h"
#include "hom/core/hom_sys_opt.h"
#include "hom/data/hom_data_lists.h"
#include "hom/minigame/hom_minigame_task.h"
#include "hom/puzzles/hom_jigsaw.h"
#include "hom/puzzles/hom_jigsaw_ordered.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_room_hooks.h"
#include "puzzle_drag_fixture.h"
#include "hom/state/hom_framework_content.h"

namespace {

using puzzle_test::NotePanel;
using puzzle_test::PuzzleDragTest;

// Fixture for jigsaw, ordered and multi-round games. Pieces are laid in a row, and their start
// places count as their homes.
class JigsawTest : public PuzzleDragTest {
 protected:
  // Pieces p1..pN of 100 x 100 pixels in a row from (200, 100), 120 pixels apart.
  void Pieces(int count) {
    // Piece i has its top-left at (200 + 120(i - 1), 100) pixels, so its centre, given by
    // HomeCentre, is 50 pixels further on each axis.
    for (int i = 1; i <= count; ++i) {
      AddItem(parent_, "p" + std::to_string(i), 200 + 120 * (i - 1), 100, 100, 100);
    }
  }
  hom::HOMItem* Item(const std::string& name) { return parent_->FindItem(name); }
  // The piece's home centre in pixels.
  static Vec2 HomeCentre(int i) { return Vec2(250.0f + 120.0f * static_cast<float>(i - 1), 150.0f); }
  // The result is a screen fraction, not pixels.
  Vec2 CentreOf(const std::string& name) { return Item(name)->GetCenter(true); }
  // Until every pending notice is sent and every move task ran.
  void Settle(int frames = 300) {
    // Each frame is 0.05 s, so the default 300 frames run 15 s.
    for (int i = 0; i < frames; ++i) Frame(0.05f);
  }
};

// A piece counts as correct only when each axis is strictly less than 10 pixels times its scale
// from home, its rotation step is 0 and it is not a decoy.
TEST_F(JigsawTest, SnapIsStrictlyBelowTenPixelsPerAxisTimesTheScale) {
  Pieces(1);
  Lists("{ Name = 'l', Item = 'p1' }");
  Minigames("{ Name = 'j', Type = 'jigsaw', ItemList = 'l', Parameters = 'RotateAngles[4]' }");
  auto* game = Open<hom::HOMMinigameJigsaw>("jigsaw", "j", false);
  ASSERT_EQ(game->pieces.size(), 1u);
  hom::JigsawItemRecord* piece = game->pieces[0].get();
  hom::HOMItem* item = piece->item;
  struct Case {
    float dx, dy, scale;
    int rotation;
    bool decoy;
    bool correct;
  } cases[] = {
      {9, 9, 1, 0, false, true},    {-9, -9, 1, 0, false, true},  {10, 0, 1, 0, false, false},
      {0, 10, 1, 0, false, false},  {19, 19, 2, 0, false, true},  {20, 0, 2, 0, false, false},
      {0, 0, 1, 2, false, false},   {0, 0, 1, 0, true, false},
  };
  for (const Case& c : cases) {
    // The scale is set before the position in each case so that the threshold scales with it. At
    // scale 2, 19 pixels still passes and 20 fails.
    item->SetScale(c.scale);
    item->SetPosition(piece->home + Px(c.dx, c.dy), true);
    // Step 2 of 4 is 180 degrees, which fails even on the exact home.
    piece->rotation = c.rotation;
    piece->decoy = c.decoy;
    EXPECT_EQ(game->IsPieceCorrect(piece), c.correct)
        << c.dx << "," << c.dy << " scale " << c.scale << " step " << c.rotation;
  }
}

// SnapItemRotation picks the nearest step of 360 / steps degrees and rounds the half-way point
// down. It also stores the snapped angle.
TEST_F(JigsawTest, RotationSnapGoesToTheNearestStepHalfWayDownAndEndsForAnyAngle) {
  Pieces(1);
  hom::HOMItem* item = Item("p1");
  struct Case {
    float angle;
    int steps;
    int step;
    float after;
  } cases[] = {
      {0, 4, 0, 0},        {44, 4, 0, 0},      {45, 4, 0, 0},    {46, 4, 1, 90},
      {135, 4, 1, 90},     {136, 4, 2, 180},   {359, 4, 0, 0},   {-90, 4, 3, 270},
      {405, 4, 0, 0},      {1e30f, 4, -1, -1}, {30, 1, 0, 0},    {30, -1, 0, 0},
      {0.000005f, 0, 0, 0.000005f},
  };
  for (const Case& c : cases) {
    item->SetRotation(c.angle);
    const int step = hom::HOMMinigameJigsaw::SnapItemRotation(item, c.steps);
    // Only the range is checked in this case, not an exact step.
    if (c.step < 0) {
      // A huge stored angle still ends with a valid step.
      EXPECT_TRUE(step >= 0 && step < c.steps) << c.angle;
      continue;
    }
    EXPECT_EQ(step, c.step) << c.angle << " of " << c.steps;
    EXPECT_FLOAT_EQ(item->GetRotation(), c.after) << c.angle << " of " << c.steps;
  }
  // A NaN angle gives step 0.
  item->SetRotation(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(hom::HOMMinigameJigsaw::SnapItemRotation(item, 4), 0);
}

// Pieces at home are moved onto distinct layout waypoints. A Waypoint[n] parameter picks the n-th
// waypoint, and list items missing from the room are left out.
TEST_F(JigsawTest, SolvedPiecesAreScatteredOntoDistinctWaypointsHonouringWaypointIds) {
  Pieces(4);
  Lists(
      "{ Name = 'l', Item = 'p1', Params = 'Waypoint[3]' }, { Name = 'l', Item = 'p2' },"
      "{ Name = 'l', Item = 'p3' }, { Name = 'l', Item = 'p4' }, { Name = 'l', Item = 'gone' }");
  Layout("scatter", {Vec2(100, 600), Vec2(300, 600), Vec2(500, 600)});
  Minigames("{ Name = 'j', Type = 'jigsaw', ItemList = 'l', Layout = 'scatter' }");
  auto* game = Open<hom::HOMMinigameJigsaw>("jigsaw", "j");
  ASSERT_EQ(game->pieces.size(), 4u);  // the missing item is skipped
  // Waypoint[3] puts p1 on the third waypoint, at x 500 pixels.
  EXPECT_NEAR(CentreOf("p1").x, Px(500, 0).x, 1e-4f);
  std::set<int> xs;
  for (const char* name : {"p1", "p2", "p3"}) {
    EXPECT_NEAR(CentreOf(name).y, Px(0, 600).y, 1e-4f);
    // The x values are rounded to whole pixels so that three distinct waypoints give three set
    // entries.
    xs.insert(static_cast<int>(std::lround(CentreOf(name).x * 1024.0f)));
  }
  EXPECT_EQ(xs.size(), 3u);
  // Three waypoints for four pieces: the last keeps its place.
  EXPECT_NEAR(CentreOf("p4").x, Px(HomeCentre(4).x, 0).x, 1e-4f);
  EXPECT_FALSE(game->IsWon());
}

// Opening scatters only pieces that sit at home. A piece already moved away stays where it is
// unless AlwaysReshuffle is set.
TEST_F(JigsawTest, ScatteredPiecesStayUnlessAlwaysReshuffleAndCorrectOnesStartPlaced) {
  Pieces(3);
  Item("p2")->SetPosition(Px(700, 500), true);  // as the item-state store would restore it
  Lists("{ Name = 'l', Item = 'p1' }, { Name = 'l', Item = 'p2' }, { Name = 'l', Item = 'p3' }");
  Layout("scatter", {Vec2(100, 600), Vec2(300, 600), Vec2(500, 600)});
  Minigames(
      "{ Name = 'keep', Type = 'jigsaw', ItemList = 'l', Layout = 'scatter' },"
      "{ Name = 'again', Type = 'jigsaw', ItemList = 'l', Layout = 'scatter',"
      " Parameters = 'AlwaysReshuffle' }");
  auto* game = Open<hom::HOMMinigameJigsaw>("jigsaw", "keep");
  // With 'keep', p1 is still at home, so it starts placed and inactive. p2 stays at its restored x
  // of 700 pixels.
  EXPECT_TRUE(game->pieces[0]->placed);
  EXPECT_FALSE(game->pieces[1]->placed);
  EXPECT_FALSE(Item("p1")->IsActive());
  EXPECT_NEAR(Item("p2")->GetPosition(true).x, Px(700, 0).x, 1e-5f);
  // With AlwaysReshuffle even the piece at home is scattered, and p2 lands on the waypoint row at
  // y 600.
  game = Open<hom::HOMMinigameJigsaw>("jigsaw", "again");
  EXPECT_FALSE(game->pieces[0]->placed);
  EXPECT_NEAR(CentreOf("p2").y, Px(0, 600).y, 1e-4f);
}

// Only non-decoy pieces count toward solving. A snap sets pendingCorrect, which is sent after a
// frame or two. The win then waits for the end delay.
TEST_F(JigsawTest, ADraggedPieceSnapsHomeAndTheLastOneWinsWhileADecoyNeverSnaps) {
  Pieces(2);
  Lists("{ Name = 'l', Item = 'p1' }, { Name = 'l', Item = 'p2', CustomData = 'Decoy' }");
  Layout("scatter", {Vec2(300, 500), Vec2(600, 500)});
  Minigames("{ Name = 'j', Type = 'jigsaw', ItemList = 'l', Layout = 'scatter' }");
  auto* game = Open<hom::HOMMinigameJigsaw>("jigsaw", "j");
  ASSERT_TRUE(game->pieces[1]->decoy);
  // The decoy dropped on its own layout place stays loose.
  const Vec2 decoy = CentreOf("p2");
  Drag(decoy, Px(HomeCentre(2).x, HomeCentre(2).y));
  Settle(2);
  EXPECT_FALSE(game->pieces[1]->placed);
  EXPECT_TRUE(Item("p2")->IsActive());
  // Dropped 8 pixels off: snaps, becomes inactive and lands exactly home.
  Drag(CentreOf("p1"), Px(HomeCentre(1).x + 8, HomeCentre(1).y - 8));
  EXPECT_TRUE(game->pieces[0]->placed);
  EXPECT_TRUE(game->pieces[0]->pendingCorrect);
  Settle(2);
  EXPECT_FALSE(game->pieces[0]->pendingCorrect);
  EXPECT_FALSE(Item("p1")->IsActive());
  EXPECT_NEAR(Item("p1")->GetPosition(true).x, game->pieces[0]->home.x, 1e-6f);
  // solved is true while the decoy is still loose, but IsWon stays false until the end delay is
  // over.
  EXPECT_FALSE(game->IsWon());
  EXPECT_TRUE(game->solved);
  EXPECT_TRUE(game->IsEndDelayRunning());
}

// A release within 2 pixels of the press counts as a click. It turns the piece one step back about
// the cursor and then judges it.
TEST_F(JigsawTest, APressWithoutMovingTurnsOneStepBackAboutTheCursorAndIsJudged) {
  Pieces(1);
  Lists("{ Name = 'l', Item = 'p1' }");
  Layout("scatter", {Vec2(500, 500)});
  Minigames(
      "{ Name = 'j', Type = 'jigsaw', ItemList = 'l', Layout = 'scatter',"
      " Parameters = 'RotateAngles[4]' }");
  auto* game = Open<hom::HOMMinigameJigsaw>("jigsaw", "j");
  hom::JigsawItemRecord* piece = game->pieces[0].get();
  piece->rotation = 0;
  // ApplyPieceLook shows step 0 before the click, whatever the scatter chose.
  game->ApplyPieceLook(piece);
  const Vec2 centre = CentreOf("p1");
  // A press 30 pixels right of the centre, released 2 pixels away: a click.
  const Vec2 at = centre + Px(30, 0);
  Mouse(at, true);
  Frame();
  Mouse(at + Px(2, 0), false);
  Frame();
  // One step back from step 0 of 4 wraps to step 3, which is 270 degrees.
  EXPECT_EQ(piece->rotation, 3);
  EXPECT_FLOAT_EQ(Item("p1")->GetRotation(), 270.0f);
  const Vec2 moved = CentreOf("p1") - (at + Px(2, 0));
  // Turned about the cursor: the centre keeps its 30 pixels from it.
  EXPECT_NEAR(std::hypot(moved.x * 1024.0f, moved.y * 768.0f), 30.0f, 0.5f);
  // Turning the 30-pixel offset (30, 0) by 270 degrees leaves no x offset, so the centre ends up
  // directly above or below the cursor.
  EXPECT_NEAR(moved.x * 1024.0f, 0.0f, 0.5f);
  EXPECT_FALSE(piece->placed);
  // The piece stays unplaced, and the wrong notice is queued.
  EXPECT_TRUE(piece->pendingWrong);
}

TEST_F(JigsawTest, ATapTurnsALoosePieceAsAHeldClickDoes) {
  Pieces(1);
  Lists("{ Name = 'l', Item = 'p1' }");
  Layout("scatter", {Vec2(500, 500)});
  Minigames(
      "{ Name = 'j', Type = 'jigsaw', ItemList = 'l', Layout = 'scatter',"
      " Parameters = 'RotateAngles[4]' }");
  auto* game = Open<hom::HOMMinigameJigsaw>("jigsaw", "j");
  hom::JigsawItemRecord* piece = game->pieces[0].get();
  piece->rotation = 0;
  game->ApplyPieceLook(piece);
  Tap(CentreOf("p1"));
  EXPECT_EQ(piece->rotation, 3);
  EXPECT_FLOAT_EQ(Item("p1")->GetRotation(), 270.0f);
  // A tap does not leave the piece held.
  EXPECT_EQ(game->held, nullptr);
}

// Clicks faster than the frames (a busy machine): several in one frame, or a release and the
// next press in one frame. Each turns the piece a step, as clicks a frame apart do.
TEST_F(JigsawTest, EveryClickTurnsHoweverCloseTheyCome) {
  struct Case {
    const char* name;
    int clicks;
    bool sharedFrames;  // false: all in one frame; true: each release with the next press
  };
  Pieces(1);
  Lists("{ Name = 'l', Item = 'p1' }");
  Layout("scatter", {Vec2(500, 500)});
  Minigames(
      "{ Name = 'j', Type = 'jigsaw', ItemList = 'l', Layout = 'scatter',"
      " Parameters = 'RotateAngles[4]' }");
  // A new game is opened for each case, so every case starts from step 0.
  for (const Case& c : {Case{"three in one frame", 3, false}, Case{"five in one frame", 5, false},
                        Case{"release and press together", 3, true}}) {
    SCOPED_TRACE(c.name);
    auto* game = Open<hom::HOMMinigameJigsaw>("jigsaw", "j");
    hom::JigsawItemRecord* piece = game->pieces[0].get();
    piece->rotation = 0;
    game->ApplyPieceLook(piece);
    input::MouseDevice& mouse = input::MouseDevice::Instance();
    // Each frame runs the game first and then advances the shared mouse device by 0.02 s.
    auto frame = [&] {
      Frame();
      mouse.Update(0.02f);
    };
    mouse.OnMove(CentreOf("p1"));
    for (int click = 0; click < c.clicks; ++click) {
      // After the first click, a release and the next press are queued in the same frame.
      if (c.sharedFrames && click > 0) {
        mouse.OnButtonUp(0);
        mouse.OnButtonDown(0);
        frame();
        continue;
      }
      mouse.OnButtonDown(0);
      if (c.sharedFrames) {
        frame();
        continue;
      }
      mouse.OnButtonUp(0);
    }
    // The last press of the shared-frame case is released before the frames that settle the input.
    if (c.sharedFrames) mouse.OnButtonUp(0);
    frame();
    frame();
    // Each click turns a step back: 3 clicks 270 degrees, 5 clicks 90 degrees.
    const int expected = (4 - c.clicks % 4) % 4;
    EXPECT_EQ(piece->rotation, expected);
    // std::remainder compares the angles modulo 360, so a stored angle one full turn away still
    // matches.
    EXPECT_NEAR(std::remainder(Item("p1")->GetRotation() - 90.0f * static_cast<float>(expected),
                               360.0f),
                0.0f, 1e-3f);
    EXPECT_EQ(game->held, nullptr);
  }
}

// After a drop that does not snap, a plain game leaves the piece where it fell. EnableDragReturn
// sends it back to its scattered place. ConstrainDragReturn moves it into the nearest layout
// volume, here the one from (0.5, 0.5) to (1, 1).
TEST_F(JigsawTest, AWrongDropReturnsToItsStartOrIntoTheNearestVolumeOrStays) {
  hom::HOMContent::Register(&hom::FrameworkContent());
  Pieces(1);
  Lists("{ Name = 'l', Item = 'p1' }");
  Layout("scatter", {Vec2(500, 500)}, "{ From = { 0.5, 0.5 }, To = { 1.0, 1.0 }, Type = 0 }");
  Minigames(
      "{ Name = 'plain', Type = 'jigsaw', ItemList = 'l', Layout = 'scatter' },"
      "{ Name = 'back', Type = 'jigsaw', ItemList = 'l', Layout = 'scatter',"
      " Parameters = 'EnableDragReturn' },"
      "{ Name = 'volume', Type = 'jigsaw', ItemList = 'l', Layout = 'scatter',"
      " Parameters = 'ConstrainDragReturn' }");
  struct Case {
    const char* record;
    Vec2 expected;  // top-left after the drop, pixels
  } cases[] = {{"plain", Vec2(250, 350)}, {"back", Vec2(450, 450)}, {"volume", Vec2(512, 384)}};
  for (const Case& c : cases) {
    // The piece is put back at its start before each open so that it is scattered again from home.
    Item("p1")->SetPosition(Item("p1")->GetStartPosition(), true);
    Open<hom::HOMMinigameJigsaw>("jigsaw", c.record);
    ASSERT_NEAR(CentreOf("p1").x, Px(500, 0).x, 1e-4f) << c.record;
    Drag(CentreOf("p1"), Px(300, 400));
    Settle(2);
    const Vec2 p = Item("p1")->GetPosition(true);
    EXPECT_NEAR(p.x * 1024.0f, c.expected.x, 0.6f) << c.record;
    EXPECT_NEAR(p.y * 768.0f, c.expected.y, 0.6f) << c.record;
  }
}

// No hint is given while a piece is held. Each hint flies one loose real piece home and keeps the
// game busy until the move ends. Decoys are never hinted.
TEST_F(JigsawTest, HintsSendALoosePieceHomeButNeverWhileHeldNorADecoy) {
  Pieces(3);
  Lists(
      "{ Name = 'l', Item = 'p1' }, { Name = 'l', Item = 'p2', CustomData = 'decoy' },"
      "{ Name = 'l', Item = 'p3' }");
  Layout("scatter", {Vec2(200, 600), Vec2(500, 600), Vec2(800, 600)});
  Minigames("{ Name = 'j', Type = 'jigsaw', ItemList = 'l', Layout = 'scatter' }");
  auto* game = Open<hom::HOMMinigameJigsaw>("jigsaw", "j");
  Mouse(CentreOf("p1"), true);
  Frame();
  ASSERT_NE(game->held, nullptr);
  EXPECT_EQ(game->Hint(0), hom::kHintNone);
  Mouse(CentreOf("p1"), false);
  Frame();
  Settle(2);
  // Two hints place p1 and p3. Afterwards only the decoy is loose, so no further hint is given.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(game->Hint(0), hom::kHintGiven);
    EXPECT_TRUE(game->IsBusy());
    Settle();
  }
  EXPECT_TRUE(game->pieces[0]->placed);
  EXPECT_TRUE(game->pieces[2]->placed);
  EXPECT_FALSE(game->pieces[1]->placed);
  EXPECT_EQ(game->Hint(0), hom::kHintNone);
  // IsWon is called for its effect, and solved is checked after it.
  game->IsWon();
  EXPECT_TRUE(game->solved);
}

// The skip moves every real piece home in a single move task and resets each piece's rotation step
// to 0.
TEST_F(JigsawTest, TheSkipFliesTheRealPiecesHomeAndLeavesTheDecoy) {
  Pieces(3);
  Lists(
      "{ Name = 'l', Item = 'p1' }, { Name = 'l', Item = 'p2', CustomData = 'decoy' },"
      "{ Name = 'l', Item = 'p3' }");
  Layout("scatter", {Vec2(200, 600), Vec2(500, 600), Vec2(800, 600)});
  Minigames(
      "{ Name = 'j', Type = 'jigsaw', ItemList = 'l', Layout = 'scatter',"
      " Parameters = 'RotateAngles[4]' }");
  auto* game = Open<hom::HOMMinigameJigsaw>("jigsaw", "j");
  const Vec2 decoy = Item("p2")->GetPosition(true);
  game->Skip();
  // Both real pieces share one task.
  EXPECT_EQ(game->tasks.size(), 1u);
  Settle();
  for (int i : {0, 2}) {
    EXPECT_TRUE(game->pieces[i]->placed);
    EXPECT_EQ(game->pieces[i]->rotation, 0);
    EXPECT_NEAR(game->pieces[i]->item->GetPosition(true).x, game->pieces[i]->home.x, 1e-6f);
  }
  EXPECT_NEAR(Item("p2")->GetPosition(true).x, decoy.x, 1e-6f);
  // The skip started the end delay; the holder sees the win once it is over.
  EXPECT_TRUE(game->IsEndDelayRunning());
  // 100 frames of 0.05 s give 5 s, which lets the end delay run out.
  Settle(100);
  EXPECT_TRUE(game->IsWon());
}

// With SortOnTop every loose piece takes the front layer less one, and a held piece takes the
// front less two. Without it each piece keeps its own layer less one, and a held piece goes to the
// front less one.
TEST_F(JigsawTest, DrawingOrdersFollowSortOnTop) {
  Pieces(2);
  Item("p1")->SetLayer(10);
  Item("p2")->SetLayer(20);
  Lists("{ Name = 'l', Item = 'p1' }, { Name = 'l', Item = 'p2' }");
  Layout("scatter", {Vec2(300, 600), Vec2(700, 600)});
  Minigames(
      "{ Name = 'top', Type = 'jigsaw', ItemList = 'l', Layout = 'scatter',"
      " Parameters = 'SortOnTop' },"
      "{ Name = 'own', Type = 'jigsaw', ItemList = 'l', Layout = 'scatter' }");
  Open<hom::HOMMinigameJigsaw>("jigsaw", "top");
  EXPECT_EQ(Item("p1")->GetLayer(), 9);  // front order 10, less one
  EXPECT_EQ(Item("p2")->GetLayer(), 9);
  Mouse(CentreOf("p2"), true);
  Frame();
  EXPECT_EQ(Item("p2")->GetLayer(), 8);  // held: front - 2, before the loose ones
  Mouse(CentreOf("p2"), false);
  Frame();
  // The layers are restored before the second open so that it starts from the same values as the
  // first.
  Item("p1")->SetLayer(10);
  Item("p2")->SetLayer(20);
  Open<hom::HOMMinigameJigsaw>("jigsaw", "own");
  EXPECT_EQ(Item("p1")->GetLayer(), 9);
  EXPECT_EQ(Item("p2")->GetLayer(), 19);
  Mouse(CentreOf("p2"), true);
  Frame();
  EXPECT_EQ(Item("p2")->GetLayer(), 9);  // held: front - 1
}

// ---- ordered -------------------------------------------------------------------------------

TEST_F(JigsawTest, ABlockedPieceSaysWrongOrderUntilItsBlockersArePlaced) {
  // A piece blocked by others cannot be placed or dragged until all of its blockers are placed.
  // Each refused drop adds one wrong_order message to the panel.
  Pieces(3);
  Lists(
      "{ Name = 'l', Item = 'p1' }, { Name = 'l', Item = 'p2' },"
      "{ Name = 'l', Item = 'p3', CustomData = 'BlockedBy[p1,p2]' }");
  Layout("scatter", {Vec2(200, 600), Vec2(500, 600), Vec2(800, 600)});
  Minigames("{ Name = 'o', Type = 'ordered_jigsaw', ItemList = 'l', Layout = 'scatter' }");
  auto* game = Open<hom::HOMMinigameOrderedJigsaw>("ordered_jigsaw", "o");
  NotePanel panel;
  // The test panel receives the game's messages and is detached before it goes out of scope.
  game->ui = &panel;
  auto dropHome = [&](int i) {
    Drag(CentreOf("p" + std::to_string(i)), Px(HomeCentre(i).x, HomeCentre(i).y));
    Settle(2);
  };
  dropHome(3);
  EXPECT_FALSE(game->pieces[2]->placed);
  ASSERT_EQ(panel.messages.size(), 1u);
  EXPECT_EQ(panel.messages[0], u"wrong_order|");
  EXPECT_FALSE(game->CanDragPiece(game->pieces[2].get()));
  dropHome(2);
  dropHome(3);
  // One placed blocker is not enough, and this second refusal adds the second message.
  EXPECT_FALSE(game->pieces[2]->placed);  // still waits for p1
  dropHome(1);
  dropHome(3);
  EXPECT_TRUE(game->pieces[2]->placed);
  // The final drop of p3 succeeds and adds no message.
  EXPECT_EQ(panel.messages.size(), 2u);
  game->ui = nullptr;
}

// AutoSolve places pieces in waves, each wave holding the pieces free at that point of the walk.
// p4 names a piece that does not exist, so it is never freed.
TEST_F(JigsawTest, TheOrderedSkipPlacesInWavesAndLeavesPiecesBlockedForGood) {
  Pieces(4);
  Lists(
      "{ Name = 'l', Item = 'p1', CustomData = 'BlockedBy[p2]' }, { Name = 'l', Item = 'p2' },"
      "{ Name = 'l', Item = 'p3', CustomData = 'BlockedBy[p1]' },"
      "{ Name = 'l', Item = 'p4', CustomData = 'BlockedBy[nothing]' }");
  Layout("scatter", {Vec2(100, 600), Vec2(300, 600), Vec2(500, 600), Vec2(700, 600)});
  Minigames("{ Name = 'o', Type = 'ordered_jigsaw', ItemList = 'l', Layout = 'scatter' }");
  auto* game = Open<hom::HOMMinigameOrderedJigsaw>("ordered_jigsaw", "o");
  // The ordered kind always scatters, even from the solved layout.
  EXPECT_NEAR(CentreOf("p4").y, Px(0, 600).y, 1e-4f);
  game->AutoSolve();
  // p1 comes before p2 in the walk, so the waves are {p2} and {p1, p3}: p3 is freed by p1
  // earlier in the same pass.
  EXPECT_EQ(game->tasks.size(), 2u);
  Settle();
  EXPECT_TRUE(game->pieces[0]->placed);
  EXPECT_TRUE(game->pieces[2]->placed);
  // p4 is never placed and stays on the scatter row.
  EXPECT_FALSE(game->pieces[3]->placed);
  EXPECT_NEAR(CentreOf("p4").y, Px(0, 600).y, 1e-4f);
  EXPECT_EQ(game->Hint(0), hom::kHintNone);  // a blocked piece is never hinted
}

// Each case parses one piece's CustomData and checks the round, the blockers, the sprite suffix
// and the decoy flag. Round defaults to 0 when its value is not a number.
TEST_F(JigsawTest, MultiRoundTokensAreReadAsWrittenNestedFormsIncluded) {
  Pieces(1);
  Lists("{ Name = 'l', Item = 'p1' }");
  Minigames(
      "{ Name = 'm', Type = 'multiround_jigsaw', ItemList = 'l' },"
      "{ Name = 'ms', Type = 'multiround_jigsaw', ItemList = 'l',"
      " Parameters = 'CustomCorrectSprite' }");
  struct Case {
    const char* record;
    const char* data;
    int round;
    const char* blockedBy;
    const char* suffix;
    bool decoy;
  } cases[] = {
      {"m", "Round[2]|BlockedBy[lid]", 2, "lid", "BlockedBy", false},
      {"m", "BlockedBy[a|b]", 1, "a,b", "BlockedBy", false},
      {"m", "Round[x]", 0, "", "Round", false},
      {"m", "decoy[Round[3]]", 3, "", "decoy", true},
      {"m", "decoy[Round[2]|BlockedBy[lid]]", 2, "lid", "BlockedBy", false},
      {"ms", "_done[Round[2]|BlockedBy[lid]]", 2, "", "BlockedBy", false},
      {"ms", "_done[Round[3]]", 3, "", "_done", false},
  };
  for (const Case& c : cases) {
    auto* game = Open<hom::HOMMinigameMultiroundJigsaw>("multiround_jigsaw", c.record, false);
    // CreatePieceRecord returns a new record that this test owns and deletes at the end of the
    // loop.
    auto* record = static_cast<hom::MultiroundJigsawRecord*>(game->CreatePieceRecord());
    hom::ItemListEntry entry;
    entry.Item = "p1";
    entry.CustomData = c.data;
    record->entry = &entry;
    std::string head;
    std::string inner;
    // The data is split into the part before the first '[' and the enclosed rest, in the form
    // ReadPieceData takes.
    util::SplitEnclosed(entry.CustomData, '[', ']', head, inner);
    game->ReadPieceData(record, head, inner);
    std::string blocked;
    // Joins the blocker names with commas, so "BlockedBy[a|b]" reads as "a,b".
    for (const std::string& name : record->blockedBy) blocked += (blocked.empty() ? "" : ",") + name;
    EXPECT_EQ(record->round, c.round) << c.data;
    EXPECT_EQ(blocked, c.blockedBy) << c.data;
    EXPECT_EQ(record->spriteSuffix, c.suffix) << c.data;
    EXPECT_EQ(record->decoy, c.decoy) << c.data;
    delete record;
  }
}

// Placing every piece of the current round moves the game to the next round. The background items
// are hidden or shown through item actions.
TEST_F(JigsawTest, RoundsAdvanceWhenTheirPiecesArePlacedAndSwapTheBackgrounds) {
  Pieces(3);
  AddItem(parent_, "bg1", 0, 0, 50, 50);
  AddItem(parent_, "bg2", 0, 0, 50, 50);
  Lists(
      "{ Name = 'l', Item = 'p1' }, { Name = 'l', Item = 'p2', CustomData = 'Round[2]' },"
      "{ Name = 'l', Item = 'p3', CustomData = 'Round[3]' },"
      "{ Name = 'l', Item = 'bg1', CustomData = 'Bg' },"
      "{ Name = 'l', Item = 'bg2', CustomData = 'Bg|Round[2]' }");
  Layout("scatter", {Vec2(200, 600), Vec2(500, 600), Vec2(800, 600)});
  Minigames("{ Name = 'm', Type = 'multiround_jigsaw', ItemList = 'l', Layout = 'scatter' }");
  auto* game = Open<hom::HOMMinigameMultiroundJigsaw>("multiround_jigsaw", "m");
  NotePanel panel;
  game->ui = &panel;
  ASSERT_EQ(game->pieces.size(), 3u);
  // bg1 has no round, so it belongs to round 1 and is shown. bg2 waits for round 2.
  EXPECT_TRUE(Item("bg1")->IsVisible());
  EXPECT_FALSE(Item("bg2")->IsVisible());
  // A round-2 piece moves in round 1 but never snaps.
  Drag(CentreOf("p2"), Px(HomeCentre(2).x, HomeCentre(2).y));
  Settle(2);
  EXPECT_FALSE(game->pieces[1]->placed);
  // The refused round-2 drop puts one message on the panel.
  EXPECT_EQ(panel.messages.size(), 1u);
  Drag(CentreOf("p1"), Px(HomeCentre(1).x, HomeCentre(1).y));
  Settle(2);
  EXPECT_EQ(game->currentRound, 2);
  // The round change runs HIDE_ITEM on bg1 and SHOW_ITEM on bg2, in that order.
  EXPECT_EQ(puzzle_test::ItemActionRuns(),
            (std::vector<std::string>{"HIDE_ITEM:bg1", "SHOW_ITEM:bg2"}));
  Drag(CentreOf("p2"), Px(HomeCentre(2).x, HomeCentre(2).y));
  Settle(2);
  EXPECT_TRUE(game->pieces[1]->placed);
  EXPECT_EQ(game->currentRound, 3);
  // The skip ends the game without moving the last piece.
  const Vec2 last = Item("p3")->GetPosition(true);
  game->AutoSolve();
  // AutoSolve marks the game solved without moving p3.
  EXPECT_TRUE(game->solved);
  EXPECT_NEAR(Item("p3")->GetPosition(true).x, last.x, 1e-6f);
  game->ui = nullptr;
}

// Hints of the multi-round jigsaw only send home pieces of the round being played.
TEST_F(JigsawTest, MultiRoundHintsKeepToTheCurrentRound) {
  // Only p2 has no Round, so p2 is the only piece of round 1.
  Pieces(3);
  Lists(
      "{ Name = 'l', Item = 'p1', CustomData = 'Round[2]' }, { Name = 'l', Item = 'p2' },"
      "{ Name = 'l', Item = 'p3', CustomData = 'Round[2]' }");
  Layout("scatter", {Vec2(200, 600), Vec2(500, 600), Vec2(800, 600)});
  Minigames("{ Name = 'm', Type = 'multiround_jigsaw', ItemList = 'l', Layout = 'scatter' }");
  auto* game = Open<hom::HOMMinigameMultiroundJigsaw>("multiround_jigsaw", "m");
  ASSERT_EQ(game->pieces.size(), 3u);
  EXPECT_EQ(game->currentRound, 1);
  // CanDragPiece refuses a null piece and a piece of a later round.
  EXPECT_FALSE(game->CanDragPiece(nullptr));
  EXPECT_FALSE(game->CanDragPiece(game->pieces[0].get()));
  EXPECT_TRUE(game->CanDragPiece(game->pieces[1].get()));
  ASSERT_EQ(game->Hint(0), hom::kHintGiven);
  EXPECT_EQ(game->hinted, game->pieces[1].get());
  Settle();
  EXPECT_TRUE(game->pieces[1]->placed);
  EXPECT_FALSE(game->pieces[0]->placed);
  // Placing p2 completes round 1, so the game moves to round 2.
  ASSERT_EQ(game->currentRound, 2);
  // The two hints in round 2 go to p1 and p3.
  for (int n = 0; n < 2; ++n) {
    ASSERT_EQ(game->Hint(0), hom::kHintGiven);
    EXPECT_NE(game->hinted, game->pieces[1].get());
    Settle();
  }
  EXPECT_TRUE(game->pieces[0]->placed);
  EXPECT_TRUE(game->pieces[2]->placed);
}

// With DarkenIncorrect a loose piece is shaded grey and a placed one white, through the
// options object; without one the shading is reported, never silently skipped.
TEST_F(JigsawTest, DarkenIncorrectShadesLoosePiecesThroughTheOptions) {
  // The red channel stands for the tint: 0.5 for a loose piece and 1.0 for a placed one.
  Pieces(2);
  Lists("{ Name = 'l', Item = 'p1' }, { Name = 'l', Item = 'p2' }");
  Layout("scatter", {Vec2(300, 500), Vec2(600, 500)});
  Minigames("{ Name = 'j', Type = 'jigsaw', ItemList = 'l', Layout = 'scatter',"
            "  Parameters = 'DarkenIncorrect' }");
  {
    // The options object lives only inside this block. The shading works only while it exists.
    hom::HOMSysOpt options;
    auto* game = Open<hom::HOMMinigameJigsaw>("jigsaw", "j");
    ASSERT_NE(game, nullptr);
    EXPECT_FLOAT_EQ(Item("p1")->GetColor().x, 0.5f);
    EXPECT_FLOAT_EQ(Item("p2")->GetColor().x, 0.5f);
    Drag(CentreOf("p1"), Px(HomeCentre(1).x, HomeCentre(1).y));
    Settle(2);
    ASSERT_TRUE(game->pieces[0]->placed);
    EXPECT_FLOAT_EQ(Item("p1")->GetColor().x, 1.0f);
    EXPECT_FLOAT_EQ(Item("p2")->GetColor().x, 0.5f);
    // The game is destroyed while the options object still exists.
    game_.reset();
  }
  // Opened again with no options object, the game logs that it cannot tint p1.
  Open<hom::HOMMinigameJigsaw>("jigsaw", "j");
  EXPECT_TRUE(Logged("No options object to tint item 'p1'"));
}

}  // namespace
