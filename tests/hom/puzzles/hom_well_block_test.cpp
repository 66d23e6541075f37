// Blocks of the well: colour names, gliding, falling, the kill rule, the landing bounce that
// climbs a stack and the shake.
#include <cmath>

#include "hom_well_fixture.h"

namespace well_test {
namespace {

using well::BaseBlock;

// Adds nothing to WellFixture; it only groups the block tests under one name.
class WellBlockTest : public WellFixture {};

TEST_F(WellBlockTest, ColourNamesAndIndices) {
  // Index -1 and index 35 both lie outside the named colours and come back as "none", as does
  // index 30.
  EXPECT_STREQ(BaseBlock::ColorName(0), "blue");
  EXPECT_STREQ(BaseBlock::ColorName(6), "turqoise");
  EXPECT_STREQ(BaseBlock::ColorName(29), "generic12");
  EXPECT_STREQ(BaseBlock::ColorName(30), "none");
  EXPECT_STREQ(BaseBlock::ColorName(34), "any");
  EXPECT_STREQ(BaseBlock::ColorName(35), "none");
  EXPECT_STREQ(BaseBlock::ColorName(-1), "none");
  EXPECT_EQ(BaseBlock::ColorIndex("yellow"), 3);
  EXPECT_EQ(BaseBlock::ColorIndex("any"), 34);
  // "none" is first found at the unnamed index 30, not at 33.
  EXPECT_EQ(BaseBlock::ColorIndex("none"), 30);
  // The lookup is case-sensitive: "Blue" misses index 0's "blue" and yields 2, the same as the
  // unknown "mauve".
  EXPECT_EQ(BaseBlock::ColorIndex("Blue"), 2);
  EXPECT_EQ(BaseBlock::ColorIndex("mauve"), 2);
}

TEST_F(WellBlockTest, AnyMatchesEveryColour) {
  TestBoard board;
  TestBlock block(&board);
  block.SetColor(1);
  // Colour 34 ("any") matches from either side: as the asked colour here, and as the block's own
  // colour below.
  EXPECT_TRUE(block.MatchesColor(34));
  EXPECT_TRUE(block.MatchesColor(1));
  EXPECT_FALSE(block.MatchesColor(2));
  block.SetColor(34);
  EXPECT_TRUE(block.MatchesColor(7));
}

TEST_F(WellBlockTest, MoveIsRefusedByAnotherBlockAndOwnCellStopsMoving) {
  TestBoard board;
  board.Fill({"rg"});
  TestBlock* red = board.At(0, 0);
  // A cell held by another block refuses the move: the blocker is returned, and neither moving nor
  // targetX changes.
  EXPECT_EQ(red->MoveTo(1, 0), board.At(1, 0));
  EXPECT_FALSE(red->moving);
  EXPECT_EQ(red->targetX, 0);
  // A free cell returns nullptr and starts the glide; asking for the block's own cell next stops
  // it again.
  EXPECT_EQ(red->MoveTo(0, 1), nullptr);
  EXPECT_TRUE(red->moving);
  EXPECT_EQ(red->MoveTo(0, 0), nullptr);
  EXPECT_FALSE(red->moving);
}

TEST_F(WellBlockTest, GlidesAtTheBlockSpeedAndSnapsOnArrival) {
  TestBoard board;
  board.SetBlockSpeed(0.5f);
  board.Fill({"r"});
  TestBlock* block = board.At(0, 0);
  block->falls = false;
  block->MoveTo(1, 0);
  // A frame time of 0 neither moves nor arrives.
  EXPECT_TRUE(block->Update(0.0f));
  EXPECT_FLOAT_EQ(block->moveOffset.x, 0.0f);
  EXPECT_EQ(block->arrivals, 0);
  EXPECT_TRUE(block->Update(0.1f));
  // A speed of 0.5 cells per second for 0.1 s gives 0.05 of a cell, and the draw position follows
  // the offset.
  EXPECT_NEAR(block->moveOffset.x, 0.05f, 1e-6f);
  EXPECT_NEAR(block->GetDrawPosition().x, 0.05f, 1e-6f);
  // While it glides, the board still files the block under its starting cell.
  EXPECT_EQ(board.At(0, 0), block);
  block->Update(0.1f);   // 0.1 of 0.1: not yet below one step
  EXPECT_TRUE(block->moving);
  // Update returns false on the frame of arrival; arrival snaps the offset to zero and refiles the
  // block at (1, 0).
  EXPECT_FALSE(block->Update(0.1f));
  EXPECT_EQ(block->arrivals, 1);
  EXPECT_EQ(block->cellX, 1);
  EXPECT_FLOAT_EQ(block->moveOffset.x, 0.0f);
  EXPECT_EQ(board.At(1, 0), block);
  EXPECT_EQ(board.At(0, 0), nullptr);
}

TEST_F(WellBlockTest, FallsRowByRowUntilStopped) {
  TestBoard board;
  board.Fill({"r", ".", ".", "g"});
  TestBlock* red = board.At(0, 0);
  // Green is held still as the floor, so red comes to rest on row 2 above it.
  board.At(0, 3)->falls = false;
  // Forty frames of 0.05 s give two seconds, enough for red to fall through both empty rows.
  for (int i = 0; i < 40; ++i) board.Update(0.05f);
  EXPECT_EQ(board.At(0, 2), red);
  EXPECT_FALSE(red->moving);
  // Red arrives once for each row it crosses: row 0 to row 1, then row 1 to row 2.
  EXPECT_EQ(red->arrivals, 2);
  // The bottom row never falls out of the grid.
  board.Fill({"", "", "", "", "", "", "", ".y"});
  TestBlock* yellow = board.At(1, 7);
  yellow->TryFall();
  EXPECT_FALSE(yellow->moving);
}

TEST_F(WellBlockTest, FrameworkBlockFallsOnlyWhenAllowed) {
  TestBoard board;
  board.Fill({"r"});
  TestBlock* red = board.At(0, 0);
  red->falls = false;
  red->TryFall();
  EXPECT_FALSE(red->moving);
  red->falls = true;
  red->StartBounce();
  // The bounce holds the block in place even though falls is true; only clearing bouncing lets it
  // fall.
  red->TryFall();
  EXPECT_FALSE(red->moving);
  red->bouncing = false;
  red->TryFall();
  EXPECT_TRUE(red->moving);
}

TEST_F(WellBlockTest, KillNotifiesOnceAndBouncesTheBlockAbove) {
  TestBoard board;
  board.Fill({"", "", "g", "r"});
  TestBlock* green = board.At(0, 2);
  TestBlock* red = board.At(0, 3);
  red->Kill();
  // The second Kill finds the block already dying, so it sends no second notice.
  red->Kill();
  EXPECT_EQ(red->state, well::kBlockDying);
  EXPECT_EQ(red->dyingCalls, 1);
  EXPECT_EQ(red->killedCalls, 1);
  // Green sits directly above red in row 2, so the kill starts green's bounce.
  EXPECT_TRUE(green->bouncing);
  // Row 0 has nothing above it.
  board.Fill({".b"});
  // A block on row 0 still gives its kill notice, though there is no block above it to bounce.
  board.At(1, 0)->Kill();
  EXPECT_EQ(board.At(1, 0)->killedCalls, 1);
}

TEST_F(WellBlockTest, BounceLiftsAndClimbsTheStack) {
  TestBoard board;
  board.Fill({"", "", "", "", "", "b", "g", "r"});
  // All three are held still so that only the bounce moves them.
  for (int y = 5; y < 8; ++y) board.At(0, y)->falls = false;
  TestBlock* bottom = board.At(0, 7);
  TestBlock* middle = board.At(0, 6);
  TestBlock* top = board.At(0, 5);
  bottom->StartBounce();
  bottom->Update(0.0f);
  EXPECT_FLOAT_EQ(bottom->drawOffset.y, 0.0f);
  EXPECT_FALSE(middle->bouncing);
  bottom->Update(0.045f);  // progress 0 -> 0.3 passes the spread of 0.2
  EXPECT_TRUE(middle->bouncing);
  EXPECT_FALSE(top->bouncing);
  bottom->Update(0.03f);  // progress 0.3 -> 0.5: lift from the progress before the step
  EXPECT_NEAR(bottom->drawOffset.y, std::sin(0.3f * 3.14159f) * -0.012f, 1e-5f);
  // The middle block's own progress passes 0.2 after 0.045 s, so the bounce climbs on to the top
  // block.
  middle->Update(0.045f);
  EXPECT_TRUE(top->bouncing);
  // Progress grows by about 6.67 per second (0.3 in 0.045 s), so 0.5 plus 0.667 passes 1: the
  // bounce ends and the lift returns to zero.
  bottom->Update(0.1f);
  EXPECT_FALSE(bottom->bouncing);
  EXPECT_FLOAT_EQ(bottom->drawOffset.y, 0.0f);
  // A dying block does not lift.
  middle->Kill();
  middle->Update(0.05f);
  EXPECT_FLOAT_EQ(middle->drawOffset.y, 0.0f);
}

TEST_F(WellBlockTest, ShakeStaysWithinItsSizeAndStopsWhenMoving) {
  TestBoard board;
  board.Fill({"r"});
  TestBlock* block = board.At(0, 0);
  block->falls = false;
  block->StartShake(false, 0.5f);
  EXPECT_TRUE(block->shaking);
  // A weak shake picks a speed between 0.5 and 1.5 times 7.5.
  EXPECT_GE(block->shakeSpeed.x, 7.5f * 0.5f);
  EXPECT_LE(block->shakeSpeed.x, 7.5f * 1.5f + 1e-3f);
  block->Update(0.0f);
  EXPECT_TRUE(block->shaking);
  for (int i = 0; i < 4; ++i) {
    block->Update(0.1f);
    // Whatever speed was picked, each axis of the offset stays within 0.001.
    EXPECT_LE(std::fabs(block->shakeOffset.x), 0.001f + 1e-6f);
    EXPECT_LE(std::fabs(block->shakeOffset.y), 0.001f + 1e-6f);
  }
  // A longer shake extends it; a shorter one only restarts the timer.
  block->StartShake(true, 2.0f);
  EXPECT_FLOAT_EQ(block->shakeTimer.duration, 2.0f);
  block->StartShake(false, 1.0f);
  EXPECT_FLOAT_EQ(block->shakeTimer.duration, 2.0f);
  EXPECT_FLOAT_EQ(block->shakeTimer.remaining, 2.0f);
  // Starting a glide ends the shake on the next update, even with time left on its timer.
  block->MoveTo(0, 1);
  block->Update(0.0f);
  EXPECT_FALSE(block->shaking);
  // A strong shake is five times as fast.
  TestBlock other(&board);
  other.StartShake(true, 1.0f);
  EXPECT_GE(other.shakeSpeed.x, 7.5f * 0.5f * 5.0f);
}

TEST_F(WellBlockTest, ShakeEndsWithItsTimer) {
  TestBoard board;
  board.Fill({"r"});
  TestBlock* block = board.At(0, 0);
  block->falls = false;
  block->StartShake(false, 0.2f);
  block->Update(0.15f);
  EXPECT_TRUE(block->shaking);
  // After 0.15 s only 0.05 s of the 0.2 s timer is left, so this 0.1 s step runs it out.
  block->Update(0.1f);
  EXPECT_FALSE(block->shaking);
}

TEST_F(WellBlockTest, RepeatTimerFiresAndRestarts) {
  TestBoard board;
  // Counts each OnTimer call so the test can see when the repeat timer fires.
  struct TimedBlock : TestBlock {
    using TestBlock::TestBlock;
    void OnTimer() override { ++timers; }
    int timers = 0;
  } block(&board);
  // As constructed, the repeat timer fires nothing, even after 5 s.
  block.Update(5.0f);
  EXPECT_EQ(block.timers, 0);
  block.repeatTimer = math::Counter(0.5f, 0.5f);
  block.Update(0.4f);
  EXPECT_EQ(block.timers, 0);
  // After 0.4 s, 0.1 s is left; this 0.2 s step fires once, and the counter starts over at a full
  // 0.5 s rather than carrying the extra 0.1 s.
  block.Update(0.2f);
  EXPECT_EQ(block.timers, 1);
  EXPECT_FLOAT_EQ(block.repeatTimer.remaining, 0.5f);
}

}  // namespace
}  // namespace well_test
