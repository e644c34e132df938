#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program on a virtual screen, driven only from outside like a child
# would: the pupils after the welcome tune, a whole exercise answered with right
# and wrong clicks and its marks, the wide pictures of the word categories, the
# pause and its book, the options from the corner pictures and from the popup
# menu, and the stop sign, which must end the program cleanly. What it says is
# read from the player's journal and timed against the recordings; the sounds
# last a tenth of their time (KIMBALO_ECHELLE_TEMPS, default 0.1). The sound
# itself, its durations and gaps in real time, is checked by test_son_temps_reel.sh.
set -uo pipefail
build=$(cd "$1" && pwd)
ici=$(cd "$(dirname "$0")" && pwd)
. "$ici/pilote_x11.sh"
preparer "$0" "$@"
echelle_temps=${KIMBALO_ECHELLE_TEMPS:-0.1}
sons=$build/data/sons
eval "$(python3 "$pilote_py" durees "$sons" manege eleve choiexe clique fin finexe tbien cbien faute \
  ocbien super genial cjuste faux trompe passa recomm click0 click1 click2 click3 click4 click5 click6)"

louanges=("$d_ocbien" "$d_super" "$d_genial" "$d_cjuste")
corrections=("$d_faux" "$d_trompe" "$d_passa" "$d_recomm")
somme() { local IFS=+; echo "$*"; }  # a sum, for proche

# ---- Start: centred window, welcome tune, then the pupils and their prompt ----
lancer "$build/data"
[ $((fx - (1024 - 792) / 2)) -ge -1 ] && [ $((fx - (1024 - 792) / 2)) -le 1 ] &&
  [ $((fy - (768 - 573) / 2)) -ge -1 ] && [ $((fy - (768 - 573) / 2)) -le 1 ] ||
  echec "fenêtre non centrée ($fx,$fy)"
accueil_puis_eleves
ecran
zone eleves 146 431 528 142
zone consigne 146 60 500 40
zone notes 767 72 25 120
zone coin_son 0 0 84 66
zone coin_script 708 0 84 66
zone drapeau 0 431 112 142
zone liste 44 152 600 60
echo "accueil ${accueil}s, élèves à ${debut}s"

# The screens, told by what they show.
ecran_eleves() {
  ecran
  zone e 146 431 528 142
  zone c 146 60 500 40
  pareil e eleves 50 && pareil c consigne 50
}

# ---- An exercise of letters: narrow pictures ----
clic_et_ecoute 189 500
proche "$duree" "$d_choiexe" || echec "clic sur une élève : $duree s au lieu de « choiexe » ($d_choiexe s)"
ecran
zone e 146 431 528 142
zone l 44 152 600 60
! pareil e eleves 500 || echec "les élèves restent affichés après le choix d'une catégorie"
! pareil l liste 200 || echec "pas de liste d'exercices"

clic_et_ecoute 64 160
entre "$duree" "$d_clique - 0.3" "$d_clique + 2.1" ||
  echec "début d'exercice : $duree s au lieu de « clique » et la lettre"
ecran
for x in 120 344 568; do
  blanc $((x + 3)) 195 && blanc $((x + 100)) 240 || echec "image de réponse absente à $x"
  ! blanc $((x - 4)) 195 && ! blanc $((x + 108)) 195 || echec "image de réponse de mauvaise largeur à $x"
done
zone n 767 72 25 120
pareil n notes 0 || echec "des marques sont visibles au début de l'exercice"
# Where the marks of items 1 to 9 will be, and their colour now (hidden).
points=()
for k in $(seq 9); do points+=(779 $((186 - 12 * (k - 1)))); done
mapfile -t fond < <(pixel "${points[@]}")

centres=(172 396 620)
declare -a couleur_item erreurs_item
for item in $(seq 10); do
  erreurs=0
  essai=$((item % 3))
  trouve=""
  for _ in 1 2 3 4; do
    clic_et_ecoute "${centres[$essai]}" 218
    ecran
    if [ "$item" -lt 10 ]; then
      mapfile -t marques < <(pixel "${points[@]}")
      [ "${marques[$((item - 1))]}" != "${fond[$((item - 1))]}" ] && trouve=1
    else
      zone e 146 431 528 142
      pareil e eleves 50 && trouve=1
    fi
    if [ -n "$trouve" ]; then
      if [ "$item" -lt 10 ]; then
        entre "$duree" "${louanges[1]} + $d_clique - 0.45" \
          "${louanges[2]} + $d_clique + 2.2" ||
          echec "item $item : bonne réponse suivie de $duree s, pas d'une louange puis de la question ($morceaux)"
      fi
      break
    fi
    un_de "$duree" "${corrections[@]}" || echec "item $item : mauvaise réponse suivie de $duree s, pas d'une correction ($morceaux)"
    erreurs=$((erreurs + 1))
    # Once, a wrong picture is clicked twice: that counts as two wrong clicks.
    if [ -z "${double:-}" ] && [ "$item" -lt 10 ]; then
      double=$item
      continue
    fi
    essai=$(((essai + 1) % 3))
  done
  [ -n "$trouve" ] || echec "item $item : aucune image n'est la bonne"
  erreurs_item[$item]=$erreurs
  if [ "$item" -lt 10 ]; then
    couleur_item[$item]=${marques[$((item - 1))]}
    # The earlier marks stay, the later ones are not there yet.
    for k in $(seq 9); do
      if [ "$k" -lt "$item" ]; then
        [ "${marques[$((k - 1))]}" = "${couleur_item[$k]}" ] || echec "la marque de l'item $k a changé à l'item $item"
      elif [ "$k" -gt "$item" ]; then
        [ "${marques[$((k - 1))]}" = "${fond[$((k - 1))]}" ] || echec "la marque de l'item $k paraît avant son tour"
      fi
    done
  fi
  echo "item $item : $erreurs erreur(s)${couleur_item[$item]:+, marque ${couleur_item[$item]}}"
done

# The closing words: praise, "finexe", the remark, "eleve", heard one after another.
fins=()
for l in "${louanges[@]}"; do
  for r in "$d_tbien" "$d_cbien" "$d_faute"; do fins+=("$(somme "$l" "$d_finexe" "$r" "$d_eleve")"); done
done
un_de "$duree" "${fins[@]}" || echec "fin d'exercice : $duree s, pas louange + « finexe » + remarque + « eleve » ($morceaux)"
ecran_eleves || echec "pas de retour aux élèves après le dixième item"
zone n 767 72 25 120
pareil n notes 0 || echec "les marques restent visibles sur l'écran des élèves"

# Marks: one colour per count of wrong clicks (0, 1, 2 or more), three colours.
classe() { [ "$1" -ge 2 ] && echo 2 || echo "$1"; }
declare -A par_classe
for item in $(seq 9); do
  c=$(classe "${erreurs_item[$item]}")
  if [ -n "${par_classe[$c]:-}" ]; then
    [ "${par_classe[$c]}" = "${couleur_item[$item]}" ] || echec "marques de couleurs différentes pour le même nombre d'erreurs"
  else
    par_classe[$c]=${couleur_item[$item]}
  fi
done
teinte() {  # vert, jaune or rouge, from "r g b"
  set -- $1
  if [ "$2" -gt $(($1 + 50)) ] && [ "$2" -gt $(($3 + 50)) ]; then echo vert
  elif [ "$1" -gt $(($2 + 80)) ] && [ "$1" -gt $(($3 + 80)) ]; then echo rouge
  elif [ "$1" -gt 150 ] && [ "$2" -gt 120 ] && [ "$3" -lt $(($2 - 60)) ]; then echo jaune
  else echo "?"; fi
}
attendue=(vert jaune rouge)
for c in 0 1 2; do
  [ -n "${par_classe[$c]:-}" ] || { echo "(aucun item avec $c erreur(s) : couleur non vérifiée)"; continue; }
  t=$(teinte "${par_classe[$c]}")
  [ "$t" = "${attendue[$c]}" ] || echec "marque après $c erreur(s) : ${par_classe[$c]} ($t) au lieu de ${attendue[$c]}"
done

# ---- Words (I): wide pictures; a pause in the exercise leads back to the list ----
clic_et_ecoute 453 500
proche "$duree" "$d_choiexe" || echec "élève 3 : $duree s au lieu de « choiexe »"
clic_et_ecoute 212 160
ecran
for x in 82 318 554; do
  blanc $((x + 3)) 195 && blanc $((x + 150)) 240 || echec "image de réponse large absente à $x"
  ! blanc $((x - 4)) 195 && ! blanc $((x + 158)) 195 || echec "image de réponse large de mauvaise largeur à $x"
done
clic_et_ecoute 56 502
proche "$duree" "$d_fin" || echec "drapeau : $duree s au lieu de « fin » ($d_fin s)"
ecran
zone d 0 431 112 142
zone s 708 0 84 66
! pareil d drapeau 500 || echec "le drapeau reste sur l'écran de pause"
! pareil s coin_script 500 || echec "le choix d'écriture reste sur l'écran de pause"
blanc 85 195 && echec "les images de réponse restent sur l'écran de pause"
clic_et_ecoute 175 296
proche "$duree" "$d_choiexe" || echec "livre après une pause en exercice : $duree s au lieu de « choiexe »"
ecran
zone l 44 152 600 60
! pareil l liste 200 || echec "le livre ne ramène pas à la liste des exercices"
blanc 85 195 && echec "l'exercice interrompu reste affiché"
clic_et_ecoute 382 318
proche "$duree" "$d_eleve" || echec "flèche : $duree s au lieu de « eleve »"
ecran_eleves || echec "la flèche ne ramène pas aux élèves"

# ---- Pause from the pupils and back ----
clic_et_ecoute 56 502
proche "$duree" "$d_fin" || echec "drapeau : $duree s au lieu de « fin »"
ecran
zone e 146 431 528 142
! pareil e eleves 500 || echec "les élèves restent sur l'écran de pause"
clic_et_ecoute 175 296
proche "$duree" "$d_eleve" || echec "livre : $duree s au lieu de « eleve »"
ecran_eleves || echec "le livre ne ramène pas aux élèves"

# ---- Options ----
coin() {  # coin son|script REFERENCE: the corner picture is the reference
  ecran
  if [ "$1" = son ]; then zone c 0 0 84 66; else zone c 708 0 84 66; fi
  pareil c "$2" 100
}
pas_coin() { ! coin "$@"; }

# The parrot says the prompt again; with click sounds on, a click comes first.
clic_et_ecoute 750 500
proche "$duree" "$d_eleve" || echec "perroquet : $duree s au lieu de « eleve »"
avant=$(taille_son)
clic 42 33
jusqua pas_coin son coin_son || echec "le bouton des sons de clic ne change pas d'image"
cp "$tmp/c.png" "$tmp/coin_son_actif.png"
rafale "$avant" 0.3 0.5
[ "$debut" = -1 ] || echec "le bouton des sons de clic fait du bruit"
# (Its length is checked in real time by test_son_temps_reel.sh.)
clic_et_ecoute 750 500
[[ "$noms" =~ ^click[0-6]\ eleve$ ]] ||
  echec "sons de clic actifs : perroquet « $noms » au lieu d'un son de clic puis « eleve » ($morceaux)"

# The popup menu, opened at window point 250,200 (clear of the dancing letter,
# which the last option hides): its three check boxes, read at the same place
# each time.
ecran
zone sans_menu 250 200 240 85
menu_ouvert() {
  ecran
  zone m 250 200 240 85
  ! pareil m sans_menu 200
}
menu() {
  xdotool mousemove $((fx + 250)) $((fy + 200)) click 3
  jusqua menu_ouvert || echec "pas de menu au clic droit"
  sleep 0.2
  ecran
  for i in 0 1 2; do
    convert "$tmp/ecran.png" -crop "13x13+$((fx + 259))+$((fy + 204 + 22 * i))" +repage "$tmp/case$i.png"
  done
}
menu_ferme() { ! menu_ouvert; }
touche() {  # an entry of the open menu, by its underlined letter
  xdotool key "$1"
  jusqua menu_ferme || echec "le menu reste ouvert après « $1 »"
}
menu
pareil case0 case2 3 || echec "menu : la case des sons de clic n'est pas cochée alors qu'ils sont actifs"
! pareil case1 case2 3 || echec "menu : l'écriture manuelle paraît cochée au départ"
cp "$tmp/case2.png" "$tmp/cochee.png"
cp "$tmp/case1.png" "$tmp/vide.png"
touche c  # "Avec sons lors des &clicks"
jusqua coin son coin_son || echec "le menu ne remet pas le bouton des sons de clic"
clic 750 33
jusqua pas_coin script coin_script || echec "le bouton d'écriture ne change pas d'image"
menu
pareil case0 vide 3 || echec "menu : sons de clic encore cochés"
pareil case1 cochee 3 || echec "menu : l'écriture manuelle n'est pas cochée après le bouton"
touche m  # "Affichage en écriture &manuelle"
jusqua coin script coin_script || echec "le menu ne remet pas le bouton d'écriture"
menu
pareil case2 cochee 3 || echec "menu : les lettres dansantes ne sont pas cochées au départ"
touche d  # "Avec lettres ou chiffres &dansants"
menu
pareil case2 vide 3 || echec "menu : les lettres dansantes restent cochées"
xdotool key Escape
jusqua menu_ferme || echec "le menu reste ouvert après Échap"
# Without dancing letters, a prompt leaves the letter where it was.
ecran
zone g1 10 248 105 105
zone d1 600 248 105 105
clic_et_ecoute 750 500
ecran
zone g2 10 248 105 105
zone d2 600 248 105 105
pareil g1 g2 0 && pareil d1 d2 0 || echec "la lettre dansante bouge alors que l'option est décochée"
vivant || echec "le programme s'est arrêté pendant les options"

# ---- Stop: flag, then the stop sign; the program ends with status 0 ----
clic_et_ecoute 56 502
proche "$duree" "$d_fin" || echec "drapeau : $duree s au lieu de « fin »"
clic 591 295
for _ in $(seq 100); do vivant || break; sleep 0.1; done
vivant && echec "le panneau stop n'arrête pas le programme"
wait "$pid"
rc=$?
pid=""
[ "$rc" = 0 ] || echec "fin du programme avec le code $rc"

# ---- The whole sound track: no recording begun before the previous one ended ----
bilan_son
[ "$satures" = 0 ] || echec "$satures sons joués les uns sur les autres"
echo "son : ${sonore} s de son sur ${duree} s"
echo "bout en bout : réussi"
