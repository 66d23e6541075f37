#!/usr/bin/env bash
# Installs what is needed, builds the game and starts it on the demo data in data/.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install_deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTOR_TESTS=OFF
cmake --build "$root/build" --target cuca
"$root/tools/setup_demo_fonts.sh"
cd "$root/data"
exec "$root/build/bin/cuca" "$@"
