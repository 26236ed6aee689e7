#!/usr/bin/env bash
# Saved runs in the real game under Xvfb, as a player would, with xdotool. First session: two
# years played (group 1 bought each year), the first table looked at, the run saved as test1
# (menu 3.1), one more year, quit. Second session in the same game directory: test1 loaded
# from the run list (menu 3.2); the year label and the first table are those of the saved run;
# a year is played after it, quit. Checks the two files of the run and histout.bin (the saved
# records, then the new year), and keeps the screenshots in the build folder.
set -u
build=$1
src=$2
lib=$src/tests/e2e/lib
source "$lib/xvfb_session.sh"
source "$lib/play.sh"
shot_prefix=e2e_saves_
record=2829

# after_title: the title stays 1.5 s (a key would end it and be taken); once the window has
# changed from it, the window is focused on the main menu.
after_title() {
  wait_title_end "$wid" || fail "the title did not give way to the main menu"
  xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || xdotool windowfocus "$wid" 2>/dev/null
}
# restart_game: the game once more in the same game directory.
restart_game() {
  (cd "$dir" && exec "$build/app/korandel" >"$work/stdout.txt" 2>&1) &
  pid=$!
  wid=$(find_window KORANDEL)
  [[ -n "$wid" ]] || fail "no KORANDEL window appeared"
}
# buy_group_1: from top item 2, group 1 bought for this year in 2.1.1; ends on top item 2.
buy_group_1() {
  keys Return # the column of item 2
  keys Return # the pair of 2.1
  keys Return # page 1, on group 1 this year
  keys Return
  keys Escape
  keys Escape
  keys Escape
}
# first_table NAME: from top item 1, the first table of 2.3.1 captured; ends on top item 1.
first_table() {
  keys Right
  keys Up     # the column of item 2 on its last box
  keys Return # the pair of 2.3
  keys Return # the first table
  capture "$1"
  keys Escape
  keys Escape
  keys Escape
  keys Left
}
# same A B [X1 Y1 X2 Y2]: the two captures hold the same pixels (in the rectangle).
same() {
  python3 - "$build/$shot_prefix$1.png" "$build/$shot_prefix$2.png" "$lib" "${@:3}" <<'PY'
import sys
sys.path.insert(0, sys.argv[3])
import pngprobe
w1, h1, a = pngprobe.read_png(sys.argv[1])
w2, h2, b = pngprobe.read_png(sys.argv[2])
assert (w1, h1) == (w2, h2), "the pictures differ in size"
x1, y1, x2, y2 = [int(v) for v in sys.argv[4:8]] if len(sys.argv) > 4 else (0, 0, w1, h1)
sys.exit(any(a(x, y) != b(x, y) for y in range(y1, y2) for x in range(x1, x2)))
PY
}

# ---- First session ----
start_game
after_title
for year in 1 2; do
  buy_group_1
  keys Left
  play_stages
  keys Right
done
keys Left
first_table table_saved
keys Right
keys Right
keys Return # the column of item 3
keys Return # 3.1: the save screen
for c in t e s t 1; do keys "$c"; done
capture save_screen
keys Return
capture after_save
keys Escape
keys Left
keys Left
[[ $(stat -c %s "$dir/runs/test1.dmp" 2>/dev/null) -eq 59224 ]] || fail "runs/test1.dmp is not 59224 bytes"
[[ $(stat -c %s "$dir/runs/test1.bin" 2>/dev/null) -eq $((3 * record)) ]] ||
  fail "runs/test1.bin is not two years and the snapshot"
[[ $(ls "$dir/runs") == $'test1.bin\ntest1.dmp' ]] || fail "other files in runs/: $(ls "$dir/runs")"
play_stages
keys Right
keys Right
keys Right
end_game
# The game ends on the key press, and its window with it: the release xdotool then sends fails,
# and the server would repeat the Return held down into the next session's window.
xdotool keyup Return 2>/dev/null
[[ $(stat -c %s "$dir/histout.bin") -eq $((3 * record)) ]] || fail "the first session did not play 3 years"

# ---- Second session ----
restart_game
after_title
capture second_menu
keys Right
keys Return # the column of item 3
keys Down
keys Return # 3.2: the run list
capture run_list
keys Return
capture loaded
keys Escape
keys Left
keys Left
cmp -s "$dir/histout.bin" "$dir/runs/test1.bin" || fail "after the load histout.bin is not test1.bin"
# The year label (the top right) is the saved run's, not the one of the first session's end.
read -r w h < <(python3 "$lib/pngprobe.py" "$build/${shot_prefix}loaded.png" size)
same after_save loaded $((w * 2 / 3)) 0 "$w" $((h / 8)) ||
  fail "the loaded run's year label is not the saved one"
first_table table_loaded
same table_saved table_loaded || fail "the first table of the loaded run differs from the saved one"
play_stages
keys Right
keys Right
keys Right
end_game
[[ $(stat -c %s "$dir/histout.bin") -eq $((4 * record)) ]] ||
  fail "histout.bin holds $(stat -c %s "$dir/histout.bin") bytes, not the saved 3 records and a year"
cmp -s -n $((3 * record)) "$dir/histout.bin" "$dir/runs/test1.bin" || fail "the saved records changed"
echo "PASS"
