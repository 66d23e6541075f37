// Runs fuzz input as a Lua script under a budget: the state's memory is capped and the run
// is stopped after a number of instructions, so that loops and huge tables in the input end
// the run instead of the fuzzer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/file_system.h"
#include "core/log.h"
#include "script/script_runtime.h"

namespace fuzz_support {

constexpr size_t kMaxScriptInput = 16 * 1024;
constexpr int kMaxHookCalls = 2000;      // times 1000 instructions
constexpr size_t kMaxStateBytes = 32u << 20;

struct LuaBudget {
  size_t used = 0;
  int hookCalls = 0;
};

inline LuaBudget& CurrentBudget() {
  static LuaBudget budget;
  return budget;
}

inline void* BudgetedAlloc(void* user, void* block, size_t oldSize, size_t newSize) {
  auto* b = static_cast<LuaBudget*>(user);
  const size_t old = block ? oldSize : 0;
  if (newSize > old && b->used - old + newSize > kMaxStateBytes) return nullptr;
  void* p = script::LuaAllocate(nullptr, block, oldSize, newSize);
  if (newSize == 0 || p) b->used = b->used - old + newSize;
  return p;
}

inline void BudgetedStepHook(lua_State* L, lua_Debug*) {
  if (++CurrentBudget().hookCalls > kMaxHookCalls) luaL_error(L, "step limit");
}

// Runs the bytes in the state as the file of that name; the state keeps its memory cap.
inline void RunBudgetedScript(LuaPlus::LuaState* state, const uint8_t* data, size_t size,
                              const char* fileName) {
  lua_State* L = state->GetCState();
  LuaBudget& budget = CurrentBudget();
  budget = LuaBudget();
  budget.used = static_cast<size_t>(lua_gc(L, LUA_GCCOUNT, 0)) * 1024 +
                static_cast<size_t>(lua_gc(L, LUA_GCCOUNTB, 0));
  lua_setallocf(L, &BudgetedAlloc, &budget);
  lua_sethook(L, &BudgetedStepHook, LUA_MASKCOUNT, 1000);
  vfs::FileData file;
  file.name = fileName;
  file.data = const_cast<uint8_t*>(data);
  file.size = static_cast<uint32_t>(size);
  file.ownsData = false;
  script::RunScriptBuffer(state, file);
  file.data = nullptr;
  lua_sethook(L, nullptr, 0, 0);
}

// Switches the log off once: fuzz runs would drown in lines.
inline void QuietLog() {
  static const bool quiet = [] {
    for (uint32_t& mask : Log::Instance().outputMask) mask = 0;
    return true;
  }();
  (void)quiet;
}

// A new state that has run the input as the named file under the budget; none when the
// input is too large or no state can be made. The caller destroys it.
inline LuaPlus::LuaState* RunFuzzScript(const uint8_t* data, size_t size, const char* fileName) {
  QuietLog();
  if (size > kMaxScriptInput) return nullptr;
  LuaPlus::LuaState* state = script::CreateState(false);
  if (!state) return nullptr;
  RunBudgetedScript(state, data, size, fileName);
  return state;
}

}  // namespace fuzz_support
