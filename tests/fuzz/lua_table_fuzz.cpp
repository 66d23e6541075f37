// Random bytes as a data script, loaded and walked like a data table.
#include "fuzz/fuzz_target.h"

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/file_system.h"
#include "core/log.h"
#include "lua_fuzz_budget.h"
#include "script/script_runtime.h"
#include "script/state_data.h"

namespace lua_table_fuzz {

namespace {

// One entry of the Items table, with one field for each script reader the fuzz run covers.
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
  // Drops earlier records and state first, runs the bytes under the budget in a new state, and
  // returns ReadTable's result; the state is closed before returning whether or not the read
  // succeeded.
  bool LoadBytes(const uint8_t* data, size_t size) {
    records_.Clear();
    CloseState();
    state_ = script::CreateState(false);
    if (!state_) return false;
    fuzz_support::RunBudgetedScript(state_, data, size, "infos/fuzz.lua");
    bool ok = ReadTable("Items");
    CloseState();
    return ok;
  }

  // Missing fields take the defaults given here, e.g. no Int gives -1 and no Float gives 0.5; sub
  // reads N from the nested Sub table, or 0 without one.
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
    // The record is filed under its Name as read, so empty and repeated names reach AddRecord.
    AddRecord(r->name, std::move(r));
  }
};

}  // namespace

VANTOR_FUZZ_TARGET(lua_table_fuzz)(const uint8_t* data, size_t size) {
  fuzz_support::QuietLog();
  if (size > fuzz_support::kMaxScriptInput) return 0;
  FuzzTable table;
  if (table.LoadBytes(data, size)) {
    // Each stored record is looked up by its own name.
    for (auto& kv : table.Records()) (void)table.Find(kv.second->name);
  }
  return 0;
}

}  // namespace lua_table_fuzz
