#!/usr/bin/env bash
# A longer fuzzing campaign than CI's, to run before landing a change to a reader: every
# target (or the ones named) for SECONDS each with a random seed, JOBS at a time; the inputs
# found grow a corpus kept in the output folder between campaigns, and every crash, leak,
# timeout or out-of-memory input is copied into the target's seeds (tests/fuzz/seeds/<target>)
# so that CI replays it from then on. Prints, per target: the seed, the runs, the crashes and
# the inputs executed per second.
#
#   fuzz_campaign.sh [-j JOBS] [-t SECONDS] [-o OUTPUT] <fuzz_targets program> [target...]
#
# The program is the sanitizer build's tests/fuzz_targets (clang, -DVANTOR_FUZZ=ON); build
# only it: cmake --build <build folder> --target fuzz_targets.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=4
seconds=60
out=
while getopts "j:t:o:" opt; do
  case $opt in
    j) jobs=$OPTARG ;;
    t) seconds=$OPTARG ;;
    o) out=$OPTARG ;;
    *) sed -n '2,12p' "$0"; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ $# -ge 1 ] || { sed -n '2,12p' "$0"; exit 2; }
bin=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
shift
[ -x "$bin" ] || { echo "no fuzz program at $bin"; exit 2; }
out=${out:-$(dirname "$bin")/fuzz-campaign}
mkdir -p "$out"
out=$(cd "$out" && pwd)
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in "$root"/tests/fuzz/*_fuzz.cpp; do targets+=("$(basename "$f" .cpp)"); done
fi

# one TARGET: a run of one target; its output in OUTPUT/TARGET.log.
one() {
  local t=$1 seed dir
  seed=$(( (RANDOM << 15 | RANDOM) + 1 ))
  dir="$out/$t"
  rm -rf "$dir/artifacts"
  mkdir -p "$dir/corpus" "$dir/artifacts"
  local seeds=("$root/tests/fuzz/seeds/$t")
  [ -d "${seeds[0]}" ] || seeds=()
  echo "seed $seed" > "$out/$t.log"
  ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} VANTOR_FUZZ_TARGET=$t \
    "$bin" -seed="$seed" -max_total_time="$seconds" -rss_limit_mb=2048 -malloc_limit_mb=1024 \
    -timeout=20 -print_final_stats=1 -artifact_prefix="$dir/artifacts/" "$dir/corpus" "${seeds[@]}" \
    >> "$out/$t.log" 2>&1
  echo "exit $?" >> "$out/$t.log"
}
export -f one
export bin out seconds root

printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'one {}'

# The findings become seeds; the table of the campaign.
printf '%-32s %11s %9s %7s %8s\n' target seed runs crashes exec/s
total_crashes=0
for t in "${targets[@]}"; do
  log="$out/$t.log"
  seed=$(awk '/^seed / { print $2; exit }' "$log")
  runs=$(awk '/^stat::number_of_executed_units:/ { print $2 }' "$log" | tail -1)
  rate=$(awk '/^stat::average_exec_per_sec:/ { print $2 }' "$log" | tail -1)
  crashes=0
  for a in "$out/$t/artifacts/"*; do
    [ -f "$a" ] || continue
    crashes=$((crashes + 1))
    mkdir -p "$root/tests/fuzz/seeds/$t"
    cp "$a" "$root/tests/fuzz/seeds/$t/$(basename "$a")"
    echo "  $t: $(basename "$a") saved as a seed (output in $log)" >&2
  done
  # A run that ended without its statistics died outside libFuzzer's checks.
  if [ -z "$runs" ] && [ $crashes -eq 0 ]; then crashes=1; echo "  $t: no statistics, see $log" >&2; fi
  total_crashes=$((total_crashes + crashes))
  printf '%-32s %11s %9s %7s %8s\n' "$t" "$seed" "${runs:--}" "$crashes" "${rate:--}"
done
echo "${#targets[@]} targets, $seconds s each, $total_crashes crashes (output in $out)"
[ $total_crashes -eq 0 ]
