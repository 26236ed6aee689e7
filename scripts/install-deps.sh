#!/usr/bin/env bash
# Installs the Debian packages the game needs to build and run (with --web, to build the
# browser version; with --test, to test both, and the installed game and its Debian package:
# dpkg-shlibdeps, lintian, desktop-file-validate, appstreamcli, man), only those that are
# missing. With --test it also installs the browser test's npm packages
# (tests/web/package-lock.json).
set -euo pipefail
packages=(build-essential cmake ninja-build pkg-config libsdl2-dev libpng-dev
          hershey-fonts-data console-setup-linux libgtest-dev libbenchmark-dev)
web=(emscripten node-acorn python3)
case "${1:-}" in
  --test) packages+=(xvfb xauth xdotool x11-utils x11-apps matchbox-window-manager clang
                     "${web[@]}" chromium fonts-dejavu-core
                     dpkg-dev lintian desktop-file-utils appstream man-db) ;;
  --web) packages+=("${web[@]}") ;;
esac
# npm comes with some builds of node; Debian's own is installed only where there is none.
if [[ "${1:-}" == "--test" ]] && ! command -v npm >/dev/null; then packages+=(npm); fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=""
  if [[ $(id -u) -ne 0 ]]; then sudo="sudo"; fi
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    "${missing[@]}"
fi

# The browser test's driver (puppeteer-core, which drives Debian's chromium and downloads no
# browser of its own), at the versions of the lock file.
if [[ "${1:-}" == "--test" ]]; then
  web_tests=$(cd "$(dirname "$0")/../tests/web" && pwd)
  if [[ ! -d "$web_tests/node_modules/puppeteer-core" ]] ||
     [[ "$web_tests/package-lock.json" -nt "$web_tests/node_modules/.package-lock.json" ]]; then
    (cd "$web_tests" && npm ci --no-audit --no-fund --loglevel=error)
  fi
fi
