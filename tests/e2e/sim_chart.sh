#!/usr/bin/env bash
# korandel-sim --chart: the chart of a table after the run as a PNG of the chart area, the pie
# of table 10, and the refusals (a table without chart, --pie elsewhere) that write no file.
set -u
build=$1
src=$2
sim="$build/tools/korandel-sim"
probe="$src/tests/e2e/pngprobe.py"
if [[ ! -f "$src/data/histhis.bin" || ! -f "$src/data/parmfile.txt" ]]; then
  echo "skipped: the shipped economic data is not there yet"
  exit 0
fi
[[ -x "$sim" ]] || { echo "no $sim"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
game="$work/game"
"$src/scripts/prepare-game-dir.sh" "$game"
cd "$game"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The bars of table 0, the pie of table 10 and the line chart of table 13, each 640x360 with
# ink of the chart (not one grey sheet).
for args in "0 bars.png" "10 pie.png --pie" "13 lines.png"; do
  read -r table file pie <<<"$args"
  "$sim" --years 1 --buy all --chart "$table" --png "$file" $pie 2>err.txt ||
    fail "chart of table $table: exit $? ($(cat err.txt))"
  [[ -s $file ]] || { fail "no $file"; continue; }
  [[ $(python3 "$probe" "$file" size) == "640 360" ]] || fail "$file is $(python3 "$probe" "$file" size)"
  ink=$(python3 "$probe" "$file" count 100 60 540 300)
  ((ink > 20000)) || fail "$file: only $ink non-black pixels in the chart"
done
cmp -s bars.png pie.png && fail "the bars and the pie are the same picture"

# Refusals: exit 64, a message, no file.
for args in "--chart 8 --png no.png" "--chart 3 --pie --png no.png" "--chart 23 --png no.png" \
            "--chart 5" "--png no.png"; do
  # shellcheck disable=SC2086
  "$sim" --years 1 $args >/dev/null 2>err.txt
  code=$?
  [[ $code -eq 64 ]] || fail "$args: exit $code, not 64"
  [[ -s err.txt ]] || fail "$args: no message on standard error"
  [[ -e no.png ]] && fail "$args wrote no.png"
  rm -f no.png
done

((failures == 0)) || exit 1
echo "PASS"
