#!/usr/bin/env bash
# Missing and damaged content met by the real program, each told by a log line that names
# the file and what is wrong with it (the demo data, linked, with the files below changed):
#  1. checks/content_faults_damaged.play: the music cut, the four game fonts damaged, the
#     language file cut, the campfire sound damaged, the inventory panel and every cursor
#     missing, the puzzle hall's room script failing. The door to the puzzle hall shows a
#     box naming the room and its script, and the player stays in the demo room.
#  2. checks/content_faults_missing.play: the music and the fonts missing, the item table
#     holding a number where its table should be.
#
#   check_content_faults.sh <play_runner> <data folder> <output folder> <tests/play folder>
set -u
runner=$1
data=$(cd "$2" && pwd)
out=$3
play=$4
if [ -z "${DISPLAY:-}" ]; then echo "no display: skipped"; exit 77; fi
rm -rf "$out"
mkdir -p "$out"

# copy NAME FOLDER...: a tree under $out/NAME linking every data file but those of the
# named folders, whose files are linked one by one (so that single files can be replaced).
copy() {
  local tree="$out/$1" entry folder
  shift
  mkdir -p "$tree"
  for entry in "$data"/*; do
    local name
    name=$(basename "$entry")
    case " $* " in
      *" $name "*) mkdir -p "$tree/$name"
                   for folder in "$entry"/*; do ln -s "$folder" "$tree/$name/"; done ;;
      *) ln -s "$entry" "$tree/" ;;
    esac
  done
}
# replace FILE: the linked file becomes a file of its own, to be written.
replace() { rm -f "$1"; : > "$1"; }
# cut FILE BYTES: the data's file cut to its first BYTES bytes.
cut_to() {
  local target=$1 bytes=$2 source
  source=$(readlink "$target")
  rm -f "$target"
  head -c "$bytes" "$source" > "$target"
}
random_bytes() { python3 -c "import sys, random; random.seed($2); sys.stdout.buffer.write(bytes(random.randrange(256) for _ in range($3)))" > "$1"; }

failures=0
start() {
  "$runner" --data "$out/$1" --save-dir "$out/$1-save" --shots "$out/$1-shots" \
    "$play/checks/$2" > "$out/$1.out" 2>&1 || { cat "$out/$1.out"; echo "$1: $3"; exit 1; }
}
# told TREE LEVEL PATTERN: the log of the start on TREE has a line of that level (WARNING or
# ERROR) that matches.
told() {
  local log
  log=$(find "$out/$1-save" -name cuca.log | head -n 1)
  if [ -z "$log" ] || ! grep -Eq "$3.*\[MSG_$2\]" "$log"; then
    echo "$1: no $2 line matches: $3"
    failures=$((failures + 1))
  fi
}

copy damaged music fonts localization sounds ui cursors rooms
tree="$out/damaged"
cut_to "$tree/music/caravan.ogg" 40
# The four faces by name: a fresh clone has none in data/fonts/ until
# tools/setup_demo_fonts.sh has run, and the check must not depend on that order.
for font in dejavusans dejavusans-bold dejavuserif dejavuserif-bold; do
  rm -f "$tree/fonts/$font.ttf"
  random_bytes "$tree/fonts/$font.ttf" 1 4000
done
cut_to "$tree/localization/english.bin" 9001
replace "$tree/sounds/campfire.wav"
random_bytes "$tree/sounds/campfire.wav" 2 3000
rm -f "$tree/ui/inventory.ui" "$tree"/cursors/*.ani
replace "$tree/rooms/puzzlehall.lua"
printf 'Objects = {\n  { Name = "wall", Image = \n' > "$tree/rooms/puzzlehall.lua"
start damaged content_faults_damaged.play "a fault not told, or the room's box or its stay"
told damaged WARNING 'Music file music/caravan\.ogg cannot be played: damaged or not a sound'
for font in dejavusans dejavusans-bold dejavuserif dejavuserif-bold; do
  told damaged WARNING "Font file fonts/$font\.ttf cannot be read: damaged or not a font"
done
told damaged ERROR 'Error in reading Loc file localization/english\.bin: cut short or damaged'
told damaged WARNING 'Sound file sounds/campfire\.wav cannot be read: damaged or not a sound'
told damaged WARNING "SFX: error playing sample campfire, couldn't read file sounds/campfire\.wav"
told damaged ERROR 'Unable to load empty UI file ui/inventory\.ui: missing!'
told damaged WARNING 'No cursor loaded from cursors/\*\.ani \(no such file\)'
told damaged ERROR 'The room puzzlehall \(rooms/puzzlehall\.lua\) could not be loaded'

copy missing music fonts infos
tree="$out/missing"
rm -f "$tree"/music/*.ogg "$tree"/fonts/*.ttf
replace "$tree/infos/items.lua"
echo 'Items = 5' > "$tree/infos/items.lua"
start missing content_faults_missing.play "a missing file was not told"
told missing WARNING 'Music file music/caravan\.ogg cannot be played: missing'
told missing WARNING 'No font files in fonts/'
told missing ERROR 'Data table infos/items\.lua: Items is a number, not a table; no records read'
[ "$failures" -eq 0 ] || { echo "$failures content faults were not told"; exit 1; }
echo "every damaged or missing content file is told by name"
