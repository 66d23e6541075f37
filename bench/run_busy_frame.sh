#!/usr/bin/env bash
# The busy-frame and PNG-load benchmarks at 2 and at 8 Mesa renderer threads. The
# thread count is read when the first context is made, so each setting needs its own process.
# Within a process the busy frames run side by side in rounds: the engine (drawing into the
# window, with a target of its own, in full screen scaled to 1280x1024) and a plain OpenGL
# program straight into the window and through a framebuffer object in three orders
# (reordered only where sprites do not overlap: the same picture; sorted by texture: another
# picture; the scene's order), at 100, 300, 1,000 and 3,000 sprites, and the background alone
# as the floor; medians of the rounds, the CPU time of the process per frame and the texture
# binds per frame beside each. Then a full-screen present step by step.
# Usage: bench/run_busy_frame.sh [build folder] [extra benchmark arguments...]
# BUSY_ROUNDS (default 5) and BUSY_FRAMES (default 8, frames per round) set the rounds.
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
echo "== $(nproc) processors; $(uptime)"
for threads in 2 8; do
  echo "== LP_NUM_THREADS=$threads"
  LP_NUM_THREADS=$threads run "$bench" --benchmark_filter=Busy "$@"
done
echo "== $(uptime)"
