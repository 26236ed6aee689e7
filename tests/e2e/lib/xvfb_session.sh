# Sourced by the end-to-end scripts (it is not a test of its own): starts Xvfb with a small
# window manager on a free display, stops both on exit, and sets DISPLAY. A script that cannot
# run here (no Xvfb, xdotool or xwd) ends with exit code 77, which ctest reports as skipped.
skip() {
  echo "SKIP: $*"
  exit 77
}
for tool in Xvfb xdotool xwd xdpyinfo; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done
for n in $(seq 90 140); do
  [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] || { xvfb_display=:$n; break; }
done
Xvfb "$xvfb_display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=$xvfb_display
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
xdpyinfo >/dev/null 2>&1 || skip "Xvfb did not start on $xvfb_display"
wm_pid=""
if command -v matchbox-window-manager >/dev/null; then
  matchbox-window-manager -use_titlebar no >/dev/null 2>&1 &
  wm_pid=$!
fi
xvfb_cleanup() {
  [[ -n "$wm_pid" ]] && kill "$wm_pid" 2>/dev/null
  kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
}
trap xvfb_cleanup EXIT

# find_window NAME: the id of the first visible window of that name, waiting up to 10 s.
find_window() {
  local wid=""
  for _ in $(seq 500); do
    wid=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)
    [[ -n "$wid" ]] && break
    sleep 0.02
  done
  echo "$wid"
}

# frame WID: a checksum of what the window shows now.
frame() {
  xwd -silent -id "$1" 2>/dev/null | md5sum | cut -c1-32
}

# settle WID BEFORE [seconds]: waits until the window shows something other than the frame
# BEFORE and has stopped changing (the same frame twice in a row). Returns 1 when the window
# did not change within the time (5 s by default).
settle() {
  local wid=$1 before=$2 end now last=""
  end=$(($(date +%s%N) + ${3:-5} * 1000000000))
  while (($(date +%s%N) < end)); do
    now=$(frame "$wid")
    if [[ "$now" != "$before" ]]; then
      [[ "$now" == "$last" ]] && return 0
      last=$now
    fi
    sleep 0.02
  done
  return 1
}

# wait_for_png FILE [seconds]: waits until FILE is a whole PNG (its IEND chunk written).
wait_for_png() {
  local end
  end=$(($(date +%s%N) + ${2:-10} * 1000000000))
  while (($(date +%s%N) < end)); do
    [[ -s "$1" ]] && tail -c 8 "$1" | grep -q IEND && return 0
    sleep 0.02
  done
  return 1
}
