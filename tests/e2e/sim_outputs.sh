#!/usr/bin/env bash
# korandel-sim's outputs: an output never replaces a file the game keeps or another output;
# temporary files a killed run left are cleared; a value too large for a year's record keeps
# the outputs of the years before it. (A full disk: sim_full_disk.sh.)
set -u
source "$(dirname "$0")/lib/sim_game.bash"

"$sim" --years 1 --save anna 2>err.txt || fail "--save anna: exit $? ($(cat err.txt))"
printf 'year\n' >d.csv
ln -s parmfile.txt soft.txt
ln tabheads.txt hard.txt
printf 'untouched' >histout.bin
sums() { sha256sum HEADFIL1.TXT HELPFIL1.TXT SCRNHELP.TXT tabheads.txt destin.txt parmfile.txt histhis.bin \
  histout.bin runs/* d.csv; }
before=$(sums)

# refused WHAT ARGS...: exit 64 before any year, the message naming both files, nothing changed.
refused() {
  local what=$1
  shift
  "$sim" "$@" >out.txt 2>err.txt
  local code=$?
  [[ $code -eq 64 ]] || fail "$what: exit $code, not 64 ($(cat err.txt))"
  [[ "$(sums)" == "$before" ]] || fail "$what: a kept file changed"
  for name in "${names[@]}"; do
    grep -qF -- "$name" err.txt || fail "$what: the message does not name $name: $(cat err.txt)"
  done
  [[ -z $(find . -name '*.tmp*') ]] || fail "$what left $(find . -name '*.tmp*')"
}

# Each output option against each file the game keeps: the data files, the run's history, the
# saved run's files (as inputs of --load and --compare, and as files of the run directory),
# the decisions file, and the same files by other names (./x, a symbolic and a hard link).
options=("--state" "--tables" "--tables-csv" "--debrief" "--seeds 1 --jobs 1 --seeds-csv"
         "--seeds 1 --jobs 1 --seeds-all" "--chart 0 --png" "--compare anna --compare-csv")
kept=(HEADFIL1.TXT HELPFIL1.TXT SCRNHELP.TXT tabheads.txt destin.txt parmfile.txt histhis.bin histout.bin
      runs/anna.dmp runs/anna.bin ./parmfile.txt soft.txt hard.txt runs/new.csv d.csv)
for option in "${options[@]}"; do
  for file in "${kept[@]}"; do
    names=("${option##* } $file")
    case $file in
      soft.txt) names+=(parmfile.txt) ;;
      hard.txt) names+=(tabheads.txt) ;;
      ./parmfile.txt) names+=(parmfile.txt) ;;
      runs/new.csv) names+=("run directory runs") ;;
      d.csv) names+=(--decisions) ;;
      *) names+=("$file") ;;
    esac
    extra=()
    [[ $file == d.csv ]] && extra=(--decisions d.csv --years 0)
    # shellcheck disable=SC2086
    refused "$option $file" $option "$file" "${extra[@]}"
  done
done
names=("--debrief runs/anna.dmp" "the saved run of --load")
refused "--load's dump" --load anna --years 1 --debrief runs/anna.dmp
names=("--debrief-csv runs/glance.csv" "run directory runs")
refused "--debrief-csv in the run directory" --years 1 --debrief-csv runs

# Two outputs on one file, by the same name or another.
mkdir sub
names=("--tables-csv x.csv" "--state x.csv")
refused "--state and --tables-csv" --years 1 --state x.csv --tables-csv x.csv
names=("--tables-csv ./x.csv" "--state x.csv")
refused "x.csv and ./x.csv" --years 1 --state x.csv --tables-csv ./x.csv
names=("--tables sub/../t.txt" "--debrief t.txt")
refused "sub/../t.txt" --years 1 --debrief t.txt --tables sub/../t.txt
names=("--debrief-csv ./glance.csv" "--state glance.csv")
refused "--debrief-csv's file" --years 1 --state glance.csv --debrief-csv .
[[ -e x.csv || -e t.txt || -e glance.csv ]] && fail "a refused run wrote an output"

# What a killed run left is cleared at the next start, and only that.
rm -f histout.bin
sh -c 'exit 0' &
dead=$!
wait "$dead"
: >"s.csv.tmp$dead-0"
: >"sub/g.csv.tmp$dead-3"
: >"s.csv.tmp$dead-0.mine"
: >histout.bin.new
"$sim" --years 1 --state s.csv --debrief-csv sub 2>err.txt || fail "run after a kill: exit $? ($(cat err.txt))"
[[ -e "s.csv.tmp$dead-0" || -e histout.bin.new ]] && fail "a killed run's temporary file stayed"
[[ -e "s.csv.tmp$dead-0.mine" ]] || fail "a file that is not ours was removed"
rm -f "s.csv.tmp$dead-0.mine" "sub/g.csv.tmp$dead-3"  # beside no output of that run: kept

# An overflow: the status quo with --fit-stock grows a value past the largest six-byte real of
# the year's record (about 1.7e38) within 400 years. The run ends with run-time error 205, and
# every output holds the years played before the year that failed.
rm -f histout.bin
"$sim" --years 400 --fit-stock --buy all --state s.csv --tables-csv t.csv --tables t.txt \
  --debrief d.html --seeds 2 --jobs 2 --seeds-csv q.csv >out.txt 2>err.txt
code=$?
[[ $code -eq 205 ]] || fail "overflow: exit $code, not 205"
grep -qx 'Runtime error 205 at Real48 store' out.txt || fail "overflow: standard output $(cat out.txt)"
python3 - s.csv t.csv t.txt d.html q.csv err.txt <<'PY' || fail "the outputs of the overflow run"
import csv, re, sys
state, rows, text, page, bands, err = sys.argv[1:]
said = [l for l in open(err) if "too large" in l]
assert len(said) == 1, said
m = re.search(r"year (\d+): (\w+(\[\d+\])*) = (\S+) is too large", said[0])
assert m, said[0]
year, value = int(m.group(1)), float(m.group(4))
assert abs(value) > 1.7e38, value
body = list(csv.reader(open(state)))
header, played = body[0], body[1:]
assert m.group(2) in header, m.group(2)
assert 2 <= len(played) < 400 and int(played[-1][0]) == year - 1, (len(played), played[-1][0])
years = {int(r[1][:4]) for r in list(csv.reader(open(rows)))[1:]}
assert year - 1 in years and year not in years, sorted(years)[-3:]
assert open(text).read().strip(), "no tables"
assert str(year) in open(page).read(), "the debrief does not say where the run stopped"
assert sum(1 for _ in open(bands)) > 1, "no quantiles"
PY
histout=$(stat -c %s histout.bin)
[[ $histout -gt 0 ]] || fail "overflow: histout.bin is empty"

[[ $failures -eq 0 ]] || exit 1
echo "korandel-sim outputs: all checks passed"
