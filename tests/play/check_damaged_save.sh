#!/usr/bin/env bash
# Damaged, interrupted and unwritable saves met by the real program (play_runner --save-dir):
#  1. checks/damaged_save_make.play makes the profile "Ada"; its save is kept as the sound one.
#  2. The save's blocks are damaged with a right checksum and a sound backup lies beside it:
#     the backup comes back with a box that says so (checks/damaged_save_restored.play), the
#     damaged file stays as ".crc", and a second start finds "Ada" without a word.
#  3. A save whose last block does not read (its marker spoiled, the checksum right) and no
#     backup: the profile and every block before the damaged one are kept, the box names the
#     profile and the damaged copy (".crc"), and a second start finds "Ada" without a word.
#  4. Save and backup both damaged: both are kept (".crc" and ".crc_"); what reads of the
#     save is kept ("Ada", her framework data starting afresh) and the box says so.
#  5. A save stopped between its two renames (no save, a complete ".tmp"): the ".tmp" is put
#     in place and "Ada" loads without a word.
#  6. Saves that cannot be written (the ".tmp" is a folder; then a full disk, /dev/full): one
#     box tells the player, and the save on the disk stays byte for byte (the backup too
#     where every save fails).
#
#   check_damaged_save.sh <play_runner> <data folder> <output folder> <tests/play folder>
set -u
runner=$1
data=$2
out=$3
play=$4
if [ -z "${DISPLAY:-}" ]; then echo "no display: skipped"; exit 77; fi
rm -rf "$out"
mkdir -p "$out"
save="$out/save"
dir="$save/data-home/Quillet/CUCA"
main="$dir/cuca_quillet.rms"

# run NAME SCENARIO: one start of the program on the save folder; its output kept.
run() {
  "$runner" --data "$data" --save-dir "$save" --shots "$out/$1" "$play/checks/$2" \
    > "$out/$1.out" 2>&1 || { cat "$out/$1.out"; echo "$1 failed"; exit 1; }
}

# tool COMMAND ARGS: the save-file helpers below.
tool() {
  python3 - "$@" <<'PY'
import os, struct, sys

RECORD = 285549
SLOT = 40752
MARKER = bytes.fromhex("00767366")  # the game's last block, its fast shopper records

def read(path):
    with open(path, "rb") as f:
        return bytearray(f.read())

def seal(b):
    b[12:16] = b"\0\0\0\0"
    h = 17
    for x in b:
        h = ((h * 0x1003F) & 0xFFFFFFFF) ^ x
    b[12:16] = struct.pack("<I", h)
    return b

def profiles(b):
    count = struct.unpack_from("<i", b, 277)[0]
    return [bytes(b[285 + i * SLOT:285 + i * SLOT + 250]).split(b"\0")[0].decode()
            for i in range(count)]

cmd, args = sys.argv[1], sys.argv[2:]
if cmd == "profiles":  # the profile names of a save, one line
    print(",".join(profiles(read(args[0]))))
elif cmd == "damage":  # a block byte changed, the checksum made right again
    b = read(args[0])
    b[RECORD + int(args[2])] ^= 0x5A
    with open(args[1], "wb") as f:
        f.write(seal(b))
elif cmd == "damage_last":  # the last block's marker changed, the checksum made right again
    b = read(args[0])
    at = b.rfind(MARKER)
    assert at > RECORD
    b[at] ^= 0x5A
    with open(args[1], "wb") as f:
        f.write(seal(b))
elif cmd == "same_blocks":  # the blocks before the last one, byte for byte, in two saves
    a, b = read(args[0]), read(args[1])
    at = read(args[2]).rfind(MARKER)
    sys.exit(0 if at > RECORD and a[RECORD:at] == b[RECORD:at] else 1)
elif cmd == "same":  # two files byte for byte
    sys.exit(0 if read(args[0]) == read(args[1]) else 1)
PY
}

expect_profiles() {  # expect_profiles FILE NAMES WHAT
  local got
  got=$(tool profiles "$1")
  [ "$got" = "$2" ] || { echo "$3: profiles \"$got\", expected \"$2\""; exit 1; }
}

reset_dir() {  # reset_dir: an empty save folder, the log kept away
  rm -rf "$dir"
  mkdir -p "$dir"
}

# 1. A fresh save without profiles, then a sound save holding "Ada".
run fresh damaged_save_fresh.play
cp "$main" "$out/empty.rms"
expect_profiles "$out/empty.rms" "" "the fresh save"
run make damaged_save_make.play
expect_profiles "$main" Ada "the made save"
cp "$main" "$out/sound.rms"
tool damage "$out/sound.rms" "$out/damaged.rms" 0   # the profile block's start word
tool damage "$out/sound.rms" "$out/damaged2.rms" 4  # the profile block's count

# 2. Damaged blocks, sound backup: restored with a box, then a start without one.
reset_dir
cp "$out/damaged.rms" "$main"
cp "$out/sound.rms" "${main}_"
run restored damaged_save_restored.play
expect_profiles "$main" Ada "after the restoring start"
tool same "$dir/cuca_quillet.crc" "$out/damaged.rms" || { echo "the damaged save was not kept"; exit 1; }
run restored_again damaged_save_start.play
expect_profiles "$main" Ada "after the second start"
tool same "$dir/cuca_quillet.crc" "$out/damaged.rms" || { echo "the damaged save was lost"; exit 1; }

# 3. The last block damaged and no backup: the profile and the blocks before it are kept.
reset_dir
tool damage_last "$out/sound.rms" "$out/lastblock.rms"
cp "$out/lastblock.rms" "$main"
run kept damaged_save_kept.play
expect_profiles "$main" Ada "after keeping what reads"
tool same "$dir/cuca_quillet.crc" "$out/lastblock.rms" || { echo "the damaged save was not kept"; exit 1; }
tool same_blocks "$main" "$out/sound.rms" "$out/sound.rms" ||
  { echo "the blocks before the damaged one were not kept"; exit 1; }
run kept_again damaged_save_start.play
expect_profiles "$main" Ada "after the second start"

# 4. Save and backup damaged: both kept; the profile kept, her framework data afresh.
reset_dir
cp "$out/damaged.rms" "$main"
cp "$out/damaged2.rms" "${main}_"
run reset damaged_save_reset.play
expect_profiles "$main" Ada "after both were damaged"
tool same "$dir/cuca_quillet.crc" "$out/damaged.rms" || { echo "the damaged save is lost"; exit 1; }
tool same "$dir/cuca_quillet.crc_" "$out/damaged2.rms" || { echo "the damaged backup is lost"; exit 1; }

# 5. Stopped between the renames: no save, the older one as backup, the newer as ".tmp".
reset_dir
cp "$out/empty.rms" "${main}_"
cp "$out/sound.rms" "$dir/cuca_quillet.tmp"
run rolled damaged_save_start.play
expect_profiles "$main" Ada "after the interrupted save"
grep -q "completing it from .*cuca_quillet.tmp" "$dir/cuca.log" || { echo "no roll-forward line"; exit 1; }

# 6. Saves that cannot be written: a folder where the ".tmp" goes, then a full disk.
for how in folder full; do
  reset_dir
  cp "$out/sound.rms" "$main"
  cp "$out/empty.rms" "${main}_"
  if [ $how = folder ]; then mkdir "$dir/cuca_quillet.tmp"; else ln -s /dev/full "$dir/cuca_quillet.tmp"; fi
  run "unwritable_$how" save_fails.play
  boxes=$(grep -c "^play: message box" "$out/unwritable_$how.out")
  [ "$boxes" = 1 ] || { echo "$how: $boxes message boxes, expected one"; exit 1; }
  tool same "$main" "$out/sound.rms" || { echo "$how: the save changed"; exit 1; }
  # The full disk fails the first save only (its failed ".tmp" is removed): a later save of
  # the same game may then succeed and move the save to the backup.
  if [ $how = folder ]; then
    tool same "${main}_" "$out/empty.rms" || { echo "$how: the backup changed"; exit 1; }
  fi
done
echo "damaged, interrupted and unwritable saves kept every profile (output in $out)"
