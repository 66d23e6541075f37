#!/usr/bin/env bash
# Runs every test program of a build with all its tests in one process, shuffled and repeated,
# so that a test that leaks global state into another, or needs another to run first, fails:
#
#   run_shuffled.sh [-j JOBS] <build dir> [seed [repeat]]
#
# Each executable <build dir>/tests/test_* runs once, from <build dir>/tests (as under CTest),
# with --gtest_shuffle --gtest_repeat=<repeat, 2> --gtest_random_seed=<seed, 7; also
# VANTOR_SHUFFLE_SEED>. Programs run one at a time on the current display (wrap the call in
# xvfb-run where there is none), or with -j, up to JOBS side by side, each on an X display
# of its own (tools/with_display.sh), so no window test sees another program's windows.
# Prints each program's verdict, the failed tests and the command that repeats a failure;
# exits non-zero when any program fails or none is found.
set -u

jobs=1
if [ "${1:-}" = "-j" ]; then
  jobs=${2:-}
  shift 2 || true
fi
if [ $# -lt 1 ] || [ $# -gt 3 ] || ! [[ "$jobs" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: $0 [-j JOBS] <build dir> [seed [repeat]]" >&2
  exit 2
fi
with_display=$(cd "$(dirname "$0")" && pwd)/with_display.sh
build=$(cd "$1" && pwd) || exit 2
seed=${2:-${VANTOR_SHUFFLE_SEED:-7}}
repeat=${3:-2}
tests="$build/tests"
if ! [[ "$seed" =~ ^[0-9]+$ && "$repeat" =~ ^[0-9]+$ ]]; then
  echo "$0: seed and repeat are whole numbers" >&2
  exit 2
fi

programs=()
while IFS= read -r p; do programs+=("$p"); done < <(
  find "$tests" -maxdepth 1 -type f -name 'test_*' -perm -u+x 2>/dev/null | sort)
if [ ${#programs[@]} -eq 0 ]; then
  echo "$0: no test programs (test_*) in $tests" >&2
  exit 1
fi

logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
args=(--gtest_shuffle "--gtest_repeat=$repeat" "--gtest_random_seed=$seed")
failed=()
echo "Shuffled run: seed $seed, $repeat repeats, ${#programs[@]} programs, $jobs at a time"
run_one() {
  local name display=()
  name=$(basename "$1")
  [ "$jobs" -gt 1 ] && display=(bash "$with_display")
  (cd "$tests" && "${display[@]}" "$1" "${args[@]}") >"$logs/$name.log" 2>&1
  echo $? >"$logs/$name.rc"
}
# LeakSanitizer's own tracer can crash while it stops the threads at exit on a busy machine
# (a fault of the tracer, after every test passed); such a program runs again, alone, once
# the others are done. A leak it finds is reported otherwise and is not run again.
tracer_failed() {
  local log=$logs/$1.log
  [ "$(cat "$logs/$1.rc")" -ne 0 ] && grep -q "LeakSanitizer has encountered a fatal error" "$log" &&
    grep -q '^\[  PASSED  \]' "$log" && ! grep -q '^\[  FAILED  \]' "$log"
}
# The longest programs start first, so the last one to finish is a short one.
running=0
for program in $(ls -S "${programs[@]}"); do
  if [ "$running" -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
  run_one "$program" &
  running=$((running + 1))
done
wait
for program in "${programs[@]}"; do
  name=$(basename "$program")
  # Up to three more runs: the tracer's fault was seen twice in a row on a loaded machine.
  for _ in 1 2 3; do
    tracer_failed "$name" || break
    echo "note: $name: LeakSanitizer's tracer failed at exit; running it again, alone"
    run_one "$program"
  done
done
for program in "${programs[@]}"; do
  name=$(basename "$program")
  log="$logs/$name.log"
  rc=$(cat "$logs/$name.rc" 2>/dev/null || echo 1)
  if [ "$rc" -eq 0 ]; then
    echo "PASS $name"
    continue
  fi
  failed+=("$name")
  echo "FAIL $name (exit $rc)"
  # The failed tests of every repeat, each once; a crash's report (tools/crash_report.sh: the
  # signal, every thread's stack, then a sanitizer's report) whole, from the lines before it
  # (the test that ran); else the end of the output.
  failures=$(grep '^\[  FAILED  \] [^0-9]' "$log" | sed 's/ ([0-9]* ms)$//' | sort -u)
  [ -n "$failures" ] && echo "$failures" | sed 's/^/    /'
  crash=$(grep -n -m 1 '^=== crash report: ' "$log" | cut -d: -f1)
  if [ -n "$crash" ]; then
    tail -n "+$((crash > 5 ? crash - 5 : 1))" "$log" | sed 's/^/    /'
  elif [ -z "$failures" ]; then
    tail -n 30 "$log" | sed 's/^/    /'
  fi
  echo "    again: (cd $tests && ./$name ${args[*]})"
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "Shuffled run failed (seed $seed): ${failed[*]}"
  exit 1
fi
echo "Shuffled run passed (seed $seed)"
