#!/usr/bin/env bash
# The game program started with no display to show on: with DISPLAY unset, with DISPLAY naming
# a number no server holds, and with its server killed 0.3 s after the start. Each start must
# end (thirty seconds by the clock tell a hang) with a non-zero code (not run on unseen with a
# windowless driver), say why on the terminal in one of the program's own plain lines (no log
# line with its source position), and leave the player's saves as they load: the same profiles
# with the same progress.
#
# Where the killed server's start is when the server goes is the machine's speed: it may not
# have reached it yet ("cannot be reached"), or meet the loss while SDL starts, while the window
# is made, or once it is made, during the start-up; each moment has its line and code, and each
# is accepted. The save every start is given is made by the program itself (the scenario
# runner, a profile and a room's drawer opened), so that it loads as sound.
#
#   check_no_display.sh <program> <data folder> <play_runner> <tests/play folder> [seconds]
#
# [seconds] puts the server's kill elsewhere than 0.3 s after the start (below 1.2 s).
set -u
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
data=$(cd "$2" && pwd)
runner=$3
play=$4
kill_at=${5:-0.3}
source "$(dirname "$0")/own_x_server.sh"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

kill_server() {
  kill -KILL "$server"
  wait "$server" 2>/dev/null
  server=
}

# what_loads SAVE FOLDER: compares the saves in FOLDER with SAVE as the program would load
# them. A start may write the save again (a quit's save): what must hold is that the file that
# loads is sound and holds the same settings, profiles and progress, that a backup beside it
# is such a save too, and that nothing was set aside as damaged or left half written.
what_loads() {
  python3 - "$@" <<'PY'
import os, struct, sys

RECORD = 285549   # the store's record: settings, then the profiles' slots
SLOT0, SLOT = 285, 40752

def sound(b):
    if len(b) < RECORD or b[:4] != b"tlfd":
        return False
    h = 17
    for x in b[:12] + b"\0\0\0\0" + b[16:]:
        h = ((h * 0x1003F) & 0xFFFFFFFF) ^ x
    return struct.unpack_from("<I", b, 12)[0] == h

def parts(b):
    count = struct.unpack_from("<i", b, 277)[0]
    slots = [b[SLOT0 + i * SLOT:SLOT0 + (i + 1) * SLOT] for i in range(max(0, min(count, 6)))]
    names = [s[:250].split(b"\0")[0].decode("latin-1") for s in slots]
    return {
        "the version": b[4:8],
        "the settings": b[16:277],
        "the profiles": (count, names),
        "the current profile": b[281:285],
        "the profiles' progress": slots,
        "the saved blocks": b[RECORD:],
    }

original, folder = sys.argv[1], sys.argv[2]
main = "cuca_quillet.rms"
want = parts(open(original, "rb").read())
problems = []
for name in sorted(os.listdir(folder)):
    if not name.startswith("cuca_") or name == "cuca.log":
        continue
    if name not in (main, main + "_"):
        problems.append("%s appeared (a save set aside or half written)" % name)
        continue
    b = open(os.path.join(folder, name), "rb").read()
    if not sound(b):
        problems.append("%s is not a sound save" % name)
        continue
    got = parts(b)
    for what in want:
        if got[what] != want[what]:
            problems.append("%s: %s changed" % (name, what))
if not os.path.exists(os.path.join(folder, main)):
    problems.append("the save %s is gone" % main)
print("; ".join(problems))
sys.exit(1 if problems else 0)
PY
}

# One start: $1 names the case, $2 the lines the terminal may show with the exit code of
# each ("CODES WHERE LINE" on a line of its own: LINE an extended regular expression, CODES
# the exit codes it may come with, as a regular expression, WHERE "alone" when the terminal
# must show nothing else, "among" when the start's log lines may come with it), $3 the seconds
# after which the server is killed (empty: none to kill); the environment is the caller's.
failed=0
start() {
  local name=$1 accepted=$2 kill_after=$3
  local home="$work/$name/home" runtime="$work/$name/runtime"
  local folder="$home/Quillet/CUCA"
  mkdir -p "$folder" "$runtime"
  chmod 700 "$runtime"
  cp "$made" "$folder/cuca_quillet.rms"
  local began=$EPOCHREALTIME
  (cd "$data" && SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$home" XDG_RUNTIME_DIR="$runtime" \
     exec "$program") > "$work/$name/out.txt" 2>&1 &
  game=$!
  if [ -n "$kill_after" ]; then
    sleep "$kill_after"
    kill_server
  fi
  # Thirty seconds by the clock: a start that waits for a display gives up after two, and
  # one that lost it ends itself 8 s after seeing so; a busy machine stretches both.
  local ended= now=
  while :; do
    if ! kill -0 "$game" 2>/dev/null; then ended=yes; break; fi
    now=$EPOCHREALTIME
    [ $(( (${now/./} - ${began/./}) / 1000 )) -ge 30000 ] && break
    sleep 0.05
  done
  now=$EPOCHREALTIME
  local tenths=$(( (${now/./} - ${began/./}) / 100000 ))
  local seconds="$((tenths / 10)).$((tenths % 10))"
  local problem=
  local code=
  if [ -z "$ended" ]; then
    local cpu
    cpu=$(ps -o %cpu= -p "$game" 2>/dev/null)
    problem="still runs 30 s after its start (cpu ${cpu:-?} %)"
    kill -KILL "$game" 2>/dev/null
    wait "$game" 2>/dev/null
  else
    wait "$game"
    code=$?
    # The terminal's lines, but for a sanitizer's own (looked at below).
    local said
    said=$(grep -v -E '^(==[0-9]+==|    #[0-9]|SUMMARY: |$)' "$work/$name/out.txt")
    local told= codes= where= line=
    while read -r codes where line; do
      [ -z "$line" ] && continue
      if [ "$where" = alone ]; then
        [[ "$said" =~ ^($line)$ ]] && told=${told:+$told|}$codes
      elif printf '%s\n' "$said" | grep -q -x -E "$line"; then
        told=${told:+$told|}$codes
      fi
    done <<< "$accepted"
    if [ "$code" -gt 128 ] && [ "$code" -lt 192 ]; then
      problem="ended by signal $((code - 128))"
    elif [ -z "$told" ]; then
      problem="the terminal does not say one of the program's lines for it, alone"
    elif ! [[ "$code" =~ ^($told)$ ]]; then
      problem="ended with code $code, not $told, after that line"
    elif grep -q -E "ERROR: (Address|Leak)Sanitizer|runtime error:" "$work/$name/out.txt"; then
      problem="a sanitizer's report"
    elif ! why=$(what_loads "$made" "$folder"); then
      problem="the saves do not load as they did: $why"
    fi
  fi
  game=
  echo "== $name: ended after $seconds s, exit code ${code:-none}"
  sed 's/^/   | /' "$work/$name/out.txt" | head -8
  if [ -n "$problem" ]; then
    echo "   FAILED: $problem"
    failed=$((failed + 1))
  fi
}

# The player's save: made on the check's own server by the program (the scenario runner).
start_own_server
number=$(head -n 1 "$work/display")
mkdir -p "$work/made"
if ! DISPLAY=":$number" SDL_AUDIODRIVER=dummy "$runner" --data "$data" \
       --save-dir "$work/made" --shots "$work/made/shots" "$play/checks/no_display_save.play" \
       > "$work/made/out.txt" 2>&1; then
  tail -20 "$work/made/out.txt"
  echo "the save to start from was not made"
  exit 1
fi
made="$work/made/data-home/Quillet/CUCA/cuca_quillet.rms"
[ -s "$made" ] || { echo "the runner saved nothing"; exit 1; }

unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER
told="cuca: no display to show the game on:"
# 1. No display named at all. -1: no window could be made.
start "display-unset" "255 alone $told DISPLAY is not set" ""

# 2. The server killed 0.3 s after the start: whichever moment of the start that is, as the
#    machine's speed has it. Before the program reached it: it cannot be reached. While SDL
#    reaches it, or while the window is made: no window, -1, and no log line on the terminal.
#    Once the window is made, during the start-up (the store loaded, the graphics device, the
#    splash): the start ends early, 1, among the start's own warnings. (The frames, and a
#    quit's save, come after the splash's first page, 1.2 s by the clock.)
export DISPLAY=":$number"
start "server-killed" "255 alone $told display :$number cannot be reached
255 alone \[window system\] the display went away while the game was starting: ending
255 alone \[window system\] the display went away while the window was being made: ending
255 alone \[window system\] the connection to the display was lost: quitting
1 among \[window system\] the connection to the display was lost: quitting" "$kill_at"

# 3. A number no server holds: the killed server's.
start "no-server" "255 alone $told display :$number cannot be reached" ""

echo "$failed of 3 starts failed"
[ "$failed" = 0 ]
