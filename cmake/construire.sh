#!/usr/bin/env bash
# Configures (once) and builds the program, the content builder and the content folder build/data/.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${KIMBALO_BUILD:-build}
if [ ! -f "$build/CMakeCache.txt" ]; then
  lanceur=()
  command -v ccache >/dev/null && lanceur=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=${KIMBALO_TYPE:-RelWithDebInfo} "${lanceur[@]}" ${KIMBALO_CMAKE_ARGS:-}
fi
cmake --build "$build" -j"$(nproc)"
