#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test through ctest.
set -euo pipefail
cd "$(dirname "$0")"
./cmake/paquets.sh --test
./cmake/construire.sh
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy
ctest --test-dir "${KIMBALO_BUILD:-build}" --output-on-failure -j2 "$@"
