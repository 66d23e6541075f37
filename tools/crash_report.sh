# Crash reports for the test stages, sourced (". tools/crash_report.sh") by tools/run_tests.sh
# and by the check that shows them working (tests/tools/check_crash_report.sh).
#
#   crash_report_start <library> <folder>
#     Every program started after this (the game, the scenario runner, a test program, a
#     script and whatever it starts) loads the crash reporter <library>
#     (libvantor_crash_report.so, built from tools/crash_report/crash_report.c by every build)
#     through LD_PRELOAD. A program that gets SIGSEGV, SIGBUS, SIGABRT, SIGFPE or SIGILL then
#     writes, on its standard error and into <folder>/<program>-<pid>.crash, the signal and
#     the stack of every thread (gdb: functions, files and lines), and dies by that signal
#     as it would have (under AddressSanitizer its own report follows). Reports an earlier
#     run left in <folder> are removed.
#   crash_report_print
#     Prints each report written into the folder since the last call (whole: a script may
#     have hidden the program's own output), and moves it to <folder>/shown.
#   crash_report_stop
#     Programs started after it load no reporter.
# A program started with a cleared environment (env -i, as tools/run_fuzzer.sh starts the fuzz
# targets) has no reporter unless LD_PRELOAD, VANTOR_CRASH_DIR and VANTOR_CRASH_GDB are passed.

crash_report_start() {
  local library=$1 folder=$2 entry kept=()
  if ! [ -f "$library" ]; then
    echo "crash_report_start: no crash reporter at $library" >&2
    return 1
  fi
  if ! command -v "${VANTOR_CRASH_GDB:-gdb}" > /dev/null; then
    echo "crash_report_start: no gdb (tools/install_deps.sh installs it)" >&2
    return 1
  fi
  mkdir -p "$folder/shown" || return 1
  rm -f "$folder"/*.crash "$folder"/shown/*.crash
  VANTOR_CRASH_DIR=$(cd "$folder" && pwd)
  VANTOR_CRASH_GDB=$(command -v "${VANTOR_CRASH_GDB:-gdb}")
  # Another reporter already there (a check run by CI's stage) gives way to this one.
  for entry in ${LD_PRELOAD:-}; do
    [[ "$entry" == */libvantor_crash_report.so ]] || kept+=("$entry")
  done
  kept+=("$(cd "$(dirname "$library")" && pwd)/$(basename "$library")")
  LD_PRELOAD="${kept[*]}"
  export VANTOR_CRASH_DIR VANTOR_CRASH_GDB LD_PRELOAD
}

crash_report_print() {
  local folder=${VANTOR_CRASH_DIR:-} report
  [ -n "$folder" ] && [ -d "$folder" ] || return 0
  for report in "$folder"/*.crash; do
    [ -e "$report" ] || continue
    echo "== crash report $(basename "$report") (also in its test's output, where its script kept that):"
    cat "$report"
    mv "$report" "$folder/shown/"
  done
}

crash_report_stop() {
  local entry kept=()
  for entry in ${LD_PRELOAD:-}; do
    [[ "$entry" == */libvantor_crash_report.so ]] || kept+=("$entry")
  done
  if [ ${#kept[@]} -gt 0 ]; then
    export LD_PRELOAD="${kept[*]}"
  else
    unset LD_PRELOAD
  fi
}
