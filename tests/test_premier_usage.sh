#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# First use as a new user meets it, on a virtual screen: started from the
# repository's root it finds its content beside the program; with no content
# anywhere one message box says so and the program ends with status 1; a second
# start while one runs ends at once with status 0 and leaves one board; a socket
# left by a killed program does not block; damaged content met in a handler is
# told in a box titled "Kimbalo" that Return closes, and the board goes on (the
# other damages are met in-process, test_categories); with no usable sound output
# a message box says so once, and the board still answers.
set -uo pipefail
build=$(cd "$1" && pwd)
ici=$(cd "$(dirname "$0")" && pwd)
racine=$(cd "$ici/.." && pwd)
. "$ici/pilote_x11.sh"
preparer "$0" "$@"
# Only what is said matters here, not how it sounds: a tenth of the time.
echelle_temps=${KIMBALO_ECHELLE_TEMPS:-0.1}
eval "$(python3 "$tmp/son.py" durees "$build/data/sons" choiexe fin)"

# The other windows of the program titled "Kimbalo" that are neither the board nor
# the splash (410x362): message boxes. Their ids, one a line.
boites() {
  local w
  for w in $(fenetres_visibles); do
    [ "$(xdotool getwindowname "$w" 2>/dev/null)" = Kimbalo ] || continue
    eval "$(xdotool getwindowgeometry --shell "$w")"
    [ "$WIDTH" = 792 ] && [ "$HEIGHT" = 573 ] && continue
    [ "$WIDTH" = 410 ] && [ "$HEIGHT" = 362 ] && continue
    echo "$w"
  done
}
fermer_boite() {
  xdotool windowfocus --sync "$1" key Return
  for _ in $(seq 50); do
    fenetres_visibles | grep -qx "$1" || return 0
    sleep 0.1
  done
  echec "$cas : la boîte ne se ferme pas avec Entrée"
}

# ---- From the repository's root: the content beside the program ----
cas="lancé depuis la racine du dépôt"
lancer "$racine"
accueil_rapide "$cas" "pas d'air d'accueil (contenu introuvable ?)"
[ -z "$(boites)" ] || echec "$cas : une boîte s'est ouverte"
ecran
zone eleves 146 431 528 142
eleves_visibles() {
  ecran
  zone e 146 431 528 142
  pareil e eleves 50
}
clic_et_ecoute 189 500      # the letters' pupil: its prompt, from the content found
proche "$duree" "$d_choiexe" || echec "$cas : clic sur une élève, $duree s au lieu de « choiexe »"

# ---- A second start: the first comes to the front, the second ends with 0 ----
cas="second lancement"
(cd "$racine" && SDL_AUDIODRIVER=dummy timeout 10 "$build/kimbalo") >"$tmp/second" 2>&1
statut=$?
[ "$statut" = 0 ] || echec "$cas : statut $statut au lieu de 0"
vivant || echec "$cas : le premier s'est arrêté"
n=$(xdotool search --onlyvisible --name '^Kimbalo$' 2>/dev/null | while read -r w; do
  eval "$(xdotool getwindowgeometry --shell "$w")"
  [ "$WIDTH" = 792 ] && echo "$w"
done | wc -l)
[ "$n" = 1 ] || echec "$cas : $n tableaux à l'écran"
arreter

# ---- Killed: its socket stays behind, the next start runs all the same ----
cas="après un arrêt brutal"
lancer "$build/data"
kill -9 "$pid"
wait "$pid" 2>/dev/null
lancer "$build/data"
rafale 0 0.6 10
[ "$debut" != -1 ] || echec "$cas : pas d'air d'accueil"
arreter

# ---- Damaged content: the error box over the board, closed with Return ----
cas="enregistrement vide"
cp -rs "$build/data" "$tmp/abime"
rm -f "$tmp/abime/sons/choiexe.mp3"
: >"$tmp/abime/sons/choiexe.mp3"
lancer "$tmp/abime"
accueil_rapide "$cas"
clic 189 500
boite=""
for _ in $(seq 100); do
  vivant || echec "$cas : le programme s'est arrêté"
  boite=$(boites | head -1)
  [ -n "$boite" ] && break
  sleep 0.1
done
[ -n "$boite" ] || echec "$cas : pas de boîte d'erreur"
fermer_boite "$boite"
vivant || echec "$cas : le programme s'est arrêté après la boîte"
clic_et_ecoute 56 502
proche "$duree" "$d_fin" || echec "$cas : le drapeau ne dit pas « fin » après l'erreur ($duree s)"
arreter

# ---- No content anywhere: one box, then status 1, no board ----
cas="sans contenu"
mkdir -p "$tmp/seul/programme" "$tmp/seul/ailleurs"
cp "$build/kimbalo" "$tmp/seul/programme/"
(cd "$tmp/seul/ailleurs" && SDL_AUDIODRIVER=dummy exec "$tmp/seul/programme/kimbalo") >"$tmp/stdout" 2>"$tmp/stderr" &
pid=$!
boite=""
for _ in $(seq 100); do
  vivant || echec "$cas : arrêté sans message"
  boite=$(boites | head -1)
  [ -n "$boite" ] && break
  sleep 0.1
done
[ -n "$boite" ] || echec "$cas : pas de boîte"
[ "$(boites | wc -l)" = 1 ] || echec "$cas : plus d'une boîte"
ecran
fermer_boite "$boite"
for _ in $(seq 50); do vivant || break; sleep 0.1; done
vivant && echec "$cas : le programme continue après la boîte"
wait "$pid"
statut=$?
[ "$statut" = 1 ] || echec "$cas : statut $statut au lieu de 1"

# ---- No sound output: one box after the board appears, then the board works ----
cas="sans sortie son"
(cd "$build/data" && SDL_AUDIODRIVER=pilote-inexistant KIMBALO_ECHELLE_TEMPS=$echelle_temps exec "$build/kimbalo") \
  >"$tmp/stdout" 2>"$tmp/stderr" &
pid=$!
boite=""
for _ in $(seq 200); do
  vivant || echec "$cas : le programme s'est arrêté"
  boite=$(boites | head -1)
  [ -n "$boite" ] && break
  sleep 0.1
done
[ -n "$boite" ] || echec "$cas : pas de boîte"
xdotool search --onlyvisible --name '^Kimbalo$' >/dev/null || echec "$cas : la boîte avant le tableau"
fermer_boite "$boite"
# The pupils come, and a click on one shows its exercises; no second box meanwhile.
fen=""
for w in $(xdotool search --onlyvisible --name '^Kimbalo$' 2>/dev/null); do
  eval "$(xdotool getwindowgeometry --shell "$w")"
  [ "$WIDTH" = 792 ] && [ "$HEIGHT" = 573 ] && fen=$w fx=$X fy=$Y
done
[ -n "$fen" ] || echec "$cas : pas de tableau"
# The reveal went on behind the box; then "eleve", timed without a device (at
# the scaled pace, as the silent driver stands in for the device).
jusqua eleves_visibles || echec "$cas : les élèves ne viennent pas"
sleep 0.5
[ -z "$(boites)" ] || echec "$cas : une seconde boîte"
ecran
zone avant 44 152 600 60
clic 189 500
liste_visible() {
  ecran
  zone apres 44 152 600 60
  ! pareil avant apres
}
jusqua liste_visible || echec "$cas : le clic sur une élève ne montre pas les exercices"
sleep 0.5   # "choiexe" (0.19 s at the scaled pace), timed without a device
[ -z "$(boites)" ] || echec "$cas : une seconde boîte"
arreter
echo "premier usage : réussi"
