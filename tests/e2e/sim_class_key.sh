#!/usr/bin/env bash
# A class key gives every student the same weather: korandel-sim --seed K and destin.txt's
# "class K" draw each year's disturbances from K and the year's number in the run alone, not
# from what was bought or the decisions (the clock: tests/batch/seeds_test.cpp); neighbouring
# keys are unrelated; and a saved run keeps its key.
set -u
source "$(dirname "$0")/lib/sim_game.bash"

# The series drawn in the first stage that nothing of the player's moves (the exchange rate
# drifts with the foreign reserves, so it is compared through its draw only where the reserves
# are the same).
drawn_equal() {  # drawn_equal A.csv B.csv: the drawn series of the two runs, row by row
  python3 - "$1" "$2" <<'PY'
import csv, sys
a, b = (list(csv.DictReader(open(f))) for f in sys.argv[1:3])
assert len(a) == len(b) and a, (len(a), len(b))
names = [f"worldPrice[{m}]" for m in range(3)] + ["inputWorldPrice", "interestRate",
         "handlingCost"] + [f"naturalInput[{k}]" for k in (1, 2, 3)]
for ra, rb in zip(a, b):
    for n in names:
        assert ra[n] == rb[n], (ra["year"], n, ra[n], rb[n])
PY
}

# ---- What a student buys or decides does not move the weather ----
for buy in none 1,3,4,9 all; do
  "$sim" --years 4 --seed 1 --buy "$buy" --state "buy-${buy//,/-}.csv" 2>/dev/null ||
    fail "--seed 1 --buy $buy: exit $?"
done
drawn_equal buy-none.csv buy-1-3-4-9.csv || fail "buying groups 1, 3, 4 and 9 changed the draws"
drawn_equal buy-none.csv buy-all.csv || fail "buying every group changed the draws"
# Other decisions: more input to the North farmers every year.
python3 - <<'PY'
names = ["inputAllocation[1]", "inputAllocation[2]", "inputAllocation[3]",
         "officialBuyingPrice[0]", "officialBuyingPrice[2]", "inputPrice", "importQty[0]",
         "transferLevel", "officialSalesQty[0]", "officialSalesQty[1]", "officialSalesQty[2]",
         "officialSellingPrice[0][0]", "officialSellingPrice[0][1]",
         "officialSellingPrice[0][2]", "exportQty[0]"]
values = [90, 64, 40, 1.4, 3.5, 0.6, 120, 40, 22, 32, 135, 1.05, 1.05, 0.95, 0]
with open("other.csv", "w") as f:
    f.write(",".join(names) + "\n")
    for _ in range(4):
        f.write(",".join(str(v) for v in values) + "\n")
PY
"$sim" --decisions other.csv --seed 1 --buy all --fit-stock --state other-state.csv 2>err.txt ||
  fail "other decisions: exit $? ($(head -2 err.txt))"
drawn_equal buy-none.csv other-state.csv || fail "other decisions changed the draws"
cmp -s buy-none.csv other-state.csv && fail "the other decisions changed nothing at all"

# ---- destin.txt's "class 5" is --seed 5 ----
"$sim" --years 3 --seed 5 --state seed5.csv 2>/dev/null || fail "--seed 5: exit $?"
cp histout.bin seed5.bin
cp destin.txt destin.orig
{ sed -n 1p destin.orig; echo "class 5"; sed -n '3,$p' destin.orig; } >destin.txt
"$sim" --years 3 --state class5.csv 2>/dev/null || fail "class 5: exit $?"
cmp -s seed5.csv class5.csv || fail "destin.txt's class 5 plays otherwise than --seed 5"
cmp -s seed5.bin histout.bin || fail "destin.txt's class 5 writes other records than --seed 5"
"$sim" --years 3 --buy all --debrief-csv c5 2>/dev/null || fail "class 5 debrief: exit $?"
grep -q "class key 5" c5/glance.csv || fail "the debrief does not name the class key"
# Any other line 2 is what it was: "class 0" and "class x" are not keys.
for line in "class 0" "class x" "class 4294967296"; do
  { sed -n 1p destin.orig; echo "$line"; sed -n '3,$p' destin.orig; } >destin.txt
  "$sim" --years 1 --state other-line.csv 2>/dev/null || fail "line 2 \"$line\": exit $?"
  cmp -s <(sed -n 2p other-line.csv) <(sed -n 2p class5.csv) && fail "\"$line\" is a class key"
done
cp destin.orig destin.txt

# ---- Neighbouring keys are unrelated: the first year's North maize price under 256 keys ----
"$sim" --years 1 --seeds 256 --seeds-all keys.csv 2>/dev/null || fail "--seeds 256: exit $?"
python3 - keys.csv <<'PY' || fail "neighbouring keys give related draws"
import csv, statistics, sys
row = next(r for r in csv.reader(open(sys.argv[1])) if r[1] == "marketPrice[0][0]")
prices = [float(v) for v in row[2:]]
assert len(prices) == 256
whole = statistics.pstdev(prices)
# Keys of one remainder mod 8 spread as widely as all keys do (a third of it when the key went
# into the generator as it was).
within = statistics.mean(statistics.pstdev(prices[r::8]) for r in range(8))
assert within > 0.8 * whole, (within, whole)
PY

# ---- A saved run keeps its key: loaded without --seed, it goes on under key 5 ----
"$sim" --years 4 --seed 5 2>/dev/null || fail "four years under key 5"
cp histout.bin straight.bin
"$sim" --years 2 --seed 5 --save k5 2>/dev/null || fail "--save k5: exit $?"
[[ $(cat runs/k5.opt) == "class 5" ]] || fail "k5.opt holds \"$(cat runs/k5.opt)\""
"$sim" --load k5 --years 2 2>/dev/null || fail "--load k5: exit $?"
python3 - straight.bin histout.bin <<'PY' || fail "the loaded run goes on under another key"
import sys
R = 2829
straight, loaded = (open(f, "rb").read() for f in sys.argv[1:3])
loaded = loaded[:2 * R] + loaded[3 * R:]  # the snapshot taken at saving
assert straight == loaded
PY
# A run saved again without a key loses the old run's key file.
"$sim" --years 1 --save k5 2>/dev/null || fail "--save k5 without a key: exit $?"
[[ -e runs/k5.opt ]] && fail "a run without a key kept the old run's k5.opt"
# A damaged key file refuses the load.
"$sim" --years 1 --seed 5 --save k6 2>/dev/null || fail "--save k6: exit $?"
echo "class five" >runs/k6.opt
"$sim" --load k6 --years 1 >out.txt 2>err.txt
code=$?
[[ $code -eq 100 ]] || fail "a damaged k6.opt: exit $code"
grep -q "k6.opt is damaged: line 1" err.txt || fail "a damaged k6.opt: $(cat err.txt)"
ls runs | grep -E '[.](new|ready)$' && fail "temporary files left in runs/"

[[ $failures -eq 0 ]] || exit 1
echo "all class key checks passed"
