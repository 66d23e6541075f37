#!/usr/bin/env bash
# Starts the game program on the demo data on an X server of its own and sends it a signal
# that asks a program to end: SIGTERM (a logout), SIGHUP (the terminal it was started from
# closed, its remote session dropped), SIGINT (Ctrl+C there). Each is a request to quit: the
# program ends by itself with code 0, having saved what a quit saves.
#
#   check_quit_signals.sh <program> <data folder>                   every signal at every moment
#   check_quit_signals.sh <program> <data folder> <signal> <moment>  one of them:
#     splash   while the start-up's splash plays (on the loading thread): the start ends
#     menu     at the main menu: the saves written
set -u
program=$1
data=$2
if [ $# -lt 4 ]; then
  failed=0
  count=0
  for signal in TERM HUP INT; do
    for moment in splash menu; do
      echo "== SIG$signal at the $moment"
      bash "$0" "$program" "$data" "$signal" "$moment"
      code=$?
      [ "$code" = 77 ] && exit 77
      [ "$code" = 0 ] || failed=$((failed + 1))
      count=$((count + 1))
    done
  done
  echo "$failed of $count failed"
  [ "$failed" = 0 ]
  exit
fi
signal=$3
moment=$4
audio_driver=dummy
case "$moment" in
  splash) wait_for="Input initializes" ;;
  menu) ;;
  *) echo "unknown moment \"$moment\": splash or menu"; exit 2 ;;
esac
source "$(dirname "$0")/game_to_main_menu.sh"
[ "$moment" = menu ] && sleep 1
touch "$work/before-signal"
kill "-$signal" "$game"
# Thirty seconds by the clock tell a program that does not end from a slow machine.
began=$SECONDS
while kill -0 "$game" 2>/dev/null && [ $((SECONDS - began)) -lt 30 ]; do sleep 0.05; done
if kill -0 "$game" 2>/dev/null; then
  echo "the program still runs 30 s after SIG$signal"
  tail -5 "$work/out.txt"
  exit 1
fi
wait "$game"
code=$?
game=
if [ "$code" != 0 ]; then
  echo "the program ended with $code after SIG$signal, not 0 as after a quit"
  tail -5 "$work/out.txt"
  exit 1
fi
# A save that is there is whole: the store's record starts with its magic.
for save in "$folder"/cuca_*.rms; do
  [ -e "$save" ] || continue
  [ "$(head -c 4 "$save")" = "tlfd" ] || { echo "$(basename "$save") is damaged"; exit 1; }
done
if [ "$moment" = menu ]; then
  saves=$(find "$folder" -maxdepth 1 -name 'cuca_*.rms' -newer "$work/before-signal")
  [ -n "$saves" ] || { echo "no save written at the end"; ls -l "$folder"; exit 1; }
  echo "SIG$signal at the main menu: saved $(basename "$saves"), ended with 0"
elif grep -q "Start-up ended early" "$folder/cuca.log"; then
  echo "SIG$signal during the splash: the start ended early, ended with 0"
else
  # A machine slow enough to be past the splash when the signal came: a quit as any other.
  echo "SIG$signal after the splash: ended with 0"
fi
