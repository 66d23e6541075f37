#!/usr/bin/env bash
# Copies the demo game's faces from Debian's fonts-dejavu-core into data/fonts/, where the
# game registers every .ttf it finds at start-up.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
source_dir=/usr/share/fonts/truetype/dejavu
mkdir -p "$root/data/fonts"
for face in DejaVuSans DejaVuSans-Bold DejaVuSerif DejaVuSerif-Bold; do
  # Data file names are lower case: paths in data are lower-cased before lookup.
  target="$root/data/fonts/$(echo "$face" | tr 'A-Z' 'a-z').ttf"
  [ -f "$target" ] || cp "$source_dir/$face.ttf" "$target"
done
