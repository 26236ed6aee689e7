#!/usr/bin/env bash
# Plays three years of the real game under Xvfb, as a player would, with xdotool: buys the
# statistics of groups 1, 2, 3 and 8 every year, fills both decision grids, runs both stages,
# then shows and prints the tables and leaves through the last top item. Checks the exit code,
# the history of the run (three records, each with the tables of the groups bought and
# published that year), that the printed and the shown tables are exactly those of the bought
# groups with a row for each year their statistics came out, and none of the groups not bought.
# Every key waits for the window to change instead of sleeping. Measures the time from the
# start of the process to the title on the screen, and keeps screenshots (Ctrl+F5) in the build
# folder.
set -u
build=$1
src=$2
lib=$src/tests/e2e/lib
source "$lib/xvfb_session.sh"
source "$lib/play.sh"
shot_prefix=e2e_play_
start_game
# The first capture is asked for at once: it is taken as soon as the title is on the screen.
xdotool key --window "$wid" ctrl+F5
shots=1
wait_for_png "$dir/captures/korandel_0001.png" 20 || fail "no capture of the title"
cp "$dir/captures/korandel_0001.png" "$build/e2e_play_title.png"
ready=$(date -r "$dir/captures/korandel_0001.png" +%s.%N)
startup_ms=$(python3 -c "print(round(($ready - $start) * 1000))")
echo "start to the title on the screen: ${startup_ms} ms (upper bound: includes the capture)"
echo "$startup_ms" >"$build/e2e_play_startup_ms.txt"
# The title stays 1.5 s from when it was shown (a key would end it and be taken): the main menu
# follows it.
wait_title_end "$wid" || fail "the title did not give way to the main menu"
xdotool key --window "$wid" ctrl+F5
shots=2
wait_for_png "$dir/captures/korandel_0002.png" 20 || fail "no capture of the main menu"
cp "$dir/captures/korandel_0002.png" "$build/e2e_play_title_menu.png"
xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || xdotool windowfocus "$wid" 2>/dev/null

# Statistics, from top item 2: 2.1.1 buys groups 1, 2 and 3 (rows 2 to 4 of page 1), 2.1.2
# group 8 (row 2 of page 2), each for this year; then back to the top row.
buy() {
  keys Return # the column of item 2
  keys Return # the pair of 2.1
  keys Return # page 1, on group 1 this year
  [[ ${1:-} == shot ]] && capture settings_before
  keys Return
  keys Down Return
  keys Down Return
  [[ ${1:-} == shot ]] && capture settings
  keys Escape
  keys Down Return # page 2, on group 8
  keys Return
  keys Escape
  keys Escape # the pair closes
  keys Escape # the column closes
}

for year in 1 2 3; do
  [[ $year -gt 1 ]] && keys Right # from top item 1 to item 2
  if [[ $year -eq 1 ]]; then buy shot; else buy; fi
  keys Left
  if [[ $year -eq 1 ]]; then play_stages shot; else play_stages; fi
done

# All tables (2.3.1): each shown table captured, Space shows the next, the last one returns to
# the menu; then print them (2.3.2) and leave through the last top item.
keys Right
keys Up     # the column of item 2 on its last box
keys Return # the pair of 2.3
keys Return # the first table
shown=()
for i in $(seq 1 24); do
  capture "table_$i"
  # A table fills the page below the menus in grey; between its first two rows, at the left
  # edge, nothing else is drawn.
  read -r w h < <(python3 "$lib/pngprobe.py" "$captured" size)
  grey=$(python3 "$lib/pngprobe.py" "$captured" rgb 4 $((h / 2 + 30 * h / 480)))
  [[ "$grey" == "170 170 170" ]] || break # the menu is back
  shown+=("$captured")
  keys space
done
cp "$captured" "$build/e2e_play_after_tables.png"
keys Down Return # 2.3.2: print
keys Escape
keys Escape
keys Right
keys Right
end_game
[[ -s "$dir/lpt1.txt" ]] || fail "nothing was printed to lpt1.txt"

# What the player bought: groups 1, 2, 3 and 8 in each of the three years. A group bought in
# year Y with a publication lag L is published in year Y + L with the row of year Y.
python3 - "$dir" "$src/data" "$lib" "${shown[@]}" <<'PY' || fail "the tables do not show what was bought"
import re, subprocess, sys

game, data, lib, shown = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
bought = {1, 2, 3, 8}
group_of = [1, 1, 1, 1, 1, 2, 2, 2, 8, 8, 7, 7, 13, 13, 5, 6, 3, 4, 4, 9, 10, 11, 12]
stage_zero = {8, 12, 14, 15, 22}
lags = [int(m) for m in re.findall(r"lag years: *(\d+)", open(data + "/parmfile.txt").read())]
assert len(lags) == 13, lags

# The headings of each table, as tabheads.txt gives them.
lines = open(data + "/tabheads.txt", encoding="latin-1").read().replace("\r", "").split("\n")
heads, at = [], 0
for t in range(23):
    count = int(lines[at].split()[0])
    heads.append(lines[at + 2:at + 2 + count])
    at += 2 + count

history = open(game + "/histout.bin", "rb").read()
assert len(history) == 3 * 2829, "histout.bin holds %d bytes, not three records" % len(history)
years = [int.from_bytes(history[r * 2829 + 2825:r * 2829 + 2827], "little") for r in range(3)]
first = years[0]
assert years == [first, first + 1, first + 2], years

def available(group, year):
    return group in bought and year - lags[group - 1] >= first

for r, year in enumerate(years):
    on = list(history[r * 2829 + 2802:r * 2829 + 2825])
    expected = [int(t not in stage_zero and available(group_of[t], year)) for t in range(23)]
    assert on == expected, "year %d: tables on %s, expected %s" % (year, on, expected)

# The printed tables: blocks of headings and rows, each followed by four lines of one blank.
printed = open(game + "/lpt1.txt", encoding="latin-1").read().replace("\r", "").split("\n")
blocks, block = [], []
for line in printed:
    block.append(line)
    if block[-4:] == [" "] * 4:
        blocks.append(block[:-4])
        block = []
last = years[-1]
tables = [t for g in range(1, 14) for t in range(23)
          if group_of[t] == g and t not in stage_zero and available(g, last)]
assert len(blocks) == len(tables), "%d tables printed, expected %d" % (len(blocks), len(tables))
for t, block in zip(tables, blocks):
    count = len(heads[t])
    assert [h.rstrip() for h in block[:count]] == [h.rstrip() for h in heads[t]], \
        "printed block is not table %d: %s" % (t, block[:2])
    rows = block[count:]
    lag = lags[group_of[t] - 1]
    played = [int(row[2:6]) for row in rows if int(row[2:6]) >= first]
    expected = [y - lag for y in years if available(group_of[t], y)]
    assert played == expected, "table %d shows the years %s, expected %s" % (t, played, expected)
    print("table %2d (group %2d, lag %d): %2d rows, played years %s" % (t, group_of[t], lag,
                                                                        len(rows), played))

# The shown tables: the same tables in the same order, each with as many lines of text in its
# rows as it has printed rows.
assert len(shown) == len(tables), "%d tables shown, expected %d" % (len(shown), len(tables))
for t, block, picture in zip(tables, blocks, shown):
    w, h = (int(v) for v in subprocess.check_output(
        [sys.executable, lib + "/pngprobe.py", picture, "size"]).split())
    max_y = h - 1
    bands = []
    for k in range(1, 11):
        y = max_y // 2 + ((max_y - max_y // 2) // 12) * k
        bands += [str(y - 3), str(y + 3)]
    dark = subprocess.check_output([sys.executable, lib + "/pngprobe.py", picture, "dark",
                                    "8", str(w - 9)] + bands).split()
    lines_shown = sum(1 for d in dark if int(d) > 0)
    assert lines_shown == len(block) - len(heads[t]), \
        "table %d shows %d rows, printed %d" % (t, lines_shown, len(block) - len(heads[t]))
PY
echo "PASS"
