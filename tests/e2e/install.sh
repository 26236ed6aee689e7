#!/usr/bin/env bash
# The installed game: `cmake --install` into a scratch DESTDIR, the installed programs run from
# an empty folder with an empty HOME (their files in the XDG folders, nothing where they were
# started), run in a game folder (everything there, as before), their command lines, the menu
# entry, the AppStream description, the manual pages and the completion checked by their own
# tools, and the Debian package's files and dependencies. It installs a Release build of its
# own; in the sanitized build it skips, as the normal build's run has done all of it.
set -u
build=$(cd "$1" && pwd)
src=$(cd "$2" && pwd)
source "$src/tests/e2e/lib/xvfb_session.sh"
grep -q '^KORANDEL_SANITIZE:BOOL=ON' "$build/CMakeCache.txt" && skip "the sanitized build is not installed"
for tool in desktop-file-validate appstreamcli man dpkg-deb dpkg-shlibdeps cpack; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done
work=$(mktemp -d)
trap 'xvfb_cleanup; rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
version=$(sed -n 's/^project(korandel VERSION \([0-9.]*\) .*/\1/p' "$src/CMakeLists.txt")

# A Release build of its own, kept beside the build for the next run: it is installed and
# packaged (and shows that the build type links).
release=$build/package-release
{ cmake -S "$src" -B "$release" -G Ninja -DCMAKE_BUILD_TYPE=Release &&
  cmake --build "$release" -j4 --target korandel korandel-sim korandel_packaging; } \
  >"$work/release.log" 2>&1 || { tail -n 30 "$work/release.log"; echo "FAIL: the Release build"; exit 1; }
dest=$work/dest
DESTDIR=$dest cmake --install "$release" --prefix /usr >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; echo "FAIL: cmake --install"; exit 1; }
bin=$dest/usr/bin

# --- Command lines: the version of the top CMakeLists.txt, and a bad command line is 64.
for program in korandel korandel-sim; do
  said=$("$bin/$program" --version)
  [[ "$said" == "$program $version" ]] || fail "$program --version says '$said', not '$program $version'"
done
while IFS='|' read -r args wanted; do
  # shellcheck disable=SC2086
  out=$(cd "$work" && "$bin/korandel" $args 2>"$work/err")
  code=$?
  [[ $code -eq $wanted ]] || fail "korandel $args: exit code $code, not $wanted ($(cat "$work/err"))"
  if [[ $wanted -eq 64 ]]; then
    [[ -z "$out" && -s "$work/err" ]] || fail "korandel $args: the refusal is not on standard error alone"
  fi
done <<'CASES'
--help|0
--adapter vga2|64
--adapter|64
--window 800|64
--window 100x600|64
--window 800x600x2|64
--window -800x600|64
--fullscreen --bogus|64
CASES
"$bin/korandel" --help | grep -q -- "--adapter A" || fail "korandel --help names no --adapter"

# Every option of each program's --help is in its manual page and in the completion.
man_dir=$dest/usr/share/man/man6
completion=$dest/usr/share/bash-completion/completions/korandel-sim
for program in korandel korandel-sim; do
  page=$(MANWIDTH=200 man --warnings -l "$man_dir/$program.6.gz" 2>"$work/man.err")
  [[ -s "$work/man.err" ]] && fail "man -l $program.6 warns: $(cat "$work/man.err")"
  [[ "$page" == *"EXIT STATUS"* && "$page" == *"Runtime error"* ]] ||
    fail "$program(6) has no exit codes"
  for option in $("$bin/$program" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
    grep -q -- "$option" <<<"$page" || fail "$program(6) does not name $option"
    grep -q -- "$option" "$completion" || fail "the completion does not name $option of $program"
  done
done
bash -n "$completion" || fail "the completion is not valid bash"
[[ -L "$dest/usr/share/bash-completion/completions/korandel" ]] ||
  fail "no completion for the game's own name"

# --- The menu entry and the AppStream description, as their own tools see them.
desktop=$dest/usr/share/applications/korandel.desktop
desktop-file-validate "$desktop" >"$work/dfv" 2>&1 || fail "desktop-file-validate: $(cat "$work/dfv")"
[[ -s "$work/dfv" ]] && fail "desktop-file-validate says: $(cat "$work/dfv")"
grep -qx 'Exec=korandel' "$desktop" && grep -qx 'Icon=korandel' "$desktop" ||
  fail "the menu entry does not start korandel with its icon"
metainfo=$(ls "$dest"/usr/share/metainfo/*.metainfo.xml)
appstreamcli validate --no-net "$metainfo" >"$work/as" 2>&1 || fail "appstreamcli: $(cat "$work/as")"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the AppStream release is not $version"
for size in 48 128 256; do
  read -r w h < <(python3 "$src/tests/e2e/lib/pngprobe.py" \
    "$dest/usr/share/icons/hicolor/${size}x$size/apps/korandel.png" size)
  [[ "$w $h" == "$size $size" ]] || fail "the ${size}px icon is ${w}x$h"
done
grep -q '<svg' "$dest/usr/share/icons/hicolor/scalable/apps/korandel.svg" || fail "no SVG icon"

# --- korandel-sim installed, started in an empty folder with an empty HOME: the run's files in
# the XDG data folder, the files of its command line where it was started, and nothing else
# there. Then with XDG_DATA_HOME and XDG_CONFIG_HOME set, a destin.txt of the player's own
# (another run directory) read from the config folder.
run_empty() {  # NAME ENV...: runs korandel-sim --years 2 --save xy --tables t.txt
  local name=$1
  shift
  mkdir -p "$work/$name/start" "$work/$name/home"
  (cd "$work/$name/start" && env -i PATH=/usr/bin:/bin HOME="$work/$name/home" TZ=UTC "$@" \
    "$bin/korandel-sim" --years 2 --save xy --tables t.txt >/dev/null 2>"$work/$name/err")
}
run_empty plain
[[ $? -eq 0 ]] || fail "korandel-sim in an empty folder: $(cat "$work/plain/err")"
[[ "$(ls -A "$work/plain/start")" == "t.txt" ]] ||
  fail "korandel-sim wrote into its start folder: $(ls -A "$work/plain/start")"
data=$work/plain/home/.local/share/korandel
[[ $(stat -c %s "$data/histout.bin" 2>/dev/null) -eq $((2 * 2829)) ]] ||
  fail "no histout.bin of two years in ~/.local/share/korandel"
[[ -f "$data/runs/xy.dmp" && -f "$data/runs/xy.bin" ]] || fail "the saved run is not in ~/.local/share/korandel/runs"
[[ -d "$work/plain/home/.config/korandel" ]] || fail "~/.config/korandel was not made"

mkdir -p "$work/xdg/config/korandel"
printf 'lessons\r\nrepeatable\r\n' >"$work/xdg/config/korandel/destin.txt"
run_empty xdg XDG_DATA_HOME="$work/xdg/data" XDG_CONFIG_HOME="$work/xdg/config"
[[ $? -eq 0 ]] || fail "korandel-sim with the XDG folders set: $(cat "$work/xdg/err")"
[[ -f "$work/xdg/data/korandel/lessons/xy.dmp" && -f "$work/xdg/data/korandel/histout.bin" ]] ||
  fail "the player's destin.txt of \$XDG_CONFIG_HOME was not read, or \$XDG_DATA_HOME not used"
[[ -z "$(ls -A "$work/xdg/home")" ]] || fail "the home folder was written though the XDG folders are set"

# In a game folder the installed korandel-sim works there as before, and makes no XDG folder.
"$src/scripts/prepare-game-dir.sh" "$work/game" >/dev/null
(cd "$work/game" && env -i PATH=/usr/bin:/bin HOME="$work/gamehome" TZ=UTC \
  "$bin/korandel-sim" --years 1 --save xy >/dev/null 2>&1) || fail "korandel-sim in a game folder"
[[ -f "$work/game/histout.bin" && -f "$work/game/runs/xy.dmp" ]] || fail "the game folder's run is not there"
[[ ! -e "$work/gamehome" ]] || fail "a run in a game folder made the XDG folders"

# --- The installed game under Xvfb, from an empty folder with an empty HOME: a screen picture
# (Ctrl+F5), two keys and End game; the picture in the XDG folder, the start folder empty.
mkdir -p "$work/play/start" "$work/play/home"
(cd "$work/play/start" && exec env -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME="$work/play/home" \
  "$bin/korandel" --adapter cga --window 800x600 >"$work/play/out" 2>&1) &
pid=$!
wid=$(find_window KORANDEL)
if [[ -z "$wid" ]]; then
  fail "no window of the installed game"
  kill $pid 2>/dev/null
else
  xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || xdotool windowfocus "$wid" 2>/dev/null
  wait_title_end "$wid" || fail "the installed game's title did not give way to the main menu"
  xdotool key --window "$wid" ctrl+F5
  capture=$work/play/home/.local/share/korandel/captures/korandel_0001.png
  wait_for_png "$capture" 20 || fail "Ctrl+F5 wrote no picture into ~/.local/share/korandel/captures"
  # The CGA page has two colours: the title's white on black, nothing else.
  if [[ -f "$capture" ]]; then
    cp "$capture" "$build/e2e_install_cga.png"
    colours=$(python3 "$src/tests/e2e/lib/pngprobe.py" "$capture" colours 3)
    [[ "$colours" -eq 2 ]] || fail "--adapter cga drew $colours colours, not the CGA page's 2"
  fi
  why=$(end_from_menu "$wid" $pid) || fail "the installed game: $why"
fi
wait $pid
code=$?
[[ $code -eq 0 ]] || fail "the installed game ended with $code: $(cat "$work/play/out")"
[[ -z "$(ls -A "$work/play/start")" ]] || fail "the game wrote into its start folder: $(ls -A "$work/play/start")"
[[ -f "$work/play/home/.local/share/korandel/histout.bin" ]] || fail "no histout.bin in the XDG folder"

# --- The window from the command line. --fullscreen asks the window manager for the whole
# screen (the window's _NET_WM_STATE), a window without it does not; --window WxH is the
# window's size, seen without a window manager (which gives every window the whole screen).
window_of() {  # ARGS...: starts the installed game, sets pid and wid
  (cd "$work/play/start" && exec env HOME="$work/play/home" "$bin/korandel" "$@" >/dev/null 2>&1) &
  pid=$!
  wid=$(find_window KORANDEL)
}
fullscreen_asked() {
  xprop -id "$wid" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_FULLSCREEN
}
end_game() {
  kill $pid 2>/dev/null
  wait $pid 2>/dev/null
}
if [[ -n "$wm_pid" ]]; then
  window_of --fullscreen
  asked=no
  for _ in $(seq 50); do fullscreen_asked && { asked=yes; break; }; sleep 0.1; done
  [[ $asked == yes ]] || fail "korandel --fullscreen did not ask for the whole screen"
  end_game
  window_of --adapter ega
  # The window asks for the whole screen as it opens, if at all: known once the title is gone.
  wait_title_end "$wid" || fail "korandel --adapter ega: the title did not give way to the menu"
  fullscreen_asked && fail "korandel without --fullscreen asked for the whole screen"
  end_game
  kill "$wm_pid" 2>/dev/null
  wait "$wm_pid" 2>/dev/null
  wm_pid=""
fi
while IFS='|' read -r args wanted; do
  # shellcheck disable=SC2086
  window_of $args
  got=""
  [[ -n "$wid" ]] && for _ in $(seq 50); do
    got=$(xdotool getwindowgeometry "$wid" 2>/dev/null | sed -n 's/.*Geometry: //p')
    [[ "$got" == "$wanted" ]] && break
    sleep 0.1
  done
  [[ "$got" == "$wanted" ]] || fail "korandel $args: a window of '$got', not $wanted"
  end_game
done <<'CASES'
--window 800x600|800x600
--adapter ega --window 1000x500|1000x500
CASES

# --- The Debian package: its files, and Depends worked out by dpkg-shlibdeps.
(cd "$work" && cpack -G DEB -B "$work/pkg" --config "$release/CPackConfig.cmake" >"$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log"; fail "cpack -G DEB"; }
deb=$(ls "$work"/pkg/korandel_"$version"_*.deb 2>/dev/null | head -n 1)
if [[ -z "$deb" ]]; then
  fail "no korandel_${version}_*.deb"
else
  listing=$(dpkg-deb -c "$deb" | awk '{ print $6 }')
  for path in ./usr/bin/korandel ./usr/bin/korandel-sim ./usr/share/korandel/HEADFIL1.TXT \
    ./usr/share/korandel/SCRNHELP.TXT ./usr/share/doc/korandel/MANUAL.md \
    ./usr/share/korandel/histhis.bin ./usr/share/korandel/scenarios/drought.txt \
    ./usr/share/applications/korandel.desktop ./usr/share/icons/hicolor/48x48/apps/korandel.png \
    ./usr/share/icons/hicolor/scalable/apps/korandel.svg ./usr/share/man/man6/korandel.6.gz \
    ./usr/share/man/man6/korandel-sim.6.gz ./usr/share/doc/korandel/copyright \
    ./usr/share/doc/korandel/changelog.gz ./usr/share/bash-completion/completions/korandel-sim; do
    grep -qx -- "$path" <<<"$listing" || fail "the package has no $path"
  done
  depends=$(dpkg-deb -f "$deb" Depends)
  for lib in libc6 libsdl2-2.0-0; do
    grep -q "$lib (>=" <<<"$depends" || fail "Depends names no $lib with its version: '$depends'"
  done
  if command -v lintian >/dev/null; then
    lintian "$deb" >"$work/lintian" 2>&1
    grep '^E:' "$work/lintian" && fail "lintian reports errors"
  fi
fi

[[ $failures -eq 0 ]] || exit 1
echo "PASS"
