# Sourced by the end-to-end scripts (it is not a test of its own): takes an X display of its
# own under a lock, starts Xvfb with a small window manager on it, stops both on exit, and sets
# DISPLAY. A script that cannot run here (no Xvfb, xdotool or xwd) ends with exit code 77,
# which ctest reports as skipped; a display that cannot be had (every one held, or the server
# not starting on the one taken) is a failure.
skip() {
  echo "SKIP: $*"
  exit 77
}
for tool in Xvfb xdotool xwd xdpyinfo flock; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done
# Display N is this script's while it holds the lock /tmp/korandel-xvfb-N.lock (the descriptor
# stays open to the end, and Xvfb inherits it): two scripts, of this checkout or another, never
# start a server on one display. A display with a server that no lock stands for (another
# program's) is passed over too. KORANDEL_XVFB_DISPLAYS, when set, lists the numbers to try
# instead of 90 to 140 (the test of this lock uses displays of its own).
xvfb_display=""
for n in ${KORANDEL_XVFB_DISPLAYS:-$(seq 90 140)}; do
  exec {xvfb_lock_fd}>>"/tmp/korandel-xvfb-$n.lock" || continue
  if flock -n "$xvfb_lock_fd"; then
    if [[ ! -e /tmp/.X11-unix/X$n && ! -e /tmp/.X$n-lock ]]; then
      xvfb_display=:$n
      break
    fi
    flock -u "$xvfb_lock_fd"
  fi
  exec {xvfb_lock_fd}>&-
done
[[ -n "$xvfb_display" ]] || { echo "FAIL: no free X display"; exit 1; }
# -br: a black root, so that a window shows black until the game first draws in it.
Xvfb "$xvfb_display" -screen 0 1024x768x24 -nolisten tcp -br >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=$xvfb_display
# Ready when the server answers and is still ours: an Xvfb that found the display taken ends.
xvfb_up=0
for _ in $(seq 200); do
  kill -0 "$xvfb_pid" 2>/dev/null || break
  if xdpyinfo >/dev/null 2>&1; then
    xvfb_up=1
    break
  fi
  sleep 0.05
done
if [[ $xvfb_up -ne 1 ]] || ! kill -0 "$xvfb_pid" 2>/dev/null; then
  kill "$xvfb_pid" 2>/dev/null
  echo "FAIL: Xvfb did not start on $xvfb_display"
  exit 1
fi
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

# lit_frame WID: the checksum of what the window shows now, then "lit" when any pixel of it is
# not black or "dark" when none is (the window before the game first draws in it).
lit_frame() {
  xwd -silent -id "$1" 2>/dev/null | python3 -c '
import hashlib, struct, sys
data = sys.stdin.buffer.read()
if len(data) < 100:
    print("none dark")
    sys.exit()
header_size = struct.unpack(">I", data[0:4])[0]
ncolors = struct.unpack(">I", data[76:80])[0]
pixels = data[header_size + 12 * ncolors:]
print(hashlib.md5(data).hexdigest(), "lit" if pixels.strip(b"\0") else "dark")
'
}

# wait_title_end WID [seconds]: waits until the title has been shown and has given way to what
# follows it: the first picture the window holds steadily that is not dark is the title's; the
# title has ended when the window has changed from it and settled again. Returns 1 when that
# did not happen within the time (20 s by default).
wait_title_end() {
  local wid=$1 limit=${2:-20} end now last="" sum kind title=""
  end=$(($(date +%s%N) + limit * 1000000000))
  while (($(date +%s%N) < end)); do
    read -r sum kind < <(lit_frame "$wid")
    if [[ $kind == lit && $sum == "$last" ]]; then
      title=$sum
      break
    fi
    last=$sum
    sleep 0.02
  done
  [[ -n "$title" ]] || return 1
  # xwd's frame and lit_frame's checksums are the same md5 of the same dump.
  settle "$wid" "$title" "$limit"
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

# end_from_menu WID PID: from the second top item, Right and Right to End game (each key once
# the window has shown the one before) and Enter, when nothing would be lost; then waits up to
# 10 s for the game to end. Returns 1, saying why, when the window did not change after a key
# or the game did not end (it is killed then).
end_from_menu() {
  local wid=$1 pid=$2 key before
  for key in Right Right; do
    before=$(frame "$wid")
    xdotool key --window "$wid" "$key"
    settle "$wid" "$before" 10 || { echo "the window did not change after $key"; return 1; }
  done
  xdotool key --window "$wid" Return
  for _ in $(seq 200); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.05
  done
  kill "$pid" 2>/dev/null
  echo "the game did not end after End game"
  return 1
}
