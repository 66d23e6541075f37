#!/usr/bin/env bash
# Installs what is needed, builds and runs every test: the unit tests (gcc, warnings as
# errors), the same tests under AddressSanitizer and UndefinedBehaviorSanitizer (clang),
# and each libFuzzer target for a bounded time.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install_deps.sh"
jobs=$(nproc)
fuzz_seconds=${VANTOR_FUZZ_SECONDS:-10}

cmake -S "$root" -B "$root/build-test" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVANTOR_WERROR=ON -DVANTOR_BENCH=ON
cmake --build "$root/build-test" -j "$jobs"
(cd "$root/build-test" && xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --output-on-failure -j "$jobs" --timeout 600)

cmake -S "$root" -B "$root/build-fuzz" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DVANTOR_FUZZ=ON \
  -DVANTOR_FUZZ_SECONDS="$fuzz_seconds" -DVANTOR_BENCH=OFF
cmake --build "$root/build-fuzz" -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$root/tools/lsan.supp
(cd "$root/build-fuzz" && xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --output-on-failure -j "$jobs" --timeout 900)
