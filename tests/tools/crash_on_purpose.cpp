// A program that crashes on purpose, for the check of the crash reports
// (tests/tools/check_crash_report.sh). Three threads wait, each in a function of its own
// (on a condition, in a sleep, in a read), the main thread waits for them in main, and once
// all three wait a fourth thread dies as its argument says:
//   segv   writes through a null pointer (SIGSEGV) in WriteThroughNull
//   abort  calls abort (SIGABRT) in CallAbort
//   exit   ends the program with exit code 3, no signal (the report must say nothing)
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

namespace crash_on_purpose {

std::mutex g_mutex;
std::condition_variable g_woken;
std::atomic<int> g_waiting{0};
bool g_never = false;
int g_pipe[2];
volatile int* volatile g_nowhere = nullptr;

__attribute__((noinline)) void WaitOnCondition() {
  std::unique_lock<std::mutex> lock(g_mutex);
  g_waiting.fetch_add(1);
  g_woken.wait(lock, [] { return g_never; });
}

__attribute__((noinline)) void SleepInLoop() {
  g_waiting.fetch_add(1);
  for (;;) usleep(10 * 1000);
}

__attribute__((noinline)) void ReadFromPipe() {
  g_waiting.fetch_add(1);
  char byte = 0;
  while (read(g_pipe[0], &byte, 1) != 0) {
  }
}

__attribute__((noinline)) void WriteThroughNull() { *g_nowhere = 42; }

__attribute__((noinline)) void CallAbort() { std::abort(); }

__attribute__((noinline)) void CrashOnceAllWait(const char* how) {
  while (g_waiting.load() < 3) usleep(1000);
  usleep(20 * 1000);  // into their waits
  if (std::strcmp(how, "segv") == 0) WriteThroughNull();
  if (std::strcmp(how, "abort") == 0) CallAbort();
  std::fflush(stdout);
  _exit(3);
}

}  // namespace crash_on_purpose

int main(int argc, char** argv) {
  using namespace crash_on_purpose;
  const char* how = argc > 1 ? argv[1] : "";
  if (std::strcmp(how, "segv") != 0 && std::strcmp(how, "abort") != 0 &&
      std::strcmp(how, "exit") != 0) {
    std::fprintf(stderr, "usage: %s segv|abort|exit\n", argv[0]);
    return 2;
  }
  if (pipe(g_pipe) != 0) return 2;
  std::thread condition(WaitOnCondition);
  std::thread sleeper(SleepInLoop);
  std::thread reader(ReadFromPipe);
  std::thread crasher(CrashOnceAllWait, how);
  std::printf("started 4 threads\n");
  std::fflush(stdout);
  crasher.join();
  condition.join();
  sleeper.join();
  reader.join();
  return 0;
}
