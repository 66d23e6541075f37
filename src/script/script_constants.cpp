/*
 * Keeps one ScriptConstants in a function-local static slot, made on first use. Making it reads
 * the "Constants" table into named records and closes the Lua state, so later lookups only search
 * the records.
 */
#include "script/script_constants.h"

#include <memory>

#include "script/script_runtime.h"

namespace script {

namespace {

std::unique_ptr<ScriptConstants>& ConstantsSlot() {
  static std::unique_ptr<ScriptConstants> constants;
  return constants;
}

}  // namespace

ScriptConstants& ScriptConstants::Instance() {
  std::unique_ptr<ScriptConstants>& slot = ConstantsSlot();
  if (!slot) slot = std::make_unique<ScriptConstants>();
  return *slot;
}

void ScriptConstants::ResetInstance() {
  ConstantsSlot().reset();
}

float ScriptConstants::Lookup(const std::string& name, float def) {
  return Instance().Get(name, def);
}

ScriptConstants::ScriptConstants() {
  // Qualified, this class's Load runs, as it would anyway inside a constructor.
  ScriptConstants::Load();
  CloseState();
}

void ScriptConstants::Load() {
  StateHolder::Load("infos/constants.lua");
  records_.Clear();
  if (!HasState()) return;
  LuaPlus::LuaObject table = GetGlobal(state_, "Constants");
  if (!table.IsTable()) return;
  int count = table.GetTableCount();
  // The count is read again on each pass; entries that are not tables or have no Name are skipped.
  for (int i = 1; i <= count; count = table.GetTableCount(), ++i) {
    LuaPlus::LuaObject entry = table.GetByIndex(i);
    if (!entry.IsTable()) continue;
    std::string name = ReadString(entry, "Name", "");
    if (name.empty()) continue;
    records_.Add(name,
                 std::make_unique<ValueSet>(ValueSet{name, ReadFloat(entry, "Data", 0.0f)}));
  }
}

float ScriptConstants::Get(const std::string& name, float def) const {
  const ValueSet* value = records_.Find(name);
  return value ? value->data : def;
}

}  // namespace script
