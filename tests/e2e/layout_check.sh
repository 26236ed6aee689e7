#!/usr/bin/env bash
# House rules of the layout.
# 1. Folders are layers: a file may include from its own folder and the folders below it, never
#    from one above. The order is the one list KORANDEL_LAYERS in the top CMakeLists.txt; app/,
#    tools/, tests/ and bench/ sit above every layer. The layers of KORANDEL_SIDE_BY_SIDE (the
#    game's screens and the batch runner) stand side by side on the layer below them: neither
#    includes the other, and neither's library links the other.
# 2. No two files of rules/, shell/ or batch/ include each other, directly or through others of
#    their folder (a .h and its .cpp count as one file).
# 3. Only platform/ names SDL or opens files through the C or C++ library. The font generator of
#    the build (tools/fontgen) runs before the platform layer exists and reads the Debian font
#    files itself.
# 3. Only platform/ starts, connects and waits for processes (platform/workers.h).
set -u
build=$1
src=$2
read -r -a layers < <(sed -n 's/^set(KORANDEL_LAYERS \(.*\))$/\1/p' "$src/CMakeLists.txt")
if ((${#layers[@]} == 0)); then
  echo "KORANDEL_LAYERS not found in $src/CMakeLists.txt"
  exit 1
fi
read -r -a beside < <(sed -n 's/^set(KORANDEL_SIDE_BY_SIDE \(.*\))$/\1/p' "$src/CMakeLists.txt")
declare -A rank
rung=0
for i in "${!layers[@]}"; do
  # A layer side by side with the one before it shares its rung.
  if ((i > 0)) && [[ " ${beside[*]} " == *" ${layers[$i]} "* && " ${beside[*]} " == *" ${layers[$((i - 1))]} "* ]]; then
    :
  else
    rung=$((rung + 1))
  fi
  rank[${layers[$i]}]=$rung
done
for top in app tools tests bench; do rank[$top]=$((rung + 1)); done

failed=0
for layer in "${layers[@]}"; do
  [[ -d "$src/$layer" ]] || continue
  while IFS= read -r file; do
    while IFS=: read -r line text; do
      target=${text#*\"}
      target=${target%%\"*}
      folder=${target%%/*}
      [[ -n "${rank[$folder]+x}" ]] || continue
      if ((rank[$folder] > rank[$layer])); then
        echo "${file#"$src"/}:$line includes \"$target\": $folder/ lies above $layer/"
        failed=1
      elif [[ $folder != "$layer" ]] && ((rank[$folder] == rank[$layer])); then
        echo "${file#"$src"/}:$line includes \"$target\": $folder/ stands beside $layer/"
        failed=1
      fi
    done < <(grep -n -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file")
  done < <(find "$src/$layer" \( -name '*.cpp' -o -name '*.h' \))
done

# The batch runner's program links no library of the layers beside its own (the game's
# screens), as the build files say (Ninja's or Make's).
sim_link=""
if [[ -f "$build/build.ninja" ]]; then
  sim_link=$(grep -m1 "^build tools/korandel-sim:" "$build/build.ninja")
elif [[ -f "$build/tools/CMakeFiles/korandel-sim.dir/link.txt" ]]; then
  sim_link=$(cat "$build/tools/CMakeFiles/korandel-sim.dir/link.txt")
fi
if [[ -z "$sim_link" ]]; then
  echo "the link step of tools/korandel-sim is not in the build files of $build"
  failed=1
fi
for layer in "${beside[@]}"; do
  if [[ $layer != batch ]] && grep -q "libkorandel_${layer}\.a" <<<"$sim_link"; then
    echo "korandel-sim links the ${layer}/ library"
    failed=1
  fi
done

# No two files of a folder include each other: the includes between the files of one folder,
# followed to their end, never come back to where they started.
for layer in rules shell batch; do
  [[ -d "$src/$layer" ]] || continue
  cycle=$(cd "$src" && python3 - "$layer" <<'PY'
import os, re, sys
layer = sys.argv[1]
unit = lambda path: os.path.splitext(path)[0]  # a .h and its .cpp are one file of the folder
edges = {}
for name in os.listdir(layer):
    if not name.endswith((".h", ".cpp")):
        continue
    path = f"{layer}/{name}"
    for target in re.findall(r'^\s*#\s*include\s*"([^"]+)"', open(path).read(), re.M):
        if target.startswith(layer + "/") and unit(target) != unit(path):
            edges.setdefault(unit(path), set()).add(unit(target))
state = {}
def visit(node, trail):
    state[node] = 1
    for nxt in sorted(edges.get(node, ())):
        if state.get(nxt) == 1:
            return trail[trail.index(nxt):] + [nxt] if nxt in trail else [node, nxt]
        if nxt not in state:
            found = visit(nxt, trail + [nxt])
            if found:
                return found
    state[node] = 2
    return None
for start in sorted(edges):
    if start not in state:
        found = visit(start, [start])
        if found:
            print(" -> ".join(found))
            break
PY
)
  if [[ -n "$cycle" ]]; then
    echo "Files of $layer/ include each other: $cycle"
    failed=1
  fi
done

outside=()
for d in "${layers[@]}" app tools; do [[ $d != platform && -d "$src/$d" ]] && outside+=("$src/$d"); done
hits=$(grep -rn -E '\bSDL_|<SDL|\bfopen\b|std::(i|o)?fstream|\bifstream\b|\bofstream\b|\bopendir\b|std::filesystem' \
  "${outside[@]}" --include='*.cpp' --include='*.h' 2>/dev/null | grep -v "^$src/tools/fontgen/")
if [[ -n "$hits" ]]; then
  echo "Outside platform/, files and the window go through the platform layer:"
  echo "$hits"
  failed=1
fi
hits=$(grep -rn -E '\b(fork|vfork|pipe|pipe2|socketpair|waitpid|wait|execv|execvp|posix_spawn)[[:space:]]*\(' \
  "${outside[@]}" --include='*.cpp' --include='*.h' 2>/dev/null)
if [[ -n "$hits" ]]; then
  echo "Outside platform/, processes are started and waited for through platform/workers.h:"
  echo "$hits"
  failed=1
fi
exit $failed
