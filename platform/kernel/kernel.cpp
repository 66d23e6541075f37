/*
 * Backs debugger output, the performance counter and sleeping with replaceable hooks. Each hook is
 * a function-local static std::function, and one shared mutex guards all three. The Set functions
 * swap a hook under that lock. Each call copies its hook out under the lock and invokes the copy
 * after releasing it, so a hook can call a Set function without deadlocking. An empty hook selects
 * the default: stderr, a steady clock, or a real sleep.
 */
#include "platform/kernel/kernel.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

std::mutex& HookLock() {
  static std::mutex m;
  return m;
}

platform::DebugSink& Sink() {
  static platform::DebugSink s;
  return s;
}

platform::CounterSource& Counter() {
  static platform::CounterSource c;
  return c;
}

platform::SleepHook& SleepFn() {
  static platform::SleepHook h;
  return h;
}

// Taken during static initialisation so counter values start near zero.
const std::chrono::steady_clock::time_point g_start = std::chrono::steady_clock::now();

}  // namespace

void OutputDebugStringA(const char* text) {
  if (!text) return;
  platform::DebugSink sink;
  {
    std::lock_guard<std::mutex> lock(HookLock());
    sink = Sink();
  }
  if (sink) {
    sink(text);
  } else {
    std::fputs(text, stderr);
  }
}

namespace platform {

DebugSink SetDebugOutputSink(DebugSink sink) {
  std::lock_guard<std::mutex> lock(HookLock());
  DebugSink old = std::move(Sink());
  Sink() = std::move(sink);
  return old;
}

CounterSource SetCounterSource(CounterSource source) {
  std::lock_guard<std::mutex> lock(HookLock());
  CounterSource old = std::move(Counter());
  Counter() = std::move(source);
  return old;
}

SleepHook SetSleepHook(SleepHook hook) {
  std::lock_guard<std::mutex> lock(HookLock());
  SleepHook old = std::move(SleepFn());
  SleepFn() = std::move(hook);
  return old;
}

}  // namespace platform

bool QueryPerformanceCounter(int64_t* count) {
  if (!count) return false;
  platform::CounterSource source;
  {
    std::lock_guard<std::mutex> lock(HookLock());
    source = Counter();
  }
  // The default counts nanoseconds since g_start, matching the fixed frequency of 1,000,000,000
  // ticks per second reported below.
  if (source) {
    *count = source();
  } else {
    *count = std::chrono::duration_cast<std::chrono::nanoseconds>(
                 std::chrono::steady_clock::now() - g_start)
                 .count();
  }
  return true;
}

bool QueryPerformanceFrequency(int64_t* frequency) {
  if (!frequency) return false;
  *frequency = 1000000000;
  return true;
}

void Sleep(uint32_t milliseconds) {
  platform::SleepHook hook;
  {
    std::lock_guard<std::mutex> lock(HookLock());
    hook = SleepFn();
  }
  if (hook) {
    hook(milliseconds);
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  }
}
