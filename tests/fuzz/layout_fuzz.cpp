// Random bytes as a layout file: run under a budget, read into a layout, queried, drawn
// into the debug queues and written out again.
#include "fuzz/fuzz_target.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/log.h"
#include "graphics/debug_draw.h"
#include "hom/room/hom_layout.h"
#include "lua_fuzz_budget.h"
#include "script/script_runtime.h"
#include "ui/font_manager.h"

namespace layout_fuzz {

VANTOR_FUZZ_TARGET(layout_fuzz)(const uint8_t* data, size_t size) {
  LuaPlus::LuaState* state = fuzz_support::RunFuzzScript(data, size, "layouts/fuzz.lua");
  if (!state) return 0;
  {
    hom::HOMLayout layout(nullptr, false);
    layout.ReadFromState(state, "layouts/fuzz.lua");
    const Vec2 probe(0.5f, 0.5f);
    layout.PickWaypoint(probe, -1);
    layout.FindNearestWaypoint(probe, 0);
    layout.FindLinkAt(probe);
    layout.FindPathAt(probe, 0.0f);
    layout.IsInVolume(probe, -1);
    std::vector<hom::HOMWaypoint*> found;
    layout.GetWaypoints(found, 1);
    if (!layout.Waypoints().empty()) {
      layout.RemoveWaypoint(layout.Waypoints().front(), true);
    }
    layout.Draw(Vec2(0.0f, 0.0f), 1.0f);
    dd::DebugDraw::Instance().Clear();
    FontManager::Instance().ClearQueue();
    layout.Save("/dev/null");
  }
  LuaPlus::LuaState::Destroy(state);
  return 0;
}

}  // namespace layout_fuzz
