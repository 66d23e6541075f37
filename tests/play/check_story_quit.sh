#!/usr/bin/env bash
# Two runs of the real program on one save folder (play_runner --save-dir):
#  1. checks/story_quit_run1.play: a new player, the dog adopted, starts the harbour's story
#     from the shop's developer menu (which marks the harbour level done, as its end does) and
#     on its title card the program gets a signal that asks it to end: SIGTERM, as at a
#     logout; SIGHUP, as when the terminal it was started from closes or its remote session
#     drops; SIGINT, Ctrl+C at that terminal. It saves and ends;
#  2. checks/story_quit_run2.play: at the next start the map waits for its flare, and the
#     harbour's trophy, earned but never shown, comes over it.
#
#   check_story_quit.sh <play_runner> <data folder> <output folder> <tests/play folder> [TERM|HUP|INT]
set -u
runner=$1
data=$2
out=$3
play=$4
signal=${5:-TERM}
case "$signal" in
  TERM | HUP | INT) ;;
  *) echo "unknown signal \"$signal\": TERM, HUP or INT"; exit 2 ;;
esac
if [ -z "${DISPLAY:-}" ]; then echo "no display: skipped"; exit 77; fi
rm -rf "$out"
mkdir -p "$out/crops"
# The first run's scenario with its signal, beside the crops it compares with.
sed "s/^terminate\$/terminate $signal/" "$play/checks/story_quit_run1.play" > "$out/story_quit_run1.play"
grep -q "^terminate $signal\$" "$out/story_quit_run1.play" || { echo "no terminate step in run 1"; exit 1; }
cp "$play"/checks/crops/story_quit_*.png "$out/crops/"
"$runner" --data "$data" --save-dir "$out/save" --shots "$out/run1" \
  "$out/story_quit_run1.play" || { echo "run 1 failed (SIG$signal)"; exit 1; }
"$runner" --data "$data" --save-dir "$out/save" --shots "$out/run2" \
  "$play/checks/story_quit_run2.play" || { echo "run 2 failed (after SIG$signal)"; exit 1; }
echo "the harbour's trophy, earned before SIG$signal ended the program during its story, was shown after the restart"
