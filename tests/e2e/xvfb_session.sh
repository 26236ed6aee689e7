# Sourced by the end-to-end scripts: starts Xvfb with a small window manager on a free display
# and stops both on exit. Sets DISPLAY. Without Xvfb the calling script is skipped.
if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; then
  echo "SKIP: Xvfb or xdotool is not installed"
  exit 0
fi
for n in $(seq 90 140); do
  [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] || { xvfb_display=:$n; break; }
done
Xvfb "$xvfb_display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=$xvfb_display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; [[ -e /tmp/.X11-unix/X${xvfb_display#:} ]] && break; sleep 0.1; done
sleep 0.3
wm_pid=""
if command -v matchbox-window-manager >/dev/null; then
  matchbox-window-manager -use_titlebar no >/dev/null 2>&1 &
  wm_pid=$!
  sleep 0.3
fi
xvfb_cleanup() {
  [[ -n "$wm_pid" ]] && kill "$wm_pid" 2>/dev/null
  kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
}
trap xvfb_cleanup EXIT

# wait_for_file FILE [tenths]: waits until FILE exists and is not empty.
wait_for_file() {
  for _ in $(seq "${2:-100}"); do [[ -s "$1" ]] && return 0; sleep 0.1; done
  return 1
}

# ---- Playing the real game with xdotool (the scripts set build, work and fail first) ----

# start_game DIR: starts the game binary in DIR, its output into $work/stdout.txt, and waits
# for its window without pause. Sets pid and wid.
start_game() {
  (cd "$1" && exec "$build/app/korandel" >"$work/stdout.txt" 2>&1) &
  pid=$!
  wid=""
  for _ in $(seq 1000); do
    wid=$(xdotool search --onlyvisible --name KORANDEL 2>/dev/null | head -n 1)
    [[ -n "$wid" ]] && break
    sleep 0.01
  done
  [[ -n "$wid" ]] || fail "no KORANDEL window appeared"
  shots=0
}

# shot NAME: Ctrl+F5; the capture is kept in the build folder as ${shot_prefix}NAME.png.
shot() {
  shots=$((shots + 1))
  local file
  file=$(printf '%s/captures/korandel_%04d.png' "$dir" "$shots")
  xdotool key --window "$wid" ctrl+F5
  wait_for_file "$file" 100 || fail "no capture for $1"
  sleep 0.2
  cp "$file" "$build/${shot_prefix}$1.png"
}

keys() {
  kill -0 $pid 2>/dev/null || fail "the game ended early: $(cat "$work/stdout.txt")"
  xdotool key --window "$wid" --delay 30 "$@"
  sleep 0.15
}

# number TEXT: types the characters of a number and confirms it with Enter.
number() {
  local text=$1 i c
  for ((i = 0; i < ${#text}; i++)); do
    c=${text:i:1}
    [[ $c == . ]] && c=period
    keys "$c"
  done
  keys Return
}

# grid VALUE...: one value per row from the first, moving down after each.
grid() {
  local v
  for v in "$@"; do
    number "$v"
    keys Down
  done
}

# end_game: Enter on the last top item, which must be highlighted; the game must end with
# exit code 0 within ten seconds.
end_game() {
  xdotool key --window "$wid" Return 2>/dev/null
  for _ in $(seq 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
  kill -0 $pid 2>/dev/null && { kill $pid; fail "the game did not end"; }
  wait $pid
  local code=$?
  [[ $code -eq 0 ]] || fail "exit code $code, output: $(cat "$work/stdout.txt")"
}
