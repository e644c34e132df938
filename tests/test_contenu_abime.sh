#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Damaged content: a lesson file cut short, pictures that are not pictures, an
# empty recording, a missing picture folder. Each copy of the content is broken
# in one way and the real program is driven to where it meets the damage: an
# error box titled "Kimbalo" must appear, and once it is closed with Return the
# program must go on (the flag still opens the pause screen, the stop sign still
# ends it with status 0). Never a crash, never a hang.
set -uo pipefail
build=$(cd "$1" && pwd)
ici=$(cd "$(dirname "$0")" && pwd)
. "$ici/pilote_x11.sh"
preparer "$0" "$@"
# Only what is said matters here, not how it sounds: a tenth of the time.
echelle_temps=${KIMBALO_ECHELLE_TEMPS:-0.1}
eval "$(python3 "$pilote_py" durees "$build/data/sons" fin eleve)"

# A fresh copy of the content, to be broken.
copie() {
  rm -rf "$tmp/data"
  cp -r "$build/data" "$tmp/data"
}

# Starts the program on the broken copy and waits for the pupil screen.
demarrer() {
  lancer "$tmp/data"
  rafale 0 0.6 10           # welcome tune
  rafale "$suite" 0.6 8  # "eleve"
  [ "$debut" != -1 ] || echec "$cas : l'écran des élèves ne vient pas"
  fenetres=$(fenetres_visibles)
}

# A click that must bring up the error box: a new window of the program, titled
# "Kimbalo", not the main one. Closed with Return, it must go away.
clic_erreur() {
  clic "$1" "$2"
  local boite=""
  for _ in $(seq 100); do
    vivant || echec "$cas : le programme s'est arrêté"
    for w in $(comm -13 <(echo "$fenetres") <(fenetres_visibles)); do
      [ "$(xdotool getwindowname "$w" 2>/dev/null)" = Kimbalo ] && boite=$w
    done
    [ -n "$boite" ] && break
    sleep 0.1
  done
  [ -n "$boite" ] || echec "$cas : pas de boîte d'erreur"
  eval "$(xdotool getwindowgeometry --shell "$boite")"
  [ "$WIDTH" != 792 ] || echec "$cas : la boîte d'erreur est la fenêtre principale ?"
  sleep 0.3
  ecran
  echo "$cas : boîte d'erreur ${WIDTH}x${HEIGHT}"
  xdotool windowfocus --sync "$boite" key Return
  for _ in $(seq 50); do
    fenetres_visibles | grep -qx "$boite" || break
    sleep 0.1
  done
  fenetres_visibles | grep -qx "$boite" && echec "$cas : la boîte d'erreur ne se ferme pas avec Entrée"
  vivant || echec "$cas : le programme s'est arrêté après la boîte d'erreur"
}

# After the error the program still reacts: the flag says "fin" and shows the
# pause screen, the stop sign ends it with status 0.
va_encore() {
  clic_et_ecoute 56 502
  proche "$duree" "$d_fin" || echec "$cas : le drapeau ne dit pas « fin » après l'erreur ($duree s)"
  clic 591 295
  for _ in $(seq 100); do vivant || break; sleep 0.1; done
  vivant && echec "$cas : le panneau stop n'arrête pas le programme"
  wait "$pid"
  local rc=$?
  pid=""
  [ "$rc" = 0 ] || echec "$cas : fin du programme avec le code $rc"
  grep -qiE 'segmentation|abort|terminate called' "$tmp/stderr" && echec "$cas : plantage"
  echo "$cas : le programme continue après l'erreur"
}

# A lesson file cut short: the last exercises of the small words have no records.
cas="leçon tronquée"
copie
truncate -s 500 "$tmp/data/donnees/repere2.lec"
demarrer
clic_et_ecoute 365 500      # small words
fenetres=$(fenetres_visibles)
clic_erreur 656 200         # exercise 10: records 90 to 99, past the end
va_encore

# Not pictures: the words of the first exercise of words (I), in the default script.
cas="image illisible"
copie
for m in mare papa maman école vélo bus rire mur lire sol; do
  rm -f "$tmp/data/images/anglaise/$m.bmp"
  echo "ceci n'est pas une image" >"$tmp/data/images/anglaise/$m.bmp"
done
demarrer
clic_et_ecoute 453 500      # words (I)
fenetres=$(fenetres_visibles)
clic_erreur 64 160          # exercise 1
va_encore

# An empty recording: the exercise-choice prompt.
cas="enregistrement vide"
copie
: >"$tmp/data/sons/choiexe.mp3"
demarrer
clic_erreur 189 500         # letters: the screen changes, its prompt fails
va_encore

# The handwriting pictures are gone: met when an exercise shows its pictures.
cas="dossier absent"
copie
rm -rf "$tmp/data/images/manuelle"
demarrer
clic 750 33                 # the script toggle: handwriting
sleep 0.5
vivant || echec "$cas : le programme s'est arrêté au changement d'écriture"
clic_et_ecoute 189 500      # letters
fenetres=$(fenetres_visibles)
clic_erreur 64 160          # exercise 1
va_encore

echo "contenu abîmé : réussi"
