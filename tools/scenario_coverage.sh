#!/usr/bin/env bash
# Which product functions the scenarios run: plays every tests/play/*.play on a build made
# with gcc --coverage, each on an X display of its own, several side by side, then prints the
# share of functions run for each folder (one library per folder) and the functions never run.
#
#   tools/scenario_coverage.sh [-j JOBS] [-b BUILD] [-o LIST] [scenario.play ...]
#
# The build (default build-cov) is made once with
#   cmake -S . -B build-cov -G Ninja -DCMAKE_BUILD_TYPE=Test -DVANTOR_TESTS=OFF \
#     -DVANTOR_BENCH=OFF -DCMAKE_CXX_FLAGS=--coverage -DCMAKE_C_FLAGS=--coverage \
#     -DCMAKE_EXE_LINKER_FLAGS=--coverage
#   cmake --build build-cov --target cuca play_runner
# Its counters are cleared first, so the figures are those of this run alone. A scenario that
# fails is reported and still counts. The list of functions never run goes to LIST (default
# BUILD/never_run.txt), one "file:line function" a line; its size is printed at the end.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=3
build=build-cov
list=""
while getopts "j:b:o:" opt; do
  case $opt in
    j) jobs=$OPTARG ;;
    b) build=$OPTARG ;;
    o) list=$OPTARG ;;
    *) echo "usage: $0 [-j JOBS] [-b BUILD] [-o LIST] [scenario.play ...]" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
case $build in /*) ;; *) build=$root/$build ;; esac
[ -n "$list" ] || list=$build/never_run.txt
runner=$build/tests/play_runner
if [ ! -x "$runner" ]; then
  echo "$0: no scenario runner at $runner (see the head of this script)" >&2
  exit 2
fi
if [ $# -gt 0 ]; then
  scenarios=("$@")
else
  scenarios=("$root"/tests/play/*.play)
fi

find "$build" -name '*.gcda' -delete
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export root runner work
play_one() {
  local name
  name=$(basename "$1" .play)
  if bash "$root/tools/with_display.sh" "$runner" --data "$root/data" \
       --shots "$work/shots/$name" "$1" >"$work/$name.log" 2>&1; then
    echo "ran    $name"
  else
    echo "FAILED $name (the run still counts; log: $work/$name.log)"
    cp "$work/$name.log" "$build/$name.coverage.log" 2>/dev/null
  fi
}
export -f play_one
export build
start=$(date +%s)
printf '%s\n' "${scenarios[@]}" | xargs -P "$jobs" -I{} bash -c 'play_one "$1"' _ {}
echo "scenarios: ${#scenarios[@]} in $(( $(date +%s) - start )) s"

# gcov's JSON for every object file (those no scenario reached have counters of zero).
mkdir -p "$work/gcov"
find "$build/CMakeFiles" -name '*.gcno' | while read -r gcno; do
  dir=$(dirname "$gcno")
  (cd "$work/gcov" && gcov --json-format --stdout --object-directory "$dir" "${gcno%.gcno}.o" \
     2>/dev/null) >>"$work/gcov/all.jsonl"
done

python3 - "$root" "$work/gcov/all.jsonl" "$list" <<'PY'
import json, os, sys
root, data, out = sys.argv[1], sys.argv[2], sys.argv[3]
product = ("src/", "hom/", "game/", "cutscene/", "platform/")
funcs = {}  # (file, line, name) -> runs; an inline function counts once, run anywhere
with open(data) as f:
    for line in f:
        line = line.strip()
        if not line.startswith("{"):
            continue
        record = json.loads(line)
        cwd = record.get("current_working_directory", root)
        for fobj in record.get("files", []):
            path = os.path.normpath(os.path.join(cwd, fobj["file"]))
            if not path.startswith(root + "/"):
                continue
            rel = path[len(root) + 1:]
            if not rel.startswith(product):
                continue
            for fn in fobj.get("functions", []):
                key = (rel, fn["start_line"], fn.get("demangled_name", fn["name"]))
                funcs[key] = max(funcs.get(key, 0), fn["execution_count"])
folders = {}
for (rel, _, _), runs in funcs.items():
    folder = os.path.dirname(rel)
    total, ran = folders.get(folder, (0, 0))
    folders[folder] = (total + 1, ran + (runs > 0))
print("%-22s %7s %7s %6s" % ("folder", "run", "total", "share"))
all_total = all_ran = 0
for folder in sorted(folders):
    total, ran = folders[folder]
    all_total += total
    all_ran += ran
    print("%-22s %7d %7d %5.1f%%" % (folder, ran, total, 100.0 * ran / total))
never = sorted(k for k, runs in funcs.items() if runs == 0)
with open(out, "w") as f:
    for rel, line, name in never:
        f.write("%s:%d %s\n" % (rel, line, name))
print("%-22s %7d %7d %5.1f%%" % ("all", all_ran, all_total, 100.0 * all_ran / max(all_total, 1)))
print("functions never run: %d (listed in %s)" % (len(never), out))
PY
