#!/usr/bin/env bash
# The crash reports of the test stages at work (tools/crash_report.sh, set up here the way
# tools/run_tests.sh sets it up for its stages): a program of five threads
# (tests/tools/crash_on_purpose.cpp) dies by SIGSEGV in one of them, then by SIGABRT, while
# the others wait in functions of their own. Each time its output must hold the signal and,
# for every thread, a frame that names the thread's function with its file and line; the
# program must die as it would have without the reporter (by the signal; under
# AddressSanitizer, whose report must follow, with its exit code); the same report must be in
# the crash folder, there too when the program's output went nowhere, and in what
# tools/run_tests.sh prints of that folder. A program that ends without a signal says
# nothing more.
#
#   check_crash_report.sh <crash_on_purpose> <libvantor_crash_report.so> <crash_report.sh>
#                         <work folder> <sanitized: yes|no>
set -u
program=$1 library=$2 setup=$3 work=$4 sanitized=$5
# shellcheck source=../../tools/crash_report.sh
. "$setup"
rm -rf "$work"
mkdir -p "$work"
crash_report_start "$library" "$work/crashes" || exit 1
status=0
fail() {
  echo "FAIL: $*"
  status=1
}

# "<LWP> <function> <file>:<line>" for each thread of the report in file $1: the first frame
# of that thread in crash_on_purpose.cpp ("-" where it has none).
threads_of() {
  awk '
    /^=== crash report: / { inside = 1; next }
    /^=== end of the crash report/ { inside = 0 }
    !inside { next }
    /^Thread [0-9]+ \(/ {
      n++; lwp[n] = $0; sub(/.*\(LWP /, "", lwp[n]); sub(/\).*/, "", lwp[n]); next
    }
    n && found[n] == "" && /^#[0-9]+ / && / at [^ ]*crash_on_purpose\.cpp:[0-9]+$/ {
      # "#6  0x... in ns::Name() () at /path/file.cpp:45" or "#0  Name () at ...": Name.
      frame = $0
      sub(/^#[0-9]+ +(0x[0-9a-f]+ in )?/, "", frame)
      place = frame; sub(/.* at /, "", place); sub(/.*\//, "", place)
      name = frame; sub(/ at [^ ]*$/, "", name); sub(/ \([^()]*\)$/, "", name)
      sub(/\(.*$/, "", name); sub(/.*::/, "", name)
      found[n] = name " " place
    }
    END { for (t = 1; t <= n; t++) print lwp[t], (found[t] == "" ? "-" : found[t]) }
  ' "$1"
}

# check <segv|abort> <signal> <the crashing function>
check() {
  local how=$1 signal=$2 crasher=$3 out=$work/$1.out rc lwp names report
  "$program" "$how" > "$out" 2>&1
  rc=$?
  echo "--- crash_on_purpose $how: exit $rc; its output:"
  cat "$out"
  echo "---"
  grep -q "^=== crash report: $signal " "$out" || fail "$how: no report naming $signal"
  grep -q "^=== end of the crash report of pid " "$out" || fail "$how: the report has no end"
  names=$(threads_of "$out")
  echo "$how: each thread's first frame in crash_on_purpose.cpp:"
  echo "${names:-  (none)}" | sed 's/^/  /'
  [ "$(echo "$names" | grep -c .)" -eq 5 ] || fail "$how: not five threads in the report"
  echo "$names" | awk '$2 == "-"' | grep -q . && fail "$how: a thread without a frame of its function"
  local expected got
  expected=$(printf '%s\n' "$crasher" WaitOnCondition SleepInLoop ReadFromPipe main | sort)
  got=$(echo "$names" | awk '{ print $2 }' | sort)
  [ "$expected" = "$got" ] || fail "$how: the threads' functions are $(echo $got), not $(echo $expected)"
  echo "$names" | awk '$2 != "-" && $3 !~ /^crash_on_purpose\.cpp:[0-9]+$/' | grep -q . &&
    fail "$how: a frame without its file and line"
  # The thread the header names is the one that crashed, and gdb shows its handler's frame.
  lwp=$(sed -n "s/^=== crash report: $signal ([a-z ]*) in thread \([0-9]*\) .*/\1/p" "$out")
  [ "$(echo "$names" | awk -v lwp="$lwp" '$1 == lwp { print $2 }')" = "$crasher" ] ||
    fail "$how: the thread named in the header ($lwp) is not the one in $crasher"
  grep -q "<signal handler called>" "$out" || fail "$how: no signal handler frame"
  # The program dies as it would have without the reporter.
  if [ "$signal" = SIGSEGV ] && [ "$sanitized" = yes ]; then
    [ "$rc" -ne 0 ] && [ "$rc" -lt 128 ] || fail "$how: exit $rc, not AddressSanitizer's"
    sed -n '/^=== end of the crash report/,$p' "$out" |
      grep -q "ERROR: AddressSanitizer: SEGV on unknown address" ||
      fail "$how: AddressSanitizer's report does not follow"
    grep -qE "#[0-9]+ 0x[0-9a-f]+ in .*$crasher\(\) .*crash_on_purpose\.cpp:[0-9]+" "$out" ||
      fail "$how: AddressSanitizer's stack has no line of $crasher"
  else
    local number
    number=$(kill -l "$signal")
    [ "$rc" -eq $((128 + number)) ] || fail "$how: exit $rc, not death by $signal"
  fi
  # The same report in the crash folder.
  report=$(ls "$work/crashes"/crash_on_purpose-*.crash 2>/dev/null)
  if [ "$(echo "$report" | grep -c .)" -ne 1 ]; then
    fail "$how: not one report in the crash folder: $report"
  else
    sed -n '/^=== crash report: /,/^=== end of the crash report/p' "$out" |
      cmp -s - <(sed -n '/^=== crash report: /,/^=== end of the crash report/p' "$report") ||
      fail "$how: the crash folder's report is not the one in the output"
    mv "$report" "$work/crashes/shown/"
  fi
}

check segv SIGSEGV WriteThroughNull
check abort SIGABRT CallAbort

# Its output hidden, the report still reaches the folder, and what tools/run_tests.sh prints
# of the folder when a stage ends (crash_report_print) holds it whole.
"$program" segv > /dev/null 2>&1
crash_report_print > "$work/printed.out"
if ! grep -q "^== crash report crash_on_purpose-[0-9]*\.crash" "$work/printed.out" ||
   ! grep -q "^=== crash report: SIGSEGV " "$work/printed.out" ||
   [ "$(threads_of "$work/printed.out" | awk '$2 != "-"' | grep -c .)" -ne 5 ]; then
  fail "hidden output: the stage's print of the crash folder has no whole report"
fi
ls "$work/crashes"/*.crash > /dev/null 2>&1 && fail "hidden output: a report printed twice"

# No signal, no report.
"$program" exit > "$work/exit.out" 2>&1
rc=$?
[ "$rc" -eq 3 ] || fail "exit: exit $rc, not 3"
grep -q "crash report" "$work/exit.out" && fail "exit: a report without a crash"
ls "$work/crashes"/*.crash > /dev/null 2>&1 && fail "exit: a report file without a crash"
[ "$(cat "$work/exit.out")" = "started 4 threads" ] || fail "exit: more output than the program's"

[ "$status" -eq 0 ] && echo "crash reports: every thread named with its file and line"
exit "$status"
