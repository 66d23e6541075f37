// The two long start-up jobs (the boot splash and the asset preload) run on a worker thread
// while the main thread keeps pumping window messages every 100 ms. A task starts the worker,
// waits for it and tears everything down; at most one task runs at a time.
//
// Between the threads: the running and quit-requested flags are atomic, each written by one
// thread and polled by the other. The OpenGL context goes to the worker for the task's length
// and comes back after it, so only one thread touches GL at a time. A window resize that
// arrives while a task runs is kept and applied on the main thread once the task is over.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class AppBase;

// The worker thread record: made on the stack by the task's run, started once, joined.
struct Thread {
  enum State : int32_t { kNotStarted = 0, kRunning = 1, kFailed = 4 };
  using Function = int32_t (*)(Thread* thread);
  // Makes the system thread for the record; false when it cannot be made. Tests replace it
  // to fail a start; none uses std::thread.
  using CreateHook = bool (*)(Thread* thread);

  void* user = nullptr;
  Function function = nullptr;
  std::atomic<int32_t> state{kNotStarted};
  std::unique_ptr<std::thread> handle;
  int32_t exitCode = 0;

  // "Thread is in an invalid state for starting!" unless not started; "Unable to intialize
  // thread!" (state failed) when the system thread cannot be made.
  static bool Start(Thread* thread);
  // False when never started; otherwise joins the thread (no time limit).
  static bool Wait(Thread* thread);
  // Joins a thread that is still running (a thread is never killed), then drops the handle.
  static void Stop(Thread* thread);
  // The thread procedure: the record's function with the record.
  static int32_t EntryPoint(Thread* thread);

  static CreateHook SetCreateHook(CreateHook hook);
};

class TaskLoader {
 public:
  static constexpr uint32_t kPumpIntervalMs = 100;

  explicit TaskLoader(AppBase* app);
  virtual ~TaskLoader();
  TaskLoader(const TaskLoader&) = delete;
  TaskLoader& operator=(const TaskLoader&) = delete;

  // Runs the task to its end on the calling (main) thread; always true.
  virtual bool Run() = 0;

  // Whether a task's worker runs now (the console stays closed meanwhile).
  static bool IsTaskRunning();
  // A back-buffer resize that arrives while a task runs is kept (true) and applied when the
  // task is over; false when no task runs (apply it at once).
  static bool DeferResize(uint32_t width, uint32_t height);

  bool IsRunning() const { return running_.load(); }
  bool IsQuitRequested() const { return quitRequested_.load(); }
  AppBase* GetApp() const { return app_; }

 protected:
  // The common run: thread-safe log and locked input, the worker, the pump, the tear-down.
  bool RunWorker(Thread::Function worker);
  // The worker's end.
  void ClearRunning() { running_.store(false); }

 private:
  AppBase* app_ = nullptr;
  std::atomic<bool> running_{false};
  std::atomic<bool> quitRequested_{false};
};

class TaskLoaderSplash : public TaskLoader {
 public:
  static constexpr int kSplashFramesPerSecond = 60;

  TaskLoaderSplash(AppBase* app, std::string pageFile);
  bool Run() override;
  const std::string& GetPageFile() const { return pageFile_; }
  // Waits out the rest of one frame's share of a second after *next, then moves *next on.
  static void PaceSplashFrame(std::chrono::steady_clock::time_point* next);

 private:
  static int32_t Worker(Thread* thread);
  std::string pageFile_;
};

class TaskLoaderAssets : public TaskLoader {
 public:
  TaskLoaderAssets(AppBase* app, const std::vector<std::string>& spriteFiles,
                   const std::vector<std::string>& skinFiles, bool loadSkeletalAnimations,
                   bool packedSpriteSets);
  bool Run() override;

 private:
  static int32_t Worker(Thread* thread);
  std::vector<std::string> spriteFiles_;
  std::vector<std::string> skinFiles_;
  bool loadSkeletalAnimations_ = false;
  bool packedSpriteSets_ = false;
};
