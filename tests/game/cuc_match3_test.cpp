// The game's match-3: the board's match table, falling and spawning over holes, tile layers
// over frames, weighted colours, the end countdown, the flights (skip, end, a block at the
// centre), walls, the level set-up from its record, and the level editor with its tile brush
// and file dialogs.
#include <cmath>
#include <map>

#include "../hom/puzzles/hom_well_fixture.h"
#include "core/random_gen.h"
#include "doubles/fake_file_dialogs.h"
#include "editor/editor_main.h"
#include "game/minigames/cuc_match3_edit_state.h"
#include "game/minigames/cuc_match3_editor.h"
#include "game/minigames/cuc_match3_minigame.h"
#include "game/minigames/cuc_match3_well.h"
#include "game/tables/cuc_tables_shop.h"
#include "hom/data/hom_data_minigames.h"
#include "hom/room/hom_room.h"
#include "support/archive_builder.h"
#include "ui/sprite_set.h"

namespace {

using hom::HOMMatch3Well;

uint32_t CtrlHeld() { return editor::kModCtrl; }
uint32_t NothingHeld() { return 0; }

class CucMatch3Test : public well_test::WellFixture {
 protected:
  void SetUp() override {
    WellFixture::SetUp();
    std::string sprites = "Sprites = {";
    for (const std::string name : {"b_red", "b_red_selected", "b_green", "b_blue", "fade_bg",
                                   "t_1", "t_2", "t_3", "f_l", "f_r", "f_t", "f_b"}) {
      gfx_.AddImage(name + ".png", 100, 100);
      sprites += "{ Name = '" + name + "', ImageFile = '" + name + ".png', SpriteC = 1 },";
    }
    gfx_.AddImage(CucMatch3Well::kEditorTile, 64, 64);
    Write("sprites.lua", sprites + "}");
    ui::SpriteSet::Instance().Load("sprites.lua", false);
    record_.Name = "test";
    record_.Well = "lvl.lua";
    record_.BlockImg = "b";
    record_.TileImg = "t";
    record_.BlockSizeX = 100;
    record_.BlockSizeY = 100;
    record_.TileC = 3;
    SetColours({{"red", 1}});
    editor::SetModifierQuery(&NothingHeld);
  }
  void TearDown() override {
    editor::SetModifierQuery(nullptr);
    WellFixture::TearDown();
  }

  void SetColours(const std::map<std::string, int>& counts) {
    record_.BlockTotal = 0;
    for (int i = 0; i < CucMatch3Info::kColours; ++i) {
      auto it = counts.find(kCucMatch3Colours[i]);
      record_.BlockCounts[i] = it == counts.end() ? 0 : it->second;
      record_.BlockTotal += record_.BlockCounts[i];
    }
  }

  // Rows of the level's cells from (0, 0): '.' a hole, digits the tile value.
  void WriteLevel(const std::vector<std::string>& rows) {
    std::string text = "Tiles = {";
    for (size_t y = 0; y < rows.size(); ++y) {
      for (size_t x = 0; x < rows[y].size(); ++x) {
        if (rows[y][x] == '.') continue;
        text += "{ x = " + std::to_string(x) + ", y = " + std::to_string(y) +
                ", ID = " + std::string(1, rows[y][x]) + " },";
      }
    }
    Write("lvl.lua", text + "}");
  }

  well::BaseBlock* Put(CucMatch3Well& board, const char* colour, int32_t x, int32_t y,
                       const char* type = "normal") {
    const bool random = board.randomColours;
    board.randomColours = false;
    well::BaseBlock* block = board.CreateBlock(type, colour, x, y, 1, 1);
    board.randomColours = random;
    if (block) board.PutBlock(block, x, y);
    return block;
  }

  static void Run(CucMatch3Well& board, float seconds, float dt = 0.05f) {
    for (float t = 0.0f; t < seconds - 1e-4f; t += dt) board.Update(dt);
  }

  CucMatch3Info record_;
};

TEST_F(CucMatch3Test, MatchTable) {
  CucMatch3Well board(nullptr, nullptr);
  board.SetupLevel(&record_);
  auto make = [&](const char* colour) {
    auto* block = new CucMatch3Block(&board, &record_);
    block->SetColor(well::BaseBlock::ColorIndex(colour));
    return std::unique_ptr<well::BaseBlock>(block);
  };
  auto r1 = make("red"), r2 = make("red"), r3 = make("red"), g = make("green");
  auto a1 = make("any"), a2 = make("any"), a3 = make("any");
  struct Row {
    std::vector<well::BaseBlock*> blocks;
    bool match;
  };
  const Row rows[] = {
      {{r1.get(), r2.get(), r3.get(), a1.get()}, true},
      {{a1.get(), a2.get(), r1.get()}, true},
      {{a1.get(), a2.get(), a3.get()}, true},
      {{r1.get(), r2.get()}, false},
      {{a1.get(), a2.get()}, false},
      {{r1.get(), g.get(), a1.get()}, false},
      {{r1.get(), r2.get(), r3.get(), g.get(), a1.get()}, false},
  };
  for (const Row& row : rows) {
    well::BaseBlock* b[5] = {};
    for (size_t i = 0; i < row.blocks.size(); ++i) b[i] = row.blocks[i];
    EXPECT_EQ(board.IsMatch(b[0], b[1], b[2], b[3], b[4]), row.match) << row.blocks.size();
  }
  // Nulls between blocks are skipped.
  EXPECT_TRUE(board.IsMatch(r1.get(), nullptr, r2.get(), nullptr, r3.get()));
}

TEST_F(CucMatch3Test, FallingAndSpawningOverHoles) {
  WriteLevel({"00.0",
              "0..0",
              "0000"});
  CucMatch3Well board(nullptr, nullptr);
  board.SetupLevel(&record_);
  // Spawn cells: board cells whose cell above is a hole or outside the grid.
  EXPECT_TRUE(board.IsSpawnCell(0, 0));
  EXPECT_FALSE(board.IsSpawnCell(0, 1));
  EXPECT_TRUE(board.IsSpawnCell(1, 2));
  EXPECT_FALSE(board.IsSpawnCell(2, 0));
  EXPECT_FALSE(board.IsSpawnCell(5, 5));
  EXPECT_EQ(board.spawnCells.size(), 5u);  // (0,0) (1,0) (3,0) (1,2) (2,2)
  auto* above = static_cast<CucMatch3Block*>(Put(board, "red", 1, 0));
  auto* side = static_cast<CucMatch3Block*>(Put(board, "red", 0, 1));
  EXPECT_FALSE(above->CanFall());  // a hole below
  EXPECT_TRUE(side->CanFall());
  auto* bottom = static_cast<CucMatch3Block*>(Put(board, "red", 0, 2));
  EXPECT_FALSE(bottom->CanFall());  // the grid's edge of the level
  // A block on an occupied cell, or reaching out of the grid, is not made.
  EXPECT_EQ(board.CreateBlock("normal", "red", 1, 0, 1, 1), nullptr);
  EXPECT_EQ(board.CreateBlock("normal", "red", 10, 0, 2, 1), nullptr);
  EXPECT_EQ(board.CreateBlock("normal", "red", -1, 0, 1, 1), nullptr);
  // Unknown types make a plain block; walls are walls.
  std::unique_ptr<CucMatch3Block> odd =
      CucMatch3BlockFactory::CreateBlock("spiky[3]", &board, &record_);
  EXPECT_STREQ(odd->GetTypeName(), "normal");
  std::unique_ptr<CucMatch3Block> wall =
      CucMatch3BlockFactory::CreateBlock("wall[x]", &board, &record_);
  EXPECT_TRUE(wall->wall);
  // The name a level file keeps for it makes a wall again.
  EXPECT_STREQ(wall->GetTypeName(), "wall");
  EXPECT_TRUE(CucMatch3BlockFactory::CreateBlock(wall->GetTypeName(), &board, &record_)->wall);
}

TEST_F(CucMatch3Test, TileLayersComeOffOncePerFrame) {
  WriteLevel({"3"});
  CucMatch3Well board(nullptr, nullptr);
  board.SetupLevel(&record_);
  HOMMatch3Well::Cell* cell = board.GetCell(0, 0);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->sprite.name, "t_3");
  const char* expected[] = {"t_2", "t_1", "t_1"};
  for (int step = 0; step < 3; ++step) {
    SCOPED_TRACE(step);
    board.DeleteGridBlocks();
    // Two blocks cleared on the cell within one frame take one layer.
    well::BaseBlock* block = Put(board, "red", 0, 0);
    ASSERT_NE(block, nullptr);
    block->Kill();
    static_cast<CucMatch3Block*>(block)->OnKilled();
    board.Update(0.01f);
    EXPECT_EQ(cell->tile, 2 - step);
    EXPECT_EQ(cell->sprite.name, expected[step]);
    EXPECT_EQ(board.tileLayers, step < 2 ? 1 : 0);
  }
  // A cleared cell is neither counted nor drawn, and takes no more hits.
  board.DeleteGridBlocks();
  well::BaseBlock* block = Put(board, "red", 0, 0);
  block->Kill();
  board.Update(0.01f);
  EXPECT_EQ(cell->tile, 0);
  EXPECT_EQ(cell->counterA, 0);
}

TEST_F(CucMatch3Test, ColoursFollowTheWeights) {
  CucMatch3Well board(nullptr, nullptr);
  EXPECT_EQ(board.PickBlockColor(), "red");  // no record
  SetColours({});
  board.SetupLevel(&record_);
  EXPECT_EQ(board.PickBlockColor(), "red");  // no weights
  SetColours({{"green", 5}});
  EXPECT_EQ(board.PickBlockColor(), "green");
  SetColours({{"blue", 1}, {"yellow", 3}});
  RandomGen::Instance().Seed(1234);
  std::map<std::string, int> counts;
  for (int i = 0; i < 400; ++i) ++counts[board.PickBlockColor()];
  EXPECT_EQ(counts.size(), 2u);
  EXPECT_GT(counts["yellow"], 2 * counts["blue"]);
  EXPECT_GT(counts["blue"], 50);
  // With random colours on, a block asked for in red takes a drawn colour.
  SetColours({{"green", 1}});
  well::BaseBlock* block = board.CreateBlock("normal", "red", 0, 0, 1, 1);
  EXPECT_EQ(block->colour, well::BaseBlock::ColorIndex("green"));
  delete block;
}

TEST_F(CucMatch3Test, EndCountdownRestartsThenBlocksFlyOffAndTheWellFreezes) {
  WriteLevel({"00"});
  CucMatch3Well board(nullptr, nullptr);
  board.SetupLevel(&record_);
  Run(board, 0.15f);  // the refill fills both cells
  ASSERT_NE(board.GetBlockAt(0, 0), nullptr);
  ASSERT_NE(board.GetBlockAt(1, 0), nullptr);
  Run(board, 0.3f);
  EXPECT_EQ(board.endMover, nullptr);
  // A tile layer appears: the countdown starts again once it is gone.
  board.SetCellTiles(*board.GetCell(0, 0), 0, 0, 1);
  board.Update(0.05f);
  EXPECT_FLOAT_EQ(board.endCountdown.remaining, board.endCountdown.duration);
  board.SetCellTiles(*board.GetCell(0, 0), 0, 0, 0);
  Run(board, 0.4f);
  EXPECT_EQ(board.endMover, nullptr);
  Run(board, 0.2f);
  ASSERT_NE(board.endMover, nullptr);
  EXPECT_EQ(board.endMover->entries.size(), 2u);
  EXPECT_EQ(board.GetBlockAt(0, 0), nullptr);
  EXPECT_FALSE(board.IsComplete());
  Run(board, 5.0f);
  EXPECT_EQ(board.endMover, nullptr);
  EXPECT_TRUE(board.IsFrozen());
  EXPECT_TRUE(board.IsComplete());
  // Frozen: no refill, and a skip does nothing.
  Run(board, 0.5f);
  EXPECT_EQ(board.GetBlockAt(0, 0), nullptr);
  board.Skip();
  EXPECT_EQ(board.skipMover, nullptr);
}

TEST_F(CucMatch3Test, SkipTwiceFliesOnce) {
  WriteLevel({"11", "11"});
  CucMatch3Well board(nullptr, nullptr);
  board.SetupLevel(&record_);
  Put(board, "red", 0, 0);
  Put(board, "green", 1, 1);
  board.Skip();
  ASSERT_NE(board.skipMover, nullptr);
  CucMatch3WellSkipMover* first = board.skipMover.get();
  EXPECT_EQ(first->entries.size(), 2u);
  board.Skip();
  EXPECT_EQ(board.skipMover.get(), first);
  // No refill during the flight; the well freezes when it is over.
  Run(board, 0.2f);
  EXPECT_EQ(board.GetBlockAt(0, 0), nullptr);
  Run(board, 5.0f);
  EXPECT_EQ(board.skipMover, nullptr);
  EXPECT_TRUE(board.IsFrozen());
}

TEST_F(CucMatch3Test, FlightsFinishWithABlockAtTheCentre) {
  CucMatch3Well board(nullptr, nullptr);
  board.SetupLevel(&record_);
  for (int kind = 0; kind < 2; ++kind) {
    SCOPED_TRACE(kind);
    std::unique_ptr<well::WellMoveEnd> mover;
    if (kind == 0) {
      mover = std::make_unique<CucMatch3WellEndMover>(&board);
    } else {
      mover = std::make_unique<CucMatch3ReshuffleMover>(&board);
    }
    well::WellMoveEnd::Entry entry;
    entry.block = new CucMatch3Block(&board, &record_);
    entry.position = (kind == 0 ? Vec2(0.5f, 0.5f) : Vec2(0.5f, 0.95f)) - board.cellSize * 0.5f;
    mover->InitEntry(entry);
    EXPECT_TRUE(std::isfinite(entry.velocity.x) && std::isfinite(entry.velocity.y));
    mover->entries.push_back(entry);
    auto done = [&] {
      return kind == 0 ? static_cast<CucMatch3WellEndMover*>(mover.get())->IsDone()
                       : static_cast<CucMatch3ReshuffleMover*>(mover.get())->IsDone();
    };
    for (int i = 0; i < 400 && !done(); ++i) mover->Update(0.05f);
    EXPECT_TRUE(done());
  }
  // A mover with no blocks is done at once; one started off screen counts it as gone.
  CucMatch3WellEndMover empty(&board);
  EXPECT_TRUE(empty.IsDone());
  well::WellMoveEnd::Entry away;
  away.position = Vec2(1.5f, 0.2f);
  empty.InitEntry(away);
  EXPECT_EQ(empty.finished, 1);
}

TEST_F(CucMatch3Test, WallsStayPut) {
  WriteLevel({"00", "00"});
  CucMatch3Well board(nullptr, nullptr);
  board.SetupLevel(&record_);
  auto* wall = static_cast<CucMatch3Block*>(Put(board, "red", 0, 0, "wall"));
  ASSERT_NE(wall, nullptr);
  EXPECT_TRUE(wall->wall);
  EXPECT_EQ(wall->sprite.name, "fade_bg");
  EXPECT_FALSE(wall->CanFall());
  EXPECT_FALSE(board.IsSelectable(wall));
  EXPECT_FALSE(board.CanSwap(wall));
  EXPECT_FALSE(board.CanMatch(wall));
  wall->StartShake(true, 1.0f);
  EXPECT_FALSE(wall->shaking);
  // Flown off with the rest at the end.
  board.Skip();
  ASSERT_NE(board.skipMover, nullptr);
  EXPECT_EQ(board.skipMover->entries.size(), 1u);
}

TEST_F(CucMatch3Test, LevelSetUpFromItsRecord) {
  WriteLevel({"01", "..", "20"});
  Write("lvl.lua", Read("lvl.lua") + "\nBlocks = { { Type = 'normal', Color = 'red', X = 0, Y = 0 } }");
  record_.WellOffsetX = 50;
  record_.WellOffsetY = 100;
  CucMatch3Well board(nullptr, nullptr);
  board.SetupLevel(&record_);
  EXPECT_NEAR(board.origin.x, 0.05f, 1e-6f);
  EXPECT_NEAR(board.origin.y, 0.1f, 1e-6f);
  EXPECT_EQ(board.GetBlockAt(0, 0), nullptr);  // the level's blocks are dropped
  EXPECT_EQ(board.border, nullptr);            // no BorderImg
  EXPECT_EQ(board.GetCell(1, 0)->tile, 1);
  EXPECT_EQ(board.GetCell(0, 1)->tile, -1);
  EXPECT_EQ(board.GetCell(0, 2)->tile, 2);
  EXPECT_EQ(board.GetCell(0, 0)->sprite.name, CucMatch3Well::kEditorTile);
  record_.BorderImg = "f";
  board.SetupLevel(&record_);
  ASSERT_NE(board.border, nullptr);
  EXPECT_NE(board.border->GetRecord(0, 1)->mask, 0);  // the hole between board rows
}

// The minigame over the level's record: a hint shakes the blocks of the one move there is; a
// skip solves the game and flies the blocks off.
TEST_F(CucMatch3Test, AHintShakesTheOnlyMoveAndTheSkipFliesTheBlocksOff) {
  WriteLevel({"1111", "1111"});
  Write("infos/match3.lua",
        "Match3 = { { Name = 'lvl', Well = 'lvl.lua', BlockImg = 'b', TileImg = 't',"
        " BlockSizeX = 100, BlockSizeY = 100, TileC = 3, red = 1 } }");
  hom::HOMRoom room;
  hom::MinigameInfo row;
  row.Name = "m3";
  row.Type = "match3";
  row.CustomData = "lvl";
  CucMinigameMatch3 game(&room);
  EXPECT_EQ(game.Hint(0), hom::kHintNone);  // no board yet
  game.LoadData(&row);
  CucMatch3Well* board = game.GetWell();
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(game.Hint(0), hom::kHintNone);  // no block, no move
  const char* rows[] = {"rrgr", "gbgb"};
  const char* names[] = {"blue", "green", "red"};
  for (int32_t y = 0; y < 2; ++y) {
    for (int32_t x = 0; x < 4; ++x) {
      const char c = rows[y][x];
      Put(*board, c == 'r' ? names[2] : c == 'g' ? names[1] : names[0], x, y);
    }
  }
  auto shaking = [&] {
    std::string out;
    for (int32_t y = 0; y < 2; ++y) {
      for (int32_t x = 0; x < 4; ++x) {
        auto* block = dynamic_cast<hom::HOMMinigameWellBlock*>(board->GetBlockAt(x, y));
        out += block && block->shakeTimer.remaining > 0.0f ? 'x' : '.';
      }
      out += y == 0 ? "|" : "";
    }
    return out;
  };
  EXPECT_EQ(shaking(), "....|....");
  EXPECT_EQ(game.Hint(0), hom::kHintGiven);
  EXPECT_EQ(shaking(), "xx.x|....");
  game.AutoSolve();
  EXPECT_TRUE(game.solved);
  ASSERT_NE(board->skipMover, nullptr);
  EXPECT_EQ(board->skipMover->entries.size(), 8u);
}

// The puzzle hall's cross on the demo's own level and record: every opening, seed after seed,
// is dealt with no line of three and settles with a move: no block clears by itself and every
// tile layer stays for the player, so the first sight is never the no-more-moves prompt nor a
// board that played itself. A reshuffle deals the emptied board the same way.
TEST_F(CucMatch3Test, TheHallsCrossIsDealtWithoutLinesAndWithAMoveWhateverTheSeed) {
  SetScreenMetrics(1024, 768);
  testing_support::ScopedWorkingFolder data(std::string(VANTOR_TEST_DATA) + "/../../data");
  CucMatch3Data::Instance().Load();
  const CucMatch3Info* record = CucMatch3Data::Instance().Find("cross_well");
  ASSERT_NE(record, nullptr);
  constexpr int kOpenings = 300;
  constexpr int kReshuffled = 30;
  int cells = 0;
  int layers = 0;
  int faults = 0;
  // What is wrong with the board standing now, or nothing.
  auto fault = [&](CucMatch3Well& board) {
    std::vector<well::BaseBlock*> blocks;
    board.CollectAllBlocks(blocks);
    int lines = 0;
    for (well::BaseBlock* block : blocks) lines += board.HasMatchAt(block) ? 1 : 0;
    int left = 0;
    for (int32_t y = 0; y < board.height; ++y) {
      for (int32_t x = 0; x < board.width; ++x) {
        if (board.IsBoardCell(x, y)) left += board.GetCell(x, y)->tile;
      }
    }
    std::string what;
    if (left != layers) what += " tile layers " + std::to_string(left);
    if (static_cast<int>(blocks.size()) != cells) what += " blocks " + std::to_string(blocks.size());
    if (lines > 0) what += " blocks in lines " + std::to_string(lines);
    if (board.stuck || board.IsStuck() || board.FindMoves(nullptr, true, true, true, 0) == 0) {
      what += " no move";
    }
    if (board.endMover || board.reshuffleMover) what += " flying";
    if (what.empty()) return what;
    std::string rows;
    for (int32_t y = 4; y <= 10; ++y) {
      for (int32_t x = 7; x <= 13; ++x) {
        well::BaseBlock* b = board.GetBlockAt(x, y);
        rows += !b ? '.' : "bgryp"[b->colour % 5];
      }
      rows += '|';
    }
    return what + " " + rows;
  };
  for (int opening = 0; opening < kOpenings; ++opening) {
    const int seed = 2 * opening + 1;  // the generator seeds with seed | 1
    RandomGen::Instance().Seed(static_cast<uint32_t>(seed));
    CucMatch3Well board(nullptr, nullptr);
    board.SetupLevel(record);
    if (opening == 0) {
      for (int32_t y = 0; y < board.height; ++y) {
        for (int32_t x = 0; x < board.width; ++x) {
          cells += board.IsBoardCell(x, y) ? 1 : 0;
          if (board.IsBoardCell(x, y)) layers += board.GetCell(x, y)->tile;
        }
      }
    }
    // The fill, then the stuck test a second after rest.
    Run(board, 6.0f, 1.0f / 60.0f);
    std::string what = fault(board);
    if (what.empty() && opening < kReshuffled) {
      // The prompt's answer on a board taken as stuck: the blocks burst away and the
      // emptied board is filled again.
      board.stuck = true;
      board.Reshuffle();
      Run(board, 8.0f, 1.0f / 60.0f);
      what = fault(board);
      if (!what.empty()) what = "after a reshuffle:" + what;
    }
    if (!what.empty()) {
      ++faults;
      ADD_FAILURE() << "seed " << seed << ":" << what;
    }
  }
  EXPECT_EQ(cells, 33);
  EXPECT_EQ(layers, 42);  // two layers under the middle's nine cells
  EXPECT_EQ(faults, 0);
}

class CucMatch3EditorTest : public CucMatch3Test {
 protected:
  void SetUp() override {
    CucMatch3Test::SetUp();
    WriteLevel({"000", "0.0"});
    board_ = std::make_unique<CucMatch3Well>(nullptr, nullptr);
    board_->SetupLevel(&record_);
    Put(*board_, "red", 0, 0);
    Put(*board_, "green", 2, 1);
    board_->SetEditing(true);
    ASSERT_NE(board_->GetEditor(), nullptr);
  }
  void TearDown() override {
    board_.reset();
    CucMatch3Test::TearDown();
  }
  CucMatch3Editor& Ed() { return *static_cast<CucMatch3Editor*>(board_->GetEditor()); }
  static input::KeyRecord Key(uint32_t code) {
    input::KeyRecord key;
    key.code = code;
    key.down = true;
    return key;
  }
  HOMMatch3Well::Cell& CellAt(int32_t x, int32_t y) { return *board_->GetCell(x, y); }
  std::vector<well::BaseBlock*> Blocks() {
    std::vector<well::BaseBlock*> all;
    board_->CollectAllBlocks(all);
    return all;
  }

  std::unique_ptr<CucMatch3Well> board_;
};

TEST_F(CucMatch3EditorTest, OpensWithTheTileBrushOverAnEmptyBoard) {
  EXPECT_TRUE(Blocks().empty());
  ASSERT_NE(Ed().brush, nullptr);
  EXPECT_EQ(Ed().brush->name, "tilebrush");
  EXPECT_EQ(Ed().helpText, "F7  - Load\nF8  - Save\nF9  - Shutdown\nK   - Edit Tiles\nX   - Clear Brush");
  // No refill and no end while the editor is open.
  Run(*board_, 1.0f);
  EXPECT_TRUE(Blocks().empty());
  EXPECT_EQ(board_->endMover, nullptr);
  // X drops the brush; K brings it back.
  board_->OnKey(Key(88));
  EXPECT_EQ(Ed().brush, nullptr);
  board_->OnKey(Key(75));
  ASSERT_NE(Ed().brush, nullptr);
  // F9 closes the editor; the spawn cells are rebuilt and the refill starts again.
  board_->OnKey(Key(120));
  EXPECT_EQ(board_->GetEditor(), nullptr);
  bool refilled = false;
  for (int i = 0; i < 10 && !refilled; ++i) {
    board_->Update(0.05f);
    refilled = !Blocks().empty();
  }
  EXPECT_TRUE(refilled);
}

TEST_F(CucMatch3EditorTest, TileLayersUpToTileCAndDown) {
  record_.TileC = 1;
  const Vec2 hole = board_->CellToPosition(1, 1) + Vec2(0.05f, 0.05f);
  Ed().OnMouseDown(0, hole);
  EXPECT_EQ(CellAt(1, 1).tile, 0);  // a hole becomes a board cell
  Ed().OnMouseDown(0, hole);
  EXPECT_EQ(CellAt(1, 1).tile, 1);
  EXPECT_EQ(CellAt(1, 1).sprite.name, "t_1");
  Ed().OnMouseDown(0, hole);
  EXPECT_EQ(CellAt(1, 1).tile, 1);  // TileC reached
  // Painting: one layer per cell entered.
  record_.TileC = 3;
  Ed().OnMouseDrag(0, board_->CellToPosition(2, 1) + Vec2(0.05f, 0.05f));
  Ed().OnMouseDrag(0, board_->CellToPosition(2, 1) + Vec2(0.06f, 0.05f));
  EXPECT_EQ(CellAt(2, 1).tile, 1);
  // Erasing: a layer, then the board cell; a hole stays a hole.
  const Vec2 corner = board_->CellToPosition(0, 0) + Vec2(0.05f, 0.05f);
  Ed().OnMouseDown(1, corner);
  EXPECT_EQ(CellAt(0, 0).tile, -1);
  Ed().OnMouseDown(1, corner);
  EXPECT_EQ(CellAt(0, 0).tile, -1);
  // Outside the grid nothing changes.
  Ed().OnMouseDown(0, Vec2(2.5f, 2.5f));
  Ed().OnMouseDown(1, Vec2(2.5f, 2.5f));
  // Ctrl+X: every cell a hole.
  editor::SetModifierQuery(&CtrlHeld);
  board_->OnKey(Key(88));
  for (HOMMatch3Well::Cell* cell : board_->cells) ASSERT_EQ(cell->tile, -1);
}

TEST_F(CucMatch3EditorTest, SaveAndLoadThroughTheDialogs) {
  platform::FakeFileDialogs dialogs;
  Ed().OnMouseDown(0, board_->CellToPosition(1, 1) + Vec2(0.05f, 0.05f));
  // Ctrl+F8 rewrites the level's own file without a dialog.
  editor::SetModifierQuery(&CtrlHeld);
  board_->OnKey(Key(119));
  EXPECT_TRUE(dialogs.requests().empty());
  EXPECT_NE(Read("lvl.lua").find("y = 1"), std::string::npos);
  // A cancelled dialog writes and reads nothing.
  editor::SetModifierQuery(&NothingHeld);
  dialogs.Cancel();
  EXPECT_FALSE(Ed().Save(false));
  ASSERT_EQ(dialogs.requests().size(), 1u);
  EXPECT_EQ(dialogs.requests()[0].title, "Save Well");
  dialogs.Cancel();
  board_->OnKey(Key(118));
  EXPECT_EQ(dialogs.requests()[1].title, "Load Well");
  EXPECT_EQ(dialogs.requests()[1].initialFolder, "well");
  EXPECT_EQ(CellAt(1, 1).tile, 0);
  EXPECT_NE(Ed().brush, nullptr);
  // A chosen file is written and read back through "folder/file".
  std::filesystem::create_directories("levels");
  const std::string full = std::filesystem::current_path().string() + "/levels/copy.lua";
  dialogs.Answer(full);
  EXPECT_TRUE(Ed().Save(false));
  Ed().ClearAll();
  dialogs.Answer("C:\\data\\levels\\copy.lua");
  board_->OnKey(Key(118));
  EXPECT_EQ(board_->GetFileName(), "levels/copy.lua");
  EXPECT_EQ(CellAt(1, 1).tile, 0);
  EXPECT_EQ(CellAt(0, 0).tile, 0);
  EXPECT_TRUE(Blocks().empty());
  ASSERT_NE(Ed().brush, nullptr);
  // A write that fails is not taken as done.
  dialogs.Answer(std::filesystem::current_path().string() + "/missing/dir/x.lua");
  EXPECT_FALSE(Ed().Save(false));
}

// The keys and the wheel whose actions the match-3 editor leaves empty change no cell: the
// background and decoration keys, the adjacent-level keys, the wheel and the layer keys on the
// tile brush. F1 closes the editor and opens it again.
TEST_F(CucMatch3EditorTest, EmptyActionsChangeNoCellAndF1Toggles) {
  auto tiles = [&] {
    std::vector<int32_t> out;
    for (HOMMatch3Well::Cell* cell : board_->cells) out.push_back(cell->tile);
    return out;
  };
  const std::vector<int32_t> before = tiles();
  board_->OnKey(Key(66));
  board_->OnKey(Key(68));
  board_->OnMouseWheel(120, board_->CellToPosition(1, 1));
  board_->OnKey(Key(188));
  board_->OnKey(Key(190));
  ASSERT_NE(Ed().brush, nullptr);
  EXPECT_EQ(Ed().brush->name, "tilebrush");
  editor::SetModifierQuery(&CtrlHeld);
  board_->OnKey(Key(34));
  editor::SetModifierQuery(&NothingHeld);
  EXPECT_EQ(tiles(), before);

  board_->OnKey(Key(0x70));
  EXPECT_EQ(board_->GetEditor(), nullptr);
  board_->OnKey(Key(0x70));
  ASSERT_NE(board_->GetEditor(), nullptr);
  EXPECT_NE(Ed().brush, nullptr);
}

// Ctrl+X clears the level and Ctrl+Page Up/Down load no level here: after each, the tile
// brush still paints with the next click (only X without Ctrl drops it).
TEST_F(CucMatch3EditorTest, ClearAllAndTheLevelKeysKeepTheTileBrush) {
  const Vec2 hole = board_->CellToPosition(1, 1) + Vec2(0.05f, 0.05f);
  int32_t expected = CellAt(1, 1).tile;
  for (uint32_t code : {88u, 33u, 34u}) {
    SCOPED_TRACE(code);
    editor::SetModifierQuery(&CtrlHeld);
    board_->OnKey(Key(code));
    editor::SetModifierQuery(&NothingHeld);
    if (code == 88u) {
      for (HOMMatch3Well::Cell* cell : board_->cells) ASSERT_EQ(cell->tile, -1);
      expected = -1;
    }
    ASSERT_NE(Ed().brush, nullptr);
    EXPECT_EQ(Ed().brush->name, "tilebrush");
    Ed().OnMouseDown(0, hole);
    EXPECT_EQ(CellAt(1, 1).tile, ++expected);
  }
}

// The editor state passes the wheel to the board's editor, and to nothing without one.
TEST_F(CucMatch3EditorTest, TheEditStatePassesTheWheel) {
  CucMatch3EditState state(nullptr);
  EXPECT_EQ(state.GetTypeName(), "welleditor_state");
  const Vec2 at = board_->CellToPosition(2, 0);
  state.OnWheel(120, at);  // no editor yet
  state.editor = &Ed();
  state.OnWheel(120, at);
  EXPECT_NEAR(Ed().mouse.x, at.x, 1e-6f);
  EXPECT_NEAR(Ed().mouse.y, at.y, 1e-6f);
  state.editor = nullptr;
}

}  // namespace
