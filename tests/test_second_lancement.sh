#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Under a window manager (openbox), on a 1366x768 virtual screen: a second start
# brings back the board that was minimised, raised and active, in its former
# state: a window stays a window, full screen stays full screen. Started in full
# screen, the board shows the splash at its scale with the wall in its margins
# from the first frame to the pupils.
set -uo pipefail
build=$(cd "$1" && pwd)
ici=$(cd "$(dirname "$0")" && pwd)
. "$ici/pilote_x11.sh"
command -v openbox >/dev/null && command -v xprop >/dev/null || { echo "openbox ou xprop absent : test ignoré"; exit 77; }
export KIMBALO_ECRAN_TAILLE=1366x768
preparer "$0" "$@"
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
trap 'arreter; kill "$wm" 2>/dev/null; rm -rf "$tmp"' EXIT
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
echelle_temps=0.1

etats() { xprop -id "$fen" _NET_WM_STATE 2>/dev/null; }

for cas in fenêtre "plein écran"; do
  if [ "$cas" = fenêtre ]; then
    demarrer_programme "$build/data"
    attendre_fenetre
  else
    guet_debut 1366 768
    demarrer_programme "$build/data" --plein-ecran
    attendre_fenetre 1366 768
    rafale 0 0.6 10
    [ "$debut" != -1 ] || echec "aucun air d'accueil"
    rafale "$suite" 0.6 8
    [ "$debut" != -1 ] || echec "« eleve » n'est pas dit après l'accueil"
    guet_fin
  fi
  xdotool windowminimize --sync "$fen" || echec "$cas : la fenêtre ne se minimise pas"
  (cd "$build/data" && SDL_AUDIODRIVER=dummy timeout 10 "$build/kimbalo") >/dev/null 2>&1
  statut=$?
  [ "$statut" = 0 ] || echec "$cas : second lancement, statut $statut"
  revenue() {
    xwininfo -id "$fen" | grep -q 'IsViewable' && ! etats | grep -q _NET_WM_STATE_HIDDEN &&
      [ "$(xdotool getactivewindow 2>/dev/null)" = "$fen" ]
  }
  jusqua revenue || echec "$cas : la fenêtre reste minimisée ou inactive ($(etats))"
  if [ "$cas" = fenêtre ]; then
    etats | grep -q _NET_WM_STATE_FULLSCREEN && echec "$cas : revenue en plein écran"
  else
    etats | grep -q _NET_WM_STATE_FULLSCREEN || echec "$cas : revenue hors du plein écran ($(etats))"
    eval "$(xdotool getwindowgeometry --shell "$fen")"
    [ "$WIDTH" = 1366 ] && [ "$HEIGHT" = 768 ] || echec "$cas : ${WIDTH}x$HEIGHT au lieu de l'écran entier"
  fi
  arreter
done
echo "second lancement : réussi ; plein écran : accueil vu à l'échelle, mur dans les marges ($vues prises)"

