#!/usr/bin/env bash
# Two runs of the real program on one save folder (play_runner --save-dir):
#  1. checks/story_quit_run1.play: a new player, the dog adopted, starts the harbour's story
#     from the shop's developer menu (which marks the harbour level done, as its end does) and
#     on its title card the program gets SIGTERM, as at a logout, and ends;
#  2. checks/story_quit_run2.play: at the next start the map waits for its flare, and the
#     harbour's trophy, earned but never shown, comes over it.
#
#   check_story_quit.sh <play_runner> <data folder> <output folder> <tests/play folder>
set -u
runner=$1
data=$2
out=$3
play=$4
if [ -z "${DISPLAY:-}" ]; then echo "no display: skipped"; exit 77; fi
rm -rf "$out"
mkdir -p "$out"
"$runner" --data "$data" --save-dir "$out/save" --shots "$out/run1" \
  "$play/checks/story_quit_run1.play" || { echo "run 1 failed"; exit 1; }
"$runner" --data "$data" --save-dir "$out/save" --shots "$out/run2" \
  "$play/checks/story_quit_run2.play" || { echo "run 2 failed"; exit 1; }
echo "the harbour's trophy, earned before the quit during its story, was shown after the restart"
