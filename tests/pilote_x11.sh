# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash disable=SC2034,SC2154
# Sourced by the tests that drive the real program from outside, on a virtual
# screen: start it, find its window, click, look at the screen and listen to what
# it wrote through SDL's disk sound driver. Needs $build (the build folder);
# preparer makes $tmp. Coordinates given to these helpers are the window's.

# The player's output (sound/lecteursdl.h): 48 kHz, stereo, signed 16-bit.
octets_par_seconde=$((48000 * 2 * 2))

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
    KIMBALO_ECRAN_VIRTUEL=1 exec xvfb-run -a -s "-screen 0 ${KIMBALO_ECRAN_TAILLE:-1024x768}x24" "$@"
  fi
  tmp=$(mktemp -d)
  trap 'arreter; rm -rf "$tmp"' EXIT
  unset QT_QPA_PLATFORM
  # The program's settings (full screen...) of a test stay in its own folder.
  export XDG_CONFIG_HOME="$tmp/config"
  ecrire_son_py
}

# The outside tools, or the test is skipped.
outils_ou_ignorer() {
  for outil in xvfb-run xdotool import convert compare xwininfo python3; do
    if ! command -v "$outil" >/dev/null; then
      echo "$outil absent : test ignoré"
      exit 77
    fi
  done
}

# Reads the raw sound file. "rafale FILE FROM QUIET": waits for sound after byte
# FROM, then for QUIET seconds of silence; prints debut=, fin= (seconds from the
# start of the file) and morceaux= (the loud stretches, split at gaps over 50 ms).
# "bilan FILE": loud stretches of the whole file and the clipped samples.
# "durees DIR NAME...": the length of each MP3 recording, from its frame headers.
ecrire_son_py() {
  cat >"$tmp/son.py" <<'FIN'
import array, os, sys, time
BLOC = 1920            # 10 ms of 48 kHz stereo 16-bit
PAR_S = 192000
SEUIL = 300            # well above dithering, well below any speech

def fort(b):
    a = array.array('h'); a.frombytes(b)
    return max(a) > SEUIL or -min(a) > SEUIL

def etirements(blocs, ecart):
    """Loud stretches (start, end) in seconds, joined across gaps up to `ecart`."""
    r = []
    for t in blocs:
        if r and t - r[-1][1] <= ecart + 1e-9:
            r[-1][1] = t + 0.01
        else:
            r.append([t, t + 0.01])
    return r

cmd = sys.argv[1]
if cmd == 'rafale':
    f, pos, calme = sys.argv[2], int(sys.argv[3]), float(sys.argv[4])
    pos -= pos % BLOC
    attente = float(sys.argv[5]) if len(sys.argv) > 5 else 8.0
    debut_attente = time.time()
    blocs = []
    with open(f, 'rb') as fh:
        while True:
            fh.seek(pos)
            data = fh.read()
            n = len(data) // BLOC
            for i in range(n):
                if fort(data[i * BLOC:(i + 1) * BLOC]):
                    blocs.append((pos + i * BLOC) / PAR_S)
            pos += n * BLOC
            if blocs and pos / PAR_S - (blocs[-1] + 0.01) >= calme:
                break
            if not blocs and time.time() - debut_attente > attente:
                break
            if time.time() - debut_attente > 60:
                break
            time.sleep(0.05)
    if not blocs:
        print('debut=-1 fin=-1 morceaux=""')
    else:
        m = ' '.join('%.2f-%.2f' % (a, b) for a, b in etirements(blocs, 0.05))
        print('debut=%.3f fin=%.3f morceaux="%s"' % (blocs[0], blocs[-1] + 0.01, m))
elif cmd == 'bilan':
    data = open(sys.argv[2], 'rb').read()
    a = array.array('h'); a.frombytes(data[:len(data) // 4 * 4])
    blocs = [i * 0.01 for i in range(len(a) * 2 // BLOC)
             if fort(data[i * BLOC:(i + 1) * BLOC])]
    e = etirements(blocs, 0.3)
    sature = a.count(32767) + a.count(-32767) + a.count(-32768)
    print('duree=%.2f sonore=%.2f crete=%d satures=%d' % (len(a) / 96000, sum(b - x for x, b in e),
          max(max(a, default=0), -min(a, default=0)), sature))
    print('etirements="%s"' % ' '.join('%.2f-%.2f' % (x, b) for x, b in e))
elif cmd == 'durees':
    BR = {1: [0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320],
          2: [0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160]}
    SR = {3: [44100, 48000, 32000], 2: [22050, 24000, 16000], 0: [11025, 12000, 8000]}
    for nom in sys.argv[3:]:
        b = open(os.path.join(sys.argv[2], nom + '.mp3'), 'rb').read()
        i = 0
        if b[:3] == b'ID3':
            i = 10 + ((b[6] & 127) << 21 | (b[7] & 127) << 14 | (b[8] & 127) << 7 | (b[9] & 127))
        t = 0.0
        while i + 4 <= len(b):
            if b[i] != 0xFF or (b[i + 1] & 0xE0) != 0xE0:
                i += 1; continue
            ver, couche = (b[i + 1] >> 3) & 3, (b[i + 1] >> 1) & 3
            bri, sri, bourre = b[i + 2] >> 4, (b[i + 2] >> 2) & 3, (b[i + 2] >> 1) & 1
            if ver == 1 or couche != 1 or bri in (0, 15) or sri == 3:
                i += 1; continue
            sr = SR[ver][sri]; br = BR[1 if ver == 3 else 2][bri] * 1000
            t += (1152 if ver == 3 else 576) / sr
            i += (144 if ver == 3 else 72) * br // sr + bourre
        print('d_%s=%.3f' % (nom.replace("'", '_'), t))
FIN
}

# Starts the program in the content folder $1, its sound written to $tmp/son.raw.
lancer() {
  rm -f "$tmp/son.raw"
  (cd "$1" && SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$tmp/son.raw" exec "$build/kimbalo") \
    >"$tmp/stdout" 2>"$tmp/stderr" &
  pid=$!
  fen=""
  for _ in $(seq 100); do
    for w in $(xdotool search --onlyvisible --name '^Kimbalo$' 2>/dev/null); do
      eval "$(xdotool getwindowgeometry --shell "$w")"
      if [ "$WIDTH" = 792 ] && [ "$HEIGHT" = 573 ]; then
        fen=$w fx=$X fy=$Y
      fi
    done
    [ -n "$fen" ] && return 0
    kill -0 "$pid" 2>/dev/null || echec "le programme s'est arrêté au démarrage"
    sleep 0.1
  done
  echec "fenêtre principale de 792x573 introuvable"
}

vivant() { kill -0 "$pid" 2>/dev/null; }

# Ends the program if it is still there (only the one this test started).
arreter() {
  if [ -n "${pid:-}" ] && vivant; then
    kill "$pid" 2>/dev/null
    sleep 0.5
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

taille_son() { stat -c %s "$tmp/son.raw" 2>/dev/null || echo 0; }

# Waits until the sound that follows byte $1 has been heard to its end (half a
# second of silence afterwards: the recordings have inner pauses of up to a third).
# Sets debut, fin, duree and morceaux.
rafale() {
  eval "$(python3 "$tmp/son.py" rafale "$tmp/son.raw" "$1" "${2:-0.5}" "${3:-8}")"
  if [ "$debut" = -1 ]; then
    duree=0
  else
    duree=$(python3 -c "print('%.3f' % ($fin - $debut))")
  fi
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

# $1 within [$2, $3] (decimals).
entre() { python3 -c "import sys; sys.exit(0 if $2 <= $1 <= $3 else 1)"; }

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
