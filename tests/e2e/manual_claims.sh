#!/usr/bin/env bash
# The manual cannot drift from the model: every sentence of MANUAL.md that starts with
# "Raising" says "Raising X moves Y up.", "... down." or "Raising X leaves Y unchanged.", and
# each is played with korandel-sim: three years with X raised against three years of the
# status quo, in the repeatable mode, comparing Y after the third year (unchanged: after every
# year, exactly). A sentence the test cannot read, or a name it does not know, fails.
set -u
source "$(dirname "$0")/lib/sim_game.bash"
[[ -f "$src/MANUAL.md" ]] || { echo "no MANUAL.md"; exit 1; }
python3 - "$sim" "$src/MANUAL.md" <<'PY'
import csv, re, subprocess, sys

sim, manual = sys.argv[1], sys.argv[2]

# The status quo of the shipped base history's last year, as the decision grids hold it.
STATUS_QUO = {
    "inputAllocation[1]": 62, "inputAllocation[2]": 64, "inputAllocation[3]": 40,
    "officialBuyingPrice[0]": 1.25, "officialBuyingPrice[2]": 3.5, "inputPrice": 0.75,
    "importQty[0]": 80, "transferLevel": 32, "officialSalesQty[0]": 22,
    "officialSalesQty[1]": 32, "officialSalesQty[2]": 135,
    "officialSellingPrice[0][0]": 1.05, "officialSellingPrice[0][1]": 1.05,
    "officialSellingPrice[0][2]": 0.95, "exportQty[0]": 0,
}

# What the manual raises: the decision column, and the raised value.
DECISIONS = {
    "the maize buying price": ("officialBuyingPrice[0]", 1.5),
    "the cotton buying price": ("officialBuyingPrice[2]", 4.2),
    "the fertiliser price": ("inputPrice", 0.9),
    "the fertiliser for the North farmers": ("inputAllocation[1]", 75),
    "maize imports": ("importQty[0]", 150),
    "the transfer level": ("transferLevel", 40),
    "official maize sales in the City": ("officialSalesQty[2]", 160),
    "the official maize price in the City": ("officialSellingPrice[0][2]", 1.15),
    "maize exports": ("exportQty[0]", 20),
}

# What the manual says moves: a column of the state file (or a sum of columns).
QUANTITIES = {
    "official purchases of maize": ["officialPurchases[0]"],
    "the maize market price in the City": ["marketPrice[0][2]"],
    "the maize market price in the North": ["marketPrice[0][0]"],
    "the budget balance": ["budgetBalance"],
    "government cash": ["governmentCash"],
    "foreign reserves": ["foreignReserves"],
    "the North farmers' maize harvest": ["production[0][1]"],
    "the North farmers' cotton harvest": ["production[2][1]"],
    "the North farmers' income": ["householdIncome[1]"],
    "the City poor's nutrition shortfall": ["nutritionShortfallA[7]"],
    "the maize stock left unsold in the City": ["officialUnsold[0][2]"],
    "the maize stock of the board": ["officialStock[0][0]", "officialStock[0][1]",
                                     "officialStock[0][2]"],
    "the nutrition of every household group": [f"nutritionShortfallA[{k}]" for k in range(8)],
}

def play(decisions, name):
    with open(name + ".csv", "w") as f:
        f.write(",".join(decisions) + "\n")
        for _ in range(3):
            f.write(",".join(str(v) for v in decisions.values()) + "\n")
    result = subprocess.run([sim, "--decisions", name + ".csv", "--state", name + ".state.csv"],
                            capture_output=True, text=True)
    if result.returncode != 0:
        raise SystemExit(f"{name}: korandel-sim ended with {result.returncode}: {result.stderr}")
    return list(csv.DictReader(open(name + ".state.csv")))

def value(row, columns):
    return sum(float(row[c]) for c in columns)

text = open(manual, encoding="utf-8").read()
# Sentences, with markdown emphasis and line breaks taken out.
flat = re.sub(r"[*_`]", "", re.sub(r"\s+", " ", text))
sentences = re.findall(r"\bRaising [^.]*\.", flat)
grammar = re.compile(r"^Raising (.+?) (?:moves (.+) (up|down)|leaves (.+) unchanged)\.$")
status_quo = play(STATUS_QUO, "status-quo")
failures = 0
runs = {}
for sentence in sentences:
    m = grammar.match(sentence)
    if not m:
        print(f"FAIL: cannot read the claim: {sentence}")
        failures += 1
        continue
    x = m.group(1)
    y = m.group(2) or m.group(4)
    direction = m.group(3) or "unchanged"
    if x not in DECISIONS or y not in QUANTITIES:
        print(f"FAIL: unknown name in: {sentence}")
        failures += 1
        continue
    column, raised = DECISIONS[x]
    if x not in runs:
        decisions = dict(STATUS_QUO)
        decisions[column] = raised
        runs[x] = play(decisions, "raised-" + str(len(runs)))
    rows = runs[x]
    columns = QUANTITIES[y]
    if direction == "unchanged":
        held = all(value(a, columns) == value(b, columns) for a, b in zip(rows, status_quo))
    else:
        change = value(rows[-1], columns) - value(status_quo[-1], columns)
        held = change > 0 if direction == "up" else change < 0
    if not held:
        print(f"FAIL: the model does not do what the manual says: {sentence}")
        failures += 1
if len(sentences) < 15:
    print(f"FAIL: only {len(sentences)} claims found in the manual")
    failures += 1
if failures:
    sys.exit(1)
print(f"the manual's {len(sentences)} claims hold")
PY
[[ $? -eq 0 ]] || failures=$((failures + 1))

# The worked answer of the drought exercise: its two runs as printed, and each figure the answer
# gives, as the manual writes it, against the runs' indicators.
"$sim" --years 4 --seed 5 --debrief-csv plain >/dev/null 2>&1 || fail "the drought exercise's first run"
"$sim" --years 4 --seed 5 --scenario scenarios/drought.txt --debrief-csv dry >/dev/null 2>&1 ||
  fail "the drought exercise's second run"
python3 - "$src/MANUAL.md" <<'PY' || failures=$((failures + 1))
import csv, re, sys
text = re.sub(r"\s+", " ", open(sys.argv[1], encoding="utf-8").read())
answer = text[text.index("### Exercise 4"):]
plain = list(csv.DictReader(open("plain/indicators.csv")))
dry = list(csv.DictReader(open("dry/indicators.csv")))
played = slice(1, None)  # the first row is the base history's last year
plain, dry = plain[played], dry[played]
failures = 0
if plain[:2] != dry[:2] or plain[2] == dry[2]:
    print("FAIL: the runs do not differ from the third year on only"); failures += 1
# (year of the run, column, decimals, the manual's words around the two figures)
claims = [
    (3, "nutritionShortfallA[1]", 1, "North farmers' nutrition shortfall goes from {} % to {} %"),
    (3, "nutritionShortfallA[3]", 1, "Delta farmers' from {} % to {} %"),
    (3, "nutritionShortfallA[6]", 1, "City workers' from {} % to {} %"),
    (3, "nutritionShortfallA[7]", 1, "poor's rises less, from {} % to {} %"),
    (3, "marketPrice[0][0]", 2, "price in the North rises from {} to {} kora"),
    (3, "budgetBalance", 1, "balance falls from {} to {} million kora"),
    (3, "foreignReserves", 0, "reserves from {} to {} million dollars"),
    (4, "nutritionShortfallA[1]", 1, "still worse off ({1} % against {0} %)"),
    (4, "foreignReserves", 0, "reserves stay lower ({1} against {0} million dollars)"),
]
for year, column, decimals, words in claims:
    figures = [f"{float(run[year - 1][column]):.{decimals}f}" for run in (plain, dry)]
    claim = words.format(*figures)
    if claim not in answer:
        print(f"FAIL: the drought exercise does not say \"{claim}\" (year {year}, {column})")
        failures += 1
sys.exit(1 if failures else 0)
PY
[[ $failures -eq 0 ]] || exit 1
echo "the drought exercise's answer holds"
