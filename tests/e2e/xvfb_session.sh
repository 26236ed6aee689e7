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
