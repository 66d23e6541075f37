// Named timing groups. Timing scopes add their elapsed seconds; nothing reads the totals
// in the running game, and profiling frames stay off.
#pragma once

#include <string>

#include "core/named_set.h"

namespace util {

struct ProfilingGroup {
  std::string name;
  float seconds = 0.0f;
};

class Profiler : public num::NamedSet<ProfilingGroup*> {
 public:
  static Profiler& Instance();
  Profiler();

  void AddTime(const std::string& group, float seconds);
  // Total seconds of a group, 0 when it does not exist.
  float GetTime(const std::string& group) const;
  void BeginFrame() {}
  void EndFrame() {}
};

// Adds the seconds between its construction and destruction to the group of its name.
class ProfilingScope {
 public:
  explicit ProfilingScope(const char* name);
  ~ProfilingScope();
  ProfilingScope(const ProfilingScope&) = delete;
  ProfilingScope& operator=(const ProfilingScope&) = delete;

 private:
  const char* name_;
  float start_;
};

// The system-error record. Nothing in this system records a system error, so the record
// always reads "no error".
class SystemError {
 public:
  static constexpr int32_t kNoError = 19;

  static SystemError& Instance();
  // Handles a pending record; there never is one. Always true.
  bool Poll();
  // Reports a pending error once; later calls return at once.
  static void Show(SystemError& record, int32_t code);

  uintptr_t word0 = 0;
  uintptr_t word1 = 0;
  bool shown = false;
  int32_t code = kNoError;
};

}  // namespace util
