#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Under a window manager (openbox), on a 1366x768 virtual screen: a second start
# brings back the board that was minimised, raised and active, in its former
# state: a window stays a window, full screen stays full screen. Started in full
# screen, the board shows the splash at its scale with the wall in its margins
# from the first frame to the pupils. In full screen and in a window on a
# desktop scaled x2, the notebook and the about window open from the menu whole
# on the screen, title bar included, above the board, and close by the key each
# honours; in full screen nothing of the board (its dancing letter) is drawn
# over the notebook.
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

# The screen point of board point ($1, $2), the board centred in its window at
# the largest factor that fits.
place() {
  eval "$(xdotool getwindowgeometry --shell "$fen")"
  awk "BEGIN { f = $HEIGHT / 573; if ($WIDTH / 792 < f) f = $WIDTH / 792
    print int($X + ($WIDTH - 792 * f) / 2 + $1 * f), int($Y + ($HEIGHT - 573 * f) / 2 + $2 * f) }"
}

# The notebook and « A propos », each opened from the menu over a pupil, where
# the menu once ran off the screen: whole on the screen, above the board (which
# stays on top once the pupils show). The notebook closes with Escape;
# « A propos » only with its OK button, the default one, hence Enter.
fenetres_de_cote() {
  local x y
  [ "$cas" = "plein écran" ] && lettre_a_droite
  read -r x y <<<"$(place 189 560)"
  ouvrir_de_cote "$x" "$y" g "$cas : le carnet" 1366 768
  [ "$cas" = "plein écran" ] && carnet_intact
  fermer_de_cote Escape
  ouvrir_de_cote "$x" "$y" a "$cas : « A propos »" 1366 768
  fermer_de_cote Return
}

# The dancing letter, which jumps to the board's left or right at each prompt,
# put on the right, where the notebook will partly cover it: the choice of
# exercises and back to the pupils (« choiexe », « eleve ») until it dances
# there, which two screenshots of its square tell. Eight tosses lost in a row
# leave it on the left: the check below sees less, but does not fail.
lettre_a_droite() {
  local x1 y1 x2 y2 k x y
  read -r x1 y1 <<<"$(place 600 248)"
  read -r x2 y2 <<<"$(place 705 353)"
  carre() { import -window root -crop "$((x2 - x1))x$((y2 - y1))+$x1+$y1" +repage "$tmp/$1.png"; }
  danse() {
    local i
    carre lettre0
    for i in 1 2 3 4; do
      sleep 0.15
      carre lettre1
      pareil lettre0 lettre1 || return 0
    done
    return 1
  }
  k=0
  until danse || [ "$k" = 7 ]; do
    k=$((k + 1))
    # A pupil, then the arrow back.
    if [ $((k % 2)) = 1 ]; then read -r x y <<<"$(place 277 500)"; else read -r x y <<<"$(place 382 318)"; fi
    clic_et_ecoute "$x" "$y"
  done
}

# In full screen, the notebook just opened over the board, where the dancing
# letter goes on moving partly under it: its pixels stay as they are (nothing
# of the board drawn over it) from the moment it is drawn whole, over a second
# or more and until the letter has been seen to move beside it.
carnet_intact() {
  local nx ny nl nh bouge="" k
  eval "$(xwininfo -id "$nouvelle" | awk -F: '/Absolute upper-left X/ { print "nx=" $2 + 0 }
    /Absolute upper-left Y/ { print "ny=" $2 + 0 } /Width/ { print "nl=" $2 + 0 } /Height/ { print "nh=" $2 + 0 }')"
  prise() { ecran && convert "$tmp/ecran.png" -crop "${nl}x$nh+$nx+$ny" +repage "$tmp/$1.png"; }
  prise carnet
  stable() { sleep 0.2 && cp "$tmp/carnet.png" "$tmp/carnet0.png" && prise carnet && pareil carnet0 carnet; }
  jusqua stable || echec "$cas : le carnet ne cesse de changer ($(ecart carnet0 carnet) points)"
  cp "$tmp/ecran.png" "$tmp/ecran0.png"
  for k in $(seq 25); do
    sleep 0.2
    prise carnet1
    pareil carnet carnet1 || echec "$cas : $(ecart carnet carnet1) points du carnet changent : le tableau dessiné dessus"
    [ -z "$bouge" ] && ! pareil ecran0 ecran 100 && bouge=1
    [ "$k" -ge 5 ] && [ -n "$bouge" ] && return 0
  done
  echec "$cas : la lettre dansante ne bouge pas à côté du carnet"
}

for cas in fenêtre "bureau x2" "plein écran"; do
  if [ "$cas" = fenêtre ]; then
    demarrer_programme "$build/data"
    attendre_fenetre
  elif [ "$cas" = "bureau x2" ]; then
    # 683 x 384 points: the board at the largest factor that fits, 530 x 384.
    QT_SCALE_FACTOR=2 demarrer_programme "$build/data"
    attendre_fenetre 1060 768
    accueil_rapide "$cas"
    fenetres_de_cote
  else
    guet_debut 1366 768
    demarrer_programme "$build/data" --plein-ecran
    attendre_fenetre 1366 768
    accueil_rapide "$cas"
    guet_fin
    fenetres_de_cote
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
  if [ "$cas" != "plein écran" ]; then
    etats | grep -q _NET_WM_STATE_FULLSCREEN && echec "$cas : revenue en plein écran"
  else
    etats | grep -q _NET_WM_STATE_FULLSCREEN || echec "$cas : revenue hors du plein écran ($(etats))"
    eval "$(xdotool getwindowgeometry --shell "$fen")"
    [ "$WIDTH" = 1366 ] && [ "$HEIGHT" = 768 ] || echec "$cas : ${WIDTH}x$HEIGHT au lieu de l'écran entier"
  fi
  arreter
done
echo "second lancement : réussi ; plein écran : accueil vu à l'échelle, mur dans les marges ($vues prises), rien du tableau sur le carnet ; carnet et « A propos » sur l'écran, au-dessus du tableau, en plein écran et sur un bureau x2"

