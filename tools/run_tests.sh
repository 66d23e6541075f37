#!/usr/bin/env bash
# Installs what is needed, builds and runs every test, in two builds:
#  1. gcc, warnings as errors: the game, the benchmarks and the test programs; every test
#     in its own process (CTest), plus the layering and test-double checks.
#  2. clang with AddressSanitizer, UndefinedBehaviorSanitizer and libFuzzer: each test
#     program once in one process, shuffled and repeated, the play scenarios (the real
#     program under the display), then each fuzz target for a bounded time.
# Both build without optimisation or debug information (build type "Test"), each library
# as a unity build, the test programs over one precompiled header.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install_deps.sh"
jobs=$(nproc)
fuzz_seconds=${VANTOR_FUZZ_SECONDS:-10}
display=(xvfb-run -a -s "-screen 0 1280x1024x24")
started=$(date +%s)
stage() { echo "== $1 ($(($(date +%s) - started)) s)"; }

stage "gcc build"
cmake -S "$root" -B "$root/build-test" -G Ninja -DCMAKE_BUILD_TYPE=Test -DVANTOR_WERROR=ON
cmake --build "$root/build-test" -j "$jobs"
stage "unit tests, one process each"
# The scenarios run once, under the sanitizers below: their windows here would take the
# focus from the tests that type into a window of their own on the same display.
(cd "$root/build-test" && "${display[@]}" ctest --output-on-failure -j "$jobs" -LE play \
  --timeout 600)

stage "sanitizer build"
cmake -S "$root" -B "$root/build-fuzz" -G Ninja -DCMAKE_BUILD_TYPE=Test \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS=-gline-tables-only \
  -DVANTOR_FUZZ=ON -DVANTOR_FUZZ_SECONDS="$fuzz_seconds" -DVANTOR_BENCH=OFF -DVANTOR_SHARED=ON
cmake --build "$root/build-fuzz" -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$root/tools/lsan.supp
stage "unit tests under the sanitizers, one process per program, shuffled"
"${display[@]}" bash "$root/tools/run_shuffled.sh" "$root/build-fuzz"
stage "play scenarios under the sanitizers"
(cd "$root/build-fuzz" && "${display[@]}" ctest --output-on-failure -j "$jobs" -L play --timeout 600)
stage "fuzz targets"
(cd "$root/build-fuzz" && "${display[@]}" ctest --output-on-failure -j "$jobs" -L fuzz --timeout 900)
stage "done"
