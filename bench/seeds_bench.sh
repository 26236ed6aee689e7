#!/usr/bin/env bash
# The speed of korandel-sim --seeds, for a build and, side by side, for another build (the one
# before a change): the two run in turn, round after round, so that the machine's drift touches
# both alike; each figure is the median of the rounds. Whole processes are timed, start-up
# included.
#   bench/seeds_bench.sh [BUILD_DIR] [OTHER_BUILD_DIR] [ROUNDS]
# Figures:
#   seed cost   what a one-year seed costs on top of its year, one job: (1001 one-year seeds
#               less 1) / 1000, less a played year ((--years 1001 less --years 1) / 1000)
#   speed-up    --seeds 1000 --years 30: one job's time over 8 jobs' time
#   years/s     --seeds 20000 --years 30 --jobs 15: played years a second
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
other=${2:+$(cd "$2" && pwd)}
rounds=${3:-5}
sims=("$build/tools/korandel-sim")
[[ -n "$other" ]] && sims+=("$other/tools/korandel-sim")
for sim in "${sims[@]}"; do [[ -x "$sim" ]] || { echo "no $sim: build first"; exit 1; }; done
[[ -f "$here/data/histhis.bin" ]] || { echo "no shipped data in $here/data"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$here/scripts/prepare-game-dir.sh" "$work/game" >/dev/null
cd "$work/game"

# Seconds of one run of the command (its output thrown away).
seconds() {
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1 || true
  end=$(date +%s%N)
  echo $(((end - start) / 1000))
}
median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

declare -A times
for ((r = 1; r <= rounds; ++r)); do
  for s in "${!sims[@]}"; do
    sim=${sims[$s]}
    times[$s,seeds1]+="$(seconds "$sim" --years 1 --seeds 1 --jobs 1) "
    times[$s,seeds1001]+="$(seconds "$sim" --years 1 --seeds 1001 --jobs 1) "
    times[$s,years1]+="$(seconds "$sim" --years 1 --fit-stock) "
    times[$s,years1001]+="$(seconds "$sim" --years 1001 --fit-stock) "
    times[$s,jobs1]+="$(seconds "$sim" --years 30 --seeds 1000 --jobs 1) "
    times[$s,jobs8]+="$(seconds "$sim" --years 30 --seeds 1000 --jobs 8) "
    times[$s,jobs15]+="$(seconds "$sim" --years 30 --seeds 20000 --jobs 15) "
  done
done

for s in "${!sims[@]}"; do
  declare -A m=()
  for key in seeds1 seeds1001 years1 years1001 jobs1 jobs8 jobs15; do
    m[$key]=$(tr ' ' '\n' <<<"${times[$s,$key]}" | grep . | median)
  done
  awk -v name="${sims[$s]}" -v s1="${m[seeds1]}" -v s1001="${m[seeds1001]}" \
    -v y1="${m[years1]}" -v y1001="${m[years1001]}" -v j1="${m[jobs1]}" -v j8="${m[jobs8]}" \
    -v j15="${m[jobs15]}" 'BEGIN {
      seed = (s1001 - s1) / 1000; year = (y1001 - y1) / 1000
      printf "%s\n", name
      printf "  one-year seed %.1f us, a played year %.1f us: seed cost %.1f us on top of its year\n", seed, year, seed - year
      printf "  --seeds 1000 --years 30: %.1f ms with 1 job, %.1f ms with 8: %.2f times as fast\n", j1 / 1000, j8 / 1000, j1 / j8
      printf "  --seeds 20000 --years 30 --jobs 15: %.0f ms, %.0f played years a second\n", j15 / 1000, 600000 / (j15 / 1e6)
    }'
done
