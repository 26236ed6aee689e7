#!/usr/bin/env bash
# The results screen of the real game under Xvfb, driven with xdotool as a player would: two
# years played with every statistics group bought, then menu 2.2: the bar chart of table 0,
# one table printed, table 10's bars and its pie, table 13's line chart and the box of table 8,
# which has no chart. Screenshots (Ctrl+F5) are kept in the build folder as e2e_results_*.png;
# the printed lines must end with carriage return and line feed.
set -u
build=$1
src=$2
game=$build/app/korandel
probe=$src/tests/e2e/pngprobe.py
for f in HEADFIL1.TXT HELPFIL1.TXT tabheads.txt parmfile.txt destin.txt histhis.bin; do
  if [[ ! -f "$src/data/$f" ]]; then
    echo "SKIP: data/$f is not shipped yet"
    exit 0
  fi
done
[[ -x "$game" ]] || { echo "FAIL: $game is not built"; exit 1; }
work=$(mktemp -d)
fail() { echo "FAIL: $*"; exit 1; }

source "$src/tests/e2e/xvfb_session.sh"
trap 'xvfb_cleanup; rm -rf "$work"' EXIT
dir=$work/game
"$src/scripts/prepare-game-dir.sh" "$dir" >/dev/null

start_game "$dir"
shot_prefix=e2e_results_

# The share of the picture's chart area (below a quarter of its height) that is not black.
ink() {
  python3 "$probe" "$1" count 0 $(($2 / 4 + 8)) 639 $(($2 - 40))
}

sleep 0.5
xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || xdotool windowfocus "$wid" 2>/dev/null

# Every statistics group of the year, then both stages; two years. The main menu starts on
# top item 2; each year ends on top item 1.
first_grid=(62 64 40 1.25 3.5 0.75 80)
second_grid=(32 20 30 120 1.05 1.05 0.95 0)
for year in 1 2; do
  [[ $year -eq 2 ]] && keys Right
  keys Return Return Return # 2.1, its pair, settings page 1: groups 1 to 7
  keys Return
  for _ in 2 3 4 5 6 7; do keys Down Return; done
  keys Escape Down Return # page 2: groups 8 to 13
  keys Return
  for _ in 9 10 11 12 13; do keys Down Return; done
  keys Escape Escape Escape Left
  keys Return Return Return # 1.1, its pair, grid 1
  grid "${first_grid[@]}"
  keys Escape Down Return # the first-stage run
  keys Escape Down Return Return # 1.2, its pair, grid 2
  grid "${second_grid[@]}"
  keys Escape Down Return # the second-stage run
  sleep 0.5
  keys Escape Escape
done

# The results screen: 2.2 from top item 1.
keys Right Return Down Return
shot groups
keys Return # group 1: tables 0 to 4
shot group1_tables
keys Right Right Return # the chart of table 0
sleep 0.2
shot chart_table0
keys space
keys Left Return # print table 0
sleep 0.3
keys Escape
for _ in 2 3 4 5 6 7; do keys Down; done
keys Return Right Right Return # group 7, table 10: its bars
sleep 0.2
shot chart_table10_bars
keys space # its pie
sleep 0.2
shot chart_table10_pie
keys space Escape
for _ in 8 9 10 11 12 13; do keys Down; done
keys Return Down Right Right Return # group 13, table 13: its line chart
sleep 0.2
shot chart_table13
keys space Escape
for _ in 12 11 10 9 8; do keys Up; done
keys Return Right Right Return # group 8, table 8: no chart
sleep 0.2
shot no_chart_box
keys space Escape Escape # back in the menu
shot back_in_menu
keys Escape Right Right
end_game
size=$(stat -c %s "$dir/histout.bin" 2>/dev/null || echo 0)
[[ $size -eq $((2 * 2829)) ]] || fail "histout.bin holds $size bytes, not two records"

# The printed table: its title line first, every line ending in CR LF, four blank lines last.
[[ -s "$dir/lpt1.txt" ]] || fail "nothing was printed"
python3 - "$dir/lpt1.txt" <<'PY' || fail "the printed table"
import sys
data = open(sys.argv[1], "rb").read()
lines = data.split(b"\r\n")
assert lines[-1] == b"", "the last line has no CR LF"
assert b"\n" not in data.replace(b"\r\n", b""), "a line ends with LF alone"
assert lines[0].strip() == b"Crop area", lines[0]
assert lines[-5:-1] == [b" "] * 4, lines[-5:]
PY

# Every chart filled its area with more than the grey background: bars, slices or lines.
height=$(python3 "$probe" "$build/e2e_results_chart_table0.png" size | cut -d' ' -f2)
for name in chart_table0 chart_table10_bars chart_table10_pie chart_table13; do
  n=$(ink "$build/e2e_results_$name.png" "$height")
  ((n > 100000)) || fail "$name: only $n pixels of the chart area are not black"
done
cmp -s "$build/e2e_results_chart_table10_bars.png" "$build/e2e_results_chart_table10_pie.png" &&
  fail "the pie of table 10 did not follow its bars"
echo "PASS"
