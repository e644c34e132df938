#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds everything and runs every test through ctest.
set -euo pipefail
cd "$(dirname "$0")"
./cmake/paquets.sh --test
KIMBALO_CMAKE_ARGS="-DKIMBALO_WERROR=ON ${KIMBALO_CMAKE_ARGS:-}" ./cmake/construire.sh
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy
ctest --test-dir "${KIMBALO_BUILD:-build}" --output-on-failure -j2 "$@"
# Then each fuzzer for a few seconds from its seeds, in build-fuzz/ (clang, libFuzzer,
# ASan+UBSan); only the fuzzers and the library they link are built, not the content.
# Configured at each run (a few seconds) so that a new fuzz/fuzz_*.cpp is a target.
fuzz=build-fuzz
source cmake/lanceur.sh
cmake -S . -B "$fuzz" -DCMAKE_CXX_COMPILER=clang++ -DKIMBALO_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo "${lanceur[@]}" >/dev/null
fuzzers=()
for f in fuzz/fuzz_*.cpp; do fuzzers+=("$(basename "$f" .cpp)"); done
verrou=()
command -v flock >/dev/null && verrou=(flock /tmp/kimbalo-build.lock)
"${verrou[@]}" cmake --build "$fuzz" -j"$(nproc)" --target "${fuzzers[@]}"
./fuzz/lancer.sh "$fuzz" 3
