#!/usr/bin/env bash
# The recording mode and the replay, on the real program under a display:
#  1. records session.drive, given as window-system events, into a new recording, whose input
#     must equal the committed recorded_session.play's (the recorder writes what the replay
#     reads; the committed file also checks the shots);
#  2. replays recorded_session.play twice;
# and the screenshots of the three runs must be byte for byte the same.
#
#   check_replay.sh <play_runner> <data folder> <output folder> <tests/play folder>
#
# After a change to session.drive, record the session again from the repository's root:
#   xvfb-run -a -s "-screen 0 1280x1024x24" <build>/tests/play_runner --data data \
#     --record tests/play/recorded_session.play --drive tests/play/session.drive
# and put the check steps of the shots back.
set -u
runner=$1
data=$2
out=$3
play=$4
if [ -z "${DISPLAY:-}" ]; then echo "no display: skipped"; exit 77; fi
rm -rf "$out"
mkdir -p "$out"
"$runner" --data "$data" --shots "$out/recording" --record "$out/recorded.play" \
  --drive "$play/session.drive" || { echo "the recording run failed"; exit 1; }
# The committed file may carry check steps and comments beside the recorded input.
input_lines() { grep -v -E '^(check_|#)' "$1"; }
diff -u <(input_lines "$play/recorded_session.play") <(input_lines "$out/recorded.play") ||
  { echo "the new recording differs from recorded_session.play"; exit 1; }
for run in replay1 replay2; do
  "$runner" --data "$data" --shots "$out/$run" "$play/recorded_session.play" ||
    { echo "$run failed"; exit 1; }
done
count=0
for shot in "$out"/recording/*.png; do
  [ -f "$shot" ] || continue
  name=$(basename "$shot")
  for run in replay1 replay2; do
    cmp -s "$shot" "$out/$run/$name" ||
      { echo "$run/$name differs from the recording's screenshot"; exit 1; }
  done
  count=$((count + 1))
done
for run in replay1 replay2; do
  [ "$(ls "$out/$run" | wc -l)" -eq "$count" ] || { echo "$run took other screenshots"; exit 1; }
done
[ "$count" -gt 0 ] || { echo "the recording took no screenshot"; exit 1; }
echo "$count screenshots identical in the recording and two replays (in $out)"
