# Sourced by the checks that kill their X server on purpose (through tools/game_to_main_menu.sh
# or by themselves). A server that picks its own number (-displayfd, as every other test's
# does) takes the lowest number free, a killed server's among them, at once: the program whose
# display went away could then reach another test's new server. So these take a number of a
# range of their own, and leave a number unused while its socket is recent (a killed server
# leaves its socket behind).
# Sets: work (a folder removed at the end), server and game (their processes, killed at the
# end). start_own_server starts a server (1280 x 1024) and sets number.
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

start_own_server() {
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
    [ -s "$work/display" ] && return 0
    # Taken by a server that started meanwhile: the next number.
    kill -KILL "$server" 2>/dev/null
    wait "$server" 2>/dev/null
    server=
  done
  echo "Xvfb did not start"
  cat "$work/server.log"
  exit 1
}
