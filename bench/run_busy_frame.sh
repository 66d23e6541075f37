#!/usr/bin/env bash
# The busy-frame and PNG-load benchmarks at 2 and at 8 Mesa renderer threads. The
# thread count is read when the first context is made, so each setting needs its own process.
# Usage: bench/run_busy_frame.sh [build folder] [extra benchmark arguments...]
set -eu
build=${1:-build}
shift || true
bench="$build/bench/vantor_bench"
if [ ! -x "$bench" ]; then
  echo "no benchmark program at $bench" >&2
  exit 2
fi
run() {
  if [ -n "${DISPLAY:-}" ]; then
    "$@"
  else
    xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
  fi
}
for threads in 2 8; do
  echo "== LP_NUM_THREADS=$threads"
  LP_NUM_THREADS=$threads run "$bench" --benchmark_filter=Busy "$@"
done
