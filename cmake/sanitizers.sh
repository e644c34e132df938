#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer in
# build-asan/ (KIMBALO_SANITIZE=ON) and runs every test there. Any sanitizer
# report fails.
#   cmake/sanitizers.sh [ctest arguments...]
# The content is the ordinary build's ($KIMBALO_BUILD, default build/; made there
# first if need be), copied: the sanitized content builder runs in its own tests
# (pictures, decorations, pointers, lessons, checks, recordings remade), on
# small inputs, rather than on all the content once more. No benchmarks here.
# Leaks: LeakSanitizer stays on; only leaks found wholly inside system libraries
# (fontconfig, Mesa, D-Bus...) are suppressed, by the list written below.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${KIMBALO_ASAN_BUILD:-build-asan}

mkdir -p "$build"
supp="$(cd "$build" && pwd)/lsan.supp"
cat >"$supp" <<'FIN'
leak:libdbus-1.so
leak:libfontconfig.so
FIN
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1:detect_stack_use_after_return=1:check_initialization_order=1"
export LSAN_OPTIONS="suppressions=$supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy

# Other builds may share the machine: one build at a time when the lock exists.
verrou=()
command -v flock >/dev/null && verrou=(flock /tmp/kimbalo-build.lock)
ordinaire=${KIMBALO_BUILD:-build}
KIMBALO_BUILD=$ordinaire ./cmake/construire.sh donnees
contenu=$(cd "$ordinaire" && pwd)
if ! grep -qx "KIMBALO_CONTENU_DE:PATH=$contenu" "$build/CMakeCache.txt" 2>/dev/null; then
  source cmake/lanceur.sh
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKIMBALO_SANITIZE=ON -DKIMBALO_BENCHS=OFF \
    -DKIMBALO_CONTENU_DE="$contenu" "${lanceur[@]}"
fi
"${verrou[@]}" cmake --build "$build" -j"$(nproc)"
ctest --test-dir "$build" --output-on-failure -j2 "$@"
