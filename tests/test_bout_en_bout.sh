#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program on a virtual screen, driven only from outside like a child
# would, in real time, its sound captured through SDL's disk driver: the window
# centred; the welcome tune, then "eleve" at the reveal six seconds later; the
# parrot's prompt, said once for two quick clicks; the click sounds; a pupil's
# prompt, the first prompts of an exercise of letters with its answer pictures,
# a correction and a praise followed by the next prompt; the flag's "fin" and
# the stop sign, which must end the program with status 0. Each sound is timed
# against its recordings (a loud span as long as their sum: played whole, one
# after the other, never over each other), and no sample of the whole capture
# is clipped. The walks through every screen, category and option run
# in-process (test_categories, test_ecrans, test_options, test_retenus).
set -uo pipefail
build=$(cd "$1" && pwd)
ici=$(cd "$(dirname "$0")" && pwd)
. "$ici/pilote_x11.sh"
preparer "$0" "$@"
unset echelle_temps
sons=$build/data/sons
eval "$(python3 "$pilote_py" durees "$sons" manege eleve choiexe clique fin ocbien super genial cjuste \
  faux trompe passa recomm)"

corrections=("$d_faux" "$d_trompe" "$d_passa" "$d_recomm")

# ---- Start: centred window, welcome tune, then the pupils' prompt at the reveal ----
lancer "$build/data"
[ $((fx - (1024 - 792) / 2)) -ge -1 ] && [ $((fx - (1024 - 792) / 2)) -le 1 ] &&
  [ $((fy - (768 - 573) / 2)) -ge -1 ] && [ $((fy - (768 - 573) / 2)) -le 1 ] ||
  echec "fenêtre non centrée ($fx,$fy)"
accueil_puis_eleves
ecran
zone coin_son 0 0 84 66
echo "accueil ${accueil}s, élèves à ${debut}s"

# ---- The parrot, and the click sounds ----
clic_et_ecoute 750 500
sans_clic=$duree
proche "$duree" "$d_eleve" || echec "perroquet : $duree s au lieu de « eleve »"
# Two quick clicks: the second, made while the prompt plays, is not an answer to
# anything the child has heard; the prompt is said once, never twice at once.
avant=$(taille_son)
xdotool mousemove $((fx + 750)) $((fy + 500)) click 1 sleep 0.3 click 1 mousemove 2 2
rafale "$avant"
proche "$duree" "$d_eleve" || echec "deux clics sur le perroquet : $duree s au lieu d'une fois « eleve » ($morceaux)"
coin_son() {
  ecran
  zone c 0 0 84 66
  pareil c coin_son 100
}
pas_coin_son() { ! coin_son; }
avant=$(taille_son)
clic 42 33
jusqua pas_coin_son || echec "le bouton des sons de clic ne change pas d'image"
rafale "$avant" 0.3 0.5
[ "$debut" = -1 ] || echec "le bouton des sons de clic fait du bruit"
clic_et_ecoute 750 500
avec_clic=$duree
entre "$avec_clic - $sans_clic" 0.02 0.5 ||
  echec "sons de clic actifs : perroquet $avec_clic s contre $sans_clic s sans clic ($morceaux)"
clic 42 33
jusqua coin_son || echec "le bouton des sons de clic ne revient pas"

# ---- The letters: a pupil's prompt, then the exercise's first prompt ----
clic_et_ecoute 189 500
proche "$duree" "$d_choiexe" || echec "clic sur une élève : $duree s au lieu de « choiexe » ($d_choiexe s)"
clic_et_ecoute 64 160
entre "$duree" "$d_clique - 0.3" "$d_clique + 2.1" ||
  echec "début d'exercice : $duree s au lieu de « clique » et la lettre"
ecran
for x in 120 344 568; do
  blanc $((x + 3)) 195 && blanc $((x + 100)) 240 || echec "image de réponse absente à $x"
  ! blanc $((x - 4)) 195 && ! blanc $((x + 108)) 195 || echec "image de réponse de mauvaise largeur à $x"
done

# ---- Answers until both a correction and a praise have been heard ----
# The mark of the item tells a right answer from a wrong one; the first try of
# each item is a different slot, so that a wrong one comes soon.
centres=(172 396 620)
correction="" louange=""
for item in $(seq 9); do
  ecran
  fond=$(pixel 779 $((186 - 12 * (item - 1))))
  for essai in 0 1 2; do
    clic_et_ecoute "${centres[$(((item + essai) % 3))]}" 218
    ecran
    if [ "$(pixel 779 $((186 - 12 * (item - 1))))" != "$fond" ]; then
      entre "$duree" "$d_super + $d_clique - 0.45" \
        "$d_genial + $d_clique + 2.2" ||
        echec "item $item : bonne réponse suivie de $duree s, pas d'une louange puis de la question ($morceaux)"
      louange=1
      break
    fi
    un_de "$duree" "${corrections[@]}" ||
      echec "item $item : mauvaise réponse suivie de $duree s, pas d'une correction ($morceaux)"
    correction=1
  done
  [ -n "$louange" ] && [ -n "$correction" ] && break
done
[ -n "$louange" ] && [ -n "$correction" ] || echec "pas de louange et de correction en neuf items"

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

# ---- The whole capture: never clipped ----
bilan_son
[ "$satures" = 0 ] || echec "$satures échantillons saturés : des sons se sont additionnés"
echo "son : ${sonore} s de son sur ${duree} s, crête $crete"
echo "bout en bout : réussi"
