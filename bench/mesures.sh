#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program's figures on this machine, on a virtual screen:
#  - start, memory after start and idle beside the toolkit's floor (bench/plancher.sh);
#  - peak resident memory (VmHWM) over a whole exercise, driven with xdotool;
#  - an item's turnaround (bench_item), the silence added between two
#    recordings (bench_son) and, in the board's real flow, click → sound and the
#    silence between a praise and the next instruction (bench_enchainement).
# Usage: bench/mesures.sh [BUILD_DIR]   (default: build)
set -uo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$racine/build}" && pwd)
tmp=$(mktemp -d)
. "$racine/tests/pilote_x11.sh"
outils_ou_ignorer

if [ -z "${KIMBALO_ECRAN_VIRTUEL:-}" ]; then
  rm -rf "$tmp"
  (cd "$racine" && flock /tmp/kimbalo-build.lock cmake --build "$build" -j2 --target kimbalo plancher plancher_garni bench_legendes bench_item bench_son bench_enchainement >/dev/null) ||
    { echo "construction impossible" >&2; exit 1; }
  KIMBALO_ECRAN_VIRTUEL=1 exec "$racine/tests/sous_xvfb.sh" 1024x768 "$0" "$build"
fi
trap 'arreter; rm -rf "$tmp"' EXIT
unset QT_QPA_PLATFORM
ecrire_son_py
mo() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }  # ko -> Mo, one decimal

# ---- Start, memory after start and idle, beside the toolkit's floor ----
# Its guard rails failing, the other figures are still measured; the script then fails.
statut=0
"$racine/bench/plancher.sh" "$build" || statut=1

# ---- Peak resident memory over a whole exercise ----
echo "== Mémoire résidente maximale (VmHWM) sur un exercice entier de mots (I), avec le son sur disque"
lancer "$build/data"
rafale 0 0.6 10
rafale "$suite" 0.6 8
apres_demarrage=$(awk '/VmHWM/ { print $2 }' "/proc/$pid/status")
ecran
zone eleves 146 431 528 142
clic_et_ecoute 453 500      # words (I): the widest pictures
clic_et_ecoute 64 160       # exercise 1
ecran
centres=(159 395 631)       # wide answer pictures at 82, 318, 554, 154 wide
points=()
for k in $(seq 9); do points+=(779 $((186 - 12 * (k - 1)))); done
mapfile -t fond < <(pixel "${points[@]}")
for item in $(seq 10); do
  for essai in 0 1 2; do
    clic_et_ecoute "${centres[$essai]}" 218
    # Right: the item's mark appears, or the pupils come back after the tenth.
    ecran
    if [ "$item" -lt 10 ]; then
      mapfile -t marques < <(pixel "${points[@]}")
      [ "${marques[$((item - 1))]}" != "${fond[$((item - 1))]}" ] && break
    else
      zone e 146 431 528 142
      pareil e eleves 50 && break
    fi
  done
done
vivant || echec "le programme s'est arrêté pendant l'exercice"
hwm=$(awk '/VmHWM/ { print $2 }' "/proc/$pid/status")
rss=$(awk '/VmRSS/ { print $2 }' "/proc/$pid/status")
arreter
echo "  après le démarrage $(mo "$apres_demarrage") Mo ; maximum sur l'exercice $(mo "$hwm") Mo (${hwm} ko) ; résidente à la fin $(mo "$rss") Mo"

# ---- Full screen: the board scaled x1.29 on this screen, so the 2x pictures ----
# (its idle cost is plancher.sh's)
echo "== Plein écran (images x2) : mémoire sur l'écran des élèves"
(cd "$build/data" && XDG_CONFIG_HOME="$tmp/config" SDL_AUDIODRIVER=dummy exec "$build/kimbalo" --plein-ecran) \
  >/dev/null 2>"$tmp/stderr" &
pid=$!
sleep 15
hwm=$(awk '/VmHWM/ { print $2 }' "/proc/$pid/status")
arreter
echo "  maximum $(mo "$hwm") Mo (${hwm} ko) après le démarrage (objectif : moins de 30 Mo de plus qu'en fenêtre)"

# ---- Turnaround and added silence, from the two benchmark programs ----
echo "== Tour d'un élément (bench_item)"
(cd "$build" && QT_QPA_PLATFORM=offscreen ./bench_item 2>/dev/null) | sed 's/^/  /'
echo "== Son (bench_son)"
(cd "$build" && QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy ./bench_son 2>/dev/null) | sed 's/^/  /'
echo "== Enchaînement réel du tableau, peint sur l'écran virtuel (bench_enchainement)"
(cd "$build" && QT_QPA_PLATFORM=xcb ./bench_enchainement 2>/dev/null) | sed 's/^/  /'
echo "Objectifs : les garde-fous de bench/plancher.sh (ci-dessus),"
echo "            mémoire sur un exercice < 80 Mo, tour < 5 ms, silence ajouté < 10 ms,"
echo "            clic → premier échantillon audible ≤ 25 ms"
exit "$statut"
