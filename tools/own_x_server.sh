# Sourced by the checks that kill their X server on purpose (through tools/game_to_main_menu.sh
# or by themselves). A server that picks its own number (-displayfd, as every other test's
# does) takes the lowest number free, a killed server's among them, at once: the program whose
# display went away could then reach another test's new server. So these take a number of a
# range of their own, and leave a number unused while its socket is recent (a killed server
# leaves its socket behind).
# Once the game program that used a number has ended, nothing can reach a server there by
# mistake: the end removes the socket and lock of each server it started, so that numbers
# are not used up by checks run one after another.
# Sets: work (a folder removed at the end), server and game (their processes, killed at the
# end). start_own_server starts a server (1280 x 1024) and sets number.
if ! command -v Xvfb > /dev/null; then echo "no Xvfb: skipped"; exit 77; fi
work=$(mktemp -d)
server=
game=
started_numbers=()
cleanup() {
  if [ -n "$game" ]; then
    kill -KILL "$game" 2>/dev/null
    wait "$game" 2>/dev/null
  fi
  if [ -n "$server" ]; then
    kill -KILL "$server" 2>/dev/null
    wait "$server" 2>/dev/null
  fi
  local n
  for n in "${started_numbers[@]}"; do
    rm -f "/tmp/.X11-unix/X$n" "/tmp/.X$n-lock"
  done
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
    # A busy machine may take long to start it: it is waited for while it runs (a minute by
    # the clock); one that ends found the number taken.
    local began=$SECONDS
    while [ $((SECONDS - began)) -lt 60 ]; do
      [ -s "$work/display" ] && break
      kill -0 "$server" 2>/dev/null || break
      sleep 0.05
    done
    if [ -s "$work/display" ]; then
      started_numbers+=("$number")
      return 0
    fi
    # Taken by a server that started meanwhile: the next number.
    kill -KILL "$server" 2>/dev/null
    wait "$server" 2>/dev/null
    server=
  done
  echo "Xvfb did not start"
  cat "$work/server.log"
  exit 1
}
