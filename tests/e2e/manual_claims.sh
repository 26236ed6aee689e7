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
[[ $failures -eq 0 ]] && echo "the drought exercise's answer holds"

# The other worked answers and the surprises of section 8: the decision files the manual
# describes, made from the shipped template; the commands as the manual prints them; and each
# figure, as the manual writes it, against what the runs give.
cmp -s decisions-template.csv "$src/data/decisions-template.csv" || fail "no decisions-template.csv in the game directory"
python3 - "$sim" "$src/MANUAL.md" <<'PY' || failures=$((failures + 1))
import csv, re, shlex, subprocess, sys
sim, manual = sys.argv[1], sys.argv[2]
raw = open(manual, encoding="utf-8").read()
failures = 0

def check(ok, what):
    global failures
    if not ok:
        print(f"FAIL: {what}")
        failures += 1

def section(start, end):
    text = raw[raw.index(start):]
    return text[:text.index(end)] if end else text

def flat(text):
    return re.sub(r"\s+", " ", re.sub(r"[*`]", "", text))

def says(text, claim, where):
    check(claim in flat(text), f"{where} does not say \"{claim}\"")

# The template is the status quo: played, it gives the years that repeat the last one.
template = list(csv.reader(open("decisions-template.csv")))
def make(name, rows, cells={}):
    header, row = template[0], list(template[1])
    for column, value in cells.items():
        row[header.index(column)] = str(value)
    with open(name, "w") as f:
        f.write(",".join(header) + "\n" + "".join(",".join(row) + "\n" for _ in range(rows)))

def run(args, code=0):
    result = subprocess.run([sim] + args, capture_output=True, text=True)
    check(result.returncode == code, f"korandel-sim {' '.join(args)}: exit {result.returncode}, "
          f"not {code}: {result.stderr[-300:]}")
    return result

def printed(text):  # the commands of a section's code block, as a player types them
    return [shlex.split(line.split("korandel-sim", 1)[1])
            for line in text.splitlines() if line.startswith("    ../build/tools/korandel-sim")]

def played(folder):  # the played years of a debrief's indicators, the base year first
    return [{k: float(v) for k, v in r.items()} for r in csv.DictReader(open(f"{folder}/indicators.csv"))]

def state(name):
    return [{k: float(v) for k, v in r.items()} for r in csv.DictReader(open(name))]

def tens(x):
    return f"{round(x / 10) * 10:.0f}"

SHORT = "nutritionShortfallA[{}]"
POOR, BUDGET, RESERVES, CITY_PRICE = SHORT.format(7), "budgetBalance", "foreignReserves", "marketPrice[0][2]"
NUMBER = {2: "two", 3: "three", 4: "four", 5: "five", 6: "six", 7: "seven", 8: "eight"}
ORDINAL = {1: "first", 2: "second", 3: "third", 4: "fourth", 5: "fifth", 6: "sixth", 7: "seventh"}

# The status quo the surprises are compared with: the template's row, played as their files are.
make("sq3.csv", 3)
run(["--decisions", "sq3.csv", "--seed", "1", "--debrief-csv", "sq3", "--state", "sq3.state.csv"])

# ---- Exercise 1 ----
text = section("### Exercise 1", "### Exercise 2")
make("quo.csv", 3)
make("imports.csv", 3, {"importQty[0]": 150})
make("sales.csv", 3, {"importQty[0]": 150, "officialSalesQty[2]": 200})
commands = printed(text)
check(len(commands) == 3, "exercise 1 prints three commands")
for args in commands: run(args)
q, i, s = played("quo"), played("imports"), played("sales")
# The template holds the status quo as the grids show it (1.05), the base history's record the
# same to six-byte precision: the template and the repeated last year agree to that precision.
run(["--years", "3", "--seed", "1", "--debrief-csv", "repeated"])
check([r[1:] for r in csv.reader(open("repeated/decisions.csv"))] == template,
      "decisions-template.csv is not the status quo the debrief shows")
check(all(abs(a[k] - b[k]) <= 1e-9 * max(1, abs(a[k])) for a, b in zip(played("repeated"), q) for k in a),
      "quo.csv from the template does not play the status quo")
says(text, f"rises from {q[0][POOR]:.1f} % to {q[3][POOR]:.1f} %", "exercise 1")
says(text, f"({i[3][POOR]:.1f} % again)", "exercise 1")
says(text, f"cost about {tens(sum(q[y][BUDGET] - i[y][BUDGET] for y in (1, 2, 3)) / 3)} million kora a year", "exercise 1")
says(text, f"reserves from {q[3][RESERVES]:.0f} to {i[3][RESERVES]:.0f} million dollars", "exercise 1")
says(text, f"shortfall is {s[3][POOR]:.1f} % ({s[2][POOR]:.1f} % in the second year", "exercise 1")
check(s[3][CITY_PRICE] < q[3][CITY_PRICE], "exercise 1: the City's price does not fall")
maize = [sum(r[f"production[0][{k}]"] for k in range(8)) for r in state("sq3.state.csv")]
check(maize[1] == max(maize), "exercise 1: the second year's harvest is not the good one")
says(text, f"loses about {tens(sum(q[y][BUDGET] - s[y][BUDGET] for y in (1, 2, 3)) / 3)} million kora a year", "exercise 1")

# ---- Exercise 2 ----
text = section("### Exercise 2", "### Exercise 3")
make("exports.csv", 10, {"exportQty[0]": 20})
for args in printed(text): run(args)
q, e = played("quo10"), played("exports10")
says(text, f"exports leave {e[10][RESERVES]:.0f} million dollars of reserves against {q[10][RESERVES]:.0f} without", "exercise 2")
def tenth(name):
    rows = list(csv.DictReader(open(name)))
    last = rows[-1]["year"]
    return {r["indicator"]: r for r in rows if r["year"] == last}
qs, es = tenth("quo10-seeds.csv"), tenth("exports10-seeds.csv")
band = lambda r: f"from {float(r['p05']):.0f} to {float(r['p95']):.0f} (median {float(r['p50']):.0f})"
says(text, f"reserves in the tenth year run {band(qs[RESERVES])}, and the export policy's {band(es[RESERVES])}", "exercise 2")
median_move = float(es[RESERVES]["p50"]) - float(qs[RESERVES]["p50"])
says(text, f"moves the median by about {tens(median_move)}", "exercise 2")
spread = (float(qs[RESERVES]["p95"]) - float(qs[RESERVES]["p05"])) / 2
says(text, f"by {NUMBER.get(round(spread / median_move), '?')} times that", "exercise 2")
says(text, f"{es[RESERVES]['seeds_with_rows_refused']} of the {es[RESERVES]['seeds_played']} seeds had to cut", "exercise 2")
says(text, f"({qs[RESERVES]['seeds_with_rows_refused']} under the status quo)", "exercise 2")
says(text, f"worst 5 % of seeds is {float(es[POOR]['p95']):.1f} % against {float(qs[POOR]['p95']):.1f} %", "exercise 2")

# ---- Exercise 3 ----
text = section("### Exercise 3", "### Exercise 4")
for args in printed(text): run(args)
tables = {r["table"]: r for r in csv.DictReader(open("page/tables.csv"))}
cells = [r for r in csv.DictReader(open("page/cells.csv")) if r["error_percent"]]
crop, forecast = tables["2"], tables["15"]
says(text, f"off by {float(crop['mean_abs_error_percent']):.1f} % on average ({abs(float(crop['largest_error_percent'])):.1f} % at worst)", "exercise 3")
worst = max((r for r in cells if r["table"] == "15"), key=lambda r: abs(float(r["error_percent"])))
first_year = min(int(r["published_in"]) for r in cells)
check(worst["label"] == "Cassava North" and int(worst["year"]) == first_year,
      f"exercise 3: the forecast's worst error is {worst['label']} in {worst['year']}")
says(text, f"the forecast by {float(forecast['mean_abs_error_percent']):.1f} % ({abs(float(worst['error_percent'])):.0f} % at worst, "
     f"for the cassava of the North in the first year: {worst['published']} against {float(worst['true']):.0f} thousand tonnes)", "exercise 3")
north = [r for r in cells if r["table"] == "15" and r["label"].endswith("North")]
check(all(abs(float(r["error_percent"])) <= 30 for r in north if r["label"] != "Cassava North") and
      any(abs(float(r["error_percent"])) > 30 for r in north if r["label"] == "Cassava North"),
      "exercise 3: the North's forecast is not within 30 % but for its cassava")
for group, price in (("6", 40), ("1", 80)):
    run(["--years", "1", "--buy", group, "--seed", "1", "--debrief-csv", f"price{group}"])
    cost = float(next(csv.DictReader(open(f"price{group}/glance.csv")))["statistics_cost"])
    check(cost == price, f"exercise 3: group {group} costs {cost}, not {price}")
says(text, "At 40 against 80", "exercise 3")

# ---- The surprises ----
text = section("## 8. What the model does", "## 9.")
# The commands it prints, by their first argument's value (the decisions file, or --years').
commands = {args[1]: args for args in
            (shlex.split(c) for c in re.findall(r"`korandel-sim ([^`]*)`", re.sub(r"\s+", " ", text)))}
make("cheap.csv", 3, {"officialSellingPrice[0][0]": 0.735, "officialSellingPrice[0][1]": 0.735,
                      "officialSellingPrice[0][2]": 0.665})
make("transfers.csv", 3, {"transferLevel": 64})
make("dear.csv", 8, {"inputPrice": 1.5})
make("stockpile.csv", 10, {"importQty[0]": 300})
for name in ("cheap.csv", "transfers.csv", "dear.csv", "stockpile.csv"):
    check(name in commands, f"section 8 prints no command for {name}")
    run(commands.get(name, ["--decisions", name]))
# A cheaper board: no group better fed, as shown (one decimal).
cheap, sq = played("cheap"), played("sq3")
check(all(round(cheap[3][SHORT.format(k)], 1) >= round(sq[3][SHORT.format(k)], 1) for k in range(8)),
      "section 8: a group is better fed with the cheaper board")
says(text, f"the City poor's shortfall {cheap[3][POOR] - sq[3][POOR]:.1f} points higher and the Delta labourers' "
     f"{cheap[3][SHORT.format(4)] - sq[3][SHORT.format(4)]:.1f} points", "section 8")
# Transfers: the households' income (per head times heads) and the budget, in the first year.
tr, sq = state("transfers.state.csv"), state("sq3.state.csv")
income = lambda r: sum(r[f"householdIncome[{k}]"] * r[f"households[{k}]"] for k in range(8))
says(text, f"{income(tr[0]) - income(sq[0]):.0f} million kora more income in the first year, while the budget "
     f"balance falls by {sq[0][BUDGET] - tr[0][BUDGET]:.0f} million only", "section 8")
# A doubled fertiliser price: the years the budget is worse, counted from the first.
make("sq8.csv", 8)
run(["--decisions", "sq8.csv", "--seed", "1", "--debrief-csv", "sq8"])
dear, sq = played("dear")[1:], played("sq8")[1:]
worse = next((y for y in range(8) if dear[y][BUDGET] >= sq[y][BUDGET]), 8)
check(worse < 8, "section 8: the doubled fertiliser price worsens the budget in all eight years")
says(text, f"in each of its first {NUMBER.get(worse, '?')} years", "section 8")
# Imports piled up: the stock, the reserves, and the people's prices and food exactly unchanged.
make("sq10.csv", 10)
run(["--decisions", "sq10.csv", "--seed", "1", "--state", "sq10.state.csv"])
pile, sq = state("stockpile.state.csv"), state("sq10.state.csv")
stock = lambda r: sum(r[f"officialStock[0][{g}]"] for g in range(3))
says(text, f"leaves {stock(pile[9]):.0f} thousand tonnes in the board's stores in the tenth year against {stock(sq[9]):.0f}", "section 8")
below = next((y + 1 for y, r in enumerate(pile) if r[RESERVES] < 0), 0)
says(text, f"below zero in the {ORDINAL.get(below, '?')} year and reach {pile[9][RESERVES]:.0f} million dollars in the tenth", "section 8")
check(all(a[CITY_PRICE] == b[CITY_PRICE] and a["nutritionShortfallA[7]"] == b["nutritionShortfallA[7]"]
          for a, b in zip(pile, sq)), "section 8: the piled-up imports moved the City's price or the City poor")
# A long run: where the exchange rate passes 300,000 and where a value outgrows the record.
long_args = commands.get("300", [])
check("--state" in long_args, "section 8 prints no long run")
result = run(long_args, code=205)
years = state("long.csv")
over = next((y + 1 for y, r in enumerate(years) if r["exchangeRate"] > 300000), 0)
check("governmentCash" in result.stderr, f"the long run stops on {result.stderr[-200:]}")
says(text, f"passes 300,000 kora a dollar in year {over}, and in year {len(years) + 1} government cash", "section 8")
says(text, f"the {len(years)} years before it written", "section 8")
sys.exit(1 if failures else 0)
PY
[[ $failures -eq 0 ]] || exit 1
echo "the exercises' answers and the model's surprises hold"
