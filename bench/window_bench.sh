#!/usr/bin/env bash
# Runs the window benchmarks (build/bench/window/korandel_window_bench) as a player meets the
# game: under Xvfb with a window manager, once on a 1024x768 screen and once on a 1920x1080
# one, the window filling the screen. Extra arguments go to the benchmark program, for
# example --benchmark_filter=KeyToFrame.
#   bench/window_bench.sh [BUILD_DIR] [benchmark arguments...]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
shift || true
bench=$build/bench/window/korandel_window_bench
[[ -x "$bench" ]] || { echo "no $bench: build first"; exit 1; }
command -v Xvfb >/dev/null || { echo "Xvfb is not installed (scripts/install-deps.sh --test)"; exit 1; }

for screen in 1024x768 1920x1080; do
  display=""
  for n in $(seq 150 199); do
    [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] || { display=:$n; break; }
  done
  Xvfb "$display" -screen 0 "${screen}x24" -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 50); do [[ -e /tmp/.X11-unix/X${display#:} ]] && break; sleep 0.1; done
  wm=""
  if command -v matchbox-window-manager >/dev/null; then
    DISPLAY=$display matchbox-window-manager -use_titlebar no >/dev/null 2>&1 &
    wm=$!
    sleep 0.3
  fi
  echo "== screen $screen"
  DISPLAY=$display KORANDEL_WINDOW=$screen "$bench" "$@" || true
  [[ -n "$wm" ]] && kill "$wm" 2>/dev/null
  kill "$xvfb" 2>/dev/null
  wait 2>/dev/null || true
done
