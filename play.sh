#!/usr/bin/env bash
# Set up and play: installs what is missing, builds the game, prepares the game directory
# game/ with the data files and starts the game there.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/scripts/install-deps.sh"
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$here/build" --target korandel korandel-sim
"$here/scripts/prepare-game-dir.sh" "$here/game"
cd "$here/game"
exec "$here/build/app/korandel"
