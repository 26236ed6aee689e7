# Sourced by the korandel-sim end-to-end scripts: checks the arguments (the build folder and
# the source folder), skips when the shipped data is not there, and moves into a fresh game
# directory that is removed at the end. Sets sim, work, game and the fail counter.
build=$1
src=$2
sim="$build/tools/korandel-sim"
if [[ ! -f "$src/data/histhis.bin" || ! -f "$src/data/parmfile.txt" ]]; then
  echo "SKIP: the shipped economic data (data/histhis.bin, data/parmfile.txt) is not there yet"
  exit 77
fi
[[ -x "$sim" ]] || { echo "no $sim"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
game="$work/game"
"$src/scripts/prepare-game-dir.sh" "$game"
cd "$game" || exit 1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
