#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# One exercise of the letters played as many young children play it: every
# picture double-clicked. The second click of each double-click is made while the
# answer is being said: it must neither answer the next item nor count a second
# wrong answer. For every item the pictures are tried left to right; its mark
# must be green, yellow or red by the wrong pictures tried, and the marks of the
# items not reached yet must stay hidden.
set -uo pipefail
build=$(cd "$1" && pwd)
ici=$(cd "$(dirname "$0")" && pwd)
. "$ici/pilote_x11.sh"
preparer "$0" "$@"
donnees=$build/data
# The sounds last a quarter of their time: the shortest answer (a correction of
# about 3 s, a praise of 1.3 s and the next prompt) still outlasts the 120 ms
# between the two clicks with a wide margin on a busy machine.
echelle_temps=${KIMBALO_ECHELLE_TEMPS:-0.25}

teinte() {  # vert, jaune or rouge, from "r g b"
  local r g b
  read -r r g b <<<"$1"
  if [ "$g" -gt $((r + 50)) ] && [ "$g" -gt $((b + 50)) ]; then echo vert
  elif [ "$r" -gt $((g + 80)) ] && [ "$r" -gt $((b + 80)) ]; then echo rouge
  elif [ "$r" -gt 150 ] && [ "$g" -gt 120 ] && [ "$b" -lt $((g - 60)) ]; then echo jaune
  else echo "?"; fi
}

# The marks of items 1 to 9 on the last screenshot, into the array given.
lire_marques() {
  local -n sortie=$1
  local points=() k
  for k in $(seq 0 8); do points+=(779 $((186 - 12 * k))); done
  mapfile -t sortie < <(pixel "${points[@]}")
}

# A double-click at window point (x, y), then the sound it sets off heard to its end.
double_clic() {
  local avant
  avant=$(taille_son)
  xdotool mousemove $((fx + $1)) $((fy + $2)) click --repeat 2 --delay 120 1
  xdotool mousemove 2 2
  rafale "$avant"
  [ "$debut" != -1 ] || echec "aucun son après le double-clic en $1,$2"
  vivant || echec "le programme s'est arrêté après le double-clic en $1,$2"
  sleep 0.2
}

lancer "$donnees"
rafale 0 0.6 10
[ "$debut" != -1 ] || echec "aucun air d'accueil"
rafale "$suite" 0.6 6
[ "$debut" != -1 ] || echec "pas de « eleve » après l'accueil"

clic_et_ecoute 189 500 # the letters
clic_et_ecoute 64 160  # exercise 1
ecran
fond=()
lire_marques fond
for item in $(seq 10); do
  ecran
  zone avant 120 191 552 54
  erreurs=0 trouve=""
  for essai in 0 1 2; do
    double_clic $((120 + 224 * essai + 52)) 218
    ecran
    if [ "$item" -lt 10 ]; then
      lire_marques marques
      [ "${marques[$((item - 1))]}" != "${fond[$((item - 1))]}" ] && trouve=1
    else
      zone apres 120 191 552 54
      pareil apres avant || trouve=1 # the pictures gone: the exercise has ended
    fi
    [ -n "$trouve" ] && break
    erreurs=$((erreurs + 1))
  done
  [ -n "$trouve" ] || echec "item $item : aucune image n'est la bonne, ou les doubles-clics ont été jugés deux fois"
  if [ "$item" -lt 10 ]; then
    case $erreurs in 0) attendu=vert ;; 1) attendu=jaune ;; *) attendu=rouge ;; esac
    vue=$(teinte "${marques[$((item - 1))]}")
    [ "$vue" = "$attendu" ] ||
      echec "item $item : marque $vue après $erreurs image(s) fausse(s) double-cliquée(s), pas $attendu"
    for k in $(seq "$item" 8); do
      [ "${marques[$k]}" = "${fond[$k]}" ] ||
        echec "item $item : la marque $((k + 1)) est déjà là : le second clic a répondu à l'item suivant"
    done
  fi
  echo "item $item : $erreurs image(s) fausse(s) avant la bonne"
done
vivant || echec "le programme s'est arrêté"
echo "double-clics : réussi"
