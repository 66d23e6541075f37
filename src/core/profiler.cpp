/*
 * Accumulates elapsed seconds into named timing groups held by a shared Profiler. ProfilingScope
 * objects feed it by timing their own lifetime from the game clock. A shared system-error record
 * is also kept, and it reports a code at most once.
 */
#include "core/profiler.h"

#include "core/game_clock.h"

namespace util {

Profiler& Profiler::Instance() {
  static Profiler profiler;
  return profiler;
}

Profiler::Profiler() {
  // Four groups exist from the start with zero seconds; AddTime creates any other group on first
  // use.
  for (const char* name : {"Rendering", "Network", "Scripts", "UI"}) {
    Add(name, std::make_unique<ProfilingGroup>(ProfilingGroup{name, 0.0f}));
  }
}

void Profiler::AddTime(const std::string& group, float seconds) {
  ProfilingGroup* g = Find(group);
  if (!g) {
    auto made = std::make_unique<ProfilingGroup>(ProfilingGroup{group, 0.0f});
    g = made.get();
    Add(group, std::move(made));
  }
  g->seconds += seconds;
}

float Profiler::GetTime(const std::string& group) const {
  ProfilingGroup* g = Find(group);
  return g ? g->seconds : 0.0f;
}

ProfilingScope::ProfilingScope(const char* name) : name_(name), start_(GameClock::Now()) {}

ProfilingScope::~ProfilingScope() {
  // A null name is charged to the group named by the empty string.
  Profiler::Instance().AddTime(name_ ? name_ : "", GameClock::Now() - start_);
}

SystemError& SystemError::Instance() {
  static SystemError record;
  return record;
}

bool SystemError::Poll() { return true; }

void SystemError::Show(SystemError& record, int32_t code) {
  // Only the first call records a code; later codes are ignored.
  if (record.shown) return;
  record.shown = true;
  record.code = code;
}

}  // namespace util
