#!/usr/bin/env bash
# The layout check catches what it is there for: in a copy of the sources, each house rule is
# broken once on purpose and the check must fail and name it; the copy as it is must pass.
set -u
build=$(cd "$1" && pwd)
src=$(cd "$2" && pwd)
check="$src/tests/e2e/layout_check.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

copy="$work/src"
mkdir -p "$copy"
for d in $(sed -n 's/^set(KORANDEL_LAYERS \(.*\))$/\1/p' "$src/CMakeLists.txt") app tools; do
  [[ -d "$src/$d" ]] && cp -r "$src/$d" "$copy/$d"
done
cp "$src/CMakeLists.txt" "$copy/"
fake_build="$work/build"
mkdir -p "$fake_build"
grep -m1 "^build tools/korandel-sim:" "$build/build.ninja" >"$fake_build/build.ninja" 2>/dev/null ||
  echo "build tools/korandel-sim: link libkorandel_batch.a libkorandel_charts.a" >"$fake_build/build.ninja"

out=$(bash "$check" "$fake_build" "$copy" 2>&1) || fail "the sources as they are fail the check: $out"

# expect NAME MESSAGE BREAK UNDO: BREAK changes the copy, the check must fail with MESSAGE in
# what it says, and UNDO puts the copy back.
expect() {
  local name=$1 message=$2 break=$3 undo=$4
  (cd "$copy" && eval "$break") || { fail "$name: could not break the copy"; return; }
  local said
  if said=$(cd "$copy" && bash "$check" "$fake_build" "$copy" 2>&1); then
    fail "$name: the check passed"
  elif ! grep -qF -- "$message" <<<"$said"; then
    fail "$name: the check did not say \"$message\" ($said)"
  fi
  (cd "$copy" && eval "$undo")
}

expect batch_includes_shell 'batch/play.cpp:1 includes "shell/state.h": shell/ stands beside batch/' \
  "sed -i '1i #include \"shell/state.h\"' batch/play.cpp" "sed -i '1d' batch/play.cpp"
expect shell_includes_batch 'shell/grids.cpp:1 includes "batch/sim_run.h": batch/ stands beside shell/' \
  "sed -i '1i #include \"batch/sim_run.h\"' shell/grids.cpp" "sed -i '1d' shell/grids.cpp"
expect rules_includes_charts 'rules/year.cpp:1 includes "charts/table_charts.h": charts/ lies above rules/' \
  "sed -i '1i #include \"charts/table_charts.h\"' rules/year.cpp" "sed -i '1d' rules/year.cpp"
expect shell_files_loop 'Files of shell/ include each other: shell/grids -> shell/menu -> shell/message_box -> shell/year_run -> shell/grids' \
  "sed -i '1i #include \"shell/year_run.h\"' shell/message_box.cpp" "sed -i '1d' shell/message_box.cpp"
expect rules_files_loop 'Files of rules/ include each other' \
  "sed -i '1i #include \"rules/run.h\"' rules/year.h" "sed -i '1d' rules/year.h"
expect sim_links_shell 'korandel-sim links the shell/ library' \
  "sed -i 's/libkorandel_batch.a/libkorandel_batch.a libkorandel_shell.a/' '$fake_build/build.ninja'" \
  "sed -i 's/ libkorandel_shell.a//' '$fake_build/build.ninja'"

out=$(bash "$check" "$fake_build" "$copy" 2>&1) || fail "the copy was not put back: $out"
[[ $failures -eq 0 ]] || exit 1
echo "layout rules: every broken rule was caught"
