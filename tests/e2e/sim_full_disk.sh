#!/usr/bin/env bash
# korandel-sim's outputs on a full disk: all of them or none. A small tmpfs takes the state file
# of three years but not the debrief as well: the run ends with run-time error 101, the old
# outputs stay as they were and no temporary file is left. Mounting needs root: elsewhere the
# script is skipped (77).
set -u
source "$(dirname "$0")/lib/sim_game.bash"
mkdir full
if [[ $(id -u) -ne 0 ]] || ! mount -t tmpfs -o size=64k tmpfs full 2>/dev/null; then
  echo "SKIP: cannot mount a small tmpfs here (needs root)"
  exit 77
fi
trap 'umount "$game/full"; rm -rf "$work"' EXIT

printf 'old state\n' >full/s.csv
printf 'old debrief\n' >full/d.html
"$sim" --years 3 --buy all --state full/s.csv --debrief full/d.html >out.txt 2>err.txt
code=$?
[[ $code -eq 101 ]] || fail "full disk: exit $code, not 101 ($(cat err.txt))"
grep -q '^Runtime error 101 at full/' out.txt || fail "full disk: standard output $(cat out.txt)"
grep -q 'no output was changed' err.txt || fail "full disk: standard error $(cat err.txt)"
[[ $(cat full/s.csv) == 'old state' ]] || fail "full disk: the old state file was replaced"
[[ $(cat full/d.html) == 'old debrief' ]] || fail "full disk: the old debrief was replaced"
left=$(ls full | grep -v -x -e s.csv -e d.html)
[[ -z $left ]] || fail "full disk: left $left"

# The same outputs where there is room: both written (the tmpfs takes each alone).
"$sim" --years 3 --buy all --state full/s.csv 2>err.txt || fail "the state alone: exit $? ($(cat err.txt))"
[[ $(head -c 4 full/s.csv) == year ]] || fail "the state alone was not written"

[[ $failures -eq 0 ]] || exit 1
echo "korandel-sim on a full disk: all checks passed"
