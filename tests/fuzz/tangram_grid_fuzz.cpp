// Random bytes as a tangram grid file: read under a budget, the closure built, places
// matched, marked and edited, written out again and cleared.
#include "fuzz/fuzz_target.h"

#include <cstddef>
#include <cstdint>

#include "hom/puzzles/hom_tanagram_grid.h"
#include "lua_fuzz_budget.h"
#include "script/script_runtime.h"
#include "ui/font_manager.h"

namespace tangram_grid_fuzz {

VANTOR_FUZZ_TARGET(tangram_grid_fuzz)(const uint8_t* data, size_t size) {
  LuaPlus::LuaState* state = fuzz_support::RunFuzzScript(data, size, "tangram/fuzz_grid.lua");
  if (!state) return 0;
  {
    hom::TanagramGrid grid;
    size_t steps = 0;
    const bool read = grid.ReadFromState(state, "fuzz");
    for (const auto& e : grid.elements) steps += e->Displacements.size();
    // The closure compares every new place with all before it (up to 10,000 nodes); shapes
    // have no pictures here, so nothing merges: the walk (unit-tested on its own) is built
    // only for grids without displacements, the edits and the writer for the rest.
    if (read) {
      if (steps == 0) grid.BuildPositions();
      for (size_t i = 0; i + 1 < grid.positions.size() && i < 50; ++i) {
        grid.PositionMatches(*grid.positions[i], *grid.positions[i + 1], 3, 0.5f);
      }
      grid.TogglePositionsAt(Vec2(0.5f, 0.5f), true);
      grid.DrawPositions(Vec2(0.0f, 0.0f), 0.0f);
      if (!grid.elements.empty()) {
        hom::TanagramGridElement* e = grid.elements[0].get();
        grid.RotateElement(e, -5);
        grid.SetDisplacement(e, Vec2(0.1f, 0.0f), -1);
        grid.SetRotationCount(3);
        grid.RemoveElement(e);
      }
      grid.Save("/dev/null");
    }
    grid.Clear();
    FontManager::Instance().ClearQueue();
  }
  LuaPlus::LuaState::Destroy(state);
  return 0;
}

}  // namespace tangram_grid_fuzz
