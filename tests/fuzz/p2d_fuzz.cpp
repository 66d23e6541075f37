// Random bytes as a ".p2d" particle-system script: run, read into a system, then driven
// for a few frames and cloned, as the cache and its users would.
#include <cstddef>
#include <cstdint>

#include "core/file_system.h"
#include "core/log.h"
#include "graphics/image.h"
#include "part2d/part2d_system.h"
#include "script/script_runtime.h"

namespace {

constexpr size_t kP2DMaxInput = 16 * 1024;
constexpr int kP2DMaxHookCalls = 2000;      // times 1000 instructions
constexpr size_t kP2DMaxBytes = 32u << 20;  // memory of one state
// Every table entry becomes an emitter with a pool of up to 50,000 particles: a few dozen
// of them is all a run can afford.
constexpr int kP2DMaxEmitters = 24;

struct P2DBudget {
  size_t used = 0;
  int hookCalls = 0;
};
P2DBudget g_p2dBudget;

void* P2DCappedAlloc(void* user, void* block, size_t oldSize, size_t newSize) {
  auto* b = static_cast<P2DBudget*>(user);
  size_t old = block ? oldSize : 0;
  if (newSize > old && b->used - old + newSize > kP2DMaxBytes) return nullptr;
  void* p = script::LuaAllocate(nullptr, block, oldSize, newSize);
  if (newSize == 0 || p) b->used = b->used - old + newSize;
  return p;
}

void P2DStepHook(lua_State* L, lua_Debug*) {
  if (++g_p2dBudget.hookCalls > kP2DMaxHookCalls) luaL_error(L, "step limit");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = [] {
    for (uint32_t& mask : Log::Instance().outputMask) mask = 0;
    return true;
  }();
  (void)quiet;
  if (size > kP2DMaxInput) return 0;
  LuaPlus::LuaState* state = script::CreateState(false);
  if (!state) return 0;
  lua_State* L = state->GetCState();
  g_p2dBudget = P2DBudget();
  g_p2dBudget.used = static_cast<size_t>(lua_gc(L, LUA_GCCOUNT, 0)) * 1024 +
                     static_cast<size_t>(lua_gc(L, LUA_GCCOUNTB, 0));
  lua_setallocf(L, &P2DCappedAlloc, &g_p2dBudget);
  lua_sethook(L, &P2DStepHook, LUA_MASKCOUNT, 1000);
  vfs::FileData file;
  file.name = "effects/fuzz.p2d";
  file.data = const_cast<uint8_t*>(data);
  file.size = static_cast<uint32_t>(size);
  file.ownsData = false;
  script::RunScriptBuffer(state, file);
  file.data = nullptr;
  lua_sethook(L, nullptr, 0, 0);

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
