#!/usr/bin/env bash
# The game in a web browser: installs what is missing (Debian's emscripten and the font
# packages), builds the browser version into build-web/ (index.html, index.js, index.wasm,
# index.data), and with --serve serves that folder on 127.0.0.1 and prints the address.
#   ./web.sh            build
#   ./web.sh --serve    build, then serve (port 8080, or the first free one after it; PORT=N)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=${KORANDEL_WEB_BUILD:-"$here/build-web"}
"$here/scripts/install-deps.sh" --web
# Debian's emscripten runs its JavaScript tools with node and needs Debian's node modules.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
emcmake cmake -S "$here" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$out" -j "$(nproc)"
echo "Built $out/index.html"
if [[ "${1:-}" == "--serve" ]]; then
  port=${PORT:-8080}
  # The first free port from $port on, on the loopback address only.
  while ! python3 -c "import socket,sys; s=socket.socket(); s.bind(('127.0.0.1', int(sys.argv[1])))" \
      "$port" 2>/dev/null; do
    port=$((port + 1))
  done
  echo "KORANDEL: open http://127.0.0.1:$port/ in a browser (Ctrl+C stops the server)"
  cd "$out"
  exec python3 -m http.server "$port" --bind 127.0.0.1
fi
