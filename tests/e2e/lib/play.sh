# Sourced by the end-to-end scripts that play the real game (after xvfb_session.sh; it is not a
# test of its own). The script sets build and src (its two arguments) and shot_prefix (the name
# start of the captures it keeps); start_game sets up everything else.

fail() {
  echo "FAIL: $*"
  exit 1
}

# start_game: skips the script unless the data files are shipped; then prepares a game
# directory with them (dir, under the scratch folder work, removed at the end) and starts the
# game in it. Sets start (the time just before the start), pid and wid (its process and window).
start_game() {
  local f
  for f in HEADFIL1.TXT HELPFIL1.TXT tabheads.txt parmfile.txt destin.txt histhis.bin; do
    [[ -f "$src/data/$f" ]] || skip "data/$f is not shipped yet"
  done
  [[ -x "$build/app/korandel" ]] || fail "$build/app/korandel is not built"
  work=$(mktemp -d)
  trap 'xvfb_cleanup; rm -rf "$work"' EXIT
  dir=$work/game
  "$src/scripts/prepare-game-dir.sh" "$dir" >/dev/null
  start=$(date +%s.%N)
  (cd "$dir" && exec "$build/app/korandel" >"$work/stdout.txt" 2>&1) &
  pid=$!
  wid=$(find_window KORANDEL)
  [[ -n "$wid" ]] || fail "no KORANDEL window appeared"
  shots=0
}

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

# play_stages [shot]: from top item 1, fills both decision grids with the decisions close to
# the base history's last year and runs both stages; ends on top item 1. With "shot" the
# filled grids are captured as grid1 and grid2.
play_stages() {
  keys Return # the column of item 1
  keys Return # the pair of 1.1
  keys Return # grid 1
  grid 62 64 40 1.25 3.5 0.75 80
  [[ ${1:-} == shot ]] && capture grid1
  keys Escape
  keys Down Return # the first-stage run
  keys Escape
  keys Down Return # the pair of 1.2
  keys Return      # grid 2
  grid 32 20 30 120 1.05 1.05 0.95 0
  [[ ${1:-} == shot ]] && capture grid2
  keys Escape
  keys Down Return # the second-stage run
  keys Escape
  keys Escape
}

# end_game [saved]: Enter on the last top item, which must be highlighted; the game must end with
# exit code 0 within five seconds. After play that is not saved (unless "saved" is given) the
# first Enter must bring up the question whether to end without saving, and a second Enter
# answers it.
end_game() {
  [[ ${1:-} == saved ]] || keys Return # the question
  xdotool key --window "$wid" Return 2>/dev/null
  for _ in $(seq 100); do kill -0 $pid 2>/dev/null || break; sleep 0.05; done
  # The window may be gone before the key's release reaches it: release it in the server, so
  # that it does not repeat into the next window.
  xdotool keyup Return 2>/dev/null
  kill -0 $pid 2>/dev/null && { kill $pid; fail "the game did not end"; }
  wait $pid
  local code=$?
  [[ $code -eq 0 ]] || fail "exit code $code, output: $(cat "$work/stdout.txt")"
}
