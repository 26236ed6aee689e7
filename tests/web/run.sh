#!/usr/bin/env bash
# The browser test: builds the web version (emscripten) into BUILD/web and plays it in headless
# chromium through puppeteer-core (browser_test.mjs). Exit code 77 (a skip) only when the
# tools cannot be installed on this machine.
#   run.sh BUILD_DIR SOURCE_DIR
set -u
build=$1
src=$2
skip() { echo "SKIP: $*"; exit 77; }
have_tools() {
  command -v emcmake >/dev/null && [[ -x /usr/bin/chromium ]] && command -v node >/dev/null &&
    [[ -d "$src/tests/web/node_modules/puppeteer-core" ]] && [[ -d /usr/share/nodejs/acorn ]]
}
if ! have_tools; then
  echo "Installing the web build's and the browser test's tools"
  "$src/scripts/install-deps.sh" --test || true
  have_tools || skip "emscripten, node-acorn, chromium, node or puppeteer-core cannot be installed here"
fi
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
web=$build/web
emcmake cmake -S "$src" -B "$web" -G Ninja -DCMAKE_BUILD_TYPE=Release >"$build/web_cmake.log" 2>&1 ||
  { cat "$build/web_cmake.log"; echo "FAIL: the web build does not configure"; exit 1; }
cmake --build "$web" -j 4 >"$build/web_build.log" 2>&1 ||
  { tail -n 60 "$build/web_build.log"; echo "FAIL: the web build does not build"; exit 1; }
exec node "$src/tests/web/browser_test.mjs" "$web" "$build" "$src"
