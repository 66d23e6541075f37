#!/usr/bin/env bash
# The program on data whose main-menu panel does not parse (the demo data, linked, with that
# one file replaced): checks/broken_main_menu.play expects the message box and exit code 1.
#
#   check_broken_menu.sh <play_runner> <data folder> <output folder> <tests/play folder>
set -u
runner=$1
data=$(cd "$2" && pwd)
out=$3
play=$4
if [ -z "${DISPLAY:-}" ]; then echo "no display: skipped"; exit 77; fi
rm -rf "$out"
mkdir -p "$out/data/ui"
for entry in "$data"/*; do
  [ "$(basename "$entry")" = ui ] || ln -s "$entry" "$out/data/"
done
for entry in "$data"/ui/*; do ln -s "$entry" "$out/data/ui/"; done
rm "$out/data/ui/main_menu.ui"
printf 'Panel = { Name = "main_menu", \n' > "$out/data/ui/main_menu.ui"
"$runner" --data "$out/data" --shots "$out/shots" "$play/checks/broken_main_menu.play" ||
  { echo "the broken main menu was not told, or the program did not end with 1"; exit 1; }
echo "a main menu that does not load is told and the program ends with 1"
