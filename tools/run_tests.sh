#!/usr/bin/env bash
# Installs what is needed, builds and runs every test, in two builds:
#  1. gcc, warnings as errors, at -O2: the game, the scenario runner and the benchmarks (what a
#     player and a developer build). The test programs are not compiled here: on two cores
#     they cost this stage about nine minutes, and clang compiles them with the same warnings.
#  2. clang with AddressSanitizer, UndefinedBehaviorSanitizer and libFuzzer, warnings as
#     errors: the game, the test programs and the program of fuzz targets. The layering and
#     test-double checks; every unit test, each test program once in one process, shuffled,
#     side by side on X displays of their own; each fuzz target on its seeds and a fixed
#     number of inputs from a fixed random seed, so a commit always gets the same verdict; the
#     seeded explorer's games (the whole demo, several ways) on this build's runner.
#  3. clang with ThreadSanitizer: only the engine's libraries, the cutscene player and the splash
#     threads test.
# Every scenario file and the check scripts that start the program several times each
# (restarts, window geometry, the runner's own failures) use the gcc build's runner, about
# twice as fast (each on an X display of its own, drawing the pixels of the frames they take
# a shot of). Then the scenarios of tests/play/replay_set.txt play once more: the screenshots
# must be byte for byte those of the first run.
# Both build with line tables only (build type "Test", -g1): gcc at -O2, which costs it little
# more than -O0 and plays the scenarios faster; clang at -O0 throughout, libraries included
# (-O1 would cost them twice the time to compile, for scenarios that no longer play here).
# Every program the test stages start carries the crash reporter (tools/crash_report.sh): one
# that dies by SIGSEGV, SIGBUS, SIGABRT, SIGFPE or SIGILL prints the signal and every thread's
# stack, functions with files and lines, and still dies by it; each stage's reports are
# printed again when it ends (a script may have hidden that program's output).
# Each library and test program compiles in unity batches, linked with mold. Each stage
# prints its time and the CPU time it took.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install_deps.sh"
jobs=$(nproc)
display=(xvfb-run -a -s "-screen 0 1280x1024x24")
started=$(date +%s)
last=$started
last_cpu=0
# CPU seconds (user + system) of every finished child so far: on two cores a stage takes
# about half its CPU time, so each stage prints both.
times_file=$(mktemp)
. "$root/tools/crash_report.sh"
trap 'crash_report_print; rm -f "$times_file"' EXIT
stage() {
  local now cpu
  crash_report_print
  now=$(date +%s)
  # Not in a pipe or $(...): a subshell has no finished children of its own.
  times > "$times_file"
  cpu=$(awk 'NR == 2 { t = 0; for (i = 1; i <= 2; i++) { split($i, a, /[ms]/);
    t += a[1] * 60 + a[2] } printf "%d", t }' "$times_file")
  echo "== $1 (at $((now - started)) s; the stage before took $((now - last)) s, $((cpu - last_cpu)) s of CPU)"
  last=$now
  last_cpu=$cpu
}

stage "gcc build: the game, the scenario runner and the benchmarks"
cmake -S "$root" -B "$root/build-gcc" -G Ninja -DCMAKE_BUILD_TYPE=Test -DVANTOR_WERROR=ON \
  -DVANTOR_TESTS=OFF -DVANTOR_PLAY_RUNNER=ON -DVANTOR_TEST_OPTIMISATION=-O2
cmake --build "$root/build-gcc" -j "$jobs"

stage "sanitizer build: the game, the test programs and the fuzz targets"
cmake -S "$root" -B "$root/build-san" -G Ninja -DCMAKE_BUILD_TYPE=Test \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DVANTOR_WERROR=ON -DVANTOR_FUZZ=ON -DVANTOR_SANITIZED_OPTIMISATION=-O0 \
  -DVANTOR_BENCH=OFF -DVANTOR_SHARED=ON \
  -DVANTOR_SCRIPT_RUNNER="$root/build-gcc/tests/play_runner"
cmake --build "$root/build-san" -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$root/tools/lsan.supp
# From here on every program started carries the crash reporter; reports also go to
# build-crashes/, printed at each stage's end.
crash_report_start "$root/build-gcc/tools/libvantor_crash_report.so" "$root/build-crashes"

stage "checks: layering, no test double in the game, the first screen"
(cd "$root/build-san" && "${display[@]}" ctest --output-on-failure -j "$jobs" -L check \
  --timeout 600)
stage "unit tests, one process per program, shuffled"
bash "$root/tools/run_shuffled.sh" -j "$jobs" "$root/build-san" 7 1
stage "ThreadSanitizer build and run: the start's two threads"
# Only the engine's libraries, the cutscene player and the one test program that needs them:
# in full screen the loading thread plays the game's splash (logo and video) and preloads,
# drawing, while the main thread pumps focus changes, pointer moves, keys and clicks.
# Any report fails it (exit code 66); tools/tsan.supp names the GL driver's only.
cmake -S "$root" -B "$root/build-tsan" -G Ninja -DCMAKE_BUILD_TYPE=Test \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DVANTOR_WERROR=ON -DVANTOR_TSAN=ON -DVANTOR_BENCH=OFF -DVANTOR_PLAY_RUNNER=OFF
cmake --build "$root/build-tsan" -j "$jobs" --target splash_threads
(cd "$root/build-tsan" &&
  TSAN_OPTIONS="halt_on_error=0 second_deadlock_stack=1 suppressions=$root/tools/tsan.supp" \
  ctest --output-on-failure -L threads --timeout 300)
stage "play scenarios (the gcc build's runner; the explorer's on this build's), each on a display of its own"
# Half as many again as there are processors: each start spends a few seconds waiting on its
# splash pages' clock and its display, which another scenario's frames can use.
(cd "$root/build-san" && ctest --output-on-failure -j "$((jobs + (jobs + 1) / 2))" -L play \
  --timeout 900)
stage "some scenarios again: the same screenshots, byte for byte"
replay_set=()
while read -r name; do
  replay_set+=("$root/tests/play/$name.play")
done < <(grep -v '^#' "$root/tests/play/replay_set.txt" | grep .)
python3 "$root/tools/replay_twice.py" -j "$jobs" --against "$root/build-san/play-shots" \
  "$root/build-gcc/tests/play_runner" "$root/data" "$root/build-san/replay-shots" \
  "${replay_set[@]}"
stage "fuzz targets: the seeds and a fixed run each"
(cd "$root/build-san" && ctest --output-on-failure -j "$jobs" -L fuzz --timeout 900)
stage "done"
