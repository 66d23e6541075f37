// Random bytes as a tangram level file over a fixed grid: read under a budget, the pieces
// linked, turned, hinted and solved, and written out again.
#include "fuzz/fuzz_target.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "hom/puzzles/hom_minigame_tanagram.h"
#include "lua_fuzz_budget.h"
#include "script/script_runtime.h"
#include "script/write_lua.h"
#include "ui/font_manager.h"

namespace tangram_level_fuzz {

namespace {

// A working folder holding "tangram/g.lua", which levels name as their grid.
bool InGridFolder() {
  // Runs once per process: a fresh temporary folder becomes the working directory and holds the
  // grid file; if any step fails, ready stays false and every later input is skipped.
  static const bool ready = [] {
    char folder[] = "/tmp/tangram_fuzz_XXXXXX";
    if (!mkdtemp(folder) || chdir(folder) != 0 || mkdir("tangram", 0700) != 0) return false;
    std::FILE* f = std::fopen("tangram/g.lua", "w");
    if (!f) return false;
    // A fixed grid with rotation count 4, two element bases and one element with one displacement,
    // so levels naming "g" always find a grid.
    std::fputs("TangramGrid = { RotationCount = 4, ElementBases = { { Image = 'a.png',"
               " RotationCount = 1 }, { Image = 'b.png', RotationCount = 4 } },"
               " Elements = { { ElementBase = 0, Pos = { 0.3, 0.3 },"
               " Displacements = { { x = 0.1, y = 0 } } } } }\n",
               f);
    return std::fclose(f) == 0;
  }();
  return ready;
}

}  // namespace

VANTOR_FUZZ_TARGET(tangram_level_fuzz)(const uint8_t* data, size_t size) {
  if (!InGridFolder()) return 0;
  LuaPlus::LuaState* state = fuzz_support::RunFuzzScript(data, size, "tangram/fuzz.lua");
  if (!state) return 0;
  {
    // No owner is passed; the level is read and played on the game object alone.
    hom::HOMMinigameTanagram game(nullptr);
    game.ReadLevel(state);
    // Pieces are only worked when reading the level produced a layout.
    if (game.tanLayout) {
      for (hom::TanagramPiece* p : game.pieces) {
        p->RotateNext();
        // Each piece is turned once before linking, so TryLink sees a rotated piece.
        p->linked = game.tanLayout->TryLink(p);
        p->Draw(Vec2(0.0f, 0.0f), Vec2(0.0f, 0.0f), 1.0f);
        p->HitTest(Vec2(0.5f, 0.5f));
      }
      game.tanLayout->IsComplete();
      game.tanLayout->DrawOverlaps();
      game.tanLayout->Draw(Vec2(0.0f, 0.0f), Vec2(0.0f, 0.0f), 1.0f);
      game.Hint(0);
      game.AutoSolve();
      game.IsLayoutComplete();
      WriteLua writer;
      // Pieces are saved only if the writer opened; /dev/null discards the output.
      if (writer.Open("/dev/null")) {
        for (hom::TanagramPiece* p : game.pieces) p->Save(writer);
        writer.Close();
      }
    }
    // Text queued by the draws is dropped before the next input.
    FontManager::Instance().ClearQueue();
  }
  LuaPlus::LuaState::Destroy(state);
  return 0;
}

}  // namespace tangram_level_fuzz
