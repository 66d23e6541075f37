// Random bytes as a data script, loaded and walked like a data table.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/file_system.h"
#include "core/log.h"
#include "script/script_runtime.h"
#include "script/state_data.h"

namespace {

constexpr size_t kMaxInput = 16 * 1024;
constexpr int kMaxHookCalls = 2000;      // times 1000 instructions
constexpr size_t kMaxBytes = 32u << 20;  // memory of one state

struct Budget {
  size_t used = 0;
  int hookCalls = 0;
};
Budget g_budget;

void* CappedAlloc(void* user, void* block, size_t oldSize, size_t newSize) {
  auto* b = static_cast<Budget*>(user);
  size_t old = block ? oldSize : 0;
  if (newSize > old && b->used - old + newSize > kMaxBytes) return nullptr;
  void* p = script::LuaAllocate(nullptr, block, oldSize, newSize);
  if (newSize == 0 || p) b->used = b->used - old + newSize;
  return p;
}

void StepHook(lua_State* L, lua_Debug*) {
  if (++g_budget.hookCalls > kMaxHookCalls) luaL_error(L, "step limit");
}

struct Record {
  std::string name;
  int32_t i = 0;
  float f = 0;
  bool b = false;
  std::string s;
  math::Vec4 colour;
  Vec2 pos;
  int32_t sub = 0;
};

class FuzzTable : public script::StateDataAbstract<Record> {
 public:
  bool LoadBytes(const uint8_t* data, size_t size) {
    records_.Clear();
    CloseState();
    state_ = script::CreateState(false);
    if (!state_) return false;
    lua_State* L = state_->GetCState();
    g_budget = Budget();
    g_budget.used = static_cast<size_t>(lua_gc(L, LUA_GCCOUNT, 0)) * 1024 +
                    static_cast<size_t>(lua_gc(L, LUA_GCCOUNTB, 0));
    lua_setallocf(L, &CappedAlloc, &g_budget);
    lua_sethook(L, &StepHook, LUA_MASKCOUNT, 1000);
    vfs::FileData file;
    file.name = "infos/fuzz.lua";
    file.data = const_cast<uint8_t*>(data);
    file.size = static_cast<uint32_t>(size);
    file.ownsData = false;
    script::RunScriptBuffer(state_, file);
    file.data = nullptr;
    lua_sethook(L, nullptr, 0, 0);
    bool ok = ReadTable("Items");
    CloseState();
    return ok;
  }

  void ReadRecord(const LuaPlus::LuaObject& entry) override {
    auto r = std::make_unique<Record>();
    r->name = script::ReadString(entry, "Name", "");
    r->i = script::ReadInt(entry, "Int", -1);
    r->f = script::ReadFloat(entry, "Float", 0.5f);
    r->b = script::ReadBool(entry, "Bool", true);
    r->s = script::ObjectToString(script::GetField(entry, "Text"), "d");
    r->colour = script::ReadColor(entry, "Color", math::Vec4(1, 1, 1, 1));
    r->pos = script::ReadVec2(entry, "Pos", Vec2(0, 0));
    r->sub = script::ReadInt(script::GetField(entry, "Sub"), "N", 0);
    AddRecord(r->name, std::move(r));
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = [] {
    for (uint32_t& mask : Log::Instance().outputMask) mask = 0;
    return true;
  }();
  (void)quiet;
  if (size > kMaxInput) return 0;
  FuzzTable table;
  if (table.LoadBytes(data, size)) {
    for (auto& kv : table.Records()) (void)table.Find(kv.second->name);
  }
  return 0;
}
