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
check heads_missing     tabheads.txt   2     'rm tabheads.txt'
check heads_directory   tabheads.txt   5     'rm tabheads.txt && mkdir tabheads.txt'
check hist_missing      histhis.bin    2     'rm histhis.bin'
check hist_directory    histhis.bin    5     'rm histhis.bin && mkdir histhis.bin'
check headings_missing  HEADFIL1.TXT   2     'rm HEADFIL1.TXT'
check headings_dir      HEADFIL1.TXT   5     'rm HEADFIL1.TXT && mkdir HEADFIL1.TXT'
check headings_short    HEADFIL1.TXT   100   'truncate -s 400 HEADFIL1.TXT'
check help_directory    HELPFIL1.TXT   5     'rm HELPFIL1.TXT && mkdir HELPFIL1.TXT'
check options_missing   destin.txt     2     'rm destin.txt'
check options_directory destin.txt     5     'rm destin.txt && mkdir destin.txt'

[[ $failures -eq 0 ]] || exit 1
echo "bad data files: all checks passed"
