#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck disable=SC1091,SC2034,SC2154,SC2015
# Full screen on a 1920 x 1080 virtual screen: started with --plein-ecran the
# board covers the screen, scaled, its margins the board's own wall from the
# first frame, the splash shown over it at its scale; a click on a
# pupil at its scaled place opens her exercise list; the menu opened over the
# pupils lies whole on the screen; a stray key does not leave full screen, the
# menu does, and the choice is kept for the next start, which plays a whole
# exercise with Space and Enter only, then one with a single switch, marks as
# for clicks.
set -uo pipefail
build=$(cd "$1" && pwd)
ici=$(cd "$(dirname "$0")" && pwd)
. "$ici/pilote_x11.sh"
export KIMBALO_ECRAN_TAILLE=1920x1080
preparer "$0" "$@"

# Only what is said matters here, not how it sounds: a tenth of the time.
echelle_temps=${KIMBALO_ECHELLE_TEMPS:-0.1}

# Starts the program (arguments $@) and waits for its window of $1 x $2.
lancer_taille() {
  local l=$1 h=$2
  shift 2
  demarrer_programme "$build/data" "$@"
  attendre_fenetre "$l" "$h"
}

# The screen point of board point ($1, $2): factor 1080/573, board centred.
place() { awk "BEGIN { f = 1080 / 573; print int((1920 - 792 * f) / 2 + $1 * f), int($2 * f) }"; }

# ---- Started in full screen: the window covers the screen; from its first
# frame to the pupils, the margins carry the wall on and the splash shows,
# scaled like the board, over it ----
guet_debut 1920 1080
lancer_taille 1920 1080 --plein-ecran
[ "$fx" = 0 ] && [ "$fy" = 0 ] || echec "fenêtre plein écran en $fx,$fy au lieu de 0,0"
accueil_rapide
guet_fin
sleep 0.3
ecran
cp "$tmp/ecran.png" "$tmp/eleves.png"
[ -n "${KIMBALO_CAPTURE:-}" ] && cp "$tmp/ecran.png" "$KIMBALO_CAPTURE"

# The margins are wall, close to the board's own edge beside them, never black.
read -r x y <<<"$(place 1 300)"
bord=$(pixel "$x" "$y")
marge=$(pixel 20 "$y")
python3 - "$bord" "$marge" <<'FIN' || echec "marge ($marge) différente du mur ($bord)"
import sys
a = list(map(int, sys.argv[1].split())); b = list(map(int, sys.argv[2].split()))
sys.exit(0 if sum(b) > 60 and max(abs(p - q) for p, q in zip(a, b)) <= 40 else 1)
FIN

# The pupils stand at their scaled places: pupil 2's middle is not the wall.
read -r x y <<<"$(place 365 500)"
read -r xf yf <<<"$(place 365 420)"
[ "$(pixel "$x" "$y")" != "$(pixel "$xf" "$yf")" ] || echec "pas d'élève à sa place agrandie"

# ---- The menu, opened over the pupils, lies whole on the screen: a popup of
# the screen's own, not drawn inside the scaled board ----
for eleve in "189 560" "629 540"; do
  read -r x y <<<"$(place $eleve)"
  menu_sur_ecran "$x" "$y" 1920 1080
done

# ---- A click on pupil 2 at her scaled place: her exercise list and its prompt ----
read -r lx ly <<<"$(place 44 152)"
read -r lw lh <<<"$(place 600 60)"
lw=$((lw - lx)) lh=$ly
convert "$tmp/eleves.png" -crop "${lw}x${lh}+${lx}+${ly}" +repage "$tmp/liste_avant.png"
avant=$(taille_son)
clic "$x" "$y"
rafale "$avant"
[ "$debut" != -1 ] || echec "aucun son après le clic sur l'élève agrandie"
ecran
convert "$tmp/ecran.png" -crop "${lw}x${lh}+${lx}+${ly}" +repage "$tmp/liste_apres.png"
[ "$(ecart liste_avant liste_apres)" -gt 2000 ] || echec "pas de liste d'exercices après le clic sur l'élève"

# ---- A stray key leaves full screen alone; the menu leaves it ----
xdotool key Escape
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$fen")"
[ "$WIDTH" = 1920 ] && [ "$HEIGHT" = 1080 ] || echec "la touche Échap a quitté le plein écran"
xdotool mousemove 960 300 click 3
sleep 0.5
xdotool key p
trouve=""
for _ in $(seq 50); do
  eval "$(xdotool getwindowgeometry --shell "$fen")"
  [ "$WIDTH" = 792 ] && [ "$HEIGHT" = 573 ] && trouve=1 && break
  sleep 0.1
done
[ -n "$trouve" ] || echec "le menu n'a pas ramené la fenêtre à 792x573 (${WIDTH}x${HEIGHT})"
grep -q '^plein_ecran=false' "$XDG_CONFIG_HOME/Kimbalo/kimbalo.conf" || echec "choix non gardé"

# ---- The menu's choice is kept: full screen again, then the next start is full screen ----
xdotool mousemove $((X + 400)) $((Y + 300)) click 3
sleep 0.5
xdotool key p
sleep 0.5
grep -q '^plein_ecran=true' "$XDG_CONFIG_HOME/Kimbalo/kimbalo.conf" || echec "choix du plein écran non gardé"
arreter

# ---- Keys only, on the scaled board: a whole exercise with Space and Enter ----
# A key, then what it sets off, heard to its end (nothing heard: debut=-1).
touche() {
  local avant
  avant=$(taille_son)
  xdotool key "$1"
  rafale "$avant" 0.3 "${2:-8}"
}
# Key $1 on the first pupil, then on « Exercice 1 », each answered by its
# recording ($2 names the walk in the messages).
premier_exercice() {
  touche "$1"
  case " $noms " in *" choiexe "*) ;; *) echec "$2 sur la première élève : $noms" ;; esac
  touche "$1"
  case " $noms " in *" clique "*) ;; *) echec "$2 sur « Exercice 1 » : $noms" ;; esac
}
eloge() { case " $noms " in *" ocbien "* | *" super "* | *" genial "* | *" cjuste "*) return 0 ;; esac; return 1; }
# The colour of mark $1 (1..9) on the last screenshot: vert, jaune or rouge.
teinte() {
  local x y
  read -r x y <<<"$(place 779 $((186 - 12 * ($1 - 1))))"
  pixel "$x" "$y" | awk '{ r = $1; g = $2; b = $3
    if (g > r + 50 && g > b + 50) print "vert"; else if (r > g + 80 && r > b + 80) print "rouge";
    else if (r > 150 && g > 120 && b < g - 60) print "jaune"; else print "?" }'
}
# Plays the ten items on screen. With the keys ($1 = clavier): Enter on the
# ring's picture, Space to the next one after a correction. With one switch:
# Space chooses where the ring stands; after a correction it is pressed once
# the ring's step to the next picture is heard. Marks as they stand before the
# last answer; then the closing words and the pupils' prompt.
jouer_exercice() {
  local item essai fautes=()
  for item in $(seq 10); do
    for essai in 0 1 2 3; do
      [ "$essai" = 3 ] && echec "$1, item $item : pas de louange en trois essais"
      if [ "$essai" -gt 0 ]; then
        if [ "$1" = clavier ]; then
          xdotool key space
        else
          # The ring's next step is heard (click sounds on): the switch is pressed then.
          rafale "$(taille_son)" 0.3 4
          [ "$noms" = pasdoux ] || echec "contacteur, item $item : pas de pas de l'anneau ($noms)"
        fi
      fi
      # The marks as they stand before the last answer, read once the exercise
      # is over: with one switch the ring moves on while they would be read.
      [ "$item" = 10 ] && [ "$essai" = 0 ] && ecran && cp "$tmp/ecran.png" "$tmp/marques.png"
      touche "$([ "$1" = clavier ] && echo Return || echo space)"
      [ "$debut" != -1 ] || echec "$1, item $item : rien d'entendu après le choix"
      case " $noms " in *" clique "* | *" ocbien "* | *" super "* | *" genial "* | *" cjuste "* | *" faux "* | \
        *" trompe "* | *" passa "* | *" recomm "*) ;; *) echec "$1, item $item : $noms" ;; esac
      eloge && fautes[item]=$essai && break
    done
  done
  cp "$tmp/marques.png" "$tmp/ecran.png"
  for k in $(seq 9); do
    attendu=$([ "${fautes[$k]}" = 0 ] && echo vert || { [ "${fautes[$k]}" = 1 ] && echo jaune || echo rouge; })
    [ "$(teinte "$k")" = "$attendu" ] || echec "$1 : marque $k $(teinte "$k") au lieu de $attendu"
  done
  case " $noms " in *" finexe "*" eleve "*) ;; *) echec "$1 : fin d'exercice sans « finexe » ni « eleve » ($noms)" ;; esac
}
lancer_taille 1920 1080
accueil_rapide "second lancement"
xdotool key space
sleep 0.3
ecran
read -r x y <<<"$(place 137 502)"
pixel "$x" "$y" | awk '{ exit !($3 > 90 && $1 < 70 && $2 < 70) }' || echec "pas d'anneau autour de la première élève ($(pixel "$x" "$y"))"
premier_exercice Return Entrée
jouer_exercice clavier
arreter

# ---- One switch, kept with the child in the notebook (click sounds on, so
# that each step of the ring is heard): the same, Space only. Steps of 2 s, a
# speed the menu offers: the press, about half a second after a step is heard
# (a second after the prompt, for the first press of the last item, after the
# marks' screenshot), lands before the next one also on a slow (sanitized,
# loaded) run ----
python3 - "$XDG_DATA_HOME/kimbalo/carnet.sqlite" <<'FIN' || echec "carnet introuvable"
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("UPDATE enfants SET contacteur = 1, defilement = 2000, bruitage = 1")
db.commit()
FIN
lancer_taille 1920 1080
accueil_rapide contacteur
premier_exercice space "contacteur : Espace"
jouer_exercice contacteur
arreter

# ---- A desktop scaled x2 (960 x 540 points): the board shown at the largest
# factor that fits, not the warning of a too small screen ----
sed -i 's/^plein_ecran=true/plein_ecran=false/' "$XDG_CONFIG_HOME/Kimbalo/kimbalo.conf"
QT_SCALE_FACTOR=2 lancer_taille 1492 1080
xdotool search --onlyvisible --name '^AVERTISSEMENT$' >/dev/null 2>&1 && echec "avertissement sur un bureau agrandi"
echo "plein écran : fenêtre 1920x1080, accueil vu à l'échelle ($vues prises), menu sur l'écran, élève ouverte à sa place agrandie, choix gardé, exercices au clavier et au contacteur, bureau x2 accepté"
