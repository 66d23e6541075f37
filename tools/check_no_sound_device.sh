#!/usr/bin/env bash
# Starts the game program on the demo data on an X server of its own with no sound device it
# can open (SDL given an audio driver that does not exist, as on a machine without a sound
# card), waits for its main menu and closes it: the terminal and the log must each say once
# that no sound device was found, and the game must run on, silent.
#
#   check_no_sound_device.sh <program> <data folder>
set -u
program=$1
data=$2
audio_driver=no_such_driver
source "$(dirname "$0")/game_to_main_menu.sh"
# A few seconds of the menu and its music, which has no device to go to.
sleep 3
kill -0 "$game" 2>/dev/null || { echo "the program ended without its sound"; exit 1; }
kill -TERM "$game"
wait "$game" 2>/dev/null
game=
line="No sound device was found: the game plays without sound"
told_terminal=$(grep -c "$line" "$work/out.txt")
told_log=$(grep -c "$line" "$folder/cuca.log")
echo "the terminal told it $told_terminal time(s), the log $told_log time(s)"
[ "$told_terminal" = 1 ] || { echo "the terminal must be told once"; exit 1; }
[ "$told_log" = 1 ] || { echo "the log must tell it once"; exit 1; }
