#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program's figures on this machine, on a virtual screen:
#  - time from the process start to the main window's first paint (KIMBALO_MESURE);
#  - CPU time used while it waits on the pupil screen for 10 s;
#  - peak resident memory (VmHWM) over a whole exercise, driven with xdotool;
#  - an item's turnaround (bench_item) and the silence added between two
#    recordings (bench_son).
# Usage: bench/mesures.sh [BUILD_DIR]   (default: build)
set -uo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$racine/build}" && pwd)
tmp=$(mktemp -d)
. "$racine/tests/pilote_x11.sh"
outils_ou_ignorer

if [ -z "${KIMBALO_ECRAN_VIRTUEL:-}" ]; then
  rm -rf "$tmp"
  (cd "$racine" && flock /tmp/kimbalo-build.lock cmake --build "$build" -j2 --target kimbalo bench_item bench_son >/dev/null) ||
    { echo "construction impossible" >&2; exit 1; }
  KIMBALO_ECRAN_VIRTUEL=1 exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$build"
fi
trap 'arreter; rm -rf "$tmp"' EXIT
unset QT_QPA_PLATFORM
ecrire_son_py
tic=$(getconf CLK_TCK)

mediane() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# ---- Start to the main window shown, with the sound driver of each kind ----
echo "== Démarrage : du lancement du processus à la première peinture de la fenêtre principale"
for pilote in dummy disk; do
  mesures=()
  for essai in 1 2 3 4 5 6; do
    rm -f "$tmp/stderr"
    t0=$(date +%s.%N)
    (cd "$build/data" && KIMBALO_MESURE=1 SDL_AUDIODRIVER=$pilote SDL_DISKAUDIOFILE="$tmp/son.raw" \
      exec "$build/kimbalo") >/dev/null 2>"$tmp/stderr" &
    pid=$!
    for _ in $(seq 200); do
      grep -q '^KIMBALO_MESURE fenetre' "$tmp/stderr" 2>/dev/null && break
      sleep 0.02
    done
    t1=$(sed -n 's/^KIMBALO_MESURE fenetre //p' "$tmp/stderr")
    arreter
    [ -n "$t1" ] || { echo "  pas de mesure (pilote $pilote)"; continue; }
    ms=$(python3 -c "print('%.0f' % (($t1 - $t0) * 1000))")
    # The first start reads everything from disk; the others find it in the cache.
    [ "$essai" = 1 ] && froid=$ms || mesures+=("$ms")
  done
  echo "  pilote son $pilote : premier lancement ${froid} ms ; médiane des 5 suivants $(printf '%s\n' "${mesures[@]}" | mediane) ms (${mesures[*]} ms)"
done

# ---- Idle CPU on the pupil screen ----
cpu() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
echo "== Processeur au repos : 10 s sur l'écran des élèves, une fois les sons finis"
for pilote in dummy disk; do
  (cd "$build/data" && SDL_AUDIODRIVER=$pilote SDL_DISKAUDIOFILE="$tmp/son.raw" exec "$build/kimbalo") \
    >/dev/null 2>"$tmp/stderr" &
  pid=$!
  sleep 10    # welcome tune, pupils at 6 s, "eleve", then the player's rest
  a=$(cpu)
  sleep 10
  b=$(cpu)
  fils=$(ls "/proc/$pid/task" | wc -l)
  arreter
  [ "$pilote" = disk ] && note=" ; ce pilote d'essai garde le périphérique ouvert, en pause, pour que son fichier reste entier" || note=""
  echo "  pilote son $pilote : $((b - a)) tops de $tic/s en 10 s, soit $(python3 -c "print('%.2f' % (($b - $a) / $tic / 10 * 100))") % d'un cœur ($fils fils d'exécution$note)"
done

# ---- Peak resident memory over a whole exercise ----
echo "== Mémoire résidente maximale (VmHWM) sur un exercice entier de mots (I), avec le son sur disque"
lancer "$build/data"
rafale 0 0.6 10
rafale "$(python3 -c "print(int($fin * $octets_par_seconde))")" 0.6 8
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
echo "  après le démarrage $((apres_demarrage / 1024)) Mo ; maximum sur l'exercice $((hwm / 1024)) Mo (${hwm} ko) ; résidente à la fin $((rss / 1024)) Mo"

# ---- Full screen: the board scaled x1.34 on this screen, so the 2x pictures ----
echo "== Plein écran (images x2) : mémoire et repos sur l'écran des élèves"
(cd "$build/data" && XDG_CONFIG_HOME="$tmp/config" SDL_AUDIODRIVER=dummy exec "$build/kimbalo" --plein-ecran) \
  >/dev/null 2>"$tmp/stderr" &
pid=$!
sleep 10
a=$(cpu)
sleep 10
b=$(cpu)
hwm=$(awk '/VmHWM/ { print $2 }' "/proc/$pid/status")
arreter
echo "  maximum $((hwm / 1024)) Mo après le démarrage (objectif : moins de 30 Mo de plus qu'en fenêtre) ; repos $(python3 -c "print('%.2f' % (($b - $a) / $tic / 10 * 100))") % d'un cœur"

# ---- Turnaround and added silence, from the two benchmark programs ----
echo "== Tour d'un élément (bench_item)"
(cd "$build" && QT_QPA_PLATFORM=offscreen ./bench_item 2>/dev/null) | sed 's/^/  /'
echo "== Son (bench_son)"
(cd "$build" && QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy ./bench_son 2>/dev/null) | sed 's/^/  /'
echo "Objectifs : fenêtre < 300 ms, repos < 1 %, mémoire < 80 Mo, tour < 5 ms, silence ajouté < 10 ms"
