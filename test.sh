#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once in a normal build (build/) and
# once under AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/). The install test of
# the normal build (e2e.install) makes a Release build of its own in build/package-release/,
# installs it into a scratch DESTDIR and packages it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/scripts/install-deps.sh" --test
jobs=$(nproc)
for variant in build build-asan; do
  sanitize=OFF
  [[ $variant == build-asan ]] && sanitize=ON
  cmake -S "$here" -B "$here/$variant" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DKORANDEL_SANITIZE=$sanitize >/dev/null
  cmake --build "$here/$variant" -j "$jobs"
  (cd "$here/$variant" && ctest --output-on-failure -j "$jobs")
done
