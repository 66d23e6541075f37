# Sourced by the checks that start the game program: puts it on an X server of its own
# (1280 x 1024) with a fresh profile folder and the sound driver named by $audio_driver,
# and waits for its main menu (the game has loaded its saves and runs its frames), or for
# the log line $wait_for when it is set.
# Sets: work (a folder removed at the end), server and game (their processes, killed at the
# end), folder (the game's save folder). Needs: program, data, audio_driver.
source "$(dirname "${BASH_SOURCE[0]}")/own_x_server.sh"
start_own_server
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
