# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash disable=SC2034,SC2154
# Sourced by the tests that drive the real program from outside, on a virtual
# screen: start it, find its window, click, look at the screen and listen to what
# it wrote through SDL's disk sound driver. Needs $build (the build folder);
# preparer makes $tmp. Coordinates given to these helpers are the window's.

echec() {
  echo "ÉCHEC : $*" >&2
  [ -f "$tmp/ecran.png" ] && cp "$tmp/ecran.png" "$tmp/../kimbalo-echec-$$.png" 2>/dev/null &&
    echo "dernier écran : $tmp/../kimbalo-echec-$$.png" >&2
  [ -s "$tmp/stderr" ] && sed 's/^/  programme : /' "$tmp/stderr" >&2
  exit 1
}

# What every such test does first: skip without the outside tools, run again
# under Xvfb, make the work folder $tmp (removed at the end with the program
# stopped) and the sound reader. preparer "$0" "$@"
preparer() {
  outils_ou_ignorer
  if [ -z "${KIMBALO_ECRAN_VIRTUEL:-}" ]; then
    KIMBALO_ECRAN_VIRTUEL=1 exec "$dossier_pilote/sous_xvfb.sh" "${KIMBALO_ECRAN_TAILLE:-1024x768}" "$@"
  fi
  tmp=$(mktemp -d)
  trap 'arreter; rm -rf "$tmp"' EXIT
  unset QT_QPA_PLATFORM
  # The program's own files (progress notebook, settings) stay in the work folder,
  # never in the home folder of whoever runs the tests.
  export XDG_DATA_HOME="$tmp/xdg-data" XDG_CONFIG_HOME="$tmp/xdg-config"
  ecrire_son_py
}

# The outside tools, or the test is skipped.
outils_ou_ignorer() {
  for outil in Xvfb xdotool import convert compare xwininfo python3; do
    if ! command -v "$outil" >/dev/null; then
      echo "$outil absent : test ignoré"
      exit 77
    fi
  done
}

# The interpreter itself, found once: a version manager's python3 (pyenv's shim,
# a script) takes half a second to start, the interpreter a tenth of that, and
# these tests call it hundreds of times. Without python3 the test is skipped.
if python_exe=$(python3 -c 'import sys; print(sys.executable)' 2>/dev/null) && [ -x "$python_exe" ]; then
  python3() { "$python_exe" "$@"; }
fi

# The sound reader (tests/pilote_x11.py: what the program said, from the capture
# or from the journal), also reachable as $tmp/son.py.
dossier_pilote=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
pilote_py=$dossier_pilote/pilote_x11.py
ecrire_son_py() { ln -sf "$pilote_py" "$tmp/son.py"; }

# With echelle_temps set (e.g. 0.1) before lancer, the program runs on the dummy
# sound driver with every recording, and the start's splash and reveal ticks,
# lasting that fraction of their length, and
# tells what it plays in its journal $tmp/sons.txt instead of a capture: the
# helpers below read whichever is in use, the durations they give are the
# recordings' real ones. Unset, the sound is captured in real time.
son_journal() { [ -n "${echelle_temps:-}" ]; }

# Starts the program in the content folder $1 with the arguments that follow,
# its sound written to $tmp/son.raw (or told in $tmp/sons.txt): sets pid.
demarrer_programme() {
  local dossier=$1
  shift
  rm -f "$tmp/son.raw" "$tmp/sons.txt"
  if son_journal; then
    (cd "$dossier" && SDL_AUDIODRIVER=dummy KIMBALO_ECHELLE_TEMPS=$echelle_temps KIMBALO_JOURNAL_SONS="$tmp/sons.txt" \
      exec "$build/kimbalo" "$@") >"$tmp/stdout" 2>"$tmp/stderr" &
  else
    (cd "$dossier" && SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$tmp/son.raw" exec "$build/kimbalo" "$@") \
      >"$tmp/stdout" 2>"$tmp/stderr" &
  fi
  pid=$!
}

# Waits for the program's visible window of $1 x $2 pixels (default 792 x 573):
# sets fen and its place fx, fy.
attendre_fenetre() {
  local l=${1:-792} h=${2:-573}
  fen=""
  for _ in $(seq 100); do
    for w in $(xdotool search --onlyvisible --name '^Kimbalo$' 2>/dev/null); do
      eval "$(xdotool getwindowgeometry --shell "$w")"
      if [ "$WIDTH" = "$l" ] && [ "$HEIGHT" = "$h" ]; then
        fen=$w fx=$X fy=$Y
      fi
    done
    [ -n "$fen" ] && return 0
    kill -0 "$pid" 2>/dev/null || echec "le programme s'est arrêté au démarrage"
    sleep 0.1
  done
  echec "fenêtre principale de ${l}x${h} introuvable"
}

# Starts the program in the content folder $1 and waits for its window.
lancer() {
  demarrer_programme "$1"
  attendre_fenetre
}

vivant() { kill -0 "$pid" 2>/dev/null; }

# Ends the program if it is still there (only the one this test started).
arreter() {
  if [ -n "${pid:-}" ] && vivant; then
    kill "$pid" 2>/dev/null
    # Half a second at most to end on its own.
    for _ in 1 2 3 4 5 6 7 8 9 10; do
      vivant || break
      sleep 0.05
    done
    vivant && kill -9 "$pid" 2>/dev/null
  fi
  wait "$pid" 2>/dev/null || true
}

# A click at window point (x, y), then the pointer leaves the window so that no
# tooltip hides what the next screenshot must show.
clic() {
  xdotool mousemove $((fx + $1)) $((fy + $2)) click "${3:-1}"
  [ "${3:-1}" = 1 ] && xdotool mousemove 2 2
  return 0
}

# Where the next sound will be looked for: the capture's or the journal's size.
taille_son() {
  if son_journal; then stat -c %s "$tmp/sons.txt" 2>/dev/null || echo 0
  else stat -c %s "$tmp/son.raw" 2>/dev/null || echo 0; fi
}

# Waits until the sound that follows byte $1 (of taille_son, or the suite of the
# last rafale) has been heard to its end: $2 seconds of silence afterwards
# (default 0.8 s in the capture: the instruction leaves about half a second before
# the item; 0.3 s without a new recording in the journal, where a recording's own
# pauses are inside its span and the next of a sequence follows within a few
# milliseconds), waiting up to $3 seconds (default 8) for it to begin.
# Sets debut, fin, duree, morceaux and suite; from the journal also noms (the
# recordings' names).
rafale() {
  if son_journal; then
    eval "$(python3 "$pilote_py" journal "$tmp/sons.txt" "$1" "${2:-0.3}" "${3:-8}")"
    return
  fi
  eval "$(python3 "$pilote_py" rafale "$tmp/son.raw" "$1" "${2:-0.8}" "${3:-8}")"
  if [ "$debut" = -1 ]; then
    duree=0
  else
    duree=$(awk "BEGIN { printf \"%.3f\", $fin - $debut }")
  fi
}

# The whole sound track (capture or journal): sets duree, sonore, crete (-1 from
# the journal), satures (clipped samples, or recordings begun before the previous
# one ended) and etirements.
bilan_son() {
  if son_journal; then eval "$(python3 "$pilote_py" bilan_journal "$tmp/sons.txt")"
  else eval "$(python3 "$pilote_py" bilan "$tmp/son.raw")"; fi
}

# A click, then the sound it sets off, heard to its end.
clic_et_ecoute() {
  local avant
  avant=$(taille_son)
  clic "$1" "$2"
  rafale "$avant"
  [ "$debut" != -1 ] || echec "aucun son après le clic en $1,$2"
  vivant || echec "le programme s'est arrêté après le clic en $1,$2"
}

# $1 within [$2, $3]: each a number or a sum of them ("3.3 - 0.45").
entre() { awk "BEGIN { x = ($1); exit !(($2) <= x && x <= ($3)) }"; }

# A spoken sequence heard whole, one recording after the other: its loud span $1
# is the sum $2 of the recordings (a number or a sum), less their leading and
# trailing silence. Two recordings played over each other would make it shorter.
proche() { entre "$1" "$2 - 0.45" "$2 + 0.1"; }
# $1 matches one of the lengths or sums $2... ?
un_de() {
  local d=$1 s
  shift
  for s in "$@"; do proche "$d" "$s" && return 0; done
  return 1
}

# The start of a walk in real time: the welcome tune, then « eleve » at the 6 s
# reveal (by the clock: the disk driver's pace may lag behind the reveal's tick
# on a busy machine; with echelle_temps both would be scaled). Sets accueil
# (when the tune began).
accueil_puis_eleves() {
  rafale 0 0.6 10
  [ "$debut" != -1 ] || echec "aucun air d'accueil"
  proche "$duree" "$d_manege" || echec "air d'accueil de $duree s au lieu de $d_manege s ($morceaux)"
  accueil=$debut
  rafale "$suite" 0.6 6
  [ "$debut" != -1 ] || echec "« eleve » n'est pas dit après l'accueil"
  entre "$debut - $accueil" 4.0 9.0 || echec "écran des élèves à ${debut} s au lieu de 6 s"
  proche "$duree" "$d_eleve" || echec "« eleve » de $duree s au lieu de $d_eleve s"
}

# The start of a walk at the tests' pace (echelle_temps set): the welcome tune,
# then « eleve » at the reveal. On that clock the reveal may follow the tune
# closer than the silence that ends a burst: « eleve » is looked for in the
# first burst, else in the next. $1 names the case in the messages; a missing
# tune fails with $2 if given.
accueil_rapide() {
  local entendus sans_air="aucun air d'accueil"
  rafale 0 0.6 10
  [ "$debut" != -1 ] || echec "${1:+$1 : }${2:-$sans_air}"
  entendus=$noms
  case " $entendus " in *" eleve "*) ;; *)
    rafale "$suite" 0.6 8
    entendus="$entendus $noms"
    ;;
  esac
  case " ${entendus// /  } " in *" manege "*" eleve "*) ;; *)
    echec "${1:+$1 : }« eleve » n'est pas dit après l'accueil ($entendus)" ;;
  esac
}

# The whole screen, now.
ecran() { import -window root "$tmp/ecran.png"; }

# Copies window area x y w h of the last screenshot to $tmp/$1.png.
zone() { convert "$tmp/ecran.png" -crop "$4x$5+$((fx + $2))+$((fy + $3))" +repage "$tmp/$1.png"; }

# How many pixels of two areas differ (beyond a small tolerance).
ecart() { compare -metric AE -fuzz 8% "$tmp/$1.png" "$tmp/$2.png" null: 2>&1 | cut -d' ' -f1; }
pareil() { [ "$(ecart "$1" "$2")" -le "${3:-20}" ]; }

# The colours "r g b", one a line, of window pixels x1 y1 x2 y2 ... of the last
# screenshot, read in one go.
pixel() {
  local f="" x y
  while [ $# -ge 2 ]; do
    x=$((fx + $1)) y=$((fy + $2))
    f+="%[fx:int(255*p{$x,$y}.r+.5)] %[fx:int(255*p{$x,$y}.g+.5)] %[fx:int(255*p{$x,$y}.b+.5)]\n"
    shift 2
  done
  convert "$tmp/ecran.png" -format "$f" info:
}

blanc() { [ "$(pixel "$1" "$2")" = "255 255 255" ]; }

# The other windows of the program (dialogs): their ids, one a line.
fenetres_visibles() {
  xdotool search --onlyvisible --pid "$pid" 2>/dev/null | sort
}

# Retries a check (which takes its own screenshot) for up to 10 s: for a picture
# change that no sound tells the end of.
jusqua() {
  for _ in $(seq 100); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# The window's part of the last screenshot, as a binary PPM ($tmp/$1.ppm), for
# helpers that read many pixels at once.
fenetre_ppm() { convert "$tmp/ecran.png" -crop "792x573+$fx+$fy" +repage "$tmp/$1.ppm"; }

# The start watched from outside (tests/guetteur_x11.py): guet_debut WIDTH HEIGHT
# before the program starts, guet_fin once the pupils show; sets prises, vues,
# mauvaises and accueil, and checks them: the program seen, no grab with margins
# that do not carry the board's wall on (white ones), the splash seen at the
# board's scale. The first bad grab becomes the screenshot kept on failure.
guet_debut() {
  rm -f "$tmp/guet.fin" "$tmp/guet-echec.ppm"
  python3 "$dossier_pilote/guetteur_x11.py" depart "$1" "$2" "$tmp/guet.fin" "$tmp/guet-echec.ppm" >"$tmp/guet.txt" &
  guet=$!
}
guet_fin() {
  touch "$tmp/guet.fin"
  wait "$guet"
  eval "$(cat "$tmp/guet.txt")"
  [ -s "$tmp/guet-echec.ppm" ] && convert "$tmp/guet-echec.ppm" "$tmp/ecran.png"
  [ "${vues:-0}" -gt 0 ] || echec "démarrage : le programme n'est jamais apparu ($prises prises)"
  [ "$mauvaises" = 0 ] || echec "démarrage : $mauvaises prises sur $vues aux marges qui ne continuent pas le mur"
  [ "$accueil" -gt 0 ] || echec "démarrage : l'écran d'accueil, à l'échelle du tableau, jamais vu ($vues prises)"
}

# The popups shown now (a menu: mapped windows of the screen that no window
# manager handles), as "id x y width height", one a line.
popups() {
  local w
  for w in $(xwininfo -root -children | awk '/^ +0x/ { print $1 }'); do
    xwininfo -id "$w" 2>/dev/null | awk -v w="$w" -F: '/Absolute upper-left X/ { x = $2 + 0 }
      /Absolute upper-left Y/ { y = $2 + 0 } /Width/ { l = $2 + 0 } /Height/ { h = $2 + 0 }
      /Map State/ { vu = $2 ~ /IsViewable/ } /Override Redirect State/ { hors = $2 ~ /yes/ }
      END { if (vu && hors) print w, x, y, l, h }'
  done
}
sans_popup() { [ -z "$(popups)" ]; }

# A right click at screen point ($1, $2) opens the board's menu as a popup of
# its own (a menu drawn inside the scaled board would be no window of the
# screen, and larger than the place it was given) lying wholly within the
# screen of $3 x $4 pixels; Escape closes it.
menu_sur_ecran() {
  local p="" mx my ml mh
  xdotool mousemove "$1" "$2" click 3
  for _ in $(seq 30); do
    p=$(popups | head -1)
    [ -n "$p" ] && break
    sleep 0.1
  done
  [ -n "$p" ] || echec "clic droit en $1,$2 : aucun menu ouvert comme une fenêtre de l'écran"
  read -r _ mx my ml mh <<<"$p"
  [ "$mx" -ge 0 ] && [ "$my" -ge 0 ] && [ $((mx + ml)) -le "$3" ] && [ $((my + mh)) -le "$4" ] ||
    echec "clic droit en $1,$2 : menu en $mx,$my (${ml}x$mh) hors de l'écran de $3x$4"
  xdotool key Escape
  jusqua sans_popup || echec "le menu ne se ferme pas"
}

# The outer rectangle of window $1 on the screen, its frame and title bar
# included as the window manager tells them (_NET_FRAME_EXTENTS): sets ox, oy,
# ol, oh. False while the window manager has not framed it yet.
exterieur() {
  local g d h b e
  e=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ,)
  [ -n "$e" ] || return 1
  read -r g d h b <<<"$e"
  eval "$(xwininfo -id "$1" 2>/dev/null | awk -F: '/Absolute upper-left X/ { print "ox=" $2 + 0 }
    /Absolute upper-left Y/ { print "oy=" $2 + 0 } /Width/ { print "ol=" $2 + 0 } /Height/ { print "oh=" $2 + 0 }')"
  ox=$((ox - g)) oy=$((oy - h)) ol=$((ol + g + d)) oh=$((oh + h + b))
}

# Window $1 lies wholly within the screen of $2 x $3 pixels, frame and title bar included.
sur_ecran() {
  exterieur "$1" && [ "$ox" -ge 0 ] && [ "$oy" -ge 0 ] && [ $((ox + ol)) -le "$2" ] && [ $((oy + oh)) -le "$3" ]
}

# Window $1 stands above the board in the window manager's stacking order
# (bottom first).
au_dessus() {
  local pile a b
  pile=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*#//' | tr ',' '\n' | while read -r w; do printf '%d\n' "$w"; done)
  a=$(grep -nx "$fen" <<<"$pile" | cut -d: -f1)
  b=$(grep -nx "$1" <<<"$pile" | cut -d: -f1)
  [ -n "$a" ] && [ -n "$b" ] && [ "$b" -gt "$a" ]
}

# The program's window shown since the list $1 (of fenetres_visibles) was
# taken, waited for up to 10 s: sets nouvelle (empty if none came).
nouvelle_fenetre() {
  nouvelle=""
  for _ in $(seq 100); do
    nouvelle=$(comm -13 <(echo "$1") <(fenetres_visibles) | head -1)
    [ -n "$nouvelle" ] && return 0
    sleep 0.1
  done
  return 1
}

# A menu of the program is open now: one of its popups that is not the
# pointer's tooltip (nor the window manager's own unmanaged window).
menu_ouvert() {
  local w p
  for w in $(popups | cut -d' ' -f1); do
    p=$(xprop -id "$w" WM_CLASS _NET_WM_WINDOW_TYPE 2>/dev/null)
    grep -q '"kimbalo"' <<<"$p" && ! grep -q _TOOLTIP <<<"$p" && return 0
  done
  return 1
}
fermee() { ! fenetres_visibles | grep -qx "$1"; }

# The menu opened at screen point ($1, $2), then its entry of key $3, opens a
# side window ($4, its name for the messages) that stands wholly within the
# screen of $5 x $6 pixels, title bar and frame included, and above the board;
# sets nouvelle. fermer_de_cote KEY then closes it with that key, once it is
# seen still above the board.
ouvrir_de_cote() {
  local avant
  avant=$(fenetres_visibles)
  # The pointer rests a second before the click, as a hand does: clicked at once,
  # just after a side window has closed, the menu at times opens and closes again
  # on a press that reaches it (not understood yet; the user's retry works).
  xdotool mousemove "$1" "$2"
  sleep 1
  xdotool click 3
  jusqua menu_ouvert || echec "clic droit en $1,$2 : aucun menu"
  xdotool key "$3"
  nouvelle_fenetre "$avant" || echec "$4 : ne s'ouvre pas depuis le menu ($(menu_ouvert && echo "resté ouvert" || echo fermé))"
  cote=$4 ox="?" oy="?" ol="?" oh="?"
  # Framed by the window manager once mapped: its extents come a moment later.
  jusqua sur_ecran "$nouvelle" "$5" "$6" ||
    echec "$4 en $ox,$oy (${ol}x$oh, cadre et titre compris) hors de l'écran de $5x$6"
  jusqua au_dessus "$nouvelle" || echec "$4 sous le tableau"
}
fermer_de_cote() {
  au_dessus "$nouvelle" || echec "$cote : passé sous le tableau"
  xdotool windowactivate --sync "$nouvelle" key "$1"
  jusqua fermee "$nouvelle" || echec "$cote : ne se ferme pas par la touche $1"
}
