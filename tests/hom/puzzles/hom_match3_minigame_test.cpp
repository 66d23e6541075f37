// The well and table-top minigame families over a room: the table or well item, clicks, the
// win test, leaving; and the demo kind "match3_demo" playing its level file.
#include <algorithm>
#include <filesystem>
#include <vector>

#include "graphics/fake_graphics.h"

#include "hom/data/hom_data_minigames.h"
#include "hom/minigame/hom_end_delay.h"
#include "hom/minigame/hom_minigame_fixture.h"
#include "hom/puzzles/hom_match3_demo.h"
#include "hom/puzzles/hom_table_top.h"
#include "puzzle/table_base.h"
#include "ui/mouse_device.h"

namespace minigame_test {
namespace {

using hom::DemoMatch3Minigame;
using hom::DemoMatch3Well;

// 4 x 4 tiles in the middle of a 6 x 6 well of 64-pixel cells at the screen's top-left.
const char kSmallLevel[] =
    "Blocks = {\n"
    "  { Color = 'red', X = 1, Y = 4 }, { Color = 'red', X = 2, Y = 4 },\n"
    "  { Color = 'green', X = 3, Y = 4 }, { Color = 'red', X = 4, Y = 4 },\n"
    "  { Color = 'blue', X = 1, Y = 3 }, { Color = 'green', X = 2, Y = 3 },\n"
    "  { Color = 'blue', X = 3, Y = 3 }, { Color = 'green', X = 4, Y = 3 } }\n"
    "Tiles = { { x = 1, y = 1, ID = 0 }, { x = 2, y = 1, ID = 0 }, { x = 3, y = 1, ID = 0 },\n"
    "  { x = 4, y = 1, ID = 0 }, { x = 1, y = 2, ID = 0 }, { x = 2, y = 2, ID = 0 },\n"
    "  { x = 3, y = 2, ID = 0 }, { x = 4, y = 2, ID = 0 }, { x = 1, y = 3, ID = 0 },\n"
    "  { x = 2, y = 3, ID = 0 }, { x = 3, y = 3, ID = 0 }, { x = 4, y = 3, ID = 0 },\n"
    "  { x = 1, y = 4, ID = 0 }, { x = 2, y = 4, ID = 0 }, { x = 3, y = 4, ID = 0 },\n"
    "  { x = 4, y = 4, ID = 0 } }\n"
    "Info = { Background = 'sea' }\n";

class WellMinigameTest : public MinigameTest {
 protected:
  WellMinigameTest() {
    std::filesystem::create_directories(dir_.File("levels"));
    dir_.Write("levels/small.lua", kSmallLevel);
    Minigames(
        "{ Name = 'm3', Type = 'match3_demo', CustomData = 'levels/small.lua', "
        "  Parameters = 'Width[6],Height[6],CellSize[64],Goal[3]' },"
        "{ Name = 'm3_list', Type = 'match3_demo', ItemList = 'nolist' }");
    hom::HOMEndDelayFactory::Instance().Add(
        "default", [](hom::HOMMinigameBase* m) { return new hom::HOMMinigameEndDelay(m); },
        false);
  }

  // The centre of a cell in screen fractions.
  static Vec2 Cell(const DemoMatch3Well* board, int x, int y) {
    return board->CellToPosition(x, y) + board->cellSize * 0.5f;
  }
  static void Mouse(const Vec2& p) { input::MouseDevice::Instance().position = p; }
  static void Run(hom::HOMMinigameBase& game, float seconds) {
    for (float t = 0.0f; t < seconds; t += 0.02f) game.Update(0.02f);
  }
};

TEST_F(WellMinigameTest, LoadsTheLevelIntoTheWellItem) {
  DemoMatch3Minigame game(parent_);
  EXPECT_EQ(game.familyCode, hom::kFamilyWell);
  EXPECT_EQ(game.GetGameObject(), nullptr);
  EXPECT_EQ(game.GetTableLayer(), -1);
  EXPECT_FALSE(game.IsGameOver());
  game.LoadData(hom::MinigameData::Instance().Find("m3"));
  ASSERT_NE(game.wellItem, nullptr);
  EXPECT_TRUE(parent_->Items.Contains(game.wellItem));
  EXPECT_FALSE(game.wellItem->GetRecordChanges());
  auto* board = dynamic_cast<DemoMatch3Well*>(game.GetGameObject());
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->width, 6);
  EXPECT_EQ(board->background, "sea");
  ASSERT_NE(board->GetBlockAt(3, 4), nullptr);
  EXPECT_EQ(board->GetBlockAt(3, 4)->colour, 1);
  EXPECT_EQ(board->spawnCells.size(), 4u);
  // The frame: the corner cell (0, 0) touches the tiled area only diagonally.
  ASSERT_NE(board->border, nullptr);
  EXPECT_EQ(board->border->GetRecord(0, 0)->pieces[0], well::kPieceEdgeBR);
  EXPECT_EQ(board->border->GetRecord(1, 1)->mask, 0);
}

TEST_F(WellMinigameTest, MissingItemListIsLoggedAndPlayGoesOn) {
  DemoMatch3Minigame game(parent_);
  game.LoadData(hom::MinigameData::Instance().Find("m3_list"));
  EXPECT_TRUE(Logged("Warning! Could not find itemlist nolist for minigame m3_list !!!"));
  EXPECT_NE(game.GetGameObject(), nullptr);
}

TEST_F(WellMinigameTest, TheWellItemIsHitOnlyOverABlockAndTakesTheClick) {
  DemoMatch3Minigame game(parent_);
  game.LoadData(hom::MinigameData::Instance().Find("m3"));
  auto* board = dynamic_cast<DemoMatch3Well*>(game.GetGameObject());
  hom::HOMItem* other = AddItem(parent_, "other", 900, 600, 50, 50);
  Mouse(Cell(board, 1, 1));  // a tile without a block
  game.Update(0.02f);
  EXPECT_FALSE(game.wellItem->HitTest(Cell(board, 1, 1)));
  // The point decides, not the cursor of the last update: a click that comes in the frame the
  // cursor reached a block is the block's.
  EXPECT_TRUE(game.wellItem->HitTest(Cell(board, 3, 4)));
  Mouse(Cell(board, 3, 4));
  game.Update(0.02f);
  EXPECT_FALSE(game.wellItem->HitTest(Vec2(0.99f, 0.99f)));
  hom::HOMMinigameClick click;
  click.item = other;
  EXPECT_EQ(game.OnClick(click), hom::kClickNotTaken);
  EXPECT_EQ(board->first, nullptr);
  click.item = game.wellItem;
  EXPECT_EQ(game.OnClick(click), hom::kClickTaken);
  EXPECT_EQ(board->first, board->GetBlockAt(3, 4));
}

// Taps as the window delivers them: the press and the release in one frame, the release routed
// to the board as its click, then the frame's update. The first, the pointer resting on its
// gem, selects it; the next one, in the very next frame, swaps the neighbour in.
TEST_F(WellMinigameTest, TapsInSuccessiveFramesSelectThenSwap) {
  DemoMatch3Minigame game(parent_);
  game.LoadData(hom::MinigameData::Instance().Find("m3"));
  game.Begin();
  auto* board = dynamic_cast<DemoMatch3Well*>(game.GetGameObject());
  ASSERT_NE(board, nullptr);
  input::MouseDevice& mouse = input::MouseDevice::Instance();
  hom::HOMMinigameClick click;
  click.item = game.wellItem;
  auto tap = [&](const Vec2& at, bool rest) {
    mouse.OnMove(at);
    if (rest) {
      game.Update(0.02f);
      mouse.Update(0.02f);
    }
    mouse.OnButtonDown(0);
    mouse.OnButtonUp(0);
    if (game.wellItem->HitTest(at)) game.OnClick(click);
    game.Update(0.02f);
    mouse.Update(0.02f);
  };
  tap(Cell(board, 3, 4), true);
  EXPECT_EQ(board->first, board->GetBlockAt(3, 4));
  EXPECT_FALSE(board->IsSwapping());
  tap(Cell(board, 4, 4), false);
  EXPECT_TRUE(board->IsSwapping());
  EXPECT_EQ(board->second, board->GetBlockAt(4, 4));
  // A held click is no different: the press selects, its release adds nothing.
  Run(game, 3.0f);
  Mouse(Cell(board, 1, 3));
  mouse.buttons[0].down = true;
  game.Update(0.02f);
  mouse.buttons[0].down = false;
  game.OnClick(click);
  game.Update(0.02f);
  EXPECT_EQ(board->first, board->GetBlockAt(1, 3));
}

TEST_F(WellMinigameTest, SwappingIntoALineClearsItAndNewBlocksFallIn) {
  DemoMatch3Minigame game(parent_);
  game.LoadData(hom::MinigameData::Instance().Find("m3"));
  game.Begin();
  auto* board = dynamic_cast<DemoMatch3Well*>(game.GetGameObject());
  hom::HOMMinigameClick click;
  click.item = game.wellItem;
  Mouse(Cell(board, 3, 4));
  game.OnClick(click);
  Mouse(Cell(board, 4, 4));
  game.OnClick(click);
  ASSERT_TRUE(board->IsSwapping());
  Run(game, 0.3f);
  EXPECT_EQ(board->cleared, 3);
  Run(game, 3.0f);
  // The four columns are full again: the cleared cells were refilled from the top.
  for (int x = 1; x <= 4; ++x) {
    for (int y = 1; y <= 4; ++y) EXPECT_NE(board->GetBlockAt(x, y), nullptr) << x << "," << y;
  }
  EXPECT_TRUE(board->IsComplete());
  // The goal was reached: the win sequence starts once the board stops panning.
  board->PanOut();
  EXPECT_FALSE(game.IsWon());
  EXPECT_FALSE(game.solved);
  Run(game, 1.1f);
  EXPECT_FALSE(game.IsWon());
  EXPECT_TRUE(game.solved);
  EXPECT_TRUE(game.IsEndDelayRunning());
}

TEST_F(WellMinigameTest, WinWaitsForTheItemsActions) {
  DemoMatch3Minigame game(parent_);
  game.LoadData(hom::MinigameData::Instance().Find("m3"));
  game.GetGameObject()->SetComplete();
  game.wellItem->AddAction(std::make_unique<room_test::MarkAction>(game.wellItem, nullptr, parent_),
                           false, false);
  EXPECT_FALSE(game.IsWon());
  EXPECT_FALSE(game.solved);
  game.wellItem->UpdateActions(0.1f);
  EXPECT_FALSE(game.IsWon());
  EXPECT_TRUE(game.solved);
}

TEST_F(WellMinigameTest, OutsideClickLeavesButDuringTheEndDelayOnlySkipsIt) {
  DemoMatch3Minigame game(parent_);
  game.LoadData(hom::MinigameData::Instance().Find("m3"));
  game.RequestClose();
  EXPECT_TRUE(game.closeRequested);
  game.closeRequested = false;
  game.AutoSolve();
  EXPECT_TRUE(game.solved);
  EXPECT_TRUE(game.IsEndDelayRunning());
  game.RequestClose();
  EXPECT_FALSE(game.closeRequested);
  EXPECT_LT(game.endDelay->timer.remaining, 0.0f);  // skipped: it ends on its next update
}

// A hint shakes the blocks of the first move found; without a board there is none.
TEST_F(WellMinigameTest, HintShakesTheBlocksOfAMove) {
  DemoMatch3Minigame bare(parent_);
  EXPECT_EQ(bare.Hint(0), hom::kHintNone);
  DemoMatch3Minigame game(parent_);
  game.LoadData(hom::MinigameData::Instance().Find("m3"));
  auto* board = dynamic_cast<DemoMatch3Well*>(game.GetGameObject());
  ASSERT_NE(board, nullptr);
  std::vector<hom::HOMMatch3Well::Match> moves;
  ASSERT_GT(board->FindMoves(&moves, true, true, true, 1), 0);
  EXPECT_EQ(game.Hint(0), hom::kHintGiven);
  std::vector<well::BaseBlock*> shaking;
  for (int x = 0; x < board->width; ++x) {
    for (int y = 0; y < board->height; ++y) {
      auto* block = dynamic_cast<hom::HOMMinigameWellBlock*>(board->GetBlockAt(x, y));
      if (block && block->shakeTimer.remaining > 0.0f) shaking.push_back(block);
    }
  }
  ASSERT_EQ(shaking.size(), static_cast<size_t>(moves[0].count));
  for (int i = 0; i < moves[0].count; ++i) {
    EXPECT_NE(std::find(shaking.begin(), shaking.end(), moves[0].blocks[static_cast<size_t>(i)]),
              shaking.end());
  }
}

// Effects play at a block's drawn rectangle or over a span of cells, one layer in front of the
// well item; a missing block plays nothing.
TEST_F(WellMinigameTest, EffectsPlayOverABlockOrCells) {
  graphics_test::FakeGraphics gfx;
  gfx.AddImage("particles/spark.png", 64, 32);
  dir_.Write("infos/effects.lua",
             "Effects = { { Name = 'spark', Type = 'sprite', File = 'particles/spark.png', Duration = 2 } }");
  DemoMatch3Minigame game(parent_);
  game.LoadData(hom::MinigameData::Instance().Find("m3"));
  auto* board = dynamic_cast<DemoMatch3Well*>(game.GetGameObject());
  ASSERT_NE(board, nullptr);
  game.wellItem->SetLayer(5);
  const size_t before = parent_->Items.Size();
  auto* block = dynamic_cast<hom::HOMMinigameWellBlock*>(board->GetBlockAt(3, 4));
  ASSERT_NE(block, nullptr);
  board->PlayBlockEffect(nullptr, "spark");
  EXPECT_EQ(parent_->Items.Size(), before);
  board->PlayBlockEffect(block, "spark");
  board->PlayCellEffect("spark", 1, 2, 2, 1);
  ASSERT_EQ(parent_->Items.Size(), before + 2);
  struct Want {
    Vec2 at, size;
  };
  const Want wants[] = {{block->GetDrawPosition(), block->GetPixelSize()},
                        {board->CellToPosition(1, 2), board->CellsToSize(2, 1)}};
  const float px = 1.0f / 768.0f;  // placed in whole pixels
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    hom::HOMItem* effect = parent_->Items.Get(before + i);
    EXPECT_EQ(effect->GetTypeName(), "effect");
    EXPECT_EQ(effect->GetLayer(), 4);
    EXPECT_NEAR(effect->GetPosition(true).x, wants[i].at.x, px);
    EXPECT_NEAR(effect->GetPosition(true).y, wants[i].at.y, px);
    EXPECT_NEAR(effect->GetSize().x, wants[i].size.x, px);
    EXPECT_NEAR(effect->GetSize().y, wants[i].size.y, px);
  }
  EXPECT_GT(wants[1].size.x, wants[1].size.y);  // two cells wide, one high
  // The effects go while their pictures' device still stands.
  while (parent_->Items.Size() > before) parent_->Items.Remove(parent_->Items.Get(before), true);
}

TEST_F(WellMinigameTest, DestructorTakesTheWellItemFromTheRoom) {
  size_t before = parent_->Items.Size();
  {
    DemoMatch3Minigame game(parent_);
    game.LoadData(hom::MinigameData::Instance().Find("m3"));
    EXPECT_EQ(parent_->Items.Size(), before + 1);
  }
  EXPECT_EQ(parent_->Items.Size(), before);
}

TEST_F(WellMinigameTest, RegisteredAsTheDemoKindOnly) {
  hom::RegisterMatch3DemoKind();
  EXPECT_TRUE(hom::HOMMinigameTypeRegistry::Instance().Has("match3_demo"));
  EXPECT_FALSE(hom::HOMMinigameTypeRegistry::Instance().Has("match3"));
}

// ---- table-top -----------------------------------------------------------------------------

class TestTable : public TableBase {
 public:
  void Tick(float dt) override {
    ticks += dt;
    TableBase::Tick(dt);
  }
  float ticks = 0.0f;
};

class TestTabletop : public hom::HOMMinigameTabletop {
 public:
  using HOMMinigameTabletop::HOMMinigameTabletop;
  TableBase* CreateGameObject() override { return new TestTable(); }
  void NewGame() override { ++newGames; }
  void OnFreshBegin() override { ++freshBegins; }
  bool IsGameOver() override { return over; }
  bool OnTablePick() override {
    ++picks;
    return true;
  }
  bool over = false;
  int newGames = 0;
  int freshBegins = 0;
  int picks = 0;
};

TEST_F(WellMinigameTest, TabletopRoutesClicksAndWinsAfterTheEndDelay) {
  Minigames("{ Name = 'table', Type = 'fake', WinDelay = 0.5 }");
  TestTabletop game(parent_);
  EXPECT_EQ(game.familyCode, hom::kFamilyTabletop);
  EXPECT_EQ(game.GetGameObject(), nullptr);
  game.LoadData(hom::MinigameData::Instance().Find("table"));
  ASSERT_NE(game.tableItem, nullptr);
  EXPECT_EQ(game.tableItem->GetName(), "table");
  EXPECT_EQ(game.newGames, 1);
  game.Begin();
  EXPECT_EQ(game.freshBegins, 1);
  game.tableItem->Update(0.25f);
  EXPECT_FLOAT_EQ(static_cast<TestTable*>(game.GetGameObject())->ticks, 0.25f);
  game.SetTableLayer(7);
  EXPECT_EQ(game.tableItem->GetLayer(), 7);

  hom::HOMMinigameClick click;
  click.item = AddItem(parent_, "other");
  EXPECT_EQ(game.OnClick(click), hom::kClickNotTaken);
  click.item = game.tableItem;
  EXPECT_EQ(game.OnClick(click), hom::kClickTaken);
  EXPECT_EQ(game.picks, 1);

  game.over = true;
  EXPECT_FALSE(game.IsWon());  // found over: the win sequence starts, not yet won
  EXPECT_TRUE(game.solved);
  EXPECT_TRUE(game.IsEndDelayRunning());
  EXPECT_FALSE(game.IsWon());
  // A click now only skips the delay.
  game.solved = false;
  EXPECT_EQ(game.OnClick(click), hom::kClickSwallowed);
  EXPECT_EQ(game.picks, 1);
  game.solved = true;
  Run(game, 1.0f);
  EXPECT_TRUE(game.IsWon());
}

}  // namespace
}  // namespace minigame_test
