#!/usr/bin/env bash
# Prepares a game directory: the shipped data files from data/, the example scenarios of
# data/scenarios/ in scenarios/, and the saved-run directory.
# What the game writes (histout.bin, lpt1.txt, saved runs, captures) stays there; the
# repository's data/ is never written by playing.
#
# A shipped file is copied only where the game directory has none, or where its file is still
# the one copied last time (a newer shipped version then replaces it). A file the player has
# changed is kept, and said so once. .shipped in the game directory remembers the checksum of
# every copy made, and which files were kept.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-"$here/game"}
mkdir -p "$dir"
manifest="$dir/.shipped"
[[ -f "$manifest" ]] || : >"$manifest"

sum() { sha256sum "$1" | cut -d' ' -f1; }
# The manifest's entry of a file: "NAME CHECKSUM" (copied) or "NAME CHECKSUM kept".
entry() { awk -v n="$1" '$1 == n { print $2, $3 }' "$manifest"; }
set_entry() {  # NAME CHECKSUM [kept]
  local rest
  rest=$(awk -v n="$1" '$1 != n' "$manifest")
  { [[ -n "$rest" ]] && printf '%s\n' "$rest"; echo "$*"; } >"$manifest.new"
  mv "$manifest.new" "$manifest"
}
# A game directory from before .shipped: a file equal to any version of the shipped file that
# the repository's history holds (a merge's result included) is an untouched copy.
ever_shipped() {  # NAME FILE
  git -C "$here" rev-parse --git-dir >/dev/null 2>&1 || return 1
  local blob
  blob=$(git -C "$here" hash-object "$2")
  # Every line is read, and only what git printed counts: under pipefail a grep -q that stops
  # at the first match would fail the pipe by the signal git or awk then gets, and so would a
  # git that stumbles over a ref another checkout of the repository is updating at that moment.
  { git -C "$here" log --all -m --format= --raw --no-abbrev -- "data/$1" 2>/dev/null || :; } |
    awk -v blob="$blob" '$4 == blob { found = 1 } END { exit found ? 0 : 1 }'
}

# The example scenarios go to scenarios/, for a player to copy to scenario.txt: the game reads
# scenario.txt when it is there, so none is shipped in force.
scenarios=()
if [[ -d "$here/data/scenarios" ]]; then
  mkdir -p "$dir/scenarios"
  for f in "$here"/data/scenarios/*.txt; do
    [[ -f "$f" ]] && scenarios+=("scenarios/$(basename "$f")")
  done
fi
for f in HEADFIL1.TXT HELPFIL1.TXT SCRNHELP.TXT tabheads.txt parmfile.txt destin.txt histhis.bin \
  decisions-template.csv \
  "${scenarios[@]}"; do
  shipped="$here/data/$f"
  [[ -f "$shipped" ]] || continue
  target="$dir/$f"
  read -r copied kept <<<"$(entry "$f")" || true
  if [[ -f "$target" ]]; then
    now=$(sum "$target")
    untouched=0
    if [[ "$now" == "$(sum "$shipped")" ]]; then
      untouched=1
    elif [[ -n "${copied:-}" ]]; then
      [[ "$now" == "$copied" && -z "${kept:-}" ]] && untouched=1
    elif ever_shipped "$f" "$target"; then
      untouched=1
    fi
    if [[ $untouched -eq 0 ]]; then
      # The player's own file. Said once; said again only after it changes again.
      if [[ "${kept:-}" != kept || "$now" != "$copied" ]]; then
        echo "Keeping your own $target (changed since it was copied); the shipped one is $shipped."
        set_entry "$f" "$now" kept
      fi
      continue
    fi
  fi
  cp "$shipped" "$target"
  set_entry "$f" "$(sum "$target")"
done
if [[ -f "$dir/destin.txt" ]]; then
  runs=$(head -n 1 "$dir/destin.txt" | tr -d '\r')
  [[ -n "$runs" ]] && mkdir -p "$dir/$runs"
fi
exit 0
