#!/usr/bin/env bash
# Every data file broken on purpose: the game and korandel-sim end with one exit code per fault
# and the run-time error line that names the file, with the floating-point traps on (a number
# beyond a double must be refused by the reader, never trap inside the conversion).
set -u
build=$1
src=$2
sim="$build/tools/korandel-sim"
game="$build/app/korandel"
[[ -x "$sim" ]] || { echo "FAIL: no $sim"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# check NAME PLACE CODE BREAK: BREAK is a shell command run in a fresh game directory; PLACE is
# the file named by the error line (a lag out of range is found where the tables use it).
check() {
  local name=$1 file=$2 code=$3 break=$4
  local dir="$work/$name"
  "$src/scripts/prepare-game-dir.sh" "$dir" >/dev/null
  (cd "$dir" && eval "$break") || { fail "$name: could not break $file"; return; }
  local got out
  out=$(cd "$dir" && "$sim" --years 1 2>&1)
  got=$?
  [[ $got -eq $code ]] || fail "$name: korandel-sim exit $got, not $code ($out)"
  grep -qx "Runtime error $code at $file" <<<"$out" || fail "$name: korandel-sim said: $out"
  # The game reads the same files the same way (an invisible window by name, as SDL allows).
  if [[ -x "$game" ]]; then
    out=$(cd "$dir" && SDL_VIDEODRIVER=offscreen timeout 20 "$game" 2>&1)
    got=$?
    if [[ $got -eq 1 && $out == "graphics init error"* ]]; then
      echo "note: no invisible SDL window here, the game's part is left out"
      game=""
      return
    fi
    [[ $got -eq $code ]] || fail "$name: the game's exit $got, not $code ($out)"
    grep -qx "Runtime error $code at $file" <<<"$out" || fail "$name: the game said: $out"
  fi
}

number() { sed -i "s/^\\(Value factor *\\)1\\.2 /\\1$1 /" parmfile.txt && grep -q "$1" parmfile.txt; }
count() { sed -i "1s/^ *[0-9]*/$1/" tabheads.txt; }
# The first N years of the shipped base history, and its year N (from 1) made all zeros.
years() { head -c $(($1 * 2829)) histhis.bin >h.new && mv h.new histhis.bin; }
zero_year() { dd if=/dev/zero of=histhis.bin bs=2829 seek=$(($1 - 1)) count=1 conv=notrunc 2>/dev/null; }
long_directory() { { printf '%0256d\n' 0; tail -n +2 destin.txt; } >d.new && mv d.new destin.txt; }
# name                  file           code  how the file is broken
check parm_1e400        parmfile.txt   106   'number 1e400'
check parm_2e308        parmfile.txt   106   'number 2e308'
check parm_word         parmfile.txt   106   'number many'
check parm_lag_huge     parmfile.txt   106   'sed -i "0,/lag years: 1/s//lag years: 99999999999/" parmfile.txt'
check parm_lag_five     'publication lag' 201  'sed -i "0,/lag years: 1/s//lag years: 5/" parmfile.txt'
check parm_missing      parmfile.txt   2     'rm parmfile.txt'
check parm_directory    parmfile.txt   5     'rm parmfile.txt && mkdir parmfile.txt'
check heads_huge        tabheads.txt   106   'count 99999999999'
check heads_huger       tabheads.txt   106   'count 99999999999999999999'
check heads_1e400       tabheads.txt   106   'count 1e400'
check heads_twelve      tabheads.txt   201   'count 12'
check heads_negative    tabheads.txt   201   'count -1'
check heads_missing     tabheads.txt   2     'rm tabheads.txt'
check heads_directory   tabheads.txt   5     'rm tabheads.txt && mkdir tabheads.txt'
check hist_missing      histhis.bin    2     'rm histhis.bin'
check hist_directory    histhis.bin    5     'rm histhis.bin && mkdir histhis.bin'
check hist_empty        histhis.bin    100   ': >histhis.bin'
check hist_one_year     histhis.bin    100   'years 1'
check hist_four_years   histhis.bin    100   'years 4'
check hist_zeros        histhis.bin    100   'head -c $((14 * 2829)) /dev/zero >histhis.bin'
check hist_zero_year    histhis.bin    100   'zero_year 3'
check headings_missing  HEADFIL1.TXT   2     'rm HEADFIL1.TXT'
check headings_dir      HEADFIL1.TXT   5     'rm HEADFIL1.TXT && mkdir HEADFIL1.TXT'
check headings_short    HEADFIL1.TXT   100   'truncate -s 400 HEADFIL1.TXT'
check help_directory    HELPFIL1.TXT   5     'rm HELPFIL1.TXT && mkdir HELPFIL1.TXT'
check options_missing   destin.txt     2     'rm destin.txt'
check options_directory destin.txt     5     'rm destin.txt && mkdir destin.txt'
check options_long_line destin.txt     106   'long_directory'

# korandel-sim's own files and names. sim_check NAME CODE TEXT BREAK ARG...: in a fresh game
# directory broken by BREAK, korandel-sim ARG... ends with CODE and says TEXT (a fixed string)
# on standard output or error; a histout.bin already there is left as it was, as no year is
# played.
sim_check() {
  local name=$1 code=$2 text=$3 break=$4
  shift 4
  local dir="$work/$name"
  "$src/scripts/prepare-game-dir.sh" "$dir" >/dev/null
  (cd "$dir" && printf 'earlier run' >histout.bin && eval "$break") ||
    { fail "$name: could not prepare"; return; }
  local got out
  out=$(cd "$dir" && "$sim" "$@" 2>&1)
  got=$?
  [[ $got -eq $code ]] || fail "$name: korandel-sim exit $got, not $code ($out)"
  grep -qF -- "$text" <<<"$out" || fail "$name: korandel-sim said: $out"
  [[ $(cat "$dir/histout.bin") == "earlier run" ]] || fail "$name: histout.bin was changed"
}
run_directory() { sed -n '1s/ *$//p' destin.txt; }
sim_check load_no_directory 3 'the run directory runs cannot be found' \
  'rm -rf "$(run_directory)"' --load anna --years 0
sim_check load_file_directory 3 'the run directory runs cannot be found' \
  'rm -rf "$(run_directory)" && touch "$(run_directory)"' --load anna --years 0
sim_check load_missing 2 'anna.dmp is missing' 'mkdir -p "$(run_directory)"' --load anna
sim_check compare_missing 64 'anna' 'mkdir -p "$(run_directory)"' --compare anna
sim_check decisions_fifo 64 'fifo: not a regular file' 'mkfifo fifo' --decisions fifo
sim_check decisions_device 64 '/dev/zero: not a regular file' ':' --decisions /dev/zero
for option in --decisions --state --tables --tables-csv --debrief --debrief-csv --png \
  --compare-csv; do
  sim_check "empty_name$option" 64 "$option needs a file name, not an empty one" ':' "$option" ""
done

# A destin.txt saved as "UTF-8 with BOM": the mark is no part of the run directory's name.
dir="$work/options_bom"
"$src/scripts/prepare-game-dir.sh" "$dir" >/dev/null
(cd "$dir" && { printf '\xEF\xBB\xBF'; cat destin.txt; } >d.new && mv d.new destin.txt &&
  "$sim" --years 1 --save anna >/dev/null 2>&1) || fail "options_bom: korandel-sim exit $?"
[[ -f "$dir/$(cd "$dir" && run_directory | tail -c +4)/anna.dmp" ]] ||
  fail "options_bom: the run was not saved in the directory without the mark: $(ls "$dir")"

[[ $failures -eq 0 ]] || exit 1
echo "bad data files: all checks passed"
