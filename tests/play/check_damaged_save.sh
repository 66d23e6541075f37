#!/usr/bin/env bash
# Damaged, interrupted and unwritable saves met by the real program (play_runner --save-dir):
#  1. checks/damaged_save_make.play makes the profile "Ada"; its save is kept as the sound one.
#  2. A profile's part of the save is damaged with a right checksum and a sound backup lies
#     beside it:
#     the backup comes back with a box that says so (checks/damaged_save_restored.play), the
#     damaged file stays as ".crc", and a second start finds "Ada" without a word.
#  3. A save whose last block does not read (its marker spoiled, the checksum right) and no
#     backup: the profile and every block before the damaged one are kept, the box names the
#     profile and the damaged copy (".crc"), and a second start finds "Ada" without a word.
#  4. Save and backup both damaged: both are kept (".crc" and ".crc_"); what reads of the
#     save is kept ("Ada", only her rooms and inventory starting afresh) and the box says so.
#  5. A save stopped between its two renames (no save, a complete ".tmp"): the ".tmp" is put
#     in place and "Ada" loads without a word.
#  7. A save of another version beside a sound backup: set aside whole under a name of its
#     own, the backup loaded, a box says so; the second start keeps both without a word.
#  8. A save whose checksum does not hold and no backup: "Ada" is kept, the damaged file as
#     ".crc"; a second damaged save in a row is kept as ".crc_", the first stays.
#  9. The real program (cuca) sent SIGTERM, and then SIGHUP, while its box about a damaged save
#     is open: it ends at once, and the save it wrote before the box is sound and holds "Ada".
#  6. Saves that cannot be written (the ".tmp" is a folder; then a full disk, /dev/full): one
#     box tells the player, and the save on the disk stays byte for byte (the backup too
#     where every save fails).
#
#   check_damaged_save.sh <case> <play_runner> <data folder> <output folder> <tests/play folder> [cuca]
#
# <case> is "base" (step 1: the saves the others start from, and their damaged copies, kept in
# <output folder>/base), one of 2 to 9 (that step alone, in <output folder>/case<N>, from the
# saves "base" left), or "all" (every step in order). One start of the program takes seconds
# to a minute on a loaded machine: each step is a test of its own, so none comes near its
# time limit.
set -u
case=$1
runner=$2
data=$3
top=$4
play=$5
cuca_arg=${6:-}
if [ -z "${DISPLAY:-}" ]; then echo "no display: skipped"; exit 77; fi
base="$top/base"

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
SLOT0_VALUES = 285 + 24750  # the first profile's value table in the record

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
elif cmd == "foreign":  # the version field changed, the checksum made right again
    b = read(args[0])
    b[4:8] = struct.pack("<I", 0x03000083)
    with open(args[1], "wb") as f:
        f.write(seal(b))
elif cmd == "wrong_sum":  # one byte of the first profile's values changed, the checksum not
    b = read(args[0])
    b[SLOT0_VALUES + 40 + int(args[2])] ^= 0x5A
    with open(args[1], "wb") as f:
        f.write(b)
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

# start NAME: the output folder of a step, with its own save folder.
start() {
  out="$top/$1"
  save="$out/save"
  dir="$save/data-home/Quillet/CUCA"
  main="$dir/cuca_quillet.rms"
  rm -rf "$out"
  mkdir -p "$out"
}

# need FILE...: the saves of step 1 a step starts from.
need() {
  local f
  for f in "$@"; do
    [ -f "$base/$f.rms" ] || { echo "no $base/$f.rms: the \"base\" step did not run"; exit 1; }
  done
}

# 1. A fresh save without profiles, then a sound save holding "Ada"; the damaged copies of it
#    the later steps start from.
case_base() {
  start base
  run fresh damaged_save_fresh.play
  cp "$main" "$base/empty.rms"
  expect_profiles "$base/empty.rms" "" "the fresh save"
  run make damaged_save_make.play
  expect_profiles "$main" Ada "the made save"
  cp "$main" "$base/sound.rms"
  tool damage "$base/sound.rms" "$base/damaged.rms" 258  # Ada's sub-game count, profile block
  tool damage_last "$base/sound.rms" "$base/lastblock.rms"
  tool foreign "$base/sound.rms" "$base/foreign.rms"
  tool wrong_sum "$base/sound.rms" "$base/wrongsum.rms" 0
  tool wrong_sum "$base/sound.rms" "$base/wrongsum2.rms" 4
}

# 2. Damaged blocks, sound backup: restored with a box, then a start without one.
case_2() {
  need damaged sound
  start case2
  reset_dir
  cp "$base/damaged.rms" "$main"
  cp "$base/sound.rms" "${main}_"
  run restored damaged_save_restored.play
  expect_profiles "$main" Ada "after the restoring start"
  tool same "$dir/cuca_quillet.crc" "$base/damaged.rms" || { echo "the damaged save was not kept"; exit 1; }
  run restored_again damaged_save_start.play
  expect_profiles "$main" Ada "after the second start"
  tool same "$dir/cuca_quillet.crc" "$base/damaged.rms" || { echo "the damaged save was lost"; exit 1; }
}

# 3. The last block damaged and no backup: the profile and the blocks before it are kept.
case_3() {
  need lastblock sound
  start case3
  reset_dir
  cp "$base/lastblock.rms" "$main"
  run kept damaged_save_kept.play
  expect_profiles "$main" Ada "after keeping what reads"
  tool same "$dir/cuca_quillet.crc" "$base/lastblock.rms" || { echo "the damaged save was not kept"; exit 1; }
  tool same_blocks "$main" "$base/sound.rms" "$base/sound.rms" ||
    { echo "the blocks before the damaged one were not kept"; exit 1; }
  run kept_again damaged_save_start.play
  expect_profiles "$main" Ada "after the second start"
}

# 4. Save and backup damaged: both kept; the profile kept, only her rooms afresh.
case_4() {
  need damaged lastblock
  start case4
  reset_dir
  cp "$base/damaged.rms" "$main"
  cp "$base/lastblock.rms" "${main}_"
  run reset damaged_save_reset.play
  expect_profiles "$main" Ada "after both were damaged"
  tool same "$dir/cuca_quillet.crc" "$base/damaged.rms" || { echo "the damaged save is lost"; exit 1; }
  tool same "$dir/cuca_quillet.crc_" "$base/lastblock.rms" || { echo "the damaged backup is lost"; exit 1; }
}

# 5. Stopped between the renames: no save, the older one as backup, the newer as ".tmp".
case_5() {
  need empty sound
  start case5
  reset_dir
  cp "$base/empty.rms" "${main}_"
  cp "$base/sound.rms" "$dir/cuca_quillet.tmp"
  run rolled damaged_save_start.play
  expect_profiles "$main" Ada "after the interrupted save"
  grep -q "completing it from .*cuca_quillet.tmp" "$dir/cuca.log" || { echo "no roll-forward line"; exit 1; }
}

# 6. Saves that cannot be written: a folder where the ".tmp" goes, then a full disk.
case_6() {
  need empty sound
  start case6
  local how boxes
  for how in folder full; do
    reset_dir
    cp "$base/sound.rms" "$main"
    cp "$base/empty.rms" "${main}_"
    if [ $how = folder ]; then mkdir "$dir/cuca_quillet.tmp"; else ln -s /dev/full "$dir/cuca_quillet.tmp"; fi
    run "unwritable_$how" save_fails.play
    boxes=$(grep -c "^play: message box" "$out/unwritable_$how.out")
    [ "$boxes" = 1 ] || { echo "$how: $boxes message boxes, expected one"; exit 1; }
    tool same "$main" "$base/sound.rms" || { echo "$how: the save changed"; exit 1; }
    # The full disk fails the first save only (its failed ".tmp" is removed): a later save of
    # the same game may then succeed and move the save to the backup.
    if [ $how = folder ]; then
      tool same "${main}_" "$base/empty.rms" || { echo "$how: the backup changed"; exit 1; }
    fi
  done
}

# 7. Another version's save and a sound backup: set aside, the backup loaded; twice.
case_7() {
  need foreign sound
  start case7
  reset_dir
  cp "$base/foreign.rms" "$main"
  cp "$base/sound.rms" "${main}_"
  run foreign damaged_save_foreign.play
  expect_profiles "$main" Ada "after the other version's save"
  run foreign_again damaged_save_start.play
  expect_profiles "$main" Ada "after the second start"
  tool same "$dir/cuca_quillet.v03000083" "$base/foreign.rms" || { echo "the other version's save is lost"; exit 1; }
  if tool same "${main}_" "$base/foreign.rms"; then echo "the other version's save became the backup"; exit 1; fi
}

# 8. Checksum wrong, no backup: "Ada" kept; two such loads in a row keep both files.
case_8() {
  need wrongsum wrongsum2
  start case8
  reset_dir
  cp "$base/wrongsum.rms" "$main"
  run checksum damaged_save_checksum.play
  expect_profiles "$main" Ada "after the wrong checksum"
  cp "$base/wrongsum2.rms" "$main"
  rm -f "${main}_"  # the first start's saves left a sound backup: none again
  run checksum_again damaged_save_checksum.play
  expect_profiles "$main" Ada "after the second wrong checksum"
  grep -q "kept as: .*cuca_quillet\.crc_$" "$out/checksum_again.out" || { echo "the second box does not name .crc_"; exit 1; }
  tool same "$dir/cuca_quillet.crc" "$base/wrongsum.rms" || { echo "the first damaged save is lost"; exit 1; }
  tool same "$dir/cuca_quillet.crc_" "$base/wrongsum2.rms" || { echo "the second damaged save is lost"; exit 1; }
}

# 9. SIGTERM, then SIGHUP, to the real program while its box is open: it ends, the save stays
#    sound.
case_9() {
  need wrongsum
  local cuca=${cuca_arg:-$(dirname "$runner")/../bin/cuca}
  if [ ! -x "$cuca" ]; then
    echo "no program at $cuca: the signal step is skipped"
    exit 77
  fi
  start case9
  cuca="$(cd "$(dirname "$cuca")" && pwd)/$(basename "$cuca")"
  local signal number
  for signal in TERM HUP; do
    number=$(kill -l "$signal")
    reset_dir
    cp "$base/wrongsum.rms" "$main"
    # A runtime folder of its own: a copy of the game running elsewhere must not hold its lock.
    mkdir -p "$save/runtime" && chmod 700 "$save/runtime"
    (cd "$data" && XDG_DATA_HOME="$save/data-home" XDG_RUNTIME_DIR="$save/runtime" exec "$cuca") \
      > "$out/sig$signal.out" 2>&1 &
    local pid=$!
    for _ in $(seq 1 600); do
      grep -q "Kept what reads of the damaged save" "$dir/cuca.log" 2>/dev/null && break
      sleep 0.1
    done
    sleep 2  # the box opens after the line
    kill -0 $pid 2>/dev/null || { cat "$out/sig$signal.out"; echo "cuca ended before SIG$signal"; exit 1; }
    kill "-$signal" $pid
    for _ in $(seq 1 150); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
    if kill -0 $pid 2>/dev/null; then
      kill -KILL $pid
      echo "cuca still waits for its box 15 s after SIG$signal"
      exit 1
    fi
    local status=0
    wait $pid || status=$?
    [ $status = $((128 + number)) ] ||
      { cat "$out/sig$signal.out"; echo "cuca ended with $status, not by SIG$signal"; exit 1; }
    expect_profiles "$main" Ada "after SIG$signal"
    [ ! -e "$dir/cuca_quillet.tmp" ] || { echo "SIG$signal left a .tmp"; exit 1; }
    run "sig${signal}_start" damaged_save_start.play
    expect_profiles "$main" Ada "after a start following SIG$signal"
  done
}

case $case in
  base | [2-9]) "case_$case" ;;
  all) for c in base 2 3 4 5 6 7 8 9; do "case_$c"; done ;;
  *) echo "unknown case \"$case\": base, 2 to 9 or all"; exit 2 ;;
esac
echo "damaged, interrupted and unwritable saves kept every profile: step $case (output in $top)"
