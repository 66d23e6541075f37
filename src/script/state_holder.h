// The owner of the Lua state of one script file, and the process-wide list of data tables.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/luaplus/luaplus.h"

namespace script {

class StateHolder {
 public:
  StateHolder() = default;
  // Virtual so that a holder is always deleted whole, whatever pointer it is deleted through.
  virtual ~StateHolder();
  StateHolder(const StateHolder&) = delete;
  StateHolder& operator=(const StateHolder&) = delete;

  // The holder's own loader; derived classes load their file and read its tables here.
  virtual void Load() {}

  // Loads the file into a new state of its own (a state already held is closed first).
  // On failure the holder has no state.
  void Load(const std::string& path);
  void CloseState();

  // The global of exactly that name (no dotted paths), read raw.
  LuaPlus::LuaObject GetObject(const std::string& name);
  std::string GetTableString(const std::string& table, const std::string& key,
                             const std::string& def);
  int32_t GetTableInt(const std::string& table, const std::string& key, int32_t def);
  bool GetTableBool(const std::string& table, const std::string& key, bool def);

  LuaPlus::LuaState* GetState() const { return state_; }
  bool HasState() const { return state_ != nullptr; }

 protected:
  LuaPlus::LuaState* state_ = nullptr;
};

// Every data table adds itself when constructed and removes itself when destroyed.
class DataHolderList {
 public:
  static DataHolderList& Instance();
  void Add(StateHolder* table);
  void Remove(StateHolder* table);
  const std::vector<StateHolder*>& Tables() const { return tables_; }

 private:
  std::vector<StateHolder*> tables_;
};

}  // namespace script
