#!/usr/bin/env bash
# korandel-sim end to end in a prepared game directory: status-quo years, a decisions file
# that reproduces them, the state file, and the refusals of bad input before anything is
# written; the chart pictures of --chart.
set -u
source "$(dirname "$0")/lib/sim_game.bash"
record=2829

# --help names every decision column and the exit codes.
help=$("$sim" --help) || fail "--help exits non-zero"
for column in 'inputAllocation\[1\]' 'officialSellingPrice\[0\]\[2\]' 'exportQty\[0\]' 'Exit codes'; do
  grep -q "$column" <<<"$help" || fail "--help does not mention $column"
done

# Status quo: three years, one record each, one state row each.
"$sim" --years 3 --state a.csv 2>err.txt || fail "status-quo run: exit $? ($(cat err.txt))"
cp histout.bin a.bin
[[ $(stat -c %s a.bin) -eq $((3 * record)) ]] || fail "histout.bin holds $(stat -c %s a.bin) bytes"
python3 - a.csv <<'PY' || fail "state file"
import csv, sys
rows = list(csv.reader(open(sys.argv[1])))
header, body = rows[0], rows[1:]
assert len(header) == 468, len(header)
assert header[:3] == ["year", "externalBalance", "foreignReserves"], header[:3]
for name in ("population[3]", "marketPrice[0][1]", "officialSalesQty[2]"):
    assert name in header, name
assert len(body) == 3, len(body)
years = [int(r[0]) for r in body]
assert years == list(range(years[0], years[0] + 3)), years
for r in body:
    assert all(float(v) == float(v) for v in r[1:])  # numbers, no nan
PY

# The same years again give the same history (repeatable draws, same files).
"$sim" --years 3 2>/dev/null || fail "second status-quo run"
cmp -s histout.bin a.bin || fail "two status-quo runs differ"

# A decisions file with the values the status-quo years used (taken from the state file,
# columns shuffled, with a year column) plays the same years.
python3 - a.csv d.csv <<'PY' || fail "making the decisions file"
import csv, sys
rows = list(csv.DictReader(open(sys.argv[1])))
cols = ["inputAllocation[1]", "inputAllocation[2]", "inputAllocation[3]",
        "officialBuyingPrice[0]", "officialBuyingPrice[2]", "inputPrice", "importQty[0]",
        "transferLevel", "officialSalesQty[0]", "officialSalesQty[1]", "officialSalesQty[2]",
        "officialSellingPrice[0][0]", "officialSellingPrice[0][1]",
        "officialSellingPrice[0][2]", "exportQty[0]"]
order = ["year"] + cols[::-1]
with open(sys.argv[2], "w") as out:
    out.write(",".join(order) + "\n")
    # Year 1 repeated the last historical year, which the state file does not hold; its
    # decisions are those of year 1 itself.
    for r in [rows[0], rows[0], rows[1]]:
        out.write(",".join(r[c] for c in order) + "\n")
PY
"$sim" --decisions d.csv --state b.csv 2>err.txt || fail "decisions run: exit $? ($(cat err.txt))"
cmp -s histout.bin a.bin || fail "the decisions file did not replay the status-quo years"
sed 's/$/\r/' d.csv >crlf.csv  # as a spreadsheet on another system saves it
"$sim" --decisions crlf.csv 2>err.txt || fail "CRLF decisions file: exit $? ($(cat err.txt))"
cmp -s histout.bin a.bin || fail "the CRLF decisions file played other years"

# From a spreadsheet: Excel's "CSV UTF-8" byte-order mark and blank lines between the rows.
{ printf '\xEF\xBB\xBF'; sed -n 1p d.csv; echo; sed -n 2p d.csv; printf ' \r\n\n'; sed -n '3,$p' d.csv; echo; } >sheet.csv
"$sim" --decisions sheet.csv 2>err.txt || fail "BOM and blank lines: exit $? ($(cat err.txt))"
cmp -s histout.bin a.bin || fail "the spreadsheet's decisions file played other years"

# A year the game would refuse ends the run with its own exit code: a sales row of year 2 asks
# for more maize than the stock holds, the grid refuses it, and the second stage refuses the 0.
edit_line() {  # edit_line CSV LINE COLUMN VALUE OUT
  python3 - "$@" <<'PY'
import sys
src, line, column, value, out = sys.argv[1:]
lines = open(src).read().splitlines()
head = lines[0].split(",")
cells = lines[int(line) - 1].split(",")
cells[head.index(column)] = value
lines[int(line) - 1] = ",".join(cells)
open(out, "w").write("\n".join(lines) + "\n")
PY
}
edit_line d.csv 3 'officialSalesQty[2]' 99999 overdraw.csv
"$sim" --decisions overdraw.csv --state refused.csv >out.txt 2>err.txt
code=$?
[[ $code -eq 10 ]] || fail "a refused year: exit $code ($(cat err.txt))"
year2=$(( $(date +%Y) + 1 ))
grep -q "year $year2: grid 2 row 4 (officialSalesQty\[2\]) = 99999, more than the .* left, is refused" err.txt ||
  fail "the refused row is not named: $(cat err.txt)"
grep -q "year $year2: the second stage is refused at grid 2 row 4 (officialSalesQty\[2\]): $(sed -n '/^99|/s/^99|\([^|]*\)|.*/\1/p' "$src/data/texts/headings.txt")" err.txt ||
  fail "the game's refusal is not said: $(cat err.txt)"
# The batch runner waits for no key, and names the way to play on.
! grep -q "press a key" err.txt || fail "a refusal asks for a key: $(cat err.txt)"
grep -q -- "--fit-stock lowers it" err.txt || fail "the refusal does not name --fit-stock: $(cat err.txt)"
[[ $(stat -c %s histout.bin) -eq $record ]] || fail "the year before the refused one is not kept"
[[ $(wc -l <refused.csv) -eq 2 ]] || fail "the state file should hold the header and year 1"
# --fit-stock lowers the row to the stock left, says so, and plays on.
"$sim" --decisions overdraw.csv --fit-stock 2>err.txt || fail "--fit-stock: exit $? ($(cat err.txt))"
grep -q "year $year2: grid 2 row 4 (officialSalesQty\[2\]) lowered from 99999 to [0-9]*, the stock left" err.txt ||
  fail "--fit-stock does not say what it lowered: $(cat err.txt)"
[[ $(stat -c %s histout.bin) -eq $((3 * record)) ]] || fail "--fit-stock did not play the three years"
# An export row over the stock is refused as the grid refuses it, and the year is played.
edit_line d.csv 3 'exportQty[0]' 99999 export.csv
"$sim" --decisions export.csv 2>err.txt || fail "an export over the stock: exit $? ($(cat err.txt))"
grep -q "year $year2: grid 2 row 8 (exportQty\[0\]) = 99999" err.txt || fail "the export refusal: $(cat err.txt)"

# Bad input is refused with exit code 64 and a message naming the line and column, and the
# previous histout.bin stays as it was.
bad() {
  local what=$1 expect=$2
  shift 2
  printf 'untouched' >histout.bin
  "$@" >out.txt 2>err.txt
  local code=$?
  [[ $code -eq 64 ]] || fail "$what: exit $code"
  grep -q -- "$expect" err.txt || fail "$what: message $(cat err.txt) lacks $expect"
  [[ $(cat histout.bin) == untouched ]] || fail "$what: histout.bin was written"
}
head -n 1 d.csv | sed 's/,inputPrice//' >missing.csv
sed -n 2p d.csv | python3 -c "import sys; c=sys.stdin.read().strip().split(','); del c[-7]; print(','.join(c))" >>missing.csv
bad "missing column" '"inputPrice"' "$sim" --decisions missing.csv
python3 - d.csv text.csv <<'PY'
import sys
lines = open(sys.argv[1]).read().splitlines()
head = lines[0].split(",")
cells = lines[2].split(",")
cells[head.index("transferLevel")] = "lots"
lines[2] = ",".join(cells)
open(sys.argv[2], "w").write("\n".join(lines) + "\n")
PY
bad "not a number" 'line 3, column "transferLevel"' "$sim" --decisions text.csv
edit() {  # edit CSV COLUMN VALUE OUT: the cell of COLUMN on line 3 set to VALUE
  python3 - "$@" <<'PY'
import sys
src, column, value, out = sys.argv[1:]
lines = open(src).read().splitlines()
head = lines[0].split(",")
cells = lines[2].split(",")
cells[head.index(column)] = value
lines[2] = ",".join(cells)
open(out, "w").write("\n".join(lines) + "\n")
PY
}
edit d.csv inputPrice 0 zero.csv
bad "a required row 0" 'line 3, column "inputPrice": must not be 0' "$sim" --decisions zero.csv
edit d.csv 'exportQty[0]' -5 negative.csv
bad "negative" 'line 3, column "exportQty\[0\]": a decision cannot be negative' "$sim" --decisions negative.csv
bad "too few rows" "5 years asked for, 3 rows" "$sim" --decisions d.csv --years 5
bad "no file" "no such file" "$sim" --decisions nowhere.csv
mkdir -p folder.csv
bad "a directory" "folder.csv: a directory, not a decisions file" "$sim" --decisions folder.csv
edit d.csv transferLevel 1e400 huge.csv
bad "beyond a number" 'line 3, column "transferLevel": "1e400" is too large a number' "$sim" --decisions huge.csv
bad "unknown option" "unknown option" "$sim" --frobnicate
bad "bad group list" "--buy wants all, none or groups 1 to 13" "$sim" --buy 1,14
bad "bad group word" "--buy wants all, none or groups 1 to 13" "$sim" --buy some

# Buying statistics: the bought groups' tables get the played years' rows; a request the
# budget cannot pay is refused and said on standard error; the tables and their CSV.
first=$(( $(date +%Y) ))
"$sim" --years 3 --buy none --tables none.txt --tables-csv none.csv 2>err.txt ||
  fail "--buy none: exit $? ($(cat err.txt))"
"$sim" --years 3 --buy 3,9 --tables some.txt --tables-csv some.csv 2>err.txt ||
  fail "--buy 3,9: exit $? ($(cat err.txt))"
[[ ! -s err.txt ]] || fail "--buy 3,9 reported refusals: $(cat err.txt)"
"$sim" --years 3 --buy all --tables all.txt 2>err.txt || fail "--buy all: exit $?"
# The budget's 1000 pays two years of every group (445 each); of the 110 left the third year
# buys groups 1 (80) and 3 (25); the fourth year, the period's last, nothing. One line a
# year, the reason the first time.
"$sim" --years 4 --buy all 2>err.txt || fail "--buy all for 4 years: exit $?"
diff err.txt - <<EOF || fail "--buy all's refusals, one line a year"
korandel-sim: year $((first + 2)): statistics groups 2, 4, 5, 6, 7, 8, 9, 10, 11, 12 and 13 refused, the information budget of the five-year period cannot pay them (later years' refusals are listed without the reason)
korandel-sim: year $((first + 3)): statistics groups 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 and 13 refused
EOF
python3 - none.csv some.csv "$first" <<'PY' || fail "table rows of bought groups"
import csv, sys
none = list(csv.reader(open(sys.argv[1])))
some = list(csv.reader(open(sys.argv[2])))
first = int(sys.argv[3])
assert none[0][:2] == ["table", "year"], none[0]
played = lambda rows, t: [r for r in rows[1:] if r[0] == str(t) and int(r[1]) >= first]
# Nothing bought: no table gets a row of a played year.
assert all(not played(none, t) for t in range(23)), "rows without buying"
# Group 3 (market prices, table 16) and group 9 (the government budget, table 19).
for t in (16, 19):
    years = [int(r[1]) for r in played(some, t)]
    assert years == [first, first + 1, first + 2], (t, years)
    assert all(len(r) > 3 for r in played(some, t)), t
# The base history's rows come first and are the same in both runs.
history = lambda rows: [r for r in rows[1:] if int(r[1]) < first]
assert history(none) == history(some) and history(none), "history rows differ"
PY
grep -q "$((first + 2))" some.txt || fail "--tables shows no row of the last year"
[[ $(grep -c "$((first + 1))" all.txt) -gt $(grep -c "$((first + 1))" none.txt) ]] ||
  fail "--tables with every group bought shows no more rows than with none"

# Saved runs: --save writes the pair the game's save screen writes, --load starts from it, a
# run saved by one command goes on in the next, and a missing or damaged run is refused.
"$sim" --years 2 --save t1 2>err.txt || fail "--save: exit $? ($(cat err.txt))"
[[ $(stat -c %s runs/t1.dmp) -eq 59224 ]] || fail "t1.dmp is $(stat -c %s runs/t1.dmp) bytes"
[[ $(stat -c %s runs/t1.bin) -eq $((3 * record)) ]] || fail "t1.bin is not 2 years and a snapshot"
# --years 0 only reads the run: the histout.bin there stays as it was. Saved again, it is the
# run's records, its snapshot included, and one more snapshot of the same state.
cp histout.bin before-read.bin
"$sim" --load t1 --years 0 --save t0 2>err.txt || fail "--load: exit $? ($(cat err.txt))"
cmp -s histout.bin before-read.bin || fail "--load --years 0 changed histout.bin"
[[ $(stat -c %s runs/t0.bin) -eq $((4 * record)) ]] || fail "t0.bin is not t1.bin and a snapshot"
cmp -s -n $((3 * record)) runs/t0.bin runs/t1.bin || fail "t0.bin does not begin with t1.bin"
cmp -s -n 2802 <(tail -c $record runs/t0.bin) <(tail -c $record runs/t1.bin) ||
  fail "the snapshot of the run read is not the state it was saved in"
"$sim" --load t1 --years 1 --save t2 2>err.txt || fail "--load --save: exit $? ($(cat err.txt))"
[[ $(stat -c %s histout.bin) -eq $((4 * record)) ]] || fail "a year after the load is not appended"
[[ $(stat -c %s runs/t2.bin) -eq $((5 * record)) ]] || fail "t2.bin holds $(stat -c %s runs/t2.bin) bytes"
cp histout.bin c.bin
"$sim" --load t1 --years 1 2>/dev/null || fail "second --load run"
cmp -s histout.bin c.bin || fail "two runs from the same saved run differ"
# The run read and saved again goes on as the run it was read from.
"$sim" --load t0 --years 1 2>/dev/null || fail "--load t0"
cmp -s <(tail -c $record histout.bin) <(tail -c $record c.bin) ||
  fail "the run saved again goes on otherwise"
rm -f runs/t0.*
ls runs | grep -v -E '^t[12][.](dmp|bin)$' && fail "temporary files left in runs/"
"$sim" --load nosuch >out.txt 2>err.txt
code=$?
[[ $code -eq 2 ]] || fail "--load of a missing run: exit $code"
grep -q "the run nosuch was not loaded: nosuch.dmp is missing" err.txt || fail "missing run: $(cat err.txt)"
head -c 100 runs/t1.bin >runs/t3.bin && cp runs/t1.dmp runs/t3.dmp
"$sim" --load t3 >out.txt 2>err.txt
code=$?
[[ $code -eq 100 ]] || fail "--load of a damaged run: exit $code"
grep -q "t3.bin is damaged" err.txt || fail "damaged run: $(cat err.txt)"
bad "a run name with a slash" "--load wants a run name" "$sim" --load ../x
bad "a run name of one letter" "--save wants a run name" "$sim" --save x

# A break for saving changes nothing that follows: the years played on from a run saved at the
# start, after year 1 or after year 3 are those of the run played straight, to the byte (the
# snapshot record apart).
"$sim" --years 4 --buy 1,3 2>/dev/null || fail "four years played straight"
cp histout.bin straight.bin
for k in 0 1 3; do
  "$sim" --years $k --buy 1,3 --save br$k 2>/dev/null || fail "--save br$k"
  "$sim" --load br$k --years $((4 - k)) --buy 1,3 2>/dev/null || fail "--load br$k"
  cp histout.bin loaded$k.bin
done
python3 - straight.bin loaded0.bin loaded1.bin loaded3.bin <<'PY' || fail "a loaded run goes on otherwise than the run played straight"
import sys
R = 2829
def records(name):
    data = open(name, "rb").read()
    return [data[i:i + R] for i in range(0, len(data), R)]
straight = records(sys.argv[1])
assert len(straight) == 4, len(straight)
for k, name in zip((0, 1, 3), sys.argv[2:]):
    loaded = records(name)
    assert len(loaded) == 5, (name, len(loaded))
    del loaded[k]  # the snapshot taken at saving
    for y, (a, b) in enumerate(zip(straight, loaded)):
        assert a == b, (name, y, next(i for i in range(R) if a[i] != b[i]))
PY
rm -f runs/br0.* runs/br1.* runs/br3.*

# A missing data file ends as the game ends: the run-time error line and its number.
mv parmfile.txt parmfile.away
"$sim" --years 1 >out.txt 2>&1
code=$?
[[ $code -eq 2 ]] || fail "missing parmfile.txt: exit $code"
grep -q "Runtime error 2 at" out.txt || fail "missing parmfile.txt: $(cat out.txt)"
mv parmfile.away parmfile.txt

# --chart: the chart of a table after the run as a PNG of the chart area (640x360), the pie
# of table 10, and the refusals (a table without chart, --pie elsewhere) that write no file.
probe="$src/tests/e2e/lib/pngprobe.py"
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

[[ $failures -eq 0 ]] || exit 1
echo "korandel-sim: all checks passed"
