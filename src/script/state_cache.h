// Lends out the Lua state of a script file: the first request loads the file, later
// requests for the same path (letter case aside) share the state until it is handed back.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/named_set.h"
#include "platform/luaplus/luaplus.h"

namespace script {

class StateCache {
 public:
  struct LuaStateCache {
    LuaPlus::LuaState* state = nullptr;
    std::string path;
    int32_t useCount = 0;
    bool loaded = false;
  };

  // What ClearAll carries from record to record.
  struct ClearPass {
    std::vector<LuaStateCache*> cleared;
    bool force = false;
  };

  static StateCache& Instance();
  StateCache() = default;
  ~StateCache();
  StateCache(const StateCache&) = delete;
  StateCache& operator=(const StateCache&) = delete;

  LuaPlus::LuaState* Get(const std::string& path, bool noCount = false);
  void Release(LuaPlus::LuaState* state);
  bool Reload(const std::string& path);
  bool ClearAll(bool force);
  void ClearState(LuaStateCache* record, ClearPass& pass);

  void SetEnabled(bool on) { enabled_ = on; }
  bool IsEnabled() const { return enabled_; }
  // The record of a path, or none.
  const LuaStateCache* Find(const std::string& path) const { return records_.Find(path); }
  size_t Size() const { return records_.Size(); }

 private:
  LuaPlus::LuaState* Load(const std::string& path, bool noCount);
  void Forget(LuaPlus::LuaState* state) { forcedClosed_.erase(state); }

  num::NamedSet<LuaStateCache*> records_;
  bool enabled_ = false;
  // States destroyed by a forced clear while users still held them: a late release of one
  // must not destroy it again.
  std::unordered_set<LuaPlus::LuaState*> forcedClosed_;
};

}  // namespace script
