// A crash's evidence. Loaded into a program with LD_PRELOAD (tools/crash_report.sh sets that up
// for the test stages of tools/run_tests.sh), this library waits for SIGSEGV, SIGBUS, SIGABRT,
// SIGFPE and SIGILL. When one comes it writes the signal, has gdb attach to the process and
// print the stack of every thread (function, file and line wherever the code has line
// tables), and then lets the signal go on as it would have gone without it: to the handler
// that was there before (AddressSanitizer's, whose report follows) or to the default action,
// so the program dies by that signal and its test fails as it would have. Nothing is printed
// unless such a signal comes.
//
// The report goes to the program's standard error, and also to a file of its own,
// $VANTOR_CRASH_DIR/<program>-<pid>.crash, where that variable names a folder: a script that
// hid the program's output cannot hide the crash (tools/run_tests.sh prints each stage's
// files). VANTOR_CRASH_GDB names the debugger (else gdb on PATH); VANTOR_CRASH_TIMEOUT the
// seconds gdb may take (120), after which it is stopped and the signal goes on.
//
// The handler allocates nothing and takes no lock (the crash may have happened inside
// malloc with its lock held): everything it needs is made when the library loads, it starts
// gdb by a bare clone system call (no fork handlers), and it talks to the kernel by system
// calls, but for the sigaction that hands the signal back (a sanitizer's own, where there is
// one, so that the sanitizer sees its handler back). Plain C with no sanitizer: it goes into
// every program a test stage starts.
//
// What it cannot report: a crash in a process whose own handler replaced this one and does
// not hand the signal on, and a stack overflow in a thread other than the main one of
// a program without sanitizers (the handler needs a stack; the main thread gets one of its
// own here, AddressSanitizer gives every thread one).
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#ifndef PR_SET_PTRACER
#define PR_SET_PTRACER 0x59616d61
#endif
#ifndef PR_SET_PTRACER_ANY
#define PR_SET_PTRACER_ANY ((unsigned long)-1)
#endif

extern char** environ;

enum { kSignalCount = 5, kMaxEnv = 4096 };
static const int kSignals[kSignalCount] = {SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL};
static const char* const kNames[kSignalCount] = {"SIGSEGV", "SIGBUS", "SIGABRT", "SIGFPE",
                                                 "SIGILL"};
static const char* const kMeanings[kSignalCount] = {
    "segmentation fault", "bus error", "aborted", "arithmetic exception", "illegal instruction"};

static struct sigaction g_previous[kSignalCount];
static char g_gdb[PATH_MAX];
static char g_dir[PATH_MAX];
static long g_timeout_ms = 120 * 1000;
static char** g_env;  // what gdb gets: this environment without LD_PRELOAD
// 0: no crash yet; 1: a thread is reporting; 2: the report is written.
static int g_state;
static long g_reporter;  // the thread that reports
static char g_alt_stack[64 * 1024];

// --- system calls only from here to the handler ---

static long sys_write(int fd, const void* data, size_t n) {
  return syscall(SYS_write, fd, data, n);
}

static void put(int fd, const char* text, size_t n) {
  while (n > 0) {
    const long done = sys_write(fd, text, n);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return;
    text += done;
    n -= (size_t)done;
  }
}

static void puts_fd(int fd, const char* text) { put(fd, text, strlen(text)); }

// Writes a number in the base given (10 or 16) into out, which holds at least 24 bytes.
static const char* number(uintptr_t value, unsigned base, char* out) {
  char* end = out + 23;
  *end = 0;
  do {
    *--end = "0123456789abcdef"[value % base];
    value /= base;
  } while (value);
  return end;
}

static void sleep_ms(long ms) {
  struct timespec t = {ms / 1000, (ms % 1000) * 1000000L};
  syscall(SYS_nanosleep, &t, NULL);
}

static const char* base_name(const char* path) {
  const char* slash = strrchr(path, '/');
  return slash ? slash + 1 : path;
}

// Appends text to buffer (of size bytes, kept zero-terminated).
static void append(char* buffer, size_t size, const char* text) {
  const size_t used = strlen(buffer);
  size_t n = strlen(text);
  if (used + n >= size) n = size - used - 1;
  memcpy(buffer + used, text, n);
  buffer[used + n] = 0;
}

// Starts gdb on this process with its output on fd out, and waits for it (at most the
// timeout). Writes a line to out where gdb could not be started or took too long.
static void run_gdb(int out, long pid) {
  char pid_text[24];
  const char* pid_string = number((uintptr_t)pid, 10, pid_text);
  char* argv[] = {g_gdb,
                  "-nx",
                  "-batch",
                  "-q",
                  "-iex",
                  "set auto-load off",
                  "-iex",
                  "set debuginfod enabled off",
                  "-iex",
                  "set width 0",
                  "-iex",
                  "set print thread-events off",
                  "-p",
                  (char*)pid_string,
                  "-ex",
                  "thread apply all bt 200",
                  // Where each library lies: a frame of one without symbols (the GL driver's)
                  // is told by its address only.
                  "-ex",
                  "info sharedlibrary",
                  NULL};
  // gdb is this process's child: where Yama restricts tracing to ancestors, let it attach.
  syscall(SYS_prctl, PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0);
  syscall(SYS_prctl, PR_SET_DUMPABLE, 1, 0, 0, 0);
  // A bare fork: no fork handlers, no lock of the C library (the crash may hold one).
  const long child = syscall(SYS_clone, (unsigned long)SIGCHLD, 0, 0, 0, 0);
  if (child == 0) {
    // gdb starts with no signal blocked or ignored (the crashed thread's mask and the
    // program's ignored signals would be inherited): a zeroed kernel sigaction is SIG_DFL.
    const unsigned long none[4] = {0, 0, 0, 0};
    for (int sig = 1; sig < 65; ++sig) {
      if (sig != SIGKILL && sig != SIGSTOP) syscall(SYS_rt_sigaction, sig, none, NULL, 8);
    }
    syscall(SYS_rt_sigprocmask, SIG_SETMASK, none, NULL, 8);
    if (out != 1) syscall(SYS_dup3, out, 1, 0);
    if (out != 2) syscall(SYS_dup3, out, 2, 0);
    syscall(SYS_execve, g_gdb, argv, g_env);
    static const char failed[] = "crash report: gdb could not be started: ";
    put(2, failed, sizeof(failed) - 1);
    puts_fd(2, g_gdb);
    put(2, "\n", 1);
    syscall(SYS_exit_group, 127);
  }
  if (child < 0) {
    puts_fd(out, "crash report: no process for gdb could be made\n");
    return;
  }
  for (long waited = 0;; waited += 50) {
    int status = 0;
    const long done = syscall(SYS_wait4, child, &status, WNOHANG | __WALL, NULL);
    if (done == child) return;
    if (done < 0 && errno != EINTR) return;  // reaped elsewhere (SIGCHLD ignored)
    if (waited >= g_timeout_ms) {
      syscall(SYS_kill, child, SIGKILL);
      syscall(SYS_wait4, child, &status, __WALL, NULL);
      // A gdb stopped half way may leave the threads it had stopped stopped.
      syscall(SYS_kill, pid, SIGCONT);
      puts_fd(out, "crash report: gdb took too long and was stopped\n");
      return;
    }
    sleep_ms(50);
  }
}

static void report(int index, const siginfo_t* info, long pid, long tid) {
  char a[24], b[24], c[24], d[24];
  const char* program = program_invocation_name ? program_invocation_name : "?";
  char line[PATH_MAX + 512] = "";
  append(line, sizeof line, "\n=== crash report: ");
  append(line, sizeof line, kNames[index]);
  append(line, sizeof line, " (");
  append(line, sizeof line, kMeanings[index]);
  append(line, sizeof line, ") in thread ");
  append(line, sizeof line, number((uintptr_t)tid, 10, a));
  append(line, sizeof line, " of ");
  append(line, sizeof line, program);
  append(line, sizeof line, " (pid ");
  append(line, sizeof line, number((uintptr_t)pid, 10, b));
  if (info->si_code <= 0) {
    // abort, raise, kill: sent by a process (by this one for abort and raise).
    append(line, sizeof line, "), sent by pid ");
    append(line, sizeof line, number((uintptr_t)info->si_pid, 10, c));
  } else {
    append(line, sizeof line, "), code ");
    append(line, sizeof line, number((uintptr_t)info->si_code, 10, c));
    append(line, sizeof line, ", address 0x");
    append(line, sizeof line, number((uintptr_t)info->si_addr, 16, d));
  }
  append(line, sizeof line, ". The stack of every thread (gdb; the crashed one shows "
                            "this report's handler above \"<signal handler called>\"):\n");

  // The file of its own, where a folder is named; then the same text on standard error.
  int file = -1;
  if (g_dir[0]) {
    char path[PATH_MAX] = "";
    append(path, sizeof path, g_dir);
    append(path, sizeof path, "/");
    append(path, sizeof path, base_name(program));
    append(path, sizeof path, "-");
    append(path, sizeof path, number((uintptr_t)pid, 10, a));
    append(path, sizeof path, ".crash");
    file = (int)syscall(SYS_openat, AT_FDCWD, path,
                        O_RDWR | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
  }
  const int out = file >= 0 ? file : 2;
  puts_fd(out, line);
  if (g_gdb[0]) {
    run_gdb(out, pid);
  } else {
    puts_fd(out, "crash report: no gdb found (PATH, VANTOR_CRASH_GDB): no stacks\n");
  }
  line[0] = 0;
  append(line, sizeof line, "=== end of the crash report of pid ");
  append(line, sizeof line, number((uintptr_t)pid, 10, b));
  append(line, sizeof line, ": ");
  append(line, sizeof line, kNames[index]);
  append(line, sizeof line, " goes on to the handler that was there before ");
  append(line, sizeof line, "(or the default: the program dies by it) ===\n");
  puts_fd(out, line);
  if (file < 0) return;
  // The file, whole, on standard error too (as long as it is now: standard error may be the
  // file itself, where the program had closed it).
  char chunk[1024];
  const long size = file == 2 ? 0 : syscall(SYS_lseek, file, 0, SEEK_END);
  for (long offset = 0; offset < size;) {
    const long n = syscall(SYS_pread64, file, chunk,
                           size - offset < (long)sizeof chunk ? size - offset : (long)sizeof chunk,
                           offset);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    put(2, chunk, (size_t)n);
    offset += n;
  }
  if (file != 2) syscall(SYS_close, file);
}

static void on_fatal(int sig, siginfo_t* info, void* context) {
  (void)context;
  const int saved_errno = errno;
  int index = 0;
  while (index < kSignalCount && kSignals[index] != sig) ++index;
  if (index == kSignalCount) return;
  const long pid = syscall(SYS_getpid);
  const long tid = syscall(SYS_gettid);
  int expected = 0;
  if (__atomic_compare_exchange_n(&g_state, &expected, 1, 0, __ATOMIC_SEQ_CST,
                                  __ATOMIC_SEQ_CST)) {
    __atomic_store_n(&g_reporter, tid, __ATOMIC_SEQ_CST);
    report(index, info, pid, tid);
    __atomic_store_n(&g_state, 2, __ATOMIC_SEQ_CST);
  } else if (__atomic_load_n(&g_reporter, __ATOMIC_SEQ_CST) != tid) {
    // Another thread is reporting (its report shows this thread too): wait for it.
    while (__atomic_load_n(&g_state, __ATOMIC_SEQ_CST) != 2) sleep_ms(20);
  }
  // The handler before this one takes the signal from here.
  sigaction(sig, &g_previous[index], NULL);
  errno = saved_errno;
  // A fault of the code comes again as the instruction runs again, now to that handler; a
  // signal sent (abort, raise, kill) is sent again. It stays blocked until this returns.
  if (info->si_code <= 0 || sig == SIGABRT) syscall(SYS_tgkill, pid, tid, sig);
}

// --- set-up, when the library loads: allocation allowed ---

static int executable(const char* path) { return access(path, X_OK) == 0; }

static void find_gdb(void) {
  const char* named = getenv("VANTOR_CRASH_GDB");
  if (named && *named) {
    if (strlen(named) < sizeof g_gdb) strcpy(g_gdb, named);
    return;
  }
  const char* path = getenv("PATH");
  if (!path || !*path) path = "/usr/bin:/bin";
  while (*path) {
    const char* end = strchr(path, ':');
    const size_t n = end ? (size_t)(end - path) : strlen(path);
    if (n > 0 && n + 5 < sizeof g_gdb) {
      memcpy(g_gdb, path, n);
      strcpy(g_gdb + n, "/gdb");
      if (executable(g_gdb)) return;
    }
    path += n;
    if (*path == ':') ++path;
  }
  g_gdb[0] = 0;
}

static void copy_environment(void) {
  size_t count = 0;
  while (environ && environ[count] && count < kMaxEnv) ++count;
  g_env = calloc(count + 1, sizeof(char*));
  if (!g_env) return;
  size_t kept = 0;
  for (size_t i = 0; i < count; ++i) {
    if (strncmp(environ[i], "LD_PRELOAD=", 11) == 0) continue;
    char* copy = strdup(environ[i]);
    if (copy) g_env[kept++] = copy;
  }
  g_env[kept] = NULL;
}

__attribute__((constructor)) static void install(void) {
  find_gdb();
  copy_environment();
  const char* dir = getenv("VANTOR_CRASH_DIR");
  if (dir && *dir && strlen(dir) < sizeof g_dir - 256) strcpy(g_dir, dir);
  const char* timeout = getenv("VANTOR_CRASH_TIMEOUT");
  if (timeout && *timeout) {
    const long seconds = strtol(timeout, NULL, 10);
    if (seconds > 0) g_timeout_ms = seconds * 1000;
  }
  // A stack of its own for the main thread, where none is set yet (AddressSanitizer sets
  // one): a stack overflow still gets its report.
  stack_t old;
  if (sigaltstack(NULL, &old) == 0 && (old.ss_flags & SS_DISABLE)) {
    stack_t alt = {.ss_sp = g_alt_stack, .ss_flags = 0, .ss_size = sizeof g_alt_stack};
    sigaltstack(&alt, NULL);
  }
  struct sigaction action;
  memset(&action, 0, sizeof action);
  action.sa_sigaction = on_fatal;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (int i = 0; i < kSignalCount; ++i) {
    sigaction(kSignals[i], &action, &g_previous[i]);
  }
}
