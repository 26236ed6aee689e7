#!/usr/bin/env bash
# House rules of the layout.
# 1. Folders are layers: a file may include from its own folder and the folders below it, never
#    from one above. The order is the one list KORANDEL_LAYERS in the top CMakeLists.txt; app/,
#    tools/, tests/ and bench/ sit above every layer.
# 2. Only platform/ names SDL or opens files through the C or C++ library. The font generator of
#    the build (tools/fontgen) runs before the platform layer exists and reads the Debian font
#    files itself.
# 3. Only platform/ starts, connects and waits for processes (platform/workers.h).
set -u
src=$2
read -r -a layers < <(sed -n 's/^set(KORANDEL_LAYERS \(.*\))$/\1/p' "$src/CMakeLists.txt")
if ((${#layers[@]} == 0)); then
  echo "KORANDEL_LAYERS not found in $src/CMakeLists.txt"
  exit 1
fi
declare -A rank
for i in "${!layers[@]}"; do rank[${layers[$i]}]=$i; done
for top in app tools tests bench; do rank[$top]=${#layers[@]}; done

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
      fi
    done < <(grep -n -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file")
  done < <(find "$src/$layer" \( -name '*.cpp' -o -name '*.h' \))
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
