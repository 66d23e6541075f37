// Random bytes as a puzzle file: run under a budget, read into a puzzle, ticked with the
// button held and released, drawn, solved, written out again and cleared.
#include "fuzz/fuzz_target.h"

#include <cstddef>
#include <cstdint>

#include "core/log.h"
#include "graphics/debug_draw.h"
#include "lua_fuzz_budget.h"
#include "puzzle/puzzle_system.h"
#include "script/script_runtime.h"
#include "ui/font_manager.h"
#include "ui/mouse_device.h"

namespace puzzle_file_fuzz {

VANTOR_FUZZ_TARGET(puzzle_file_fuzz)(const uint8_t* data, size_t size) {
  LuaPlus::LuaState* state = fuzz_support::RunFuzzScript(data, size, "puzzle/fuzz.lua");
  if (!state) return 0;
  {
    PuzzleSystem puzzle;
    puzzle.ReadFromState(state);
    input::MouseDevice& mouse = input::MouseDevice::Instance();
    mouse.Reset();
    puzzle.Render(Vec2(0.0f, 0.0f), 1.0f);
    input::ButtonRecord button;
    mouse.buttons[0].down = true;
    puzzle.PickObject(button, Vec2(0.5f, 0.5f));
    for (int i = 0; i < 3; ++i) {
      mouse.position = Vec2(0.5f + 0.1f * static_cast<float>(i), 0.4f);
      puzzle.Tick(0.05f);
    }
    mouse.buttons[0].down = false;
    puzzle.OnMouseUp(button, mouse.position);
    puzzle.Tick(0.05f);
    puzzle.RenderDebug(Vec2(0.0f, 0.0f), 1.0f);
    puzzle.IsSolved();
    puzzle.SolveNext();
    puzzle.SolveAll();
    puzzle.Tick(0.05f);
    puzzle.Save("/dev/null");
    dd::DebugDraw::Instance().Clear();
    FontManager::Instance().ClearQueue();
    mouse.Reset();
  }
  LuaPlus::LuaState::Destroy(state);
  return 0;
}

}  // namespace puzzle_file_fuzz
