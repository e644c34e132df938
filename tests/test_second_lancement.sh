#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Under a window manager (openbox), on a 1366x768 virtual screen: a second start
# brings back the board that was minimised, raised and active, in its former
# state: a window stays a window, full screen stays full screen. Started in full
# screen, the board shows the splash at its scale with the wall in its margins
# from the first frame to the pupils; the notebook and the about window open
# whole on the screen, frame and title bar included, above the board and with
# nothing of it drawn over them; so does the notebook on a desktop scaled x2;
# the menu opened over the pupils at the foot of the screen stays on it.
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

# Opens the side window of menu key $1, titled $2, from a right click at screen
# point ($3, $4); checks it is a window of its own, whole on the screen with its
# frame, above the board, unchanged over half a second (no dancing letter drawn
# over it); then closes it.
cote() {
  local touche=$1 titre=$2 w c="" g d h b
  xdotool mousemove "$3" "$4" click 3
  sleep 0.4
  xdotool key "$touche"
  xdotool mousemove 0 767
  for _ in $(seq 50); do
    for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
      [ "$w" != "$fen" ] && [ "$(xdotool getwindowname "$w")" = "$titre" ] && c=$w
    done
    [ -n "$c" ] && xprop -id "$c" _NET_FRAME_EXTENTS | grep -q = && break
    sleep 0.1
  done
  [ -n "$c" ] || echec "$cas : « $titre » n'est pas une fenêtre à l'écran"
  sleep 0.3
  eval "$(xdotool getwindowgeometry --shell "$c")"
  read -r g d h b <<<"$(xprop -id "$c" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')"
  [ $((X - g)) -ge 0 ] && [ $((Y - h)) -ge 0 ] && [ $((X + WIDTH + d)) -le 1366 ] && [ $((Y + HEIGHT + b)) -le 768 ] ||
    echec "$cas : « $titre » déborde de l'écran (cadre $((X - g)),$((Y - h)) $((WIDTH + g + d))x$((HEIGHT + h + b)))"
  python3 - "$(xprop -root _NET_CLIENT_LIST_STACKING)" "$fen" "$c" <<'FIN' || echec "$cas : « $titre » sous le tableau"
import sys
pile = [int(m.strip(), 16) for m in sys.argv[1].split('#')[1].split(',')]
sys.exit(0 if pile.index(int(sys.argv[3])) > pile.index(int(sys.argv[2])) else 1)
FIN
  ecran
  convert "$tmp/ecran.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$tmp/cote1.png"
  sleep 0.5
  ecran
  convert "$tmp/ecran.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$tmp/cote2.png"
  pareil cote1 cote2 0 || echec "$cas : quelque chose se dessine sur « $titre »"
  xdotool key --window "$c" Escape
  for _ in $(seq 30); do
    xwininfo -id "$c" 2>/dev/null | grep -q IsViewable || return 0
    sleep 0.1
  done
  echec "$cas : « $titre » ne se ferme pas"
}

# The board's menu, opened by a right click at screen point ($1, $2) over the
# pupils at the foot of the full-screen board: whole on the screen, its last
# entries (« Qui joue ? », « A propos... ») within reach; then closed.
menu_en_bas() {
  local w m=""
  xdotool mousemove "$1" "$2" click 3
  for _ in $(seq 30); do
    for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
      [ "$w" = "$fen" ] && continue
      eval "$(xdotool getwindowgeometry --shell "$w")"
      [ "$WIDTH" -gt 120 ] && [ "$HEIGHT" -gt 100 ] && m=$w && break
    done
    [ -n "$m" ] && break
    sleep 0.1
  done
  [ -n "$m" ] || echec "$cas : pas de menu après un clic droit en $1,$2"
  [ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ $((X + WIDTH)) -le 1366 ] && [ $((Y + HEIGHT)) -le 768 ] ||
    echec "$cas : menu ouvert en $1,$2 hors de l'écran (${WIDTH}x$HEIGHT en $X,$Y)"
  xdotool key Escape
  sleep 0.3
}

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
    menu_en_bas 300 740
    menu_en_bas 1300 760
    cote g "Carnet de progrès" 683 200
    cote a Kimbalo 683 200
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
# A desktop scaled x2 (683 x 384 points): the notebook still whole on the screen.
cas="bureau x2"
QT_SCALE_FACTOR=2 demarrer_programme "$build/data"
attendre_fenetre 1060 768
sleep 0.5
cote g "Carnet de progrès" $((fx + 300)) $((fy + 200))
arreter
echo "second lancement : réussi ; plein écran : accueil vu ($vues prises) ; carnet et « À propos » entiers sur l'écran"

