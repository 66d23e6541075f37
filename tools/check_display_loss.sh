#!/usr/bin/env bash
# Starts the game program on the demo data on an X server of its own and kills the server, as
# when the session ends or the display goes away, at several moments of the program's start
# and of its end: the program must end (not hang in a wait on the dead connection, spin, or
# crash; it ends itself 8 s after it has seen the loss), and save what a quit saves where it has something to save.
#
#   check_display_loss.sh <program> <data folder>            every moment, one start each
#   check_display_loss.sh <program> <data folder> <moment>    one of them:
#     start:<log line>:<seconds>   the server killed that long after the log line
#     menu                         at the main menu: the quit's save, the log and terminal told
#     term:<seconds>               at the main menu SIGTERM, the server killed that long after
#     hup:<seconds>                the same with SIGHUP, as when a remote session that carries
#                                  the display drops
set -u
program=$1
data=$2
if [ $# -lt 3 ]; then
  moments=(
    "start:Starting up application:0"   # before the window
    # While the window and its GL visual are made: a crash in the GL library over the dead
    # server, which only the display's closed socket tells from a fault of the program's own.
    "start:Starting up application:0.05"
    "start:Starting up application:0.1"
    "start:Starting up application:0.2"
    "start:Input initializes:0.3"       # the splash on the worker thread
    "start:GAINED FOCUS:0"              # the window's first focus
    "menu"
    "term:0" "term:0.2" "term:0.5" "term:1"
    "hup:0" "hup:0.5"
  )
  failed=0
  for moment in "${moments[@]}"; do
    echo "== $moment"
    bash "$0" "$program" "$data" "$moment"
    code=$?
    [ "$code" = 77 ] && exit 77
    [ "$code" = 0 ] || failed=$((failed + 1))
  done
  echo "$failed of ${#moments[@]} moments failed"
  [ "$failed" = 0 ]
  exit
fi
moment=$3
audio_driver=dummy
# An end that the display cuts short leaves what the process held; leaks are not this
# check's subject (a sanitizer's other reports are).
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
case "$moment" in
  start:*)
    rest=${moment#start:}
    wait_for=${rest%:*}
    delay=${rest##*:}
    ;;
  *) delay=0 ;;
esac
source "$(dirname "$0")/game_to_main_menu.sh"
touch "$work/before-loss"
case "$moment" in
  start:*) sleep "$delay" ;;
  menu) sleep 3 ;;
  term:* | hup:*)
    sleep 1
    signal=${moment%%:*}
    kill "-${signal^^}" "$game"
    sleep "${moment#*:}"
    ;;
esac
kill -KILL "$server"
wait "$server" 2>/dev/null
server=
lost=$(date +%s.%N)
# The program ends itself 8 s after it has seen the loss (code 3, below), and sees it sooner
# or later as the machine is busy: thirty seconds by the clock tell a hang from a slow machine.
began=$EPOCHREALTIME
ended=
while :; do
  if ! kill -0 "$game" 2>/dev/null; then ended=yes; break; fi
  now=$EPOCHREALTIME
  [ $(( (${now/./} - ${began/./}) / 1000 )) -ge 30000 ] && break
  sleep 0.05
done
if [ -z "$ended" ]; then
  cpu=$(ps -o %cpu= -p "$game" 2>/dev/null)
  echo "the program still runs 30 s after its display went away (cpu ${cpu:-?} %)"
  tail -5 "$work/out.txt"
  exit 1
fi
wait "$game"
code=$?
game=
python3 -c 'import sys, time; print("the program ended %.1f s after the display went away, exit code %s"
      % (time.time() - float(sys.argv[1]), sys.argv[2]))' "$lost" "$code"
# Code 3 is the program's own last resort: something still waited on the dead display.
if [ "$code" = 3 ] || { [ "$code" -gt 128 ] && [ "$code" -lt 192 ]; }; then
  echo "not an ordinary end"
  tail -5 "$work/out.txt"
  exit 1
fi
# A sanitizer's report ends the program with an ordinary-looking code.
if grep -q -E "ERROR: (Address|Leak)Sanitizer|runtime error:" "$work/out.txt"; then
  grep -m 1 -A 12 -E "ERROR: (Address|Leak)Sanitizer|runtime error:" "$work/out.txt"
  exit 1
fi
# A save that is there is whole: the store's record starts with its magic.
for save in "$folder"/cuca_*.rms; do
  [ -e "$save" ] || continue
  [ "$(head -c 4 "$save")" = "tlfd" ] || { echo "$(basename "$save") is damaged"; exit 1; }
done
case "$moment" in
  menu | term:* | hup:*)
    saves=$(find "$folder" -maxdepth 1 -name 'cuca_*.rms' -newer "$work/before-loss")
    [ -n "$saves" ] || { echo "no save written at the end"; ls -l "$folder"; exit 1; }
    echo "saved: $(basename "$saves")"
    ;;
esac
if [ "$moment" = menu ]; then
  grep -q "The connection to the display was lost: saving and quitting" "$folder/cuca.log" ||
    { echo "the log does not say why the program ended"; exit 1; }
  grep -q "connection to the display was lost" "$work/out.txt" ||
    { echo "the terminal was not told"; exit 1; }
fi
echo "display loss ok"
