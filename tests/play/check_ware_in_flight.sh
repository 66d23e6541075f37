#!/usr/bin/env bash
# A customer level left while a found ware flies to its customer, and entered again: runs of
# the real program on one save folder (play_runner --save-dir), the case's
# checks/ware_in_flight_<case>_run<N>.play in turn. Run 1 leaves the level within a second of
# a find (the window's close, SIGTERM or the pause's Main menu); the next start enters it again: a
# customer at the counter, the level won, the purse what a normal end leaves, no customer paid
# twice. Cases: the dock timed in a window (Main menu), relaxed in full screen (the close) and
# timed in a window ended by SIGTERM; the market timed in a window (the close) and relaxed in
# full screen (Main menu); and
# "old_save", whose single run starts on a save an earlier version of the program wrote as it
# left the dock with a ware flying (checks/ware_in_flight_old_save.rms.gz): that dock can be
# won too, the customer of that ware paid once.
#
#   check_ware_in_flight.sh <case> <play_runner> <data folder> <output folder> <tests/play folder>
set -u
case=$1
runner=$2
data=$3
out=$4
play=$5
if [ -z "${DISPLAY:-}" ]; then echo "no display: skipped"; exit 77; fi
rm -rf "$out"
mkdir -p "$out"
if [ "$case" = old_save ]; then
  folder="$out/save/data-home/Quillet/CUCA"
  mkdir -p "$folder"
  gunzip -c "$play/checks/ware_in_flight_old_save.rms.gz" > "$folder/cuca_quillet.rms" ||
    { echo "the old save could not be unpacked"; exit 1; }
fi
run=1
while [ -f "$play/checks/ware_in_flight_${case}_run$run.play" ]; do
  "$runner" --data "$data" --save-dir "$out/save" --shots "$out/run$run" \
    "$play/checks/ware_in_flight_${case}_run$run.play" || { echo "run $run failed"; exit 1; }
  run=$((run + 1))
done
[ "$run" -gt 1 ] || { echo "no runs for $case"; exit 1; }
echo "the $case level left with a ware flying was won when entered again ($((run - 1)) runs)"
