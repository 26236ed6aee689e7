#!/usr/bin/env bash
# Saved runs in the real game under Xvfb, as a player would, with xdotool. First session: two
# years played, the tables looked at, the run saved as test1 (menu 3.1), one more year, quit.
# Second session: test1 loaded from the run list (menu 3.2); the year label and the first table
# are those of the saved run, a year is played after it, quit. Checks the two files of the run,
# histout.bin (the saved records, then the new year) and keeps screenshots in the build folder.
set -u
build=$1
src=$2
game=$build/app/korandel
for f in HEADFIL1.TXT HELPFIL1.TXT tabheads.txt parmfile.txt destin.txt histhis.bin; do
  [[ -f "$src/data/$f" ]] || { echo "SKIP: data/$f is not shipped yet"; exit 0; }
done
[[ -x "$game" ]] || { echo "FAIL: $game is not built"; exit 1; }
work=$(mktemp -d)
fail() { echo "FAIL: $*"; exit 1; }
source "$src/tests/e2e/xvfb_session.sh"
trap 'xvfb_cleanup; rm -rf "$work"' EXIT
dir=$work/game
"$src/scripts/prepare-game-dir.sh" "$dir" >/dev/null
record=2829

# start NAME: the game in the game directory, its window found and focused, and a capture
# taken (so the main menu reads keys).
start() {
  (cd "$dir" && exec "$game" >"$work/stdout.txt" 2>&1) &
  pid=$!
  wid=$(xdotool search --sync --onlyvisible --name KORANDEL 2>/dev/null | head -n 1)
  [[ -n "$wid" ]] || fail "no KORANDEL window appeared"
  xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || xdotool windowfocus "$wid" 2>/dev/null
  shot "$1"
  sleep 0.5
}
# quit: from the top menu's first item to the last, Enter; the game must end with 0.
quit() {
  keys Right Right Right
  xdotool key --window "$wid" Return 2>/dev/null
  for _ in $(seq 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
  kill -0 $pid 2>/dev/null && { kill $pid; fail "the game did not end"; }
  wait $pid
  local code=$?
  [[ $code -eq 0 ]] || fail "exit code $code, output: $(cat "$work/stdout.txt")"
}
# shot NAME: Ctrl+F5; the new capture is kept as e2e_saves_NAME.png in the build folder. The
# capture that comes is waited for by the number of pictures, so a picture of an earlier
# session is never taken for it.
shot() {
  local before file
  before=$(ls "$dir/captures" 2>/dev/null | wc -l)
  xdotool key --window "$wid" ctrl+F5
  for _ in $(seq 100); do
    [[ $(ls "$dir/captures" 2>/dev/null | wc -l) -gt $before ]] && break
    sleep 0.1
  done
  file=$(ls -t "$dir/captures"/*.png 2>/dev/null | head -n 1)
  [[ $(ls "$dir/captures" 2>/dev/null | wc -l) -gt $before ]] || fail "no capture for $1"
  sleep 0.2
  cp "$file" "$build/e2e_saves_$1.png"
}
keys() {
  kill -0 $pid 2>/dev/null || fail "the game ended early: $(cat "$work/stdout.txt")"
  xdotool key --window "$wid" --delay 30 "$@"
  sleep 0.15
}
number() {
  local text=$1 i c
  for ((i = 0; i < ${#text}; i++)); do
    c=${text:i:1}
    [[ $c == . ]] && c=period
    keys "$c"
  done
  keys Return
}
# year: from the top menu's first item, both grids filled and both stages run.
year() {
  local v
  keys Return Return Return
  for v in 62 64 40 1.25 3.5 0.75 80; do number "$v"; keys Down; done
  keys Escape Down Return
  keys Escape Down Return Return
  for v in 32 20 30 120 1.05 1.05 0.95 0; do number "$v"; keys Down; done
  keys Escape Down Return
  sleep 0.5
  keys Escape Escape
}
# table NAME: from the first top item, all tables shown (2.3.1), the first one captured.
table() {
  keys Right Up Return Return
  sleep 0.3
  shot "$1"
  keys Escape Escape Escape Left
}
# same A B: the two captures hold the same pixels.
same() {
  python3 -c "
import sys; sys.path.insert(0, '$src/tests/e2e'); import pngprobe
w1, h1, a = pngprobe.read_png('$build/e2e_saves_$1.png')
w2, h2, b = pngprobe.read_png('$build/e2e_saves_$2.png')
box = [int(v) for v in '${3:-0 0 $((1 << 20)) $((1 << 20))}'.split()]
assert (w1, h1) == (w2, h2), 'sizes differ'
x2, y2 = min(box[2], w1), min(box[3], h1)
bad = sum(1 for y in range(box[1], y2) for x in range(box[0], x2) if a(x, y) != b(x, y))
sys.exit(1 if bad else 0)
"
}

# ---- First session ----
start first_menu
# Statistics from the first top menu item highlighted at the start (2): 2.1.1, the first three
# groups, then 2.1.2 the first one; back on the top item 1.
keys Return Return Return Return Down Return Down Return
keys Escape Down Return Return Escape Escape Escape Left
year
year
table table_saved
keys Right Right Return Return # 3.1: the save screen
for c in t e s t 1; do keys "$c"; done
shot save_screen
keys Return
sleep 0.3
shot after_save
keys Escape Left Left
[[ $(stat -c %s "$dir/runs/test1.dmp" 2>/dev/null) -eq 59224 ]] || fail "runs/test1.dmp is not 59224 bytes"
[[ $(stat -c %s "$dir/runs/test1.bin" 2>/dev/null) -eq $((3 * record)) ]] ||
  fail "runs/test1.bin is not two years and the snapshot"
[[ $(ls "$dir/runs") == $'test1.bin\ntest1.dmp' ]] || fail "other files in runs/: $(ls "$dir/runs")"
year
quit
[[ $(stat -c %s "$dir/histout.bin") -eq $((3 * record)) ]] || fail "the first session did not play 3 years"

# ---- Second session ----
start second_menu
keys Right Return Down Return # 3.2: the run list
shot run_list
keys Return
sleep 0.5
shot loaded
keys Escape Left Left
cmp -s "$dir/histout.bin" "$dir/runs/test1.bin" || fail "after the load histout.bin is not test1.bin"
# The year label (top right) is the saved run's, not the third year's of the first session.
w=$(python3 "$src/tests/e2e/pngprobe.py" "$build/e2e_saves_loaded.png" size | cut -d' ' -f1)
h=$(python3 "$src/tests/e2e/pngprobe.py" "$build/e2e_saves_loaded.png" size | cut -d' ' -f2)
label="$((w * 2 / 3)) 0 $w $((h / 8))"
same after_save loaded "$label" || fail "the loaded run's year label is not the saved one"
table table_loaded
same table_saved table_loaded || fail "the first table of the loaded run differs from the saved one"
year
quit
[[ $(stat -c %s "$dir/histout.bin") -eq $((4 * record)) ]] ||
  fail "histout.bin holds $(stat -c %s "$dir/histout.bin") bytes, not the saved 3 records and a year"
cmp -s -n $((3 * record)) "$dir/histout.bin" "$dir/runs/test1.bin" || fail "the saved records changed"
echo "PASS"
