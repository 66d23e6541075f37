/*
 * Gives each holder at most one Lua state, created by Load and destroyed by CloseState, by the
 * destructor or by a failed load. All lookups and typed getters go through GetObject, which warns
 * and returns an empty object when no state is held, so the readers then return the caller's
 * default. DataHolderList is a process-wide list of holders kept in the order they were added.
 */
#include "script/state_holder.h"

#include <algorithm>

#include "core/log.h"
#include "script/script_runtime.h"

namespace script {

StateHolder::~StateHolder() {
  CloseState();
}

void StateHolder::Load(const std::string& path) {
  CloseState();
  state_ = CreateState(false);
  if (!state_ || !LoadScriptFile(state_, path)) {
    VLOG(MSG_ERROR, "Unable to load Script from " << path << "!");
    // Closing here leaves state_ null, so HasState reports the failure.
    CloseState();
  }
}

void StateHolder::CloseState() {
  if (state_) LuaPlus::LuaState::Destroy(state_);
  state_ = nullptr;
}

LuaPlus::LuaObject StateHolder::GetObject(const std::string& name) {
  if (!state_) {
    VLOG(MSG_WARNING, "Unable to find Object " << name << " : Invalid script file");
    return LuaPlus::LuaObject();
  }
  return GetGlobal(state_, name);
}

std::string StateHolder::GetTableString(const std::string& table, const std::string& key,
                                        const std::string& def) {
  return ReadString(GetObject(table), key, def);
}

int32_t StateHolder::GetTableInt(const std::string& table, const std::string& key, int32_t def) {
  return ReadInt(GetObject(table), key, def);
}

bool StateHolder::GetTableBool(const std::string& table, const std::string& key, bool def) {
  return ReadBool(GetObject(table), key, def);
}

DataHolderList& DataHolderList::Instance() {
  static DataHolderList list;
  return list;
}

void DataHolderList::Add(StateHolder* table) {
  // Null is ignored; duplicates are not checked, and Remove takes out only the first match.
  if (table) tables_.push_back(table);
}

void DataHolderList::Remove(StateHolder* table) {
  auto it = std::find(tables_.begin(), tables_.end(), table);
  if (it != tables_.end()) tables_.erase(it);
}

}  // namespace script
