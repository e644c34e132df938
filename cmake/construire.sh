#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures and builds the program, the content builder and the content folder build/data/.
#   cmake/construire.sh [target...]   (default: everything)
# KIMBALO_CMAKE_ARGS (e.g. -DKIMBALO_WERROR=ON from the test script) applies to an existing build too.
set -euo pipefail
cd "$(dirname "$0")/.."
source cmake/lanceur.sh
build=${KIMBALO_BUILD:-build}
# A configuration that stopped half-way (a package missing) leaves a cache but no
# build files: configured again then.
if [ ! -f "$build/CMakeCache.txt" ] || [ ! -f "$build/Makefile" ] || [ -n "${KIMBALO_CMAKE_ARGS:-}" ]; then
  # shellcheck disable=SC2086
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=${KIMBALO_TYPE:-RelWithDebInfo} "${lanceur[@]}" ${KIMBALO_CMAKE_ARGS:-} >/dev/null
fi
# Other builds may share the machine: one build at a time.
verrou=()
command -v flock >/dev/null && verrou=(flock /tmp/kimbalo-build.lock)
"${verrou[@]}" cmake --build "$build" -j"$(nproc)" ${1:+--target "$@"}
