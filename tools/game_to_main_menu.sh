# Sourced by the checks that start the game program: puts it on an X server of its own
# (1280 x 1024) with a fresh profile folder and the sound driver named by $audio_driver,
# and waits for its main menu (the game has loaded its saves and runs its frames), or for
# the log line $wait_for when it is set.
# Sets: work (a folder removed at the end), server and game (their processes, killed at the
# end), folder (the game's save folder). Needs: program, data, audio_driver.
if ! command -v Xvfb > /dev/null; then echo "no Xvfb: skipped"; exit 77; fi
work=$(mktemp -d)
server=
game=
cleanup() {
  [ -n "$game" ] && kill -KILL "$game" 2>/dev/null
  if [ -n "$server" ]; then
    kill -KILL "$server" 2>/dev/null
    wait "$server" 2>/dev/null
  fi
  rm -rf "$work"
}
trap cleanup EXIT
# The checks kill this server on purpose. A server that picks its own number (-displayfd, as
# every other test's does) takes the lowest number free, a killed server's among them, at
# once: the program whose display went away could then reach another test's new server. So
# this one takes a number of a range of its own, and leaves a number unused while its socket
# is recent (a killed server leaves its socket behind).
for number in $(seq 400 499); do
  [ -n "$(find "/tmp/.X11-unix/X$number" -mmin -20 2>/dev/null)" ] && continue
  : > "$work/display"
  Xvfb ":$number" -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" \
    2>"$work/server.log" &
  server=$!
  for _ in $(seq 200); do
    [ -s "$work/display" ] && break
    kill -0 "$server" 2>/dev/null || break
    sleep 0.05
  done
  [ -s "$work/display" ] && break
  # Taken by a server that started meanwhile: the next number.
  kill -KILL "$server" 2>/dev/null
  wait "$server" 2>/dev/null
  server=
done
[ -s "$work/display" ] || { echo "Xvfb did not start"; cat "$work/server.log"; exit 1; }
mkdir -p "$work/data-home" "$work/runtime"
chmod 700 "$work/runtime"
folder="$work/data-home/Quillet/CUCA"
(cd "$data" && DISPLAY=":$(head -n 1 "$work/display")" SDL_AUDIODRIVER="$audio_driver" \
   XDG_DATA_HOME="$work/data-home" XDG_RUNTIME_DIR="$work/runtime" exec "$program") \
  > "$work/out.txt" 2>&1 &
game=$!
wait_for=${wait_for:-Entering game state MainMenu}
for _ in $(seq 15000); do
  grep -qs "$wait_for" "$folder/cuca.log" && break
  kill -0 "$game" 2>/dev/null || { echo "the program ended early"; tail -20 "$work/out.txt"; exit 1; }
  sleep 0.02
done
grep -qs "$wait_for" "$folder/cuca.log" || { echo "\"$wait_for\" was not reached"; exit 1; }
