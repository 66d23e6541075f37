#!/usr/bin/env bash
# Installs what is needed, builds and runs every test, in two builds:
#  1. gcc, warnings as errors: the game and the benchmarks (what a player and a developer
#     build), no test program.
#  2. clang with AddressSanitizer, UndefinedBehaviorSanitizer and libFuzzer, warnings as
#     errors: the game, the test programs and the program of fuzz targets, each test source
#     compiled once, here. The layering and test-double checks; every unit test, each test
#     program once in one process, shuffled and repeated; the play scenarios (the real
#     program, each on an X display of its own), then once more against their first
#     screenshots, byte for byte; each fuzz target for a bounded time.
# Both build without optimisation or debug information (build type "Test"), each library
# and test program in unity batches, linked with mold. Each stage prints its time.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install_deps.sh"
jobs=$(nproc)
fuzz_seconds=${VANTOR_FUZZ_SECONDS:-10}
display=(xvfb-run -a -s "-screen 0 1280x1024x24")
started=$(date +%s)
last=$started
stage() {
  local now
  now=$(date +%s)
  echo "== $1 (at $((now - started)) s; the stage before took $((now - last)) s)"
  last=$now
}

stage "gcc build: the game and the benchmarks"
cmake -S "$root" -B "$root/build-gcc" -G Ninja -DCMAKE_BUILD_TYPE=Test -DVANTOR_WERROR=ON \
  -DVANTOR_TESTS=OFF
cmake --build "$root/build-gcc" -j "$jobs"

stage "sanitizer build: the game, the test programs and the fuzz targets"
cmake -S "$root" -B "$root/build-san" -G Ninja -DCMAKE_BUILD_TYPE=Test \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS=-gline-tables-only \
  -DVANTOR_WERROR=ON -DVANTOR_FUZZ=ON -DVANTOR_FUZZ_SECONDS="$fuzz_seconds" \
  -DVANTOR_BENCH=OFF -DVANTOR_SHARED=ON
cmake --build "$root/build-san" -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$root/tools/lsan.supp

stage "checks: layering, no test double in the game, the first screen"
(cd "$root/build-san" && "${display[@]}" ctest --output-on-failure -j "$jobs" -L check \
  --timeout 600)
stage "unit tests, one process per program, shuffled"
"${display[@]}" bash "$root/tools/run_shuffled.sh" "$root/build-san"
stage "play scenarios, each on a display of its own"
(cd "$root/build-san" && ctest --output-on-failure -j "$jobs" -L play --timeout 900)
stage "play scenarios again: the same screenshots, byte for byte"
python3 "$root/tools/replay_twice.py" -j "$jobs" --against "$root/build-san/play-shots" \
  "$root/build-san/tests/play_runner" "$root/data" "$root/build-san/replay-shots" \
  "$root/tests/play/"*.play
stage "fuzz targets"
(cd "$root/build-san" && ctest --output-on-failure -j "$jobs" -L fuzz --timeout 900)
stage "done"
