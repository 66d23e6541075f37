#!/usr/bin/env bash
# A won level kept when the program ends during its end: several runs of the real program on
# one save folder (play_runner --save-dir), checks/level_end_quit_<mode>_run<N>.play in turn.
# Each run but the first starts the program again and checks the player the run before left:
# the next Play leads on as after the level's own end (the harbour's story, its trophy, the
# map with the market current; after the lighthouse the closing story and the credits), the
# purse as that end leaves it, nothing paid twice. Then a new player wins the harbour and
# the program ends at the next moment of its end: the end delay, "Well done!", the reward
# box, the summary's count (timed: with part of the time bonus moved into the purse) (the
# window's close; SIGTERM once in the relaxed mode); in the timed mode the last player goes on
# to win the lighthouse and closes at its end dialog. Then the customer levels within the
# first frames of their end: a new player serves the dock's last customer and the program
# ends a third of a second later (a ware still flying, money on the counter); then the
# market's, the same. Timed in a window, relaxed in full screen.
#
#   check_level_end_quit.sh <timed|relaxed> <play_runner> <data folder> <output folder> <tests/play folder>
set -u
mode=$1
runner=$2
data=$3
out=$4
play=$5
if [ -z "${DISPLAY:-}" ]; then echo "no display: skipped"; exit 77; fi
rm -rf "$out"
mkdir -p "$out"
run=1
while [ -f "$play/checks/level_end_quit_${mode}_run$run.play" ]; do
  "$runner" --data "$data" --save-dir "$out/save" --shots "$out/run$run" \
    "$play/checks/level_end_quit_${mode}_run$run.play" || { echo "run $run failed"; exit 1; }
  run=$((run + 1))
done
[ "$run" -gt 2 ] || { echo "no runs for $mode"; exit 1; }
echo "every won level ended with the program kept its end ($((run - 1)) runs, $mode)"
