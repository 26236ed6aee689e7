#!/usr/bin/env bash
# The real game binary: without a display it prints the graphics error line and ends with exit
# code 1 before reading any file; under Xvfb it opens its window, shows the year label at the
# top right, and ends with exit code 0 when the player leaves through the last top item.
set -u
build=$1
src=$2
game=$build/app/korandel
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# 1. No display: an empty directory, so that reading any data file would fail differently.
mkdir -p "$work/empty"
out=$(cd "$work/empty" && env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER= "$game" 2>/dev/null)
code=$?
[[ $code -eq 1 ]] || fail "exit code without a display is $code, not 1 (output: $out)"
[[ "$out" == "graphics init error: "* ]] || fail "unexpected line without a display: '$out'"

# 2. Under Xvfb in a prepared game directory.
source "$src/tests/e2e/lib/xvfb_session.sh"
trap 'xvfb_cleanup; rm -rf "$work"' EXIT
for f in HEADFIL1.TXT HELPFIL1.TXT tabheads.txt parmfile.txt destin.txt histhis.bin; do
  [[ -f "$src/data/$f" ]] || skip "data/$f is not shipped yet"
done
dir=$work/game
"$src/scripts/prepare-game-dir.sh" "$dir" >/dev/null
(cd "$dir" && exec "$game" >"$work/stdout.txt" 2>&1) &
pid=$!
wid=$(find_window KORANDEL)
[[ -n "$wid" ]] || fail "no KORANDEL window appeared"
xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || xdotool windowfocus "$wid" 2>/dev/null
# The title stays 1.5 s (a key would end it and be taken); the capture after it shows the menu.
wait_title_end "$wid" || fail "the title did not give way to the main menu"
xdotool key --window "$wid" ctrl+F5
wait_for_png "$dir/captures/korandel_0001.png" 20 || fail "Ctrl+F5 wrote no capture"
cp "$dir/captures/korandel_0001.png" "$build/e2e_game_start.png"
read -r w h < <(python3 "$src/tests/e2e/lib/pngprobe.py" "$dir/captures/korandel_0001.png" size)
[[ "$w" -gt 0 && "$h" -gt 0 ]] || fail "capture unreadable"
# The year label is centred at (5/6 of the width, 1/15 of the height).
lit=$(python3 "$src/tests/e2e/lib/pngprobe.py" "$dir/captures/korandel_0001.png" count \
  $((w * 5 / 6 - 60)) $((h / 15 - 14)) $((w * 5 / 6 + 60)) $((h / 15 + 14)))
[[ "$lit" -gt 20 ]] || fail "no year label at the top right ($lit lit pixels)"
# Right, Right, Enter: the last top item, each key once the window has shown the one before.
why=$(end_from_menu "$wid" $pid) || fail "$why"
wait $pid
code=$?
[[ $code -eq 0 ]] || fail "exit code $code, output: $(cat "$work/stdout.txt")"
echo "PASS"
