#!/usr/bin/env bash
# Two runs of the real program on one save folder (play_runner --save-dir):
#  1. checks/pet_restart_run1.play makes a profile and chooses the dog in the shop;
#  2. checks/pet_restart_run2.play starts again on that save and opens the shop: the dog
#     must be there (run 2's shop nearer to run 1's shop with the dog than to its pet
#     choice), and the save run 2 writes at its end must still hold the dog.
#
#   check_pet_restart.sh <play_runner> <data folder> <output folder> <tests/play folder>
set -u
runner=$1
data=$2
out=$3
play=$4
if [ -z "${DISPLAY:-}" ]; then echo "no display: skipped"; exit 77; fi
rm -rf "$out"
mkdir -p "$out"
"$runner" --data "$data" --save-dir "$out/save" --shots "$out/run1" \
  "$play/checks/pet_restart_run1.play" || { echo "run 1 failed"; exit 1; }
"$runner" --data "$data" --save-dir "$out/save" --shots "$out/run2" \
  "$play/checks/pet_restart_run2.play" || { echo "run 2 failed"; exit 1; }
PYTHONPATH="$play" python3 - "$out" <<'PY' || exit 1
import glob
import sys

from shot_pixels import distance, region

out = sys.argv[1]
# The shop's middle, where the dog sits and the pet choice's ring would be.
box = (300, 250, 724, 600)
dog = region(out + "/run1/shop_with_dog.png", *box)
choice = region(out + "/run1/choose_pet.png", *box)
now = region(out + "/run2/shop_with_dog.png", *box)
to_dog, to_choice = distance(now, dog), distance(now, choice)
print("run 2's shop: %.1f from run 1's shop with the dog, %.1f from its pet choice"
      % (to_dog, to_choice))
if distance(dog, choice) < 5:
    sys.exit("run 1's shop with the dog looks like its pet choice")
if to_dog >= to_choice:
    sys.exit("run 2's shop offers a pet again: the dog was lost")

# The pets block of the save written at the end of run 2: marker 00 76 74 70, then one
# 250-byte name per profile slot (the first slot's is the dog, Biscuit).
saves = glob.glob(out + "/save/data-home/**/*.rms", recursive=True)
if not saves:
    sys.exit("no save file")
data = open(saves[0], "rb").read()
at = data.find(b"\x00\x76\x74\x70")
if at < 0:
    sys.exit("the save has no pets block")
name = data[at + 4:at + 4 + 250].split(b"\x00")[0]
print("the first profile's pet in the save: %r" % name)
if name != b"Biscuit":
    sys.exit("the save written by run 2 lost the pet")
PY
echo "the dog chosen in run 1 came back in run 2 and was saved again (screenshots in $out)"
