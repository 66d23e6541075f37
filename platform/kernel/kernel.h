// Kernel services the engine calls, in the shape it calls them: debugger output,
// the high-resolution counter, critical sections and sleeping.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>

// Debugger output: one line of text for an attached debugger. Here it goes to stderr
// unless a sink is installed (tests capture it that way).
void OutputDebugStringA(const char* text);

namespace platform {

using DebugSink = std::function<void(const char* text)>;
// Replaces the debugger output; an empty sink restores stderr. Returns the previous sink.
DebugSink SetDebugOutputSink(DebugSink sink);

// Source of the performance counter in ticks; the default counts nanoseconds of a
// monotonic clock from process start. Tests install their own. An empty source restores
// the default. Returns the previous source.
using CounterSource = std::function<int64_t()>;
CounterSource SetCounterSource(CounterSource source);

// Sleep hook: the default sleeps the thread; tests make it return at once.
using SleepHook = std::function<void(uint32_t milliseconds)>;
SleepHook SetSleepHook(SleepHook hook);

}  // namespace platform

bool QueryPerformanceCounter(int64_t* count);
bool QueryPerformanceFrequency(int64_t* frequency);
void Sleep(uint32_t milliseconds);

// A critical section: recursive, so the thread that holds it may enter again.
class CriticalSection {
 public:
  void Enter() { mutex_.lock(); }
  void Leave() { mutex_.unlock(); }
  bool TryEnter() { return mutex_.try_lock(); }

 private:
  std::recursive_mutex mutex_;
};
