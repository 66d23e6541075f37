#!/usr/bin/env bash
# Runs the seeded explorer (play_runner --explore) over a range of seeds, each on an X
# display of its own, a few at a time, and sums up how they went: the seeds that passed,
# the levels ended, the actions, the leaves taken (each way of leaving, at each moment), and
# each failure with its kind. A failed seed keeps its
# output, its screenshots, its log and its steps in OUT/seed-N/; it plays again alone with
# play_runner --data data --explore N.
#
#   explore_seeds.sh BUILD FIRST COUNT [-j N] [--out DIR] [--steps N]
set -u
if [ $# -lt 3 ]; then
  echo "usage: $0 BUILD FIRST COUNT [-j N] [--out DIR] [--steps N]" >&2
  exit 2
fi
build=$1
first=$2
count=$3
shift 3
jobs=2
out=explore-runs
steps=()
while [ $# -gt 0 ]; do
  case $1 in
    -j) jobs=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    --steps) steps=(--explore-steps "$2"); shift 2 ;;
    *) echo "$0: unknown argument $1" >&2; exit 2 ;;
  esac
done
root=$(cd "$(dirname "$0")/.." && pwd)
runner=$build/tests/play_runner
[ -x "$runner" ] || { echo "$0: no $runner" >&2; exit 2; }
mkdir -p "$out"
out=$(cd "$out" && pwd)
run_seed() {
  local seed=$1 dir="$out/seed-$1"
  rm -rf "$dir"
  mkdir -p "$dir"
  nice bash "$root/tools/with_display.sh" "$runner" --data "$root/data" --shots "$dir" \
    --explore "$seed" "${steps[@]}" >"$dir/output.txt" 2>&1
  echo $? >"$dir/code"
}
export -f run_seed
export root runner out
export steps_args="${steps[*]:-}"
seq "$first" $((first + count - 1)) | xargs -P "$jobs" -I{} bash -c 'steps=($steps_args); run_seed {}'
passed=0 failed=0 levels=0 actions=0
declare -A kinds leaves
for seed in $(seq "$first" $((first + count - 1))); do
  dir="$out/seed-$seed"
  line=$(grep -h '^explore: seed [0-9]*:' "$dir/output.txt" | tail -1)
  [ -z "$line" ] && line="explore: seed $seed: FAILED, 0 levels ended, 0 actions: no result (code $(cat "$dir/code"))"
  l=$(sed -n 's/.* \([0-9]*\) levels ended.*/\1/p' <<<"$line")
  a=$(sed -n 's/.* \([0-9]*\) actions.*/\1/p' <<<"$line")
  for leave in $(sed -n 's/.*, left by \(.*\)$/\1/p' <<<"$line"); do
    leaves[$leave]=$(( ${leaves[$leave]:-0} + 1 ))
  done
  levels=$((levels + ${l:-0}))
  actions=$((actions + ${a:-0}))
  if [ "$(cat "$dir/code")" = 0 ]; then
    passed=$((passed + 1))
    rm -rf "$dir"
  else
    failed=$((failed + 1))
    # The first rule it broke: its kind is the word before the colon.
    broken=$(grep -h -m1 '^  broken: ' "$dir/output.txt")
    kind=$(sed -n 's/^  broken: \([a-z-]*\):.*/\1/p' <<<"$broken")
    kinds[${kind:-other}]=$(( ${kinds[${kind:-other}]:-0} + 1 ))
    echo "$line"
    [ -n "$broken" ] && echo "$broken"
  fi
done
echo "seeds $first..$((first + count - 1)): $passed passed, $failed failed; $levels levels ended, $actions actions"
[ ${#leaves[@]} -gt 0 ] && echo "leaves: $(for k in "${!leaves[@]}"; do echo "$k ${leaves[$k]}"; done | sort | paste -sd, - | sed 's/,/, /g')"
for k in "${!kinds[@]}"; do echo "  $k: ${kinds[$k]}"; done
[ "$failed" = 0 ]
