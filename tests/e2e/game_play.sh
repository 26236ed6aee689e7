#!/usr/bin/env bash
# Plays three years of the real game under Xvfb, as a player would, with xdotool: buys
# statistics, fills both decision grids, runs both stages each year, shows and prints every
# table and leaves through the last top item. Checks the exit code, the history of the run
# (three records of 2829 bytes) and the printed tables, measures the time from the start of the
# process to the main menu, and keeps screenshots (Ctrl+F5) in the build folder.
set -u
build=$1
src=$2
game=$build/app/korandel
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

start=$(date +%s.%N)
# The window is looked for without pause, so that the first capture is asked for at once: it
# is taken when the main menu reads its first key.
start_game "$dir"
shot_prefix=e2e_play_

shot title_menu
xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || xdotool windowfocus "$wid" 2>/dev/null
ready=$(date -r "$dir/captures/korandel_0001.png" +%s.%N)
startup_ms=$(python3 -c "print(round(($ready - $start) * 1000))")
echo "start to main menu: ${startup_ms} ms (upper bound: includes the capture)"
echo "$startup_ms" >"$build/e2e_play_startup_ms.txt"

# Statistics: 2.1.1, request the first three groups, then 2.1.2 the first one.
keys Return
shot menu_level2
keys Return Return
keys Return Down Return Down Return
shot settings
keys Escape Down Return Return Escape
keys Escape Escape Left

# Decisions close to the base history's last year, kept the same every year.
first_grid=(62 64 40 1.25 3.5 0.75 80)
second_grid=(32 20 30 120 1.05 1.05 0.95 0)
for year in 1 2 3; do
  keys Return Return Return # 1.1, its pair, grid 1
  grid "${first_grid[@]}"
  [[ $year -eq 1 ]] && shot grid1
  keys Escape Down Return # the first-stage run
  keys Escape Down Return Return # 1.2, its pair, grid 2
  grid "${second_grid[@]}"
  [[ $year -eq 1 ]] && shot grid2
  keys Escape Down Return # the second-stage run
  sleep 0.5
  keys Escape Escape
done

# All tables (2.3.1): the first one captured, Esc ends the show; then print them (2.3.2).
keys Right Up Return Return
sleep 0.3
shot table
keys Escape
keys Down Return
sleep 0.5
keys Escape Escape Right Right
end_game
size=$(stat -c %s "$dir/histout.bin" 2>/dev/null || echo 0)
[[ $size -eq $((3 * 2829)) ]] || fail "histout.bin holds $size bytes, not three records"
[[ -s "$dir/lpt1.txt" ]] || fail "nothing was printed to lpt1.txt"
blank_runs=$(grep -c $'^ *\r$' "$dir/lpt1.txt")
[[ $blank_runs -ge 4 ]] || fail "lpt1.txt lacks the blank lines after a table"
echo "PASS"
