#!/usr/bin/env bash
# Prepares a game directory: the shipped data files (refreshed from data/) and the saved-run
# directory. What the game writes (histout.bin, lpt1.txt, saved runs, captures) stays there;
# the repository's data/ is never written by playing.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-"$here/game"}
mkdir -p "$dir"
for f in HEADFIL1.TXT HELPFIL1.TXT tabheads.txt parmfile.txt destin.txt histhis.bin; do
  if [[ -f "$here/data/$f" ]]; then cp "$here/data/$f" "$dir/$f"; fi
done
if [[ -f "$dir/destin.txt" ]]; then
  runs=$(head -n 1 "$dir/destin.txt" | tr -d '\r')
  [[ -n "$runs" ]] && mkdir -p "$dir/$runs"
fi
