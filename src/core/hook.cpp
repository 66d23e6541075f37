/*
 * Keeps one process-wide registry of seam listers and of the names already reported as
 * unconnected, all under one mutex. ListHooks runs each lister in registration order, and
 * EmptyHooks and LogEmptyHooks filter its result.
 */
#include "core/hook.h"

#include <mutex>
#include <set>

#include "core/log.h"

namespace vantor {

namespace {

struct HookRegistry {
  std::mutex mutex;
  std::vector<std::pair<const char*, HookLister>> tables;
  std::set<std::string> reported;
};

// Built on first use, so registrations made during other files' static initialisation find it
// ready.
HookRegistry& Registry() {
  static HookRegistry registry;
  return registry;
}

}  // namespace

void ReportNotConnected(const char* name) {
  HookRegistry& r = Registry();
  {
    std::lock_guard<std::mutex> lock(r.mutex);
    // A name already in the set makes insert fail, so each name is logged once; the log line is
    // written after the lock is released.
    if (!r.reported.insert(name).second) return;
  }
  VLOG(MSG_ERROR, "not connected: " << name);
}

void ForgetHookReports() {
  HookRegistry& r = Registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  r.reported.clear();
}

std::vector<std::string> ReportedHooks() {
  HookRegistry& r = Registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  return {r.reported.begin(), r.reported.end()};
}

void RegisterHookTable(const char* table, HookLister lister) {
  HookRegistry& r = Registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  for (const auto& entry : r.tables) {
    // Duplicates are judged by the lister pointer alone, whatever the table name.
    if (entry.second == lister) return;
  }
  r.tables.emplace_back(table, lister);
}

std::vector<HookState> ListHooks() {
  std::vector<std::pair<const char*, HookLister>> tables;
  {
    HookRegistry& r = Registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    // The listers run on a copy without the mutex held, so a lister that calls back into these
    // functions cannot deadlock.
    tables = r.tables;
  }
  std::vector<HookState> out;
  for (const auto& table : tables) table.second(out);
  return out;
}

std::vector<std::string> EmptyHooks() {
  std::vector<std::string> empty;
  for (const HookState& state : ListHooks()) {
    if (!state.set) empty.push_back(state.name);
  }
  return empty;
}

std::size_t LogEmptyHooks() {
  const std::vector<std::string> empty = EmptyHooks();
  for (const std::string& name : empty) VLOG(MSG_WARNING, "Seam not connected: " << name);
  VLOG(MSG_INIT, "Seams not connected at start-up: " << static_cast<uint32_t>(empty.size()));
  return empty.size();
}

}  // namespace vantor
