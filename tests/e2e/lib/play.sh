# Sourced by the end-to-end scripts that play the real game (after xvfb_session.sh; it is not a
# test of its own). The script sets build, work, dir (the game directory), pid and wid (the
# game's process and window), fail, and shot_prefix (the name start of the kept captures).

# keys KEY...: types the keys and waits until the window has shown their effect.
keys() {
  kill -0 $pid 2>/dev/null || fail "the game ended early: $(cat "$work/stdout.txt")"
  local before
  before=$(frame "$wid")
  xdotool key --window "$wid" --delay 15 "$@"
  settle "$wid" "$before" 10 || fail "the window did not change after: $*"
}

# capture NAME: Ctrl+F5; the picture is kept as ${shot_prefix}NAME.png in the build folder and
# its path is left in $captured.
capture() {
  shots=$((shots + 1))
  captured=$(printf '%s/captures/korandel_%04d.png' "$dir" "$shots")
  xdotool key --window "$wid" ctrl+F5
  wait_for_png "$captured" || fail "no capture for $1"
  cp "$captured" "$build/${shot_prefix}$1.png"
}

# number TEXT: the key names that type a number and confirm it with Enter.
number() {
  local text=$1 i c out=()
  for ((i = 0; i < ${#text}; i++)); do
    c=${text:i:1}
    [[ $c == . ]] && c=period
    out+=("$c")
  done
  echo "${out[@]}" Return
}

# grid VALUE...: one value per row from the first, moving down after each.
grid() {
  local v
  for v in "$@"; do
    # shellcheck disable=SC2046
    keys $(number "$v") Down
  done
}

# end_game: Enter on the last top item, which must be highlighted; the game must end with
# exit code 0 within five seconds.
end_game() {
  xdotool key --window "$wid" Return 2>/dev/null
  for _ in $(seq 100); do kill -0 $pid 2>/dev/null || break; sleep 0.05; done
  kill -0 $pid 2>/dev/null && { kill $pid; fail "the game did not end"; }
  wait $pid
  local code=$?
  [[ $code -eq 0 ]] || fail "exit code $code, output: $(cat "$work/stdout.txt")"
}
