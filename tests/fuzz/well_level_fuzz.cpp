// Random bytes as a well level file: run under a budget and read into a tiled match-3 board
// (blocks, decorations, tiles, info), then the board is ticked, searched, drawn, framed and
// written out again.
#include "fuzz/fuzz_target.h"

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/screen_metrics.h"
#include "graphics/fake_graphics.h"
#include "hom/puzzles/hom_well_block.h"
#include "hom/puzzles/hom_well_border.h"
#include "hom/puzzles/hom_well_match3.h"
#include "lua_fuzz_budget.h"

namespace well_level_fuzz {

namespace {

// A block that can always fall and names its type "normal"; its look is the one image the fake
// graphics hold, set only when the sprite has none yet.
class FuzzWellBlock : public hom::HOMMinigameWellBlock {
 public:
  // UpdateLook runs here, so every block, whether read from the level or spawned, has an image
  // before the board draws it.
  explicit FuzzWellBlock(well::BaseWell* owner) : HOMMinigameWellBlock(owner) { UpdateLook(); }
  void UpdateLook() override {
    if (!sprite.HasImage()) sprite.SetImage("a.png", Vec2(0, 0), Vec2(1, 1), false);
  }
  const char* GetTypeName() const override { return "normal"; }
  bool CanFall() override { return true; }
};

class FuzzWell : public hom::HOMMatch3Well {
 public:
  // The board has no owner objects, and its 9 by 9 geometry is fixed before any level is read.
  FuzzWell() : HOMMatch3Well(nullptr, nullptr) {
    SetGeometry(9, 9, Vec2(0.05f, 0.05f), Vec2(0.9f, 0.9f), Vec2(0.1f, 0.1f));
  }
  well::BaseBlock* CreateBlock(const std::string& type, const std::string& colour, int32_t,
                               int32_t, int32_t w, int32_t h) override {
    // A "none" type leaves the cell empty; any other type becomes a plain block whose colour index
    // comes from the colour name.
    if (type == "none") return nullptr;
    auto* block = new FuzzWellBlock(this);
    block->SetColor(well::BaseBlock::ColorIndex(colour));
    block->SetSize(w, h);
    return block;
  }
  well::BaseBlock* SpawnBlock(int32_t, int32_t, float) override {
    // After 20 spawns a board makes no more blocks, so ticks over a board that keeps clearing
    // cannot fill it without end.
    if (spawned >= 20) return nullptr;
    ++spawned;
    return new FuzzWellBlock(this);
  }
  bool IsMatch(well::BaseBlock* a, well::BaseBlock* b, well::BaseBlock* c, well::BaseBlock* d,
               well::BaseBlock* e) override {
    // Null blocks are skipped and every present block must match a's colour; for example, a, b and
    // c alike with d and e null give 3, a match.
    int present = 0;
    for (well::BaseBlock* x : {a, b, c, d, e}) {
      if (!x) continue;
      ++present;
      if (!x->MatchesColor(a->colour)) return false;
    }
    return present >= 3;
  }
  void OnMatches(MatchResult& result) override {
    // Only the first count blocks of each match are killed; nothing is scored.
    for (const Match& m : result.matches) {
      for (int i = 0; i < m.count; ++i) m.blocks[static_cast<size_t>(i)]->Kill();
    }
  }
  bool UsesTiles() override { return true; }
  bool IsSpawnCell(int32_t x, int32_t y) override {
    Cell* cell = GetCell(x, y);
    // New blocks enter only at cells in row 0 that hold a tile.
    return cell && cell->tile >= 0 && y == 0;
  }
  int spawned = 0;
};

class FuzzBorder : public well::WellBorder {
 public:
  explicit FuzzBorder(FuzzWell* w) : WellBorder(w, "b", 0), board(w) {}
  // A frame cell is any cell that is not playable, including cells outside the board.
  bool IsFrameCell(int32_t x, int32_t y) override { return !IsPlayable(x, y); }
  bool IsPlayable(int32_t x, int32_t y) override {
    // The bounds check comes first, so GetCell is asked only about cells inside the board.
    auto* cell = board->IsInside(x, y) ? board->GetCell(x, y) : nullptr;
    return cell && cell->tile >= 0;
  }
  FuzzWell* board;
};

}  // namespace

VANTOR_FUZZ_TARGET(well_level_fuzz)(const uint8_t* data, size_t size) {
  // This runs once per process: it sets the screen size and registers the blocks' image before any
  // board loads.
  static graphics_test::FakeGraphics* gfx = [] {
    SetScreenMetrics(1024, 768);
    auto* g = new graphics_test::FakeGraphics();
    g->AddImage("a.png", 64, 64);
    return g;
  }();
  LuaPlus::LuaState* state = fuzz_support::RunFuzzScript(data, size, "levels/fuzz.lua");
  if (!state) return 0;
  {
    FuzzWell board;
    board.LoadFromState(state, well::kPartAll);
    // Spawn cells are built after loading, because IsSpawnCell reads the tiles that were loaded.
    board.BuildSpawnCells();
    FuzzBorder border(&board);
    border.Rebuild();
    // Twelve ticks of 0.05 s each give 0.6 s of play.
    for (int i = 0; i < 12; ++i) board.Update(0.05f);
    board.ResolveMatches();
    board.FindMoves(nullptr, true, true, true, 0);
    board.IsStuck();
    board.TakeSnapshot();
    board.Draw();
    border.Draw();
    board.SaveAll("/dev/null");
    board.RestoreSnapshot();
    board.Reset();
  }
  // The shared fake graphics keep every draw and call, so both lists are emptied after each input.
  gfx->draws.clear();
  gfx->calls.clear();
  LuaPlus::LuaState::Destroy(state);
  return 0;
}

}  // namespace well_level_fuzz
