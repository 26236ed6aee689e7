#!/usr/bin/env bash
# The class overview end to end: the README's commands for teachers run as printed; the page of
# compared runs alone is the overview, a row a run, ranked; a run's own nutrition chart split so
# that every group keeps a marker; --compare-dir takes a folder's saved
# runs and refuses a folder without any; and a page whose data texts hold & < > and " reads
# back whole under a strict parser.
set -u
source "$(dirname "$0")/lib/sim_game.bash"
strict="$src/tests/e2e/lib/strict_html.py"

# ---- The README's section for teachers, command by command as it prints them ----
mapfile -t commands < <(python3 - "$src/README.md" <<'PY'
import re, sys
text = open(sys.argv[1]).read()
section = text[text.index("## For teachers"):]
section = section[:section.index("\n### ")]
for line in section.splitlines():
    if re.match(r"    \.\./build/tools/korandel-sim ", line):
        print(line.strip())
PY
)
(( ${#commands[@]} >= 5 )) || fail "the README's teachers' section has ${#commands[@]} commands"
for command in "${commands[@]}"; do
  read -ra words <<<"${command#../build/tools/korandel-sim }"
  "$sim" "${words[@]}" >out.txt 2>err.txt || fail "README: '$command' exits $? ($(head -2 err.txt))"
done
for page in anna.html luck.html class.html; do
  [[ -s $page ]] || fail "README: no $page"
done
grep -q '<h1>KORANDEL: the class' class.html || fail "class.html is not the class overview"
grep -q 'years played from\|<section id="glance">' class.html &&
  fail "class.html holds the debrief of a run that was not played"
python3 - class.html <<'PY' || fail "the README's class overview"
import re, sys
page = open(sys.argv[1]).read()
# A row a run in the order given, with the years each played (3, 5 and 2 in the README).
rows = re.findall(r"<tr><th class=\"l run\">(\w+)</th><td class=l>(\w+)</td><td class=l[^>]*>[^<]*"
                  r"</td><td>(\d+)</td>", page)
assert [(r[0], r[1], r[2]) for r in rows] == [("anna", "1", "3"), ("ben", "1", "5"),
                                              ("carla", "1", "2")], rows
# Each of the 17 charts names the three runs once.
charts = re.findall(r"<svg.*?</svg>", page)
assert len(charts) == 17, len(charts)
for c in charts:
    assert sorted(re.findall(r'data-run="(\w+)"', c)) == ["anna", "ben", "carla"], c[:200]
PY
python3 "$strict" class.html --text "Class median" || fail "class.html under a strict parser"
# The run's own page: the eight nutrition groups in two charts of four, each line with a marker
# of its own (the line chart has six), the other families in one chart each.
python3 - anna.html <<'PY' || fail "the charts of anna.html"
import re, sys
captions = re.findall(r"<figcaption>([^<]*)</figcaption>", open(sys.argv[1]).read())
assert len(captions) == 7, captions
assert captions[0].endswith(": North labourers to Delta farmers"), captions[0]
assert captions[1].endswith(": Delta labourers to City poor"), captions[1]
assert captions[2] == "Budget balance", captions[2]
PY

# ---- --compare-dir: a folder of exported runs ----
mkdir exports empty
cp runs/anna.* runs/carla.* exports/
cp runs/ben.dmp exports/x.dmp   # not a run name: passed over
echo notes >exports/notes.txt
"$sim" --compare ben --compare-dir exports --compare-csv dir.csv 2>err.txt ||
  fail "--compare-dir: exit $? ($(cat err.txt))"
[[ $(cut -d, -f1,2 dir.csv | tail -n +2 | tr '\n' ' ') == "ben,5 anna,3 carla,2 " ]] ||
  fail "--compare-dir: the runs $(cut -d, -f1,2 dir.csv | tr '\n' ' ')"
# The CSV files of the class alone: its table, and no debrief of a run that was not played.
"$sim" --compare-dir exports --debrief-csv classcsv 2>err.txt || fail "--debrief-csv: exit $?"
[[ $(ls classcsv) == compare.csv ]] || fail "the class's --debrief-csv wrote $(ls classcsv)"
cmp -s classcsv/compare.csv <(grep -v '^ben,' dir.csv) || fail "the class's compare.csv"
refused() {  # refused WHAT TEXT ARGS...: exit 64 with TEXT on standard error, nothing written
  local what=$1 text=$2
  shift 2
  rm -f out.html
  "$sim" "$@" --debrief out.html >/dev/null 2>err.txt
  local code=$?
  [[ $code -eq 64 ]] || fail "$what: exit $code"
  grep -qF -- "$text" err.txt || fail "$what: said $(cat err.txt)"
  [[ ! -e out.html ]] || fail "$what: the page was written"
}
refused "a missing folder" "--compare-dir nowhere: no such folder" --compare-dir nowhere
refused "a folder without runs" "--compare-dir empty holds no saved run" --compare-dir empty
cp runs/ben.dmp exports/zed.dmp
refused "a run without its records" "there is no saved run zed in exports" --compare-dir exports
rm exports/zed.dmp
refused "an output over a run of the folder" "would replace exports/anna.bin" \
  --compare-dir exports --compare-csv exports/anna.bin
cmp -s exports/anna.bin runs/anna.bin || fail "a run of the folder was changed"

# ---- Data texts with markup characters, under a strict parser ----
title='Rain & <shine> "A" > B'
printf 'title: %s\nyear 1: naturalInput * 0.9\n' "$title" >storm.txt
"$sim" --years 2 --seed 3 --buy 1,3 --scenario storm.txt --save storm 2>/dev/null ||
  fail "the storm run: exit $?"
"$sim" --years 2 --seed 3 --buy 1,3 --scenario storm.txt --compare anna storm \
  --debrief d.html 2>err.txt || fail "the storm debrief: exit $? ($(cat err.txt))"
"$sim" --compare anna storm --debrief c.html 2>err.txt || fail "the storm overview: exit $?"
python3 "$strict" d.html --text "$title" --attribute "$title" || fail "d.html under a strict parser"
python3 "$strict" c.html --text "$title" --attribute "$title" || fail "c.html under a strict parser"

[[ $failures -eq 0 ]] || exit 1
echo "korandel-sim class overview: all checks passed"
