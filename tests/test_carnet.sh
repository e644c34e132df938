#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The progress notebook with the real program on a virtual screen: a whole
# exercise is played, the program is killed (kill -9) as soon as the exercise has
# ended, and at the next start its star stands beside the exercise's caption,
# with nothing else of the list moved. Then a clean stop and a third start: the
# star is still there. The notebook lives in a private XDG_DATA_HOME.
# With KIMBALO_CAPTURE=FILE.png, the notebook window is also saved to FILE.png.
set -uo pipefail
build=$(cd "$1" && pwd)
ici=$(cd "$(dirname "$0")" && pwd)
. "$ici/pilote_x11.sh"
preparer "$0" "$@"
export XDG_DATA_HOME="$tmp/xdg"
# Only what is said matters here, not how it sounds: a tenth of the time.
echelle_temps=${KIMBALO_ECHELLE_TEMPS:-0.1}
carnet="$XDG_DATA_HOME/kimbalo/carnet.sqlite"

# Start and wait for the pupil screen: the welcome tune, then "eleve".
demarrer() {
  lancer "$build/data"
  rafale 0 0.6 10
  [ "$debut" != -1 ] || echec "aucun air d'accueil"
  rafale "$suite" 0.6 8
  [ "$debut" != -1 ] || echec "« eleve » n'est pas dit après l'accueil"
}

# The list of the letters, and where exe1's star would stand (between its caption and exe2).
liste() {
  clic_et_ecoute 189 500
  ecran
  zone etoile1 44 150 148 44
  zone reste 192 150 590 84
}

demarrer
[ -f "$carnet" ] || echec "pas de carnet dans $carnet"
ecran
zone eleves 146 431 528 142
liste
cp "$tmp/etoile1.png" "$tmp/etoile1_avant.png"
cp "$tmp/reste.png" "$tmp/reste_avant.png"

# ---- Exercise 1 of the letters, to its end: the right picture is found by trying ----
clic_et_ecoute 64 160
centres=(172 396 620)
for item in $(seq 10); do
  fait=""
  for essai in 0 1 2; do
    k=$(((item + essai) % 3))
    ecran
    avant_marques=$(pixel 779 $((186 - 12 * (item - 1))))
    clic_et_ecoute "${centres[$k]}" 218
    ecran
    if [ "$item" -lt 10 ]; then
      [ "$(pixel 779 $((186 - 12 * (item - 1))))" != "$avant_marques" ] && fait=1
    else
      # Back on the pupils.
      zone e 146 431 528 142
      pareil e eleves 50 && fait=1
    fi
    [ -n "$fait" ] && break
  done
  [ -n "$fait" ] || echec "item $item : aucune image n'est la bonne"
done
# Killed at once, with no chance to close anything.
kill -9 "$pid"
wait "$pid" 2>/dev/null
pid=""

# For the picture of the notebook window, a fuller notebook for a named child.
if [ -n "${KIMBALO_CAPTURE:-}" ]; then
  python3 - "$carnet" <<'FIN'
import random, sqlite3, sys, time
db = sqlite3.connect(sys.argv[1])
db.execute("UPDATE enfants SET nom = ? WHERE id = 1", ("Camille",))
random.seed(4)
t = int(time.time() * 1000) - 40 * 86400000
for k in range(60):
    cat = random.choice([0, 0, 1, 1, 2, 3])
    exe = random.randint(1, 6 if cat < 2 else 3)
    err = [random.choice([0, 0, 0, 0, 1, 2]) for _ in range(10)]
    f = sum(err)
    rem = "tbien" if f < 3 else "cbien" if f <= 5 else "faute"
    t += random.randint(1, 14) * 3600000
    db.execute("INSERT INTO exercices (enfant, categorie, exercice, debut, fin, erreurs, fautes, remarque)"
               " VALUES (1, ?, ?, ?, ?, ?, ?, ?)", (cat, exe, t - 120000, t, " ".join(map(str, err)), f, rem))
db.commit()
FIN
fi

# ---- Second start: the star ----
demarrer
liste
! pareil etoile1 etoile1_avant 20 || echec "aucune étoile à côté de l'exercice 1 après l'arrêt brutal"
pareil reste reste_avant 20 || echec "le reste de la liste a bougé"
couleurs=$(convert "$tmp/etoile1.png" -format %c histogram:info:)
grep -qiE '\(30,170,40\)|\(245,200,0\)|\(220,30,30\)|#1EAA28|#F5C800|#DC1E1E' <<<"$couleurs" || echec "l'étoile n'a pas la couleur d'un résultat"

if [ -n "${KIMBALO_CAPTURE:-}" ]; then
  xdotool mousemove $((fx + 250)) $((fy + 200)) click 3
  sleep 0.5
  xdotool key g
  for _ in $(seq 50); do
    f=$(xdotool search --onlyvisible --name '^Carnet de progrès$' 2>/dev/null | head -1)
    [ -n "$f" ] && break
    sleep 0.1
  done
  [ -n "$f" ] || echec "la fenêtre du carnet ne s'ouvre pas"
  sleep 0.5
  import -window "$f" "$KIMBALO_CAPTURE"
  xdotool key Escape
  sleep 0.3
fi

# ---- A clean stop (flag, stop sign), a third start: still there ----
clic_et_ecoute 56 502
clic 591 295
for _ in $(seq 100); do vivant || break; sleep 0.1; done
vivant && echec "le panneau stop n'arrête pas le programme"
wait "$pid"
pid=""
demarrer
liste
! pareil etoile1 etoile1_avant 20 || echec "l'étoile a disparu après un arrêt normal"
echo "carnet : réussi"
