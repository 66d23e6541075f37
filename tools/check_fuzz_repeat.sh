#!/usr/bin/env bash
# Runs CI's fuzz stage (every fuzz target on its seeds and its fixed number of inputs, see
# tools/run_fuzzer.sh) twice on one build and compares what each target ran: the lines
# libFuzzer prints for its start, each new or reduced input and its end (coverage, features,
# corpus, the mutations that made the input) and its counts, with speed and memory left
# out. Its "pulse" lines are left out too: libFuzzer prints one at each power of two of the
# inputs run only once two seconds have passed, so they follow the machine's speed. The second
# run has a longer environment and another number of jobs, so that a target whose inputs
# depend on where memory lies or on timing shows up. Fails naming each target that differs.
#
#   check_fuzz_repeat.sh [build folder (default build-san)] [jobs (default nproc)] [targets]
# (targets: a CTest -R pattern, e.g. 'image_fuzz|item_finder_fuzz'; default every target)
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build-san}" && pwd)
jobs=${2:-$(nproc)}
only=${3:+-R $3}
out="$build/fuzz-repeat"
rm -rf "$out"
mkdir -p "$out"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$root/tools/lsan.supp

# stage N JOBS: one fuzz stage; each target's lines into $out/N/<target>.
stage() {
  local n=$1 j=$2 status=0
  mkdir -p "$out/$n"
  (cd "$build" && ctest -L fuzz $only -j "$j" --timeout 900 > "$out/$n.ctest" 2>&1) || status=$?
  python3 - "$build/Testing/Temporary/LastTest.log" "$out/$n" <<'PY'
import re, sys
log, folder = sys.argv[1], sys.argv[2]
name = None
lines = {}
keep = re.compile(r"^#\d+\s+(INITED|NEW|REDUCE|DONE)\b|^stat::(number_of_executed_units|new_units_added)")
for line in open(log, errors="replace"):
    m = re.match(r"^\d+/\d+ Testing: (\S+)", line)
    if m:
        name = m.group(1)
        lines[name] = []
        continue
    if line.startswith("<end of output>"):
        name = None
        continue
    if name and keep.search(line):
        # Speed and memory differ from run to run; what was run does not.
        line = re.sub(r"\s*exec/s: \d+", "", line)
        line = re.sub(r"\s*rss: \d+Mb", "", line)
        lines[name].append(line.rstrip("\n"))
for target, text in lines.items():
    with open(f"{folder}/{target}", "w") as f:
        f.write("\n".join(text) + "\n")
PY
  return $status
}

stage 1 "$jobs" || { cat "$out/1.ctest"; echo "the first fuzz stage failed"; exit 1; }
pad=$(head -c 3000 /dev/zero | tr '\0' x)
VANTOR_FUZZ_REPEAT_PAD=$pad stage 2 $((jobs > 1 ? jobs - 1 : 2)) ||
  { cat "$out/2.ctest"; echo "the second fuzz stage failed"; exit 1; }

differ=()
count=0
for first in "$out"/1/*; do
  target=$(basename "$first")
  count=$((count + 1))
  if ! cmp -s "$first" "$out/2/$target"; then
    differ+=("$target")
    echo "== $target ran other inputs the second time:"
    diff "$first" "$out/2/$target" | head -n 6
  fi
done
[ "$count" -gt 0 ] || { echo "no fuzz target ran"; exit 1; }
if [ "${#differ[@]}" -gt 0 ]; then
  echo "${#differ[@]} of $count fuzz targets ran other inputs on a second run: ${differ[*]}"
  exit 1
fi
echo "all $count fuzz targets ran the same inputs twice"
