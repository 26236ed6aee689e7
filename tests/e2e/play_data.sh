#!/usr/bin/env bash
# The game directory that ./play.sh prepares: shipped files copied where missing or still as
# copied, a file the player changed kept and said so once, a newer shipped file replacing an
# untouched copy, and an old game directory's untouched copies recognised by the history.
set -u
build=$1
src=$2
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
grep -q 'prepare-game-dir.sh' "$src/play.sh" || fail "play.sh does not prepare the game directory"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A copy of the repository's data and script, so that a "newer shipped file" can be made.
repo="$work/repo"
mkdir -p "$repo/scripts"
cp -r "$src/data" "$repo/data"
cp "$src/scripts/prepare-game-dir.sh" "$repo/scripts/"
prepare() { "$repo/scripts/prepare-game-dir.sh" "$work/game" 2>&1; }
game="$work/game"

out=$(prepare) || fail "first run: exit $?"
[[ -z "$out" ]] || fail "first run said: $out"
for f in HEADFIL1.TXT HELPFIL1.TXT SCRNHELP.TXT tabheads.txt parmfile.txt destin.txt histhis.bin \
  decisions-template.csv; do
  cmp -s "$repo/data/$f" "$game/$f" || fail "$f not copied"
done
runs=$(head -n 1 "$game/destin.txt" | tr -d '\r')
[[ -d "$game/$runs" ]] || fail "saved-run directory $runs not made"

# The player edits parmfile.txt: kept, said once, then silence.
printf 'my own coefficients\n' >>"$game/parmfile.txt"
mine=$(cat "$game/parmfile.txt")
out=$(prepare)
grep -q "Keeping your own .*parmfile.txt" <<<"$out" || fail "the kept file is not named: $out"
[[ $(grep -c . <<<"$out") -eq 1 ]] || fail "more than the kept file said: $out"
[[ "$(cat "$game/parmfile.txt")" == "$mine" ]] || fail "the player's parmfile.txt was overwritten"
out=$(prepare)
[[ -z "$out" ]] || fail "said a second time: $out"
[[ "$(cat "$game/parmfile.txt")" == "$mine" ]] || fail "overwritten on the third run"

# A newer shipped file replaces an untouched copy, never the player's file.
printf '\n' >>"$repo/data/tabheads.txt"
printf '\n' >>"$repo/data/parmfile.txt"
out=$(prepare)
cmp -s "$repo/data/tabheads.txt" "$game/tabheads.txt" || fail "newer tabheads.txt not copied"
[[ "$(cat "$game/parmfile.txt")" == "$mine" ]] || fail "a newer shipped file overwrote the player's"

# A deleted file comes back from data/.
rm "$game/destin.txt"
prepare >/dev/null
cmp -s "$repo/data/destin.txt" "$game/destin.txt" || fail "a deleted file is not restored"

# A game directory from before .shipped: its files equal to a committed version of data/ are
# untouched copies and are refreshed; any other is the player's.
if git -C "$src" rev-parse --git-dir >/dev/null 2>&1; then
  old="$work/old"
  mkdir -p "$old"
  # The version of HEADFIL1.TXT before its last change, where the history has one.
  previous=$(git -C "$src" log --format=%H -n 2 -- data/HEADFIL1.TXT | sed -n 2p)
  if [[ -n "$previous" ]]; then
    git -C "$src" show "$previous:data/HEADFIL1.TXT" >"$old/HEADFIL1.TXT"
  else
    cp "$src/data/HEADFIL1.TXT" "$old/"
  fi
  printf 'edited long ago\n' >"$old/destin.txt"
  out=$("$src/scripts/prepare-game-dir.sh" "$old" 2>&1)
  cmp -s "$src/data/HEADFIL1.TXT" "$old/HEADFIL1.TXT" || fail "old untouched copy not refreshed"
  grep -q "Keeping your own .*destin.txt" <<<"$out" || fail "old edited destin.txt: $out"
  grep -q "HEADFIL1" <<<"$out" && fail "an untouched old copy was called the player's: $out"
fi

[[ $failures -eq 0 ]] || exit 1
echo "play.sh game directory: all checks passed"
