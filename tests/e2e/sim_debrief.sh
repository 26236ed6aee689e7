#!/usr/bin/env bash
# korandel-sim for the classroom, end to end: the debrief's published and true cells against
# --tables-csv and --state, --seeds for any --jobs and seed k alone, a diverging policy's
# failures counted, bad input refused before anything is written, and the page rendered by
# headless Chromium with every section present and every image loaded.
set -u
source "$(dirname "$0")/lib/sim_game.bash"

# A decisions file: the status quo of the shipped history with some cells changed.
decisions() {  # decisions OUT YEARS [column=value ...]
  python3 - "$@" <<'PY'
import sys
base = {"inputAllocation[1]": 62, "inputAllocation[2]": 64, "inputAllocation[3]": 40,
        "officialBuyingPrice[0]": 1.25, "officialBuyingPrice[2]": 3.5, "inputPrice": 0.75,
        "importQty[0]": 80, "transferLevel": 32, "officialSalesQty[0]": 22,
        "officialSalesQty[1]": 32, "officialSalesQty[2]": 135,
        "officialSellingPrice[0][0]": 1.05, "officialSellingPrice[0][1]": 1.05,
        "officialSellingPrice[0][2]": 0.95, "exportQty[0]": 0}
out, years = sys.argv[1], int(sys.argv[2])
for a in sys.argv[3:]:
    k, v = a.split("=")
    base[k] = float(v)
with open(out, "w") as f:
    f.write(",".join(base) + "\n")
    for _ in range(years):
        f.write(",".join(str(v) for v in base.values()) + "\n")
PY
}

# ---- The debrief of a run against the tables and the state of the same run ----
"$sim" --years 4 --buy all --state s.csv --tables-csv t.csv 2>/dev/null || fail "plain run: $?"
cp histout.bin plain.bin
"$sim" --years 4 --buy all --state s2.csv --tables-csv t2.csv --debrief d.html \
  --debrief-csv dcsv 2>err.txt || fail "debrief run: exit $? ($(head -3 err.txt))"
cmp -s histout.bin plain.bin || fail "the debrief changed the years played"
cmp -s s.csv s2.csv || fail "the debrief changed the state file"
for f in glance decisions cells tables indicators words; do
  [[ -s dcsv/$f.csv ]] || fail "--debrief-csv wrote no $f.csv"
done
# The lagged tables of the second stage (groups 1, 2, 4 and 7) say that a row's figures are of
# the year after its label; no other table says so.
python3 - d.html <<'PY' || fail "the page's notes on the lagged tables"
import re, sys
page = open(sys.argv[1]).read()
said = {int(t) for t, body in re.findall(r'<details id="cells-(\d+)">(.*?)</details>', page, re.S)
        if "holds the figures of year Y+1" in body}
assert said == {0, 1, 2, 3, 4, 5, 6, 7, 10, 11, 17, 18}, sorted(said)
PY
python3 - dcsv/cells.csv t.csv s.csv <<'PY' || fail "published and true cells"
import csv, sys
cells = list(csv.DictReader(open(sys.argv[1])))
tables = list(csv.reader(open(sys.argv[2])))[1:]
state = {int(r["year"]): r for r in csv.DictReader(open(sys.argv[3]))}
first = min(state)

# Published cells are the cells of --tables-csv, row by row in publication order.
rows = []
for c in cells:
    key = (c["table"], c["year"], c["published_in"])
    if not rows or rows[-1][0] != key:
        rows.append((key, []))
    rows[-1][1].append(c["published"])
played = [r for r in tables if int(r[1]) >= first - 2][-len(rows):]
assert len(played) == len(rows), (len(played), len(rows))
for (key, shown), row in zip(rows, played):
    assert [key[0], key[1]] + shown == row, (key, shown, row)

# Exact tables publish the truth as their cells round it.
for c in cells:
    if c["exact"] == "1":
        shown = c["published"].rstrip("%")
        decimals = len(shown.split(".")[1]) if "." in shown else 0
        assert abs(float(shown) - float(c["true"])) <= 0.5 * 10**-decimals + 1e-9, c

# True cells are the model's state, one table per statistics group: (table, cell, the state
# value, the year of the state row relative to the year of publication).
stage0 = {8, 12, 14, 15, 22}
def at(column, scale=1.0):
    return lambda row: scale * float(row[column])
def weighted(column, a, b, scale):
    def value(row):
        pa, pb = float(row[f"population[{a}]"]), float(row[f"population[{b}]"])
        x = float(row[f"{column}[{a}]"]) * pa + float(row[f"{column}[{b}]"]) * pb
        return scale * (x / (pa + pb))
    return value
checks = [
    (2, 1, at("production[0][1]")),                   # group 1, lag 1
    (7, 2, at("householdIncome[0]", 1000.0)),         # group 2, lag 2
    (16, 1, at("marketPrice[0][0]")),                 # group 3
    (17, 4, weighted("nutritionShortfallA", 1, 0, 100.0)),  # group 4, lag 2
    (14, 1, at("naturalInput[1]")),                   # group 5
    (15, 1, at("production[0][1]")),                  # group 6
    (10, 2, at("population[0]")),                     # group 7, lag 1
    (8, 1, at("inputAllocation[1]")),                 # group 8
    (9, 9, at("transferLevel")),
    (19, 8, at("budgetBalance")),                     # group 9
    (20, 7, at("foreignReserves")),                   # group 10
    (21, 5, at("exchangeRate")),                      # group 11
    (22, 1, at("officialPurchasesByRegion[2][0]")),   # group 12
    (12, 4, at("officialStock[0][0]")),               # group 13
]
checked = 0
for table, cell, value in checks:
    found = [c for c in cells if int(c["table"]) == table and int(c["cell"]) == cell]
    assert found, table
    for c in found:
        lag, published = int(c["lag"]), int(c["published_in"])
        # A row written after the year's shift reads slot -lag, which then holds the year
        # lag - 1 before; a row written before the shift reads the year lag before.
        year = published - lag + (1 if table not in stage0 and lag > 0 else 0)
        if year not in state:
            continue
        assert float(c["true"]) == value(state[year]), (table, cell, c, value(state[year]))
        checked += 1
assert checked >= 2 * len(checks), checked
PY

# ---- --seeds: any job count, seed k alone, and a policy that diverges ----
"$sim" --years 5 --buy 1,3,9 --seeds 12 --jobs 1 --seeds-csv q1.csv --seeds-all a1.csv 2>/dev/null ||
  fail "--seeds --jobs 1: exit $?"
"$sim" --years 5 --buy 1,3,9 --seeds 12 --jobs 5 --seeds-csv q5.csv --seeds-all a5.csv 2>/dev/null ||
  fail "--seeds --jobs 5: exit $?"
cmp -s q1.csv q5.csv || fail "the quantiles differ between --jobs 1 and --jobs 5"
cmp -s a1.csv a5.csv || fail "the seeds' values differ between --jobs 1 and --jobs 5"
"$sim" --years 5 --buy 1,3,9 --seed 7 --debrief-csv seed7 2>/dev/null || fail "--seed 7: exit $?"
python3 - a1.csv seed7/indicators.csv q1.csv <<'PY' || fail "seed 7 alone"
import csv, sys, statistics
every = list(csv.DictReader(open(sys.argv[1])))
alone = {r["year"]: r for r in csv.DictReader(open(sys.argv[2]))}
for r in every:
    assert float(r["seed7"]) == float(alone[r["year"]][r["indicator"]]), r
assert len({r["seed3"] for r in every if r["indicator"] == "foreignReserves"} |
           {r["seed4"] for r in every if r["indicator"] == "foreignReserves"}) > 5, "seeds alike"
# The median is the middle of the seeds' values.
for q in csv.DictReader(open(sys.argv[3])):
    values = [float(r[f"seed{k}"]) for r in every
              if r["year"] == q["year"] and r["indicator"] == q["indicator"] for k in range(1, 13)]
    assert int(q["seeds_played"]) == 12 and q["seeds_stopped"] == "0", q
    assert abs(float(q["p50"]) - statistics.median(values)) < 1e-9 * max(1, abs(float(q["p50"]))), q
PY
# Every seed draws its own first year: no two of the twelve seeds give the same indicators.
python3 - a1.csv <<'PY' || fail "distinct seeds, distinct first years"
import csv, sys
rows = list(csv.DictReader(open(sys.argv[1])))
first = min(r["year"] for r in rows)
years = [tuple(r[f"seed{k}"] for r in rows if r["year"] == first) for k in range(1, 13)]
assert len(set(years)) == 12, years
PY
# With no seeds output named, the last year's quantiles go to standard output: the figures of
# --seeds-csv, with the decimals of the debrief (two for the prices, one for the rest).
"$sim" --years 5 --buy 1,3,9 --seeds 12 --jobs 3 >table.txt 2>err.txt || fail "--seeds alone: exit $?"
python3 - table.txt q1.csv <<'PY' || fail "--seeds alone prints the last year's quantiles"
import csv, sys
lines = open(sys.argv[1]).read().splitlines()
q = list(csv.DictReader(open(sys.argv[2])))
last = max(r["year"] for r in q)
assert lines[0] == f"{last} under 12 seeds: 12 played the year, 0 stopped in it, 0 with rows refused", lines[0]
assert lines[1].split() == ["indicator", "p05", "p50", "p95"], lines[1]
rows = [r for r in q if r["year"] == last]
assert len(lines) == 2 + len(rows), len(lines)
for line, r in zip(lines[2:], rows):
    d = 2 if r["indicator"].startswith("marketPrice") else 1
    assert line.split()[-3:] == [f"{float(r[k]):.{d}f}" for k in ("p05", "p50", "p95")], (line, r)
assert lines[2].startswith("Nutrition shortfall, North labourers (% of the group)"), lines[2]
PY
decisions diverge.csv 3 'officialBuyingPrice[0]=12'
"$sim" --decisions diverge.csv --seeds 6 --seeds-csv qd.csv >out.txt 2>err.txt
code=$?
[[ $code -ne 0 ]] || fail "a diverging policy ended with 0"
grep -q "6 of 6 seeds stopped before the last year" err.txt || fail "stopped seeds: $(cat err.txt)"
python3 - qd.csv <<'PY' || fail "stopped seeds counted in the quantile file"
import csv, sys
rows = list(csv.DictReader(open(sys.argv[1])))
first = min(int(r["year"]) for r in rows)
for r in rows:
    assert r["seeds_played"] == "0", r
    assert r["seeds_stopped"] == ("6" if int(r["year"]) == first else "0"), r
PY
# Seeds stopped by a refused year: the page names the refusal, not a year unsolved, and asks
# for no key.
decisions over.csv 2 'officialSalesQty[2]=99999'
"$sim" --decisions over.csv --seeds 3 --debrief over.html >/dev/null 2>&1
grep -q "<li>seed 1: year [0-9]*: the second stage is refused" over.html || fail "the seeds' refusals are not named"
! grep -q "press a key\|(not solved)" over.html || fail "the seeds' page asks for a key or heads its stops as unsolved"

# ---- Saved runs: a run read back with --load, and a class's runs side by side ----
"$sim" --years 3 --buy 1,3,9 --save anna --debrief-csv anna.live 2>/dev/null || fail "save anna: $?"
decisions sales.csv 5 'officialSalesQty[2]=180' 'importQty[0]=120'
"$sim" --decisions sales.csv --buy 1,3,9 --save ben --debrief-csv ben.live 2>/dev/null ||
  fail "save ben: $?"
"$sim" --load anna --years 0 --debrief-csv anna.read 2>err.txt ||
  fail "--load anna --years 0: exit $? ($(cat err.txt))"
"$sim" --compare anna ben --compare-csv class.csv 2>err.txt || fail "--compare: exit $? ($(cat err.txt))"
python3 - anna.live anna.read ben.live class.csv <<'PY' || fail "a saved run read back"
import csv, sys
live, read, ben, cls = sys.argv[1:]
rows = lambda d, f: list(csv.DictReader(open(f"{d}/{f}")))
# The years and decisions of the saved run are those played.
assert [r["year"] for r in rows(read, "glance.csv")] == [r["year"] for r in rows(live, "glance.csv")]
for a, b in zip(rows(live, "decisions.csv"), rows(read, "decisions.csv")):
    for k in a:
        assert abs(float(a[k]) - float(b[k])) <= 1e-9 * max(1, abs(float(a[k]))), (k, a[k], b[k])
# Every row the saved tables hold was published as the live run published it, with the same
# true twin (to the precision of the saved reals).
played = {(r["table"], r["year"], r["published_in"], r["cell"]): r for r in rows(live, "cells.csv")}
back = rows(read, "cells.csv")
assert len(back) >= 100, len(back)
for r in back:
    p = played[(r["table"], r["year"], r["published_in"], r["cell"])]
    assert r["published"] == p["published"], (r, p)
    assert abs(float(r["true"]) - float(p["true"])) <= 1e-9 * max(1, abs(float(p["true"]))), (r, p)
# The class table: the last played year of each run, its length and its statistics.
table = {r["run"]: r for r in csv.DictReader(open(cls))}
for name, d, years in (("anna", live, 3), ("ben", ben, 5)):
    last = rows(d, "indicators.csv")[-1]
    assert int(table[name]["years_played"]) == years and table[name]["last_year"] == last["year"]
    for k in ("foreignReserves", "nutritionShortfallA[7]", "marketPrice[0][2]"):
        assert abs(float(table[name][k]) - float(last[k])) <= 1e-9 * max(1, abs(float(last[k]))), k
    # Statistics paid: groups 1, 3 and 9 (80 + 25 + 10) every year, group 1's of the last year
    # too, though its figures come after the save.
    assert float(table[name]["statistics_spent"]) == 115 * years, table[name]
PY

# A saved run read back gives the page of the run played straight, byte for byte: a run of one
# year, one that crosses into a second five-year period of the information budget, and a saved
# run loaded, played on and saved again. A run without a class key (anna) does not keep its
# random mode: all but that line is the same.
same_page() {  # same_page WHAT LIVE_DIR LIVE_HTML RUN [nokey]
  local what=$1 live=$2 page=$3 run=$4 nokey=${5:-}
  rm -rf read.dir
  "$sim" --load "$run" --years 0 --debrief-csv read.dir --debrief read.html 2>err.txt ||
    fail "$what: --load $run --years 0: exit $? ($(cat err.txt))"
  if [[ -n $nokey ]]; then
    for f in "$live/glance.csv" read.dir/glance.csv "$page" read.html; do
      grep -v 'Random disturbances' "$f" | cut -d, -f3 --complement >"$f.nokey" && mv "$f.nokey" "$f"
    done
  fi
  for f in "$live"/*.csv; do
    cmp -s "$f" "read.dir/${f##*/}" || fail "$what: ${f##*/} read back differs: $(diff "$f" "read.dir/${f##*/}" | head -4)"
  done
  cmp -s "$page" read.html || fail "$what: the page read back differs"
}
"$sim" --years 3 --buy 1,3,9 --debrief anna.live.html 2>/dev/null || fail "anna's page: $?"
same_page "three years" anna.live anna.live.html anna nokey
"$sim" --years 1 --buy 2,4 --seed 5 --save one --debrief-csv one.live --debrief one.html 2>/dev/null ||
  fail "save one: $?"
same_page "one year" one.live one.html one
# Groups 1, 3, 5, 6, 9 and 12 cost 80 + 25 + 15 + 40 + 10 + 10 = 180 a year out of 1000 for
# five years; the sixth year starts a new budget.
"$sim" --years 7 --buy 1,3,5,6,9,12 --seed 2 --fit-stock --save long --debrief-csv long.live \
  --debrief long.html 2>/dev/null || fail "save long: $?"
[[ $(cut -d, -f6,7 long.live/glance.csv | sed -n '5,7p' | tr '\n' ' ') == "180,280 180,100 180,820 " ]] ||
  fail "the five-year budget: $(cat long.live/glance.csv)"
same_page "seven years" long.live long.html long
"$sim" --years 2 --buy 3,9 --seed 4 --save part 2>/dev/null || fail "save part: $?"
"$sim" --load part --years 2 --buy 1,5 --save whole --debrief-csv whole.live --debrief whole.html \
  2>/dev/null || fail "save whole: $?"
same_page "played on" whole.live whole.html whole
# Every error is the published figure, as the cell shows it, against the true one.
python3 - dcsv/cells.csv long.live/cells.csv <<'PY' || fail "error_percent recomputed"
import csv, sys
for name in sys.argv[1:]:
    rows = list(csv.DictReader(open(name)))
    assert rows, name
    for r in rows:
        true = float(r["true"])
        if true == 0:
            assert r["error_percent"] == "", r
            continue
        error = (float(r["published"].rstrip("%")) - true) / abs(true) * 100
        assert r["error_percent"] == f"{error:.3f}", (r, f"{error:.3f}")
PY
# A debrief's decisions.csv is a decisions file: read back from the saved run it is the live
# run's, byte for byte, and played again it gives the same years.
"$sim" --load ben --years 0 --debrief-csv ben.read 2>/dev/null || fail "--load ben --years 0: $?"
cmp -s ben.live/decisions.csv ben.read/decisions.csv ||
  fail "the saved run's decisions.csv differs: $(diff ben.live/decisions.csv ben.read/decisions.csv | head -3)"
"$sim" --decisions ben.read/decisions.csv --buy 1,3,9 --debrief-csv ben.again 2>err.txt ||
  fail "decisions.csv played again: exit $? ($(cat err.txt))"
cmp -s ben.live/indicators.csv ben.again/indicators.csv || fail "decisions.csv played again differs"

# ---- Bad input: a message, exit 64, nothing written ----
bad() {
  local what=$1 expect=$2
  shift 2
  printf 'untouched' >histout.bin
  rm -rf out.html outdir
  "$@" >out.txt 2>err.txt
  local code=$?
  [[ $code -eq 64 ]] || fail "$what: exit $code"
  grep -q -- "$expect" err.txt || fail "$what: message $(cat err.txt) lacks $expect"
  [[ $(cat histout.bin) == untouched ]] || fail "$what: histout.bin was written"
  [[ ! -e out.html && ! -e outdir ]] || fail "$what: an output was written"
  ls ./*.tmp* >/dev/null 2>&1 && fail "$what: a temporary file was left"
}
bad "no seeds" "--seeds wants a whole number from 1 to 100000" "$sim" --seeds 0 --debrief out.html
bad "too many seeds" "--seeds wants a whole number from 1 to 100000" "$sim" --seeds 100001
bad "seeds not a number" "--seeds wants" "$sim" --seeds many
bad "no jobs" "--jobs wants a whole number" "$sim" --seeds 3 --jobs 0 --debrief out.html
bad "seed 0" "--seed wants a whole number" "$sim" --seed 0 --debrief out.html
bad "jobs without seeds" "go with --seeds N" "$sim" --jobs 2 --debrief out.html
bad "debrief into no folder" "nowhere/x.html: cannot be written" "$sim" --debrief nowhere/x.html
bad "csv into no folder" "does not exist" "$sim" --debrief-csv nowhere/outdir --debrief out.html
bad "debrief onto a folder" "is a directory" "$sim" --debrief seed7
bad "seeds file into no folder" "cannot be written" "$sim" --seeds 2 --seeds-csv nowhere/q.csv
bad "no such saved run" "there is no saved run nobody" "$sim" --compare anna nobody --debrief out.html
head -c 100 runs/anna.dmp >runs/short.dmp
cp runs/anna.bin runs/short.bin
bad "a damaged saved run" "short is damaged" "$sim" --compare anna short --debrief out.html
head -c 3000 runs/anna.bin >runs/torn.bin
cp runs/anna.dmp runs/torn.dmp
bad "torn records" "torn is damaged" "$sim" --compare torn --debrief out.html
bad "a bad run name" "run names of 2 to 8 letters" "$sim" --compare a/b --debrief out.html
bad "compare without names" "needs the names" "$sim" --compare --debrief out.html

# ---- The page in a real browser ----
if ! command -v chromium >/dev/null; then
  fail "chromium is not installed (scripts/install-deps.sh --test installs it)"
else
  "$sim" --years 12 --buy 1,3,4,8,9,10 --seeds 20 --compare anna ben --debrief page.html \
    2>/dev/null || fail "debrief with seeds and saved runs: exit $?"
  # The page has no script; a copy gets one that marks each image as the browser loaded it.
  python3 - page.html probe.html <<'PY'
import sys
page = open(sys.argv[1]).read()
probe = ("<script>for (const i of document.images) i.setAttribute('data-loaded', "
         "i.complete && i.naturalWidth > 0 ? 'yes' : 'no');"
         "document.body.setAttribute('data-images', document.images.length);</script>")
open(sys.argv[2], "w").write(page.replace("</body>", probe + "</body>"))
PY
  sandbox=()
  [[ $(id -u) -eq 0 ]] && sandbox=(--no-sandbox)
  browse() {  # browse ARGS...: headless Chromium with a fresh profile, no network use
    local profile
    profile=$(mktemp -d "$work/profile.XXXXXX")
    timeout 120 chromium --headless --disable-gpu --disable-quic --no-first-run \
      --disable-background-networking --disable-component-update --disable-sync \
      --user-data-dir="$profile" "${sandbox[@]}" "$@" 2>>chromium.log
  }
  browse --window-size=1200,1800 --screenshot="$work/page.png" "file://$game/page.html" >/dev/null
  [[ -s "$work/page.png" ]] || fail "chromium wrote no screenshot ($(tail -3 chromium.log))"
  cp "$work/page.png" "$build/debrief-page.png" 2>/dev/null
  browse --dump-dom "file://$game/probe.html" >dom.html
  # The charts are drawn, not blank: the first one's plot area holds black lines and labels.
  python3 - page.html chart.png <<'PY'
import base64, re, sys
page = open(sys.argv[1]).read()
first = re.search(r'data:image/png;base64,([A-Za-z0-9+/=]+)', page).group(1)
open(sys.argv[2], "wb").write(base64.b64decode(first))
PY
  read -r width height < <(python3 "$src/tests/e2e/lib/pngprobe.py" chart.png size)
  [[ "$width $height" == "640 360" ]] || fail "a chart of $width x $height pixels"
  lit=$(python3 "$src/tests/e2e/lib/pngprobe.py" chart.png count 0 0 639 359)
  dark=$(( width * height - lit ))
  # Grey background and plot area with black lines and texts, not an empty page.
  (( lit > width * height / 2 && dark > 2000 )) ||
    fail "the first chart is not drawn: $lit lit and $dark black pixels"
  python3 - dom.html <<'PY' || fail "the page as the browser shows it"
import re, sys
dom = open(sys.argv[1]).read()
for section in ("glance", "decisions", "published", "indicators", "words", "seeds", "compare"):
    assert f'<section id="{section}">' in dom, section
order = [dom.index(f'<section id="{s}">') for s in ("glance", "decisions", "published",
                                                     "indicators", "words")]
assert order == sorted(order), "sections out of order"
images = int(re.search(r'data-images="(\d+)"', dom).group(1))
assert dom.count('data-loaded="yes"') == images and 'data-loaded="no"' not in dom, "an image failed"
assert dom.count('class="indicator"') == 6, "indicator blocks"
# With seeds a chart an indicator (the run, its median, 5 and 95 %); the compared runs' charts
# are drawn in the page, one an indicator.
assert images == 17, images
assert dom.count("<svg") == 17, dom.count("<svg")
assert "http://" not in dom and "https://" not in dom, "the page refers to the network"
PY
fi

[[ $failures -eq 0 ]] || exit 1
echo "korandel-sim debrief: all checks passed"
