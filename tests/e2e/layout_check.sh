#!/usr/bin/env bash
# House rule: only platform/ names SDL or opens files through the C or C++ library. The font
# generator of the build (tools/fontgen) runs before the platform layer exists and reads the
# Debian font files itself.
set -u
src=$2
hits=$(grep -rn -E '\bSDL_|<SDL|\bfopen\b|std::(i|o)?fstream|\bifstream\b|\bofstream\b|\bopendir\b|std::filesystem' \
  "$src"/app "$src"/shell "$src"/model "$src"/dynamics "$src"/storage "$src"/charts "$src"/tools \
  --include='*.cpp' --include='*.h' 2>/dev/null | grep -v "^$src/tools/fontgen/")
if [[ -n "$hits" ]]; then
  echo "Outside platform/, files and the window go through the platform layer:"
  echo "$hits"
  exit 1
fi
exit 0
