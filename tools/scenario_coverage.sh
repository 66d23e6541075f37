#!/usr/bin/env bash
# Which product functions the scenarios run, and which nothing runs at all: on a build made
# with gcc --coverage it plays every tests/play/*.play and every multi-start check script
# (tests/play/check_*.sh), each on an X display of its own, several side by side, and counts
# the functions they ran; then it runs every unit test program and every fuzz target on its
# seeds and counts again. It prints, for each folder (one library per folder), the functions
# the scenarios and check scripts ran, those anything ran, and their number; then the
# functions nothing ran, by folder.
#
#   tools/scenario_coverage.sh [-j JOBS] [-b BUILD] [-o LIST] [-s] [scenario.play ...]
#
# -s: scenarios only (no check scripts, unit tests or fuzz seeds). The build (default
# build-cov) is made once with
#   cmake -S . -B build-cov -G Ninja -DCMAKE_BUILD_TYPE=Test -DVANTOR_BENCH=OFF \
#     -DVANTOR_FUZZ_REPLAY=ON -DCMAKE_CXX_FLAGS=--coverage -DCMAKE_C_FLAGS=--coverage \
#     -DCMAKE_EXE_LINKER_FLAGS=--coverage
#   cmake --build build-cov
# Its counters are cleared first, so the figures are those of this run alone. A scenario or
# script that fails is reported and still counts. The functions the scenarios and scripts
# never ran go to LIST (default BUILD/never_run.txt), one "file:line function" a line, and
# those nothing ran to LIST with ".nothing" added.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=3
build=build-cov
list=""
only_scenarios=0
while getopts "j:b:o:s" opt; do
  case $opt in
    j) jobs=$OPTARG ;;
    b) build=$OPTARG ;;
    o) list=$OPTARG ;;
    s) only_scenarios=1 ;;
    *) echo "usage: $0 [-j JOBS] [-b BUILD] [-o LIST] [-s] [scenario.play ...]" >&2; exit 2 ;;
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
scripts=()
[ $only_scenarios = 1 ] || scripts=("$root"/tests/play/check_*.sh)

find "$build" -name '*.gcda' -delete
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export root runner work build
play_one() {
  local name
  name=$(basename "$1")
  name=${name%.*}
  case $1 in
    *.play) set -- "$runner" --data "$root/data" --shots "$work/shots/$name" "$1" ;;
    # Every check script takes the runner, the data, an output folder and tests/play.
    *.sh) set -- bash "$1" "$runner" "$root/data" "$work/shots/$name" "$root/tests/play" ;;
  esac
  if bash "$root/tools/with_display.sh" "$@" >"$work/$name.log" 2>&1; then
    echo "ran    $name"
  else
    echo "FAILED $name (the run still counts; log: $build/$name.coverage.log)"
    cp "$work/$name.log" "$build/$name.coverage.log" 2>/dev/null
  fi
}
export -f play_one

# gcov's JSON for every object file of the build, the platform's included (those nothing
# reached have counters of zero).
collect() {
  local out=$1
  : >"$out"
  mkdir -p "$work/gcov"
  find "$build" -name '*.gcno' | while read -r gcno; do
    (cd "$work/gcov" && gcov --json-format --stdout --object-directory "$(dirname "$gcno")" \
       "${gcno%.gcno}.o" 2>/dev/null) >>"$out"
  done
}

start=$(date +%s)
# The long scripts first, so they do not run alone at the end.
printf '%s\n' "${scripts[@]}" "${scenarios[@]}" | grep . |
  xargs -P "$jobs" -I{} bash -c 'play_one "$1"' _ {}
echo "scenarios: ${#scenarios[@]}, check scripts: ${#scripts[@]}, in $(( $(date +%s) - start )) s"
collect "$work/played.jsonl"

if [ $only_scenarios = 0 ]; then
  start=$(date +%s)
  if ! bash "$root/tools/run_shuffled.sh" -j "$jobs" "$build" 7 1 >"$work/unit.log" 2>&1; then
    echo "some unit tests failed (they still count; log: $build/unit.coverage.log)"
    cp "$work/unit.log" "$build/unit.coverage.log"
  fi
  replay=$build/tests/fuzz_replay
  if [ -x "$replay" ]; then
    for seeds in "$root"/tests/fuzz/seeds/*/; do
      target=$(basename "$seeds")
      [ -f "$root/tests/fuzz/$target.cpp" ] || continue
      # Some targets write their input to a file in the working folder.
      (cd "$work" && VANTOR_FUZZ_TARGET=$target "$replay" "$seeds") >>"$work/fuzz.log" 2>&1 ||
        echo "fuzz seeds of $target: failed (they still count)"
    done
  else
    echo "no $replay: fuzz seeds not counted (configure with -DVANTOR_FUZZ_REPLAY=ON)"
  fi
  echo "unit tests and fuzz seeds in $(( $(date +%s) - start )) s"
  collect "$work/all.jsonl"
else
  cp "$work/played.jsonl" "$work/all.jsonl"
fi

python3 - "$root" "$work/played.jsonl" "$work/all.jsonl" "$list" <<'PY'
import json, os, sys
root, played_data, all_data, out = sys.argv[1:5]
product = ("src/", "hom/", "game/", "cutscene/", "platform/")

def read(data):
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
    return funcs

played = read(played_data)
anything = read(all_data)
for key in played:
    anything.setdefault(key, 0)
folders = {}
for key, runs in anything.items():
    folder = os.path.dirname(key[0])
    total, ran, ran_any = folders.get(folder, (0, 0, 0))
    folders[folder] = (total + 1, ran + (played.get(key, 0) > 0), ran_any + (runs > 0))
print("%-22s %9s %6s %9s %6s %7s" % ("folder", "played", "share", "anything", "share", "total"))
t_all = p_all = a_all = 0
for folder in sorted(folders):
    total, ran, ran_any = folders[folder]
    t_all += total
    p_all += ran
    a_all += ran_any
    print("%-22s %9d %5.1f%% %9d %5.1f%% %7d" %
          (folder, ran, 100.0 * ran / total, ran_any, 100.0 * ran_any / total, total))
print("%-22s %9d %5.1f%% %9d %5.1f%% %7d" %
      ("all", p_all, 100.0 * p_all / max(t_all, 1), a_all, 100.0 * a_all / max(t_all, 1), t_all))
never = sorted(k for k in anything if played.get(k, 0) == 0)
with open(out, "w") as f:
    for rel, line, name in never:
        f.write("%s:%d %s\n" % (rel, line, name))
nothing = sorted(k for k, runs in anything.items() if runs == 0)
with open(out + ".nothing", "w") as f:
    for rel, line, name in nothing:
        f.write("%s:%d %s\n" % (rel, line, name))
print("functions the scenarios and check scripts never ran: %d (listed in %s)" % (len(never), out))
print("functions nothing ran (scenario, check script, unit test, fuzz seed): %d (in %s), by folder:"
      % (len(nothing), out + ".nothing"))
by_folder = {}
for rel, _, _ in nothing:
    by_folder[os.path.dirname(rel)] = by_folder.get(os.path.dirname(rel), 0) + 1
for folder in sorted(by_folder):
    print("  %-22s %6d" % (folder, by_folder[folder]))
PY
