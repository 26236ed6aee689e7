#!/usr/bin/env bash
# The results screen of the real game under Xvfb, driven with xdotool as a player would: two
# years played with every statistics group bought, then menu 2.2: the bar chart of table 0,
# one table printed, table 10's bars and its pie, table 13's line chart and the box of table 8,
# which has no chart. Screenshots (Ctrl+F5) are kept in the build folder as e2e_results_*.png;
# the printed lines must end with carriage return and line feed.
set -u
build=$1
src=$2
lib=$src/tests/e2e/lib
source "$lib/xvfb_session.sh"
source "$lib/play.sh"
shot_prefix=e2e_results_
start_game
capture title
# The title stays 1.5 s from when it was shown (a key would end it and be taken).
wait_title_end "$wid" || fail "the title did not give way to the main menu"
capture menu
xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || xdotool windowfocus "$wid" 2>/dev/null

# Every statistics group of the year, then both stages; two years. The main menu starts on
# top item 2; each year ends on top item 1.
for year in 1 2; do
  [[ $year -eq 2 ]] && keys Right
  keys Return # the column of item 2
  keys Return # the pair of 2.1
  keys Return # page 1, on group 1 this year
  keys Return
  for _ in 2 3 4 5 6 7; do keys Down Return; done
  keys Escape
  keys Down Return # page 2, on group 8
  keys Return
  for _ in 9 10 11 12 13; do keys Down Return; done
  keys Escape
  keys Escape # the pair closes
  keys Escape # the column closes
  keys Left
  play_stages
done

# The results screen: 2.2 from top item 1.
keys Right
keys Return # the column of item 2
keys Down Return
capture groups
keys Return # group 1: tables 0 to 4
capture group1_tables
keys Right Right Return # the chart of table 0
capture chart_table0
keys space
keys Left Return # print table 0
keys Escape
for _ in 2 3 4 5 6 7; do keys Down; done
keys Return # group 7: tables 10 and 11
keys Right Right Return # table 10: its bars
capture chart_table10_bars
keys space # its pie
capture chart_table10_pie
keys space
keys Escape
for _ in 8 9 10 11 12 13; do keys Down; done
keys Return # group 13: tables 12 and 13
keys Down Right Right Return # table 13: its line chart
capture chart_table13
keys space
keys Escape
for _ in 12 11 10 9 8; do keys Up; done
keys Return # group 8: tables 8 and 9
keys Right Right Return # table 8: no chart
capture no_chart_box
keys space
keys Escape
keys Escape # back in the menu
capture back_in_menu
keys Escape
keys Right
keys Right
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

# Every chart covers its area (below a quarter of the picture) with more than the grey
# background: bars, slices, lines and texts in black and colours.
read -r w h < <(python3 "$lib/pngprobe.py" "$build/e2e_results_chart_table0.png" size)
for name in chart_table0 chart_table10_bars chart_table10_pie chart_table13; do
  grey=$(python3 "$lib/pngprobe.py" "$build/e2e_results_$name.png" rgb 4 $((h / 2)))
  [[ "$grey" == "170 170 170" ]] || fail "$name: no grey chart background ($grey)"
  dark=$(python3 "$lib/pngprobe.py" "$build/e2e_results_$name.png" dark 0 $((w - 1)) \
    $((h / 4 + 8)) $((h * 22 / 24)))
  ((dark > 2000)) || fail "$name: only $dark black pixels in the chart area"
done
cmp -s "$build/e2e_results_chart_table10_bars.png" "$build/e2e_results_chart_table10_pie.png" &&
  fail "the pie of table 10 did not follow its bars"
echo "PASS"
