#!/usr/bin/env bash
# Scenario files under korandel-sim: a bad line is refused before anything is played or written;
# a change alters its year's series as it says and nothing before it; --scenario takes the place
# of the game directory's scenario.txt; the debrief and --compare name the scenario.
set -u
source "$(dirname "$0")/lib/sim_game.bash"

printf 'earlier run' >histout.bin
# bad NAME LINE TEXT CONTENT: CONTENT as the scenario file is refused with exit 64, naming the
# file and the line, saying TEXT, with no output written and histout.bin as it was; as
# scenario.txt of the game directory too.
bad() {
  local name=$1 line=$2 text=$3
  printf '%b' "$4" >"$name.txt"
  for way in option directory; do
    rm -f scenario.txt
    if [[ $way == option ]]; then
      "$sim" --years 1 --state out.csv --scenario "$name.txt" >out.txt 2>err.txt
    else
      cp "$name.txt" scenario.txt
      "$sim" --years 1 --state out.csv >out.txt 2>err.txt
    fi
    local code=$? file=$name.txt
    [[ $way == directory ]] && file=scenario.txt
    [[ $code -eq 64 ]] || fail "$name ($way): exit $code, not 64 ($(cat err.txt))"
    grep -F "korandel-sim: $file: line $line: " err.txt | grep -qF -- "$text" ||
      fail "$name ($way): said $(cat err.txt)"
    [[ -e out.csv ]] && fail "$name ($way): out.csv was written"
    [[ $(cat histout.bin) == "earlier run" ]] || fail "$name ($way): histout.bin was changed"
  done
  rm -f scenario.txt
}
# name          line text                         content
bad unknown     3 'unknown series "rainfall"'   'title: t\n# a comment\nyear 1: rainfall * 2\n'
bad cell        1 'unknown series "worldPrice[3]"' 'year 1: worldPrice[3] = 1\n'
bad no_cells    1 'unknown series "interestRate[0]"' 'year 1: interestRate[0] = 1\n'
bad year_zero   2 'year 0 is the base history'  '\nyear 0: naturalInput * 0.6\n'
bad year_word   1 'the year "three"'            'year three: naturalInput * 0.6\n'
bad year_minus  1 'the year "-1"'               'year -1: naturalInput * 0.6\n'
bad no_colon    1 'wants a colon'               'year 3 naturalInput * 0.6\n'
bad no_op       1 'wants "*" (scale) or "="'    'year 3: naturalInput 0.6\n'
bad number      4 '"0.6x" is not a number'      '#\n#\n\nyear 3: naturalInput * 0.6x\n'
bad negative    1 '"-2" is not a number'        'year 3: handlingCost = -2\n'
bad no_value    1 '"" is not a number'          'year 3: handlingCost =\n'
bad two_titles  2 'a second title'              'title: a\ntitle: b\n'
bad empty_title 1 'the title is empty'          'title:\n'
bad other_line  2 'a line is "year N: NAME'     'year 1: exchangeRate * 1.1\ndrought in year 3\n'
bad crlf        2 'unknown series "x"'          'title: t\r\nyear 2: x = 1\r\n'

# A scenario file that is not there or not a file, and one that cannot be read.
mkdir folder.txt
for file in missing.txt folder.txt /dev/null/x; do
  "$sim" --years 1 --scenario "$file" >out.txt 2>err.txt
  code=$?
  [[ $code -eq 64 ]] || fail "--scenario $file: exit $code, not 64 ($(cat err.txt))"
done
printf 'year 1: interestRate * 2\n' >locked.txt
chmod 000 locked.txt
if ! cat locked.txt >/dev/null 2>&1; then
  "$sim" --years 1 --scenario locked.txt >out.txt 2>&1
  code=$?
  [[ $code -eq 5 ]] || fail "unreadable scenario: exit $code, not 5 ($(cat out.txt))"
  grep -qx "Runtime error 5 at locked.txt" out.txt || fail "unreadable scenario said $(cat out.txt)"
fi
chmod 600 locked.txt

# A scenario file is an input of the run: no output may replace it.
printf 'year 1: interestRate * 2\n' >s.txt
"$sim" --years 1 --scenario s.txt --state s.txt >out.txt 2>err.txt
[[ $? -eq 64 ]] || fail "--state onto --scenario's file: not refused"
grep -qF "would replace s.txt, the scenario file of --scenario" err.txt || fail "said $(cat err.txt)"
"$sim" --years 1 --tables scenario.txt >out.txt 2>err.txt
[[ $? -eq 64 && ! -e scenario.txt ]] || fail "--tables scenario.txt: not refused"

# The same class key with and without a change: the state files of the years before the changed
# year are equal to the byte; in the changed year the series changed is as the change says and
# every other series drawn in the first stage is the one drawn without it; later years move.
"$sim" --years 4 --seed 5 --state plain.csv 2>err.txt || fail "plain run: $(cat err.txt)"
compare() {  # NAME CHANGE SERIES...: the changed cells, then what they must be
  printf 'title: %s\n%s\n' "$1" "$2" >"$1.txt"
  "$sim" --years 4 --seed 5 --scenario "$1.txt" --state "$1.csv" 2>err.txt ||
    fail "$1: exit $? ($(cat err.txt))"
  python3 - "$1" "$2" <<'EOF' || fail "$1: the state files differ where they should not"
import csv, re, sys
name, change = sys.argv[1], sys.argv[2]
plain = list(csv.reader(open("plain.csv")))
shocked = list(csv.reader(open(name + ".csv")))
head = plain[0]
m = re.match(r"year (\d): (\w+)(\[\d\])? ([*=]) ([\d.]+)$", change)
year, series, cell, op, value = int(m[1]), m[2], m[3], m[4], float(m[5])
drawn = ["worldPrice[0]", "worldPrice[1]", "worldPrice[2]", "inputWorldPrice", "interestRate",
         "exchangeRate", "handlingCost", "naturalInput[1]", "naturalInput[2]", "naturalInput[3]"]
changed = [d for d in drawn if d == series + (cell or "") or (not cell and d.startswith(series))]
ok = True
for row in range(1, year):
    if plain[row] != shocked[row]:
        print("year", row, "differs"); ok = False
for d in drawn:
    i = head.index(d)
    before, after = float(plain[year][i]), float(shocked[year][i])
    if d in changed:
        want = before * value if op == "*" else value
        # The state is kept at the precision of the year records (a 40-bit mantissa).
        if abs(after - want) > abs(want) * 2.0**-39:
            print(d, "is", after, "not", want); ok = False
    elif plain[year][i] != shocked[year][i]:
        print(d, "changed:", plain[year][i], shocked[year][i]); ok = False
if plain[year + 1] == shocked[year + 1]:
    print("the year after the change is the same"); ok = False
sys.exit(0 if ok else 1)
EOF
}
compare drought 'year 3: naturalInput * 0.6'
compare dear 'year 2: worldPrice[0] = 300'
compare north 'year 1: naturalInput[1] * 1.25'

# --scenario takes the place of scenario.txt, even of a bad one; scenario.txt alone is read.
cp drought.txt scenario.txt
"$sim" --years 4 --seed 5 --state read.csv 2>err.txt || fail "scenario.txt: $(cat err.txt)"
cmp -s read.csv drought.csv || fail "scenario.txt is not the run of the same file by --scenario"
printf 'year 0: x\n' >scenario.txt
"$sim" --years 4 --seed 5 --scenario dear.txt --state over.csv 2>err.txt ||
  fail "--scenario over a bad scenario.txt: $(cat err.txt)"
cmp -s over.csv dear.csv || fail "--scenario did not take the place of scenario.txt"
rm scenario.txt

# The debrief names the scenario; a run saved under it keeps it for --load and --compare, where
# --scenario overrides it.
"$sim" --years 2 --seed 5 --scenario drought.txt --save anna --debrief-csv d1 2>err.txt ||
  fail "saved run: $(cat err.txt)"
grep -q '^year,.*,rows_refused,scenario$' d1/glance.csv || fail "glance.csv: $(head -1 d1/glance.csv)"
grep -q ',drought$' d1/glance.csv || fail "glance.csv names no scenario: $(cat d1/glance.csv)"
"$sim" --years 2 --load anna --state loaded.csv 2>err.txt || fail "load: $(cat err.txt)"
python3 - <<'EOF' || fail "the loaded run did not go on under its scenario"
import csv
whole = list(csv.reader(open("drought.csv")))
loaded = list(csv.reader(open("loaded.csv")))
# The run saved after year 2 and loaded plays years 3 and 4 as the run played straight.
i = whole[0].index("naturalInput[1]")
assert loaded[1][i] == whole[3][i], (loaded[1][i], whole[3][i])
EOF
"$sim" --years 0 --compare anna --compare-csv c.csv --debrief c.html 2>err.txt ||
  fail "--compare: $(cat err.txt)"
grep -q ',class_key,scenario$' c.csv || fail "compare.csv: $(head -1 c.csv)"
grep -q '^anna,.*,5,drought$' c.csv || fail "compare.csv: $(cat c.csv)"
grep -q '<th class="l run">anna</th><td class=l>5</td><td class=l title="drought">drought</td>' c.html || fail "the compare page names no scenario"

grep -q -- '--scenario FILE' <("$sim" --help) || fail "--help does not list --scenario"

[[ $failures -eq 0 ]] || exit 1
echo "scenario files: all checks passed"
