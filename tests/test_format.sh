#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every C++ source of the project follows .clang-format; a file that does not is named.
# Fix with: git ls-files '*.cpp' '*.h' | xargs clang-format -i
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "clang-format absent"; exit 77; }
mapfile -t fichiers < <(git ls-files '*.cpp' '*.h' 2>/dev/null || find . -path ./build\* -prune -o \( -name '*.cpp' -o -name '*.h' \) -print)
mal=()
# One clang-format for all files; its warnings start with the file's name.
mapfile -t mal < <(clang-format --dry-run "${fichiers[@]}" 2>&1 | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: warning:.*/\1/p' | sort -u)
for f in "${fichiers[@]}"; do
  grep -q 'SPDX-License-Identifier: GPL-3.0-or-later' "$f" || mal+=("$f (ligne SPDX absente)")
done
if [ ${#mal[@]} -gt 0 ]; then
  printf 'Fichier mal formaté : %s\n' "${mal[@]}"
  exit 1
fi
echo "${#fichiers[@]} fichiers bien formatés"
