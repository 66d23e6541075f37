// Random bytes as a board file: run under a budget, read into a board with a backdrop, then
// ticked, drawn, searched, edited with the tile tool and written out again.
#include "fuzz/fuzz_target.h"

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/screen_metrics.h"
#include "graphics/fake_graphics.h"
#include "lua_fuzz_budget.h"
#include "puzzle/backdrop.h"
#include "puzzle/table_base.h"
#include "puzzle/table_editor.h"
#include "ui/font_manager.h"

namespace table_board_fuzz {

namespace {

// Every tile gets a face on "a.png", which the fake graphics registers at 64 by 64, so tile
// drawing finds a known image.
class FuzzBoardTile : public TableTile {
 public:
  FuzzBoardTile(const std::string& tileName, int32_t tileValue) : TableTile(tileName, tileValue) {
    face.SetImage("a.png", Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false);
  }
};

// Fixed cell and edge sizes and a transient backdrop give the board its geometry without a level
// folder; CreateTile makes every tile read from the state a FuzzBoardTile.
class FuzzBoard : public TableBase {
 public:
  FuzzBoard() {
    cellSize = Vec2(0.1f, 0.1f);
    leftEdgeSize = Vec2(0.02f, 0.1f);
    bottomEdgeSize = Vec2(0.1f, 0.02f);
    SetBackdrop(new TransientBackdrop());
  }
  TableTile* CreateTile(const std::string& tileName, int32_t tileValue) override {
    return new FuzzBoardTile(tileName, tileValue);
  }
};

// ForEachTile callback: user points at the int counter that is raised for each uncovered tile.
void FuzzBoardCountTile(TableTile* tile, TableBase* board, void* user) {
  if (board->IsTileUncovered(tile)) ++*static_cast<int*>(user);
}

}  // namespace

VANTOR_FUZZ_TARGET(table_board_fuzz)(const uint8_t* data, size_t size) {
  // Built once per process and never freed; the draws and calls it records are cleared after each
  // input instead.
  static graphics_test::FakeGraphics* gfx = [] {
    SetScreenMetrics(1024, 768);
    auto* g = new graphics_test::FakeGraphics();
    g->AddImage("a.png", 64, 64);
    g->AddImage("b.png", 2048, 1024);
    return g;
  }();
  LuaPlus::LuaState* state = fuzz_support::RunFuzzScript(data, size, "levels/fuzz.lua");
  if (!state) return 0;
  {
    FuzzBoard board;
    board.LoadFromState(state, TableBase::kFlagAll);
    TableEditor editor(&board);
    board.SetEditor(&editor);
    // With the tile tool selected, the button presses below go through the editor's tile editing.
    editor.SelectTileTool("t", 1);
    input::ButtonRecord left;
    input::ButtonRecord right;
    right.button = 1;
    for (int i = 0; i < 3; ++i) {
      // The three points are (0.13, 0.17), (0.34, 0.34) and (0.55, 0.51), moving across the board
      // from near its corner.
      const Vec2 p(0.13f + 0.21f * static_cast<float>(i), 0.17f * static_cast<float>(i + 1));
      board.OnMouseMove(p, p);
      board.Tick(0.05f);
      // The argument alternates true, false, true over the three passes, so both render paths run.
      board.Render(i % 2 == 0);
      board.OnButtonDown(left, p);
      board.OnWheel(1);
      board.OnButtonDown(right, p);
    }
    int uncovered = 0;
    board.ForEachTile(&FuzzBoardCountTile, &uncovered, 7);
    board.FindTileAt(Vec2(0.5f, 0.5f));
    board.FindDecorationAt(Vec2(0.5f, 0.5f));
    // Writing to /dev/null runs the whole writer without leaving a file behind.
    board.Save("/dev/null");
    board.SetGridSize(3, 3);
    // Text queued while rendering is dropped so it does not build up across inputs.
    FontManager::Instance().ClearQueue();
  }
  gfx->draws.clear();
  gfx->calls.clear();
  LuaPlus::LuaState::Destroy(state);
  return 0;
}

}  // namespace table_board_fuzz
