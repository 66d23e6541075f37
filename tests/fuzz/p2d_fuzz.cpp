// Random bytes as a ".p2d" particle-system script: run, read into a system, then driven
// for a few frames and cloned, as the cache and its users would.
#include "fuzz/fuzz_target.h"

#include <cstddef>
#include <cstdint>

#include "core/file_system.h"
#include "core/log.h"
#include "graphics/image.h"
#include "particles/emitter_group.h"
#include "lua_fuzz_budget.h"
#include "script/script_runtime.h"

namespace p2d_fuzz {

namespace {

// Every table entry becomes an emitter with a pool of up to 50,000 particles: a few dozen
// of them is all a run can afford.
constexpr int kP2DMaxEmitters = 24;

}  // namespace

VANTOR_FUZZ_TARGET(p2d_fuzz)(const uint8_t* data, size_t size) {
  LuaPlus::LuaState* state = fuzz_support::RunFuzzScript(data, size, "effects/fuzz.p2d");
  if (!state) return 0;

  LuaPlus::LuaObject list = script::GetGlobal(state, "Part2D");
  if (!list.IsTable() || list.GetLength() <= kP2DMaxEmitters) {
    part2d::Part2DSystem system;
    system.ReadFromState(state);
    part2d::Part2DSystem* copy = system.Clone(nullptr);
    copy->position = Vec2(0.5f, 0.5f);
    // No device loads pictures here: a bare image lets the emitters tick their forces.
    Image picture;
    for (int32_t i = 0; i < copy->GetEmitterCount(); ++i) {
      if (!copy->GetEmitter(i)->sprite.HasImage()) copy->GetEmitter(i)->sprite.image = &picture;
    }
    copy->BurstInRect(Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f));
    for (int i = 0; i < 3; ++i) {
      copy->SpawnParticle(Vec2(0.5f, 0.5f));
      copy->Tick(0.05f);
    }
    copy->Reset();
    for (int32_t i = 0; i < copy->GetEmitterCount(); ++i) {
      if (copy->GetEmitter(i)->sprite.image == &picture)
        copy->GetEmitter(i)->sprite.image = nullptr;
    }
    delete copy;
  }
  list = LuaPlus::LuaObject();
  LuaPlus::LuaState::Destroy(state);
  return 0;
}

}  // namespace p2d_fuzz
