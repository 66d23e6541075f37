// The well grid: geometry, placements now and later, the grid's refusals, the sweep, the
// snapshot, scrolling, drawing of the visible range on the recording fake, free movers and
// the level file.
#include <algorithm>
#include <cmath>

#include "hom_well_fixture.h"
#include "script/write_lua.h"
#include "ui/sprite_set.h"
#include "ui/ui_draw_queue.h"

namespace well_test {
namespace {

using well::BaseBlock;

// Adds one helper that turns the recording fake's draw calls back into rectangles, so that tests
// can check where a picture landed.
class WellGridTest : public WellFixture {
 protected:
  // The top-left corner and size in pixels of each quad drawn with the picture.
  std::vector<std::array<int, 4>> Quads(const std::string& picture) const {
    // Draws with no texture or another picture are skipped; each quad is read as six vertices (two
    // triangles), and a trailing group of fewer than six is dropped.
    std::vector<std::array<int, 4>> out;
    for (const auto& draw : gfx_.draws) {
      if (!draw.texture || draw.texture->name != picture) continue;
      for (size_t i = 0; i + 6 <= draw.vertices.size(); i += 6) {
        // The quad's bounding box is the min and max over its six vertices, so the result does not
        // depend on vertex order or winding.
        float x0 = draw.vertices[i].x, x1 = x0, y0 = draw.vertices[i].y, y1 = y0;
        for (size_t k = 1; k < 6; ++k) {
          x0 = std::min(x0, draw.vertices[i + k].x);
          x1 = std::max(x1, draw.vertices[i + k].x);
          y0 = std::min(y0, draw.vertices[i + k].y);
          y1 = std::max(y1, draw.vertices[i + k].y);
        }
        // Half a unit is added to the corner before rounding (249.5 gives 250, and so does 249.6),
        // and the size is the rounded span. The values are in thousandths of the screen, as the
        // ×1000 comparison in the sprite test shows.
        out.push_back({static_cast<int>(std::lround(x0 + 0.5f)),
                       static_cast<int>(std::lround(y0 + 0.5f)),
                       static_cast<int>(std::lround(x1 - x0)),
                       static_cast<int>(std::lround(y1 - y0))});
      }
    }
    return out;
  }
};

TEST_F(WellGridTest, CellGeometry) {
  TestBoard board;
  board.SetOrigin(Vec2(0.2f, 0.1f));
  board.scroll = Vec2(0.1f, 0.0f);
  // The expected values fit origin + cell × size − scroll with a 0.1 cell: x = 0.2 + 2 × 0.1 − 0.1
  // = 0.3, y = 0.1 + 3 × 0.1 = 0.4.
  EXPECT_NEAR(board.CellToPosition(2, 3).x, 0.3f, 1e-6f);
  EXPECT_NEAR(board.CellToPosition(2, 3).y, 0.4f, 1e-6f);
  // The outputs start at -5 so the checks prove the call wrote both of them.
  int32_t x = -5, y = -5;
  // (0.35 − 0.2 + 0.1) / 0.1 = 2.5 and (0.45 − 0.1) / 0.1 = 3.5 both round down to (2, 3).
  board.PositionToCell(Vec2(0.35f, 0.45f), x, y);
  EXPECT_EQ(x, 2);
  EXPECT_EQ(y, 3);
  // Up to one cell left of or above the grid lands in column or row 0.
  board.PositionToCell(Vec2(0.15f, 0.05f), x, y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  // Row-major on the default 8-wide grid: 2 × 8 + 3 = 19.
  EXPECT_EQ(board.CellIndex(3, 2), 19);
  // Out-of-range cells map to 0, the same index as cell (0, 0), so callers cannot tell the two
  // apart from the index alone.
  EXPECT_EQ(board.CellIndex(8, 0), 0);
  EXPECT_EQ(board.CellIndex(-1, 3), 0);
  // A block's index is its target cell's: 0 for none and for a target outside the grid.
  board.Fill({"", "", "...r"});
  BaseBlock* red = board.GetBlockAt(3, 2);
  ASSERT_NE(red, nullptr);
  EXPECT_EQ(board.BlockCellIndex(red), 19);
  EXPECT_EQ(board.BlockCellIndex(nullptr), 0);
  red->targetX = 8;
  EXPECT_EQ(board.BlockCellIndex(red), 0);
  // Restored so that the block's target is inside the grid again.
  red->targetX = 3;
  // A non-positive cell size is refused and the geometry kept.
  EXPECT_FALSE(board.SetGeometry(4, 4, Vec2(0, 0), Vec2(1, 1), Vec2(0.0f, 0.1f)));
  EXPECT_EQ(board.width, 8);
  EXPECT_EQ(board.grid.size(), 64u);
}

TEST_F(WellGridTest, AreaTestsCompareTheSumsUnsigned) {
  TestBoard board;
  board.Fill({"", ".r"});
  EXPECT_TRUE(board.IsAreaFree(2, 2, 6, 6));
  // 3 + 6 = 9 runs past the 8 columns.
  EXPECT_FALSE(board.IsAreaFree(3, 0, 6, 1));
  // The area covers the red block at (1, 1).
  EXPECT_FALSE(board.IsAreaFree(0, 0, 2, 2));
  // −3 + 1 = −2 becomes huge when compared unsigned, so the bound check fails.
  EXPECT_FALSE(board.IsAreaFree(-3, 0, 1, 1));
  // −1 + 1 = 0 passes the unsigned check, and the area covers no block.
  EXPECT_TRUE(board.IsAreaFree(-1, 0, 1, 1));
}

TEST_F(WellGridTest, PendingPlacementsHappenInDueOrder) {
  struct OrderedBoard : TestBoard {
    // Records each column of row 7 the first time it holds a block, so `order` shows the sequence
    // in which placements reached the grid.
    void OnGridChanged() override {
      for (int32_t x = 0; x < width; ++x) {
        if (GetBlockAt(x, 7) && std::find(order.begin(), order.end(), x) == order.end()) {
          order.push_back(x);
        }
      }
    }
    std::vector<int32_t> order;
  } ordered;
  SetClock(10.0f);
  auto* now = new TestBlock(&ordered);
  // A zero delay puts the block in at once.
  ordered.PlaceBlock(now, 0, 7, 0.0f);
  EXPECT_EQ(ordered.At(0, 7), now);
  ordered.PlaceBlock(new TestBlock(&ordered), 3, 7, 0.3f);
  ordered.PlaceBlock(new TestBlock(&ordered), 1, 7, 0.1f);
  ordered.PlaceBlock(new TestBlock(&ordered), 2, 7, 0.2f);
  // The delayed placements are held as pending, which marks the well busy.
  EXPECT_TRUE(ordered.busy);
  // At 10.0 s none of the delays has run out.
  ordered.ProcessPending();
  EXPECT_EQ(ordered.At(1, 7), nullptr);
  // 0.25 s later the 0.1 and 0.2 delays are due, but 0.3 is not.
  SetClock(10.25f);
  ordered.ProcessPending();
  EXPECT_NE(ordered.At(1, 7), nullptr);
  EXPECT_NE(ordered.At(2, 7), nullptr);
  EXPECT_EQ(ordered.At(3, 7), nullptr);
  SetClock(11.0f);
  ordered.ProcessPending();
  // They were queued as 3, 1, 2, and they came in by due time.
  EXPECT_EQ(ordered.order, (std::vector<int32_t>{0, 1, 2, 3}));
  EXPECT_TRUE(ordered.pending.empty());
}

TEST_F(WellGridTest, PutBlockRefusesCellsOutsideTheGrid) {
  TestBoard board;
  board.Fill({"r"});
  for (auto [x, y, w, h] : {std::array<int, 4>{8, 0, 1, 1}, {-1, 2, 1, 1}, {7, 7, 2, 1},
                            {0, 7, 1, 2}}) {
    auto* block = new TestBlock(&board, &board.deaths);
    block->SetSize(w, h);
    const int before = board.deaths;
    board.PutBlock(block, x, y);
    // The refused block is destroyed right away and counted through the board's counter.
    EXPECT_EQ(board.deaths, before + 1) << x << "," << y;
  }
  // Nothing landed on cell (0, 0).
  EXPECT_EQ(board.At(0, 0)->colour, 2);
  // Each refusal reports bad data once.
  EXPECT_EQ(Texts(MSG_BADDATA).size(), 4u);
}

TEST_F(WellGridTest, PushedOutBlockIsRetiredAndDeletedWithTheWell) {
  // Counts the green block's destruction from outside the board's lifetime.
  int deaths = 0;
  {
    TestBoard board;
    board.Fill({"r"});
    TestBlock* red = board.At(0, 0);
    auto* green = new TestBlock(&board, &deaths);
    board.PutBlock(green, 0, 0);
    EXPECT_EQ(board.At(0, 0), green);
    // A block that is replaced is kept in the retired list, not deleted on the spot.
    EXPECT_EQ(std::count(board.retired.begin(), board.retired.end(), red), 1);
    // A moved block that lands outside is retired, never put into cell (0, 0).
    board.OnBlockMoved(green, 0, 0, 9, 9);
    EXPECT_EQ(board.At(0, 0), nullptr);
    // The block moved outside is retired, not deleted.
    EXPECT_EQ(board.deaths, 0);
  }
  // The retired green block is destroyed only when the well is.
  EXPECT_EQ(deaths, 1);
}

TEST_F(WellGridTest, UpdateRetiresDyingBlocksAndTheSweepNotifies) {
  TestBoard board;
  board.Fill({"rgb", "yyy"});
  // Row 1's blocks are kept from falling, so only the killed and cleared blocks change the grid.
  for (int x = 0; x < 3; ++x) board.At(x, 1)->falls = false;
  TestBlock* red = board.At(0, 0);
  TestBlock* green = board.At(1, 0);
  red->Kill();
  green->SetCleared();
  // The killed block gets the dying hook again, and both blocks get the removed hook once; the
  // cleared block is never told it is dying.
  board.SweepDeadBlocks();
  EXPECT_EQ(board.At(0, 0), nullptr);
  EXPECT_EQ(red->dyingCalls, 2);  // the kill, then the sweep
  EXPECT_EQ(red->removedCalls, 1);
  EXPECT_EQ(green->dyingCalls, 0);
  EXPECT_EQ(green->removedCalls, 1);
  EXPECT_EQ(board.retired.size(), 2u);
  // Killed between sweeps: out of the grid at the end of the update, silently.
  TestBlock* blue = board.At(2, 0);
  blue->Kill();
  // A zero step is enough to run the removal at the end of Update.
  board.Update(0.0f);
  EXPECT_EQ(board.At(2, 0), nullptr);
  EXPECT_EQ(blue->removedCalls, 0);
  EXPECT_EQ(board.deaths, 0);
}

TEST_F(WellGridTest, SweepTakesAtMostItsBufferAPass) {
  TestBoard board;
  // 400 cells, all filled and killed below.
  board.SetGeometry(20, 20, Vec2(0, 0), Vec2(1, 1), Vec2(0.05f, 0.05f));
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) {
      auto* b = new TestBlock(&board);
      board.PutBlock(b, x, y);
      b->Kill();
    }
  }
  board.SweepDeadBlocks();
  // A pass takes 300 of the 400 blocks, and the next takes the remaining 100.
  EXPECT_EQ(std::count(board.grid.begin(), board.grid.end(), nullptr), 300);
  board.SweepDeadBlocks();
  EXPECT_EQ(std::count(board.grid.begin(), board.grid.end(), nullptr), 400);
  EXPECT_EQ(board.retired.size(), 400u);
}

TEST_F(WellGridTest, SnapshotRestoresTypesColoursCellsAndSizes) {
  TestBoard board;
  board.Fill({"rg", ".b"});
  auto* big = board.CreateBlock("normal", "yellow", 0, 0, 2, 2);
  board.PutBlock(big, 4, 4);
  board.TakeSnapshot();
  // The three single blocks plus the 2 by 2 one make four, with one snapshot entry per cell.
  EXPECT_EQ(board.snapshotCount, 4);
  EXPECT_EQ(board.snapshot.size(), 64u);
  board.Reset();
  EXPECT_EQ(board.GetBlockAt(0, 0), nullptr);
  board.RestoreSnapshot();
  EXPECT_EQ(board.Row(0), "rg......");
  EXPECT_EQ(board.Row(1), ".b......");
  ASSERT_NE(board.At(4, 4), nullptr);
  EXPECT_EQ(board.At(4, 4)->width, 2);
  EXPECT_EQ(board.At(4, 4)->height, 2);
}

TEST_F(WellGridTest, CollectsEachBlockOnceAndByColour) {
  TestBoard board;
  board.Fill({"rg", "r"});
  auto* big = board.CreateBlock("normal", "red", 0, 0, 2, 2);
  board.PutBlock(big, 3, 3);
  std::vector<BaseBlock*> all;
  board.CollectAllBlocks(all);
  // The 2 by 2 block covers four cells but is listed once: 3 small blocks + 1 = 4.
  EXPECT_EQ(all.size(), 4u);
  std::vector<BaseBlock*> reds;
  board.CollectBlocksOfColor(2, reds);
  // Two small reds and the big red.
  EXPECT_EQ(reds.size(), 3u);
  EXPECT_EQ(board.GetBlockByIndex(0), board.At(0, 0));
  EXPECT_EQ(board.GetBlockByIndex(1), nullptr);
}

TEST_F(WellGridTest, ScrollIsClampedToTheGrid) {
  TestBoard board;
  board.SetGeometry(20, 10, Vec2(0, 0), Vec2(0.5f, 0.5f), Vec2(0.1f, 0.1f));
  board.SetScroll(Vec2(5.0f, -1.0f));
  // 20 cells of 0.1 make 2.0 across, and a 0.5 view leaves at most 2.0 − 0.5 = 1.5; the negative y
  // clamps to 0.
  EXPECT_NEAR(board.scroll.x, 1.5f, 1e-6f);
  EXPECT_FLOAT_EQ(board.scroll.y, 0.0f);
  board.SetGeometry(2, 2, Vec2(0, 0), Vec2(0.5f, 0.5f), Vec2(0.1f, 0.1f));
  // A 0.2 grid is smaller than the 0.5 view, so no scroll is allowed on either axis.
  board.SetScroll(Vec2(0.3f, 0.3f));
  EXPECT_FLOAT_EQ(board.scroll.x, 0.0f);
  EXPECT_FLOAT_EQ(board.scroll.y, 0.0f);
}

TEST_F(WellGridTest, DrawsTheVisibleRangeClipped) {
  TestBoard board;
  board.SetGeometry(20, 20, Vec2(0.125f, 0.125f), Vec2(0.5f, 0.5f), Vec2(0.125f, 0.125f));
  // The view is 0.5 / 0.125 = 4 cells, covering columns and rows 5 to 8.
  board.SetScroll(Vec2(0.625f, 0.625f));  // the window starts at cell (5, 5)
  auto put = [&](int x, int y, int w, int h) {
    auto* b = new TestBlock(&board);
    b->SetSize(w, h);
    board.PutBlock(b, x, y);
  };
  put(6, 4, 2, 2);  // anchor one row above the window: its lower half shows
  put(6, 6, 1, 1);  // inside
  put(2, 2, 1, 1);  // in the margin, reaching the window in neither axis
  put(1, 5, 4, 1);  // more than three cells left of the window: never examined
  put(12, 6, 1, 1);  // beyond the window
  gfx_.draws.clear();
  board.Draw();
  const auto quads = Quads("block.png");
  ASSERT_EQ(quads.size(), 2u);
  // Drawn column by column: the clipped 2-by-2 block first, 250 wide, its lower 125 shown.
  EXPECT_EQ(quads[0], (std::array<int, 4>{250, 125, 250, 125}));
  // The block at (6, 6) sits at 0.125 + 1 × 0.125 = 0.25 on both axes and is one cell (125) on
  // each side.
  EXPECT_EQ(quads[1], (std::array<int, 4>{250, 250, 125, 125}));
  // Queued drawing leaves out what is not wholly inside.
  gfx_.draws.clear();
  board.DrawQueued();
  // Only the block at (6, 6) is drawn; the clipped one is left out.
  EXPECT_EQ(Quads("block.png").size(), 1u);
}

TEST_F(WellGridTest, DecorationsDrawBehindAndInFrontByLayer) {
  TestBoard board;
  board.AddDecoration("deco.png", 1, 1, 0, 0, Vec2(0.01f, 0.0f), 5, 0);
  board.AddDecoration("deco.png", 2, 2, 0, 0, Vec2(0, 0), -4, 0);
  ASSERT_EQ(board.decorations.size(), 2u);
  EXPECT_EQ(board.decorations[0]->layer, 5);
  // A negative layer is stored as 0.
  EXPECT_EQ(board.decorations[1]->layer, 0);
  // The decoration takes its size from deco.png, 50 by 20 in the thousandths that Quads reports.
  EXPECT_NEAR(board.decorations[0]->size.x, 0.05f, 1e-6f);
  gfx_.draws.clear();
  board.DrawDecorations(false, false, true);
  // With the last flag true, only the layer-0 decoration at cell (2, 2) is drawn, at 0.2 on each
  // axis with the 0.1 default cell.
  EXPECT_EQ(Quads("deco.png"), (std::vector<std::array<int, 4>>{{200, 200, 50, 20}}));
  gfx_.draws.clear();
  board.DrawDecorations(false, false, false);
  // With it false, the layer-5 one at (1, 1) is drawn, shifted by its 0.01 offset: 110, 100.
  EXPECT_EQ(Quads("deco.png"), (std::vector<std::array<int, 4>>{{110, 100, 50, 20}}));
}

// A block queues its sprite over its drawn rectangle, unturned, once; one without a picture
// queues nothing.
TEST_F(WellGridTest, ABlockQueuesItsSpriteAtItsDrawnRectangle) {
  TestBoard board;
  auto* block = new TestBlock(&board);
  block->SetSize(2, 1);
  board.PutBlock(block, 3, 2);
  // Set so that the test can show the queued entry ignores the sprite's turn.
  block->sprite.rotation = 1.0f;
  ui::UIDrawQueue queue;
  block->QueueDraw(queue, 7);
  ASSERT_EQ(queue.GetCount(), 1u);
  const ui::UIDrawQueue::Entry& entry = queue.GetEntry(0);
  EXPECT_EQ(entry.sprite, &block->sprite);
  EXPECT_FLOAT_EQ(entry.rotation, 0.0f);
  // Queueing also moves and sizes the sprite to the block's draw rectangle.
  EXPECT_FLOAT_EQ(block->sprite.position.x, block->GetDrawPosition().x);
  EXPECT_FLOAT_EQ(block->sprite.position.y, block->GetDrawPosition().y);
  EXPECT_FLOAT_EQ(block->sprite.size.x, block->GetPixelSize().x);
  EXPECT_FLOAT_EQ(block->sprite.size.y, block->GetPixelSize().y);
  gfx_.draws.clear();
  queue.Render(Vec2(0.0f, 0.0f), 1.0f, false);
  ASSERT_EQ(Quads("block.png").size(), 1u);
  // The rendered quad starts at the draw position, in thousandths of the screen.
  EXPECT_EQ(Quads("block.png")[0][0], static_cast<int>(std::lround(block->GetDrawPosition().x * 1000)));

  ui::UIDrawQueue none;
  // With its picture cleared, the block has nothing to queue.
  block->sprite.SetImage("", Vec2(0, 0), Vec2(1, 1), false);
  block->QueueDraw(none, 0);
  EXPECT_EQ(none.GetCount(), 0u);
}

// A decoration's update steps its sprite's animation and calls the end hook when a step
// reports the end: each turn of a looping animation, every step of a plain picture.
TEST_F(WellGridTest, DecorationUpdateCallsTheEndHookWhenTheAnimationEnds) {
  class CountingDecoration : public well::BaseDecoration {
   public:
    using well::BaseDecoration::BaseDecoration;
    // Counts how often the base class reports that the animation ended.
    void OnAnimationEnd() override { ++ends; }
    int ends = 0;
  };
  gfx_.AddImage("flame.png", 40, 20);
  Write("sprites.lua",
        "Sprites = { { Name = 'flame', ImageFile = 'flame.png', SpriteC = 2, FrameTime = 10 } }");
  // Loads the sheet definition that SetImage("flame") looks up.
  ui::SpriteSet::Instance().Load("sprites.lua", false);
  TestBoard board;
  CountingDecoration flame(&board);
  flame.SetImage("flame");
  flame.sprite.looping = true;
  for (int i = 0; i < 9; ++i) flame.Update(0.06f);  // a 0.2 s cycle turns at steps 4 and 8
  // Nine steps reach 0.54 s, past 0.2 and 0.4 but short of 0.6.
  EXPECT_EQ(flame.ends, 2);

  CountingDecoration still(&board);
  still.SetImage("deco.png");
  still.Update(0.05f);
  still.Update(0.05f);
  // A plain picture reports an end on every update, so two updates give two calls.
  EXPECT_EQ(still.ends, 2);
}

TEST_F(WellGridTest, MoversFlyStraightUp) {
  TestBoard board;
  well::WellMoveEnd movers;
  board.Fill({"", "", "", "r"});
  TestBlock* red = board.At(0, 3);
  // The block is taken out of the grid before a mover owns it.
  board.RemoveBlock(red, false);
  movers.AddBlock(red);
  movers.AddBlock(nullptr);
  // A null block adds no entry.
  ASSERT_EQ(movers.entries.size(), 1u);
  movers.Update(0.1f);
  EXPECT_NEAR(movers.entries[0].position.y, 0.1f, 1e-6f);
  EXPECT_FLOAT_EQ(movers.entries[0].position.x, 0.0f);
}

// ---- level file ----------------------------------------------------------------------------

const char kGoldenLevel[] =
    "Blocks = \n"
    "{ \n"
    "   { \n"
    "      Type = \"normal\",\n"
    "      Color = \"red\",\n"
    "      X = 0,\n"
    "      Y = 0,\n"
    "      Width = 1,\n"
    "      Height = 1,\n"
    "   }, \n"
    "   { \n"
    "      Type = \"normal\",\n"
    "      Color = \"any\",\n"
    "      X = 3,\n"
    "      Y = 1,\n"
    "      Width = 2,\n"
    "      Height = 1,\n"
    "   }, \n"
    "}\n"
    "\n"
    "Decorations = \n"
    "{ \n"
    "   { \n"
    "      Image = \"deco.png\",\n"
    "      X = 1,\n"
    "      Y = 2,\n"
    "      OffsetX = 0.010000,\n"
    "      OffsetY = 0.000000,\n"
    "      Layer = 1,\n"
    "      Rotation = 2,\n"
    "   }, \n"
    "}\n"
    "\n"
    "Tiles = \n"
    "{ \n"
    "   { \n"
    "      x = 2,\n"
    "      y = 0,\n"
    "      ID = 1,\n"
    "   }, \n"
    "}\n"
    "\n"
    "Info = \n"
    "{ \n"
    "   Background = \"sea\",\n"
    "   Effect = \"none\",\n"
    "}\n"
    "\n";

TEST_F(WellGridTest, SavesTheGoldenTextAndReadsItBack) {
  // Default and unknown colours are stored and written as "any", and shown as '*' by Row.
  TestBoard board(true);
  board.Fill({"r"});
  auto* wide = board.CreateBlock("normal", "any", 0, 0, 2, 1);
  board.PutBlock(wide, 3, 1);
  board.AddDecoration("deco.png", 1, 2, 0, 0, Vec2(0.01f, 0.0f), 1, 2);
  // Only cells given a tile are written to the Tiles table.
  board.InitCell(*board.GetCell(2, 0), 2, 0, 1);
  board.background = "sea";
  board.effect = "none";
  ASSERT_TRUE(board.SaveAll("level.lua"));
  // Offsets are written with six decimals, and the Tiles table lists only the tile set at (2, 0).
  EXPECT_EQ(Read("level.lua"), kGoldenLevel);

  TestBoard copy(true);
  ASSERT_TRUE(copy.LoadAll("level.lua", 0));
  EXPECT_EQ(copy.Row(0), "r.......");
  EXPECT_EQ(copy.Row(1), "...*....");
  EXPECT_EQ(copy.At(3, 1)->width, 2);
  ASSERT_EQ(copy.decorations.size(), 1u);
  EXPECT_EQ(copy.decorations[0]->rotation, 2);
  EXPECT_EQ(copy.GetCell(2, 0)->tile, 1);
  // Cells that the file gives no tile read as −1.
  EXPECT_EQ(copy.GetCell(3, 0)->tile, -1);
  EXPECT_EQ(copy.background, "sea");
  ASSERT_TRUE(copy.SaveAll("again.lua"));
  // Saving the loaded copy gives the same text, so reading and writing agree field for field.
  EXPECT_EQ(Read("again.lua"), kGoldenLevel);
  // Loading adds to what the well holds.
  copy.LoadAll("level.lua", 0);
  // The second load adds to what is already there, so the decoration is now held twice.
  EXPECT_EQ(copy.decorations.size(), 2u);
}

TEST_F(WellGridTest, WithoutDecorationsOrTilesTheirTablesAreLeftOut) {
  TestBoard board;
  ASSERT_TRUE(board.Save("bare.lua", well::kPartAll));
  EXPECT_EQ(Read("bare.lua"),
            "Blocks = \n{ \n}\n\nInfo = \n{ \n   Background = \"\",\n   Effect = \"\",\n}\n\n");
  // A path whose folder does not exist makes Save return false.
  EXPECT_FALSE(board.Save("no/such/folder/x.lua", well::kPartAll));
}

TEST_F(WellGridTest, ReaderTakesDefaultsAndSkipsWhatDoesNotFit) {
  Write("odd.lua",
        "Blocks = { { X = 1, Y = 1 }, { Type = 'wall', X = 2 }, { X = 7, Y = 7, Width = 2 },\n"
        "  { X = -1, Y = 0 }, { Color = 'green', X = 4, Y = 4, Width = 0, Height = -3 }, 5 }\n"
        "Decorations = { { X = 1 }, { Image = 'deco.png', Layer = -2, Rotation = 1e30 } }\n"
        "Tiles = { { x = 9, y = 0, ID = 1 }, { x = 1, y = 1, ID = 0 }, { x = 2, y = 2 }, 'x' }\n");
  TestBoard board(true);
  ASSERT_TRUE(board.LoadAll("odd.lua", 0));
  // A block with only X and Y gets the defaults, so it reads as red and 1 by 1.
  EXPECT_EQ(board.Row(1), ".r......");
  EXPECT_EQ(board.Row(4), "....g...");
  // A zero or negative size is read as 1, so the green block stays 1 tall.
  EXPECT_EQ(board.At(4, 4)->height, 1);
  std::vector<BaseBlock*> all;
  board.CollectAllBlocks(all);
  // Only those two blocks load; the others do not fit the grid or are refused, and the bare 5 is
  // skipped.
  EXPECT_EQ(all.size(), 2u);
  ASSERT_EQ(board.decorations.size(), 1u);
  EXPECT_EQ(board.decorations[0]->layer, 0);
  // The decoration without an Image is dropped; the other's layer −2 becomes 0 and its
  // out-of-range rotation becomes 0.
  EXPECT_EQ(board.decorations[0]->rotation, 0);
  // With no Info table, the background falls back to "random" and the effect to "none".
  EXPECT_EQ(board.background, "random");
  EXPECT_EQ(board.effect, "none");
  // The tile at x 9 is off the board, not on the next row's cell (1, 1).
  EXPECT_EQ(board.GetCell(1, 1)->tile, 0);
  int tiles = 0;
  for (auto* cell : board.cells) tiles += cell->tile >= 0 ? 1 : 0;
  // Only the tile at (1, 1) is set; the entry with no ID and the bare 'x' add none.
  EXPECT_EQ(tiles, 1);
}

TEST_F(WellGridTest, FileThatDoesNotRunIsReported) {
  Write("broken.lua", "Blocks = {");
  TestBoard board;
  // Both a file that does not run and a missing one make LoadAll return false.
  EXPECT_FALSE(board.LoadAll("broken.lua", 0));
  EXPECT_FALSE(board.LoadAll("missing.lua", 0));
  EXPECT_EQ(Count(MSG_BADDATA, "Unable to load well from file missing.lua!"), 1);
  // The name asked for is kept even when the load fails.
  EXPECT_EQ(board.fileName, "missing.lua");
}

}  // namespace
}  // namespace well_test
