#!/usr/bin/env bash
# Two runs of the real program on one save folder (play_runner --save-dir):
#  1. checks/tutorial_restart_run1.play makes a profile and walks into the library, where
#     the framework tutorial shows the guide's message; the window closes unread;
#  2. checks/tutorial_restart_run2.play takes that profile into the library again: the
#     saved step shows the same message (both runs compare it with one reference crop),
#     and a click reads it.
#
#   check_tutorial_restart.sh <play_runner> <data folder> <output folder> <tests/play folder>
set -u
runner=$1
data=$2
out=$3
play=$4
if [ -z "${DISPLAY:-}" ]; then echo "no display: skipped"; exit 77; fi
rm -rf "$out"
mkdir -p "$out"
"$runner" --data "$data" --save-dir "$out/save" --shots "$out/run1" \
  "$play/checks/tutorial_restart_run1.play" || { echo "run 1 failed"; exit 1; }
"$runner" --data "$data" --save-dir "$out/save" --shots "$out/run2" \
  "$play/checks/tutorial_restart_run2.play" || { echo "run 2 failed"; exit 1; }
echo "the tutorial's step reached in run 1 came back in run 2 (screenshots in $out)"
