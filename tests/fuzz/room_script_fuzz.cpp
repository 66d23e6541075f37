// Random bytes as a room script: run under a budget, read into a room (its size and one item
// per layer), then sorted, bounded, updated, searched and unloaded.
#include "fuzz/fuzz_target.h"

#include <cstddef>
#include <cstdint>

#include "hom/room/hom_room.h"
#include "lua_fuzz_budget.h"
#include "script/script_runtime.h"

namespace room_script_fuzz {

VANTOR_FUZZ_TARGET(room_script_fuzz)(const uint8_t* data, size_t size) {
  LuaPlus::LuaState* state = fuzz_support::RunFuzzScript(data, size, "rooms/fuzz.lua");
  if (!state) return 0;
  {
    hom::HOMRoom room;
    room.ReadRoomScript(state);
    room.SortItems(true);
    room.ComputeScrollBounds();
    room.Update(0.0f);
    (void)room.Items.FindAtPoint(Vec2(0.5f, 0.5f), -1);
    (void)room.FindItem("cup");
    room.Unload();
  }
  LuaPlus::LuaState::Destroy(state);
  return 0;
}

}  // namespace room_script_fuzz
