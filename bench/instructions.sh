#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Instructions run over 10 s of idle with the dancing letter, under callgrind:
# the animated floor (bench/plancher.cpp --anime) at the window's size and at
# the full-screen scale, and Kimbalo on the pupil screen in a window and in full
# screen, on a 1024x768 virtual screen. Unlike the CPU time of bench/plancher.sh,
# which the machine's other work moves by a third from one window to the next,
# these counts repeat from run to run; they leave out what the kernel and the X
# server do for the program (the same for the floor and for Kimbalo: the same
# calls, the same pixels sent).
# Usage: bench/instructions.sh [BUILD_DIR]   (default: build; needs valgrind)
set -uo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$racine/build}" && pwd)

if [ -z "${KIMBALO_ECRAN_VIRTUEL:-}" ]; then
  for outil in Xvfb xdotool valgrind callgrind_control python3; do
    command -v "$outil" >/dev/null || { echo "$outil absent" >&2; exit 1; }
  done
  (cd "$racine" && flock /tmp/kimbalo-build.lock cmake --build "$build" -j2 --target kimbalo plancher >/dev/null) ||
    { echo "construction impossible" >&2; exit 1; }
  KIMBALO_ECRAN_VIRTUEL=1 exec "$racine/tests/sous_xvfb.sh" 1024x768 "$0" "$build"
fi
unset QT_QPA_PLATFORM
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
# Pixels through the X socket, as Kimbalo sends them (see app/main.cpp).
export QT_XCB_NO_MITSHM=1
dossier=$(mktemp -d)
XDG_RUNTIME_DIR=$dossier/run
mkdir -m 700 "$XDG_RUNTIME_DIR"
export XDG_RUNTIME_DIR
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$dossier"' EXIT

# The pupil screen reached: « eleve » said (the sound journal), then the
# device closed 1 s after it. Under callgrind that takes some 40 s, more on a
# slow machine.
eleves_montres() {
  local i
  for i in $(seq 1200); do
    grep -q 'eleve' "$dossier/sons.txt" 2>/dev/null && { sleep 2; return 0; }
    sleep 0.1
  done
  return 1
}
# mesure TITLE FOLDER READY PROGRAM ARGS...: the program started under callgrind
# in FOLDER; once the command READY returns and the pointer has rested 3 s
# inside, its counts are zeroed, then dumped 10 s later. Sets `instr`.
mesure() {
  local titre=$1 ou=$2 pret=$3
  shift 3
  rm -f "$dossier/sons.txt"
  (cd "$ou" && KIMBALO_JOURNAL_SONS="$dossier/sons.txt" exec valgrind --tool=callgrind \
    --callgrind-out-file="$dossier/cg.%p" "$@" >/dev/null 2>&1) &
  pid=$!
  $pret || { echo "  $titre : jamais prêt" >&2; exit 1; }
  xdotool mousemove 400 300
  sleep 3
  callgrind_control -z "$pid" >/dev/null 2>&1
  sleep 10
  callgrind_control -d "$pid" >/dev/null 2>&1
  sleep 1
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  instr=$(awk '/^summary:/ { print $2 }' "$dossier/cg.$pid.1" 2>/dev/null)
  pid=""
  [ -n "$instr" ] || { echo "  $titre : pas de relevé" >&2; exit 1; }
  echo "  $titre : $instr instructions en 10 s"
}
ratio() { python3 -c "print('%.2f' % ($1 / $2))"; }

gif="$build/data/donnees/1trans.gif"
echelle=$(python3 -c "print(min(1024 / 792, 768 / 573))")
echo "== Instructions sur 10 s de repos, lettre dansante affichée (callgrind)"
mesure "plancher animé, à la taille de la fenêtre" "$build" "sleep 8" "$build/plancher" --anime "$gif"
plancher=$instr
mesure "plancher animé, lettre agrandie comme en plein écran (× ${echelle:0:5})" "$build" "sleep 8" \
  "$build/plancher" --anime "$gif" --echelle "$echelle"
plancher_plein=$instr
mesure "Kimbalo en fenêtre, écran des élèves" "$build/data" eleves_montres "$build/kimbalo"
fenetre=$instr
mesure "Kimbalo en plein écran, écran des élèves" "$build/data" eleves_montres "$build/kimbalo" --plein-ecran
plein=$instr
echo "  rapport en fenêtre $(ratio "$fenetre" "$plancher") ; en plein écran $(ratio "$plein" "$plancher_plein") ;" \
  "plein écran / fenêtre $(ratio "$plein" "$fenetre")"
