#!/usr/bin/env bash
# The X display of an end-to-end script is its own: while one script holds a display, another
# that can only have that one fails (exit 1, not the skip 77), and so does one whose X server
# does not start; once the display is given back, the next script has it.
set -u
src=$2
lib=$src/tests/e2e/lib
work=$(mktemp -d)
holder=""
trap '[[ -n "$holder" ]] && { touch "$work/release"; wait "$holder"; }; rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}
for tool in Xvfb xdotool xwd xdpyinfo flock; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
# Displays far above those of the other scripts, so that this test never takes theirs.
export KORANDEL_XVFB_DISPLAYS=197
# session: what a script does; it holds the display until $work/release appears (up to 20 s).
session() {
  source "$lib/xvfb_session.sh"
  echo "$DISPLAY" >"$work/display"
  for _ in $(seq 400); do
    [[ -e "$work/release" ]] && break
    sleep 0.05
  done
}
export -f session
export lib work

bash -c session >"$work/holder.txt" 2>&1 &
holder=$!
for _ in $(seq 200); do
  [[ -s "$work/display" ]] && break
  kill -0 "$holder" 2>/dev/null || break
  sleep 0.05
done
[[ "$(cat "$work/display" 2>/dev/null)" == ":197" ]] || fail "the first script has no display: $(cat "$work/holder.txt")"

out=$(bash -c session 2>&1)
code=$?
[[ $code -eq 1 ]] || fail "a second script on the held display ended with $code, not 1: $out"
grep -q "^FAIL: no free X display" <<<"$out" || fail "a second script said: $out"

touch "$work/release"
wait "$holder"
holder=""
rm -f "$work/release" "$work/display"

# An X server that does not start on the display taken.
mkdir -p "$work/bin"
printf '#!/bin/sh\nexit 1\n' >"$work/bin/Xvfb"
chmod +x "$work/bin/Xvfb"
out=$(PATH="$work/bin:$PATH" bash -c session 2>&1)
code=$?
[[ $code -eq 1 ]] || fail "a script whose server did not start ended with $code, not 1: $out"
grep -q "^FAIL: Xvfb did not start on :197" <<<"$out" || fail "a script whose server did not start said: $out"

# The lock alone, before any server is up (a script between taking the display and starting
# its server), keeps the display from another script.
flock -n "/tmp/korandel-xvfb-197.lock" bash -c \
  'for _ in $(seq 400); do [[ -e "$0/release" ]] && break; sleep 0.05; done' "$work" &
holder=$!
for _ in $(seq 100); do
  flock -n "/tmp/korandel-xvfb-197.lock" true || break
  sleep 0.05
done
out=$(bash -c session 2>&1)
code=$?
[[ $code -eq 1 ]] || fail "a script on a display whose lock is held ended with $code, not 1: $out"
touch "$work/release"
wait "$holder"
holder=""

# Given back: the display is had again.
touch "$work/release"
out=$(bash -c session 2>&1) || fail "the display given back cannot be had: $out"
[[ "$(cat "$work/display")" == ":197" ]] || fail "the display given back is not had: $out"
echo "X display lock: all checks passed"
