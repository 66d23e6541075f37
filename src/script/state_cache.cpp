/*
 * Keeps one shared Lua state per script path, with a use count: Get returns the cached state or
 * loads the file through Load, Release lowers the count, Reload replaces an unused state, and
 * ClearAll destroys states and drops their records. While the cache is disabled nothing is
 * recorded, so Get loads a fresh state on every call and Release destroys it. A failed load is
 * recorded too, with loaded false, so later Gets fail at once until a Reload. forcedClosed_
 * remembers states destroyed by a forced clear, so a late Release skips them.
 */
#include "script/state_cache.h"

#include "core/log.h"
#include "script/script_runtime.h"

namespace script {

// Built on the first call and shared by every caller afterwards.
StateCache& StateCache::Instance() {
  static StateCache cache;
  return cache;
}

// The states are left to ClearAll, which the framework runs at its shutdown.
StateCache::~StateCache() {
  records_.Clear();
}

LuaPlus::LuaState* StateCache::Get(const std::string& path, bool noCount) {
  if (enabled_) {
    if (LuaStateCache* record = records_.Find(path)) {
      // A script that failed once stays failed (deliberately not tried again; Reload does).
      if (!record->loaded) {
        VLOG(MSG_ERROR, "Unable to load script " << path << "!");
        return nullptr;
      }
      if (!noCount) ++record->useCount;
      return record->state;
    }
  }
  // Reached when the cache is disabled or the path has no record yet; a disabled cache lends a
  // state that no record tracks.
  return Load(path, noCount);
}

LuaPlus::LuaState* StateCache::Load(const std::string& path, bool noCount) {
  LuaPlus::LuaState* state = CreateState(false);
  if (state) Forget(state);  // a new state at the address of one destroyed earlier
  if (!state || !LoadScriptFile(state, path)) {
    VLOG(MSG_ERROR, "Unable to load script " << path << "!");
    if (state) LuaPlus::LuaState::Destroy(state);
    if (enabled_) {
      // The failed record has no state and is never lent out; only Reload or ClearAll remove it.
      records_.Add(path, std::make_unique<LuaStateCache>(LuaStateCache{nullptr, path, 0, false}));
    }
    return nullptr;
  }
  if (enabled_) {
    records_.Add(path,
                 std::make_unique<LuaStateCache>(LuaStateCache{state, path, noCount ? 0 : 1, true}));
  }
  return state;
}

void StateCache::Release(LuaPlus::LuaState* state) {
  if (!state) return;
  if (!enabled_) {
    LuaPlus::LuaState::Destroy(state);
    return;
  }
  for (auto& kv : records_) {
    LuaStateCache* record = kv.second.get();
    if (record->loaded && record->state == state) {
      // Held at zero: a surplus release does not bank a use for later.
      if (record->useCount > 0) --record->useCount;
      return;
    }
  }
  // Not in any loaded record: either a state lent while the cache was disabled, or one a forced
  // clear already destroyed.
  VLOG(MSG_WARNING, "Could not find the state to release!!!");
  if (forcedClosed_.erase(state) > 0) return;  // already destroyed by a forced clear
  LuaPlus::LuaState::Destroy(state);
}

bool StateCache::Reload(const std::string& path) {
  if (!enabled_) return true;
  LuaStateCache* record = records_.Find(path);
  if (!record) {
    VLOG(MSG_WARNING, "File " << path << " does not exist in cache, no need to reload!!!");
    return false;
  }
  // Only an unused state is replaced; Load runs with noCount, so the new record starts at a count
  // of zero.
  if (record->useCount >= 1) {
    VLOG(MSG_WARNING, "Unable to reload " << path << " !!! File still in use!!!");
    return false;
  }
  if (record->state) LuaPlus::LuaState::Destroy(record->state);
  records_.Remove(path);
  // A failed reload still leaves a record with loaded false, so Get keeps failing for this path.
  if (!Load(path, true)) {
    VLOG(MSG_WARNING, "Failed to properly reload file " << path << " !!!");
    return false;
  }
  if (!records_.Find(path)) {
    VLOG(MSG_WARNING, "Reloaded successfully, but could not find " << path << " in cache???");
    return false;
  }
  return true;
}

void StateCache::ClearState(LuaStateCache* record, ClearPass& pass) {
  if (!record->loaded) {
    pass.cleared.push_back(record);
    return;
  }
  if (record->useCount > 0) {
    if (!pass.force) {
      VLOG(MSG_WARNING, "Cannot clear state " << record->path << ", still open!!!");
      return;
    }
    VLOG(MSG_ERROR, "Warning!!! Forced clear state " << record->path << ", still open!!!");
    // Remembered so that the holders' later Release calls do not destroy the same pointer a second
    // time.
    if (record->state) forcedClosed_.insert(record->state);
  }
  if (record->state) LuaPlus::LuaState::Destroy(record->state);
  record->state = nullptr;
  record->useCount = 0;
  pass.cleared.push_back(record);
}

bool StateCache::ClearAll(bool force) {
  if (!enabled_) return true;
  ClearPass pass;
  pass.force = force;
  // Records are gathered during the walk and removed after it, so records_ is never changed while
  // it is iterated.
  for (auto& kv : records_) ClearState(kv.second.get(), pass);
  if (pass.cleared.size() == records_.Size()) {
    records_.Clear();
    return true;
  }
  // Example: three records, one in use and force false; the other two are removed, false is
  // returned, and the used one stays.
  for (LuaStateCache* record : pass.cleared) records_.Remove(record->path);
  return false;
}

}  // namespace script
