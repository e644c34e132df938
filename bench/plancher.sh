#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Kimbalo beside the floor of its toolkit, measured in the same run on a virtual
# screen. The floor (bench/plancher.cpp) is a bare Qt Widgets window of the
# board's size with SDL's sound started: what any such program pays.
#  - start: from the process start to the first window mapped (MapNotify seen on
#    the root window by bench/lancement.py); one warm-up, then KIMBALO_ESSAIS runs
#    (5 by default) of each program, alternated; medians;
#  - memory: peak resident size (VmHWM) one second after the window is mapped
#    (and, for Kimbalo, again once the pupil screen has shown, with what it
#    holds beyond the floor, file by file, from /proc/PID/smaps); beside the
#    floor and beside the garnished floor (plancher_garni: the same window
#    showing the board's background and a caption, with an SQLite file open);
#  - idle: CPU time and wake-ups of every thread over 10 s (bench/fils.py), on the
#    pupil screen with the pointer resting inside the window (3 s after its last
#    move), then outside it, then with the dancing letters switched off; in a
#    window, then in full screen (--plein-ecran); the floor, pointer inside, still
#    and then playing a dancing letter's animation (plancher --anime), at its size
#    and at the full-screen size: Kimbalo's letter cases are given as ratios to those;
#  - the fixed captions, as the program shows them (drawn ahead by the content
#    builder) and as plain labels drawn from the fonts: what each adds to a first
#    drawing in a fresh process (bench/bench_legendes.cpp), in time and in peak
#    memory, medians.
# Then the guard rails, each a ratio to a floor measured in this run, each
# with its verdict; the script fails if one is not held.
# Sound through SDL_AUDIODRIVER (dummy by default) for both programs.
# Usage: bench/plancher.sh [BUILD_DIR]   (default: build)
set -uo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$racine/build}" && pwd)

if [ -z "${KIMBALO_ECRAN_VIRTUEL:-}" ]; then
  for outil in Xvfb xdotool python3; do
    command -v "$outil" >/dev/null || { echo "$outil absent" >&2; exit 1; }
  done
  (cd "$racine" && flock /tmp/kimbalo-build.lock cmake --build "$build" -j2 --target kimbalo plancher plancher_garni bench_legendes >/dev/null) ||
    { echo "construction impossible" >&2; exit 1; }
  KIMBALO_ECRAN_VIRTUEL=1 exec "$racine/tests/sous_xvfb.sh" 1024x768 "$0" "$build"
fi
unset QT_QPA_PLATFORM
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
# A runtime folder of our own: a Kimbalo of the user's does not count as running here.
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
trap 'arreter; rm -rf "$XDG_RUNTIME_DIR"' EXIT
essais=${KIMBALO_ESSAIS:-5}
pid=""
garde_fous=()
echecs=0
# garde NAME VALUE LIMIT: the guard rail VALUE <= LIMIT, kept for the summary.
garde() {
  local verdict=RÉUSSI
  python3 -c "import sys; sys.exit(0 if $2 <= $3 else 1)" || { verdict=ÉCHEC; echecs=$((echecs + 1)); }
  garde_fous+=("$verdict  $1 : $2 (limite $3)")
}

arreter() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
    kill "$pid" 2>/dev/null
    for _ in $(seq 20); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
    kill -9 "$pid" 2>/dev/null
  fi
  pid=""
}
mediane() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ratio() { python3 -c "print('%.2f' % ($1 / $2))"; }
mo() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }  # ko -> Mo, one decimal
# Starts $2... in folder $1; sets ms (start to map) and pid.
lancer() {
  read -r ms pid < <(python3 "$racine/bench/lancement.py" "$@")
  [ "$ms" != - ] || { echo "pas de fenêtre : $*" >&2; exit 1; }
}
hwm() { awk '/VmHWM/ { print $2 }' "/proc/$pid/status"; }
# Resident kilobytes by what they map: each file by its name, and the process's
# own memory (heap, anonymous maps, the window's pixels shared with the X server)
# as one: the floor keeps those in shared memory, Kimbalo in its own.
repartition() {
  awk '/^[0-9a-f]+-[0-9a-f]+ / { n = $6; if (n == "" || n ~ /^\[/ || n ~ /^\/SYSV|^memfd:/) n = "mémoire propre"; else sub(/.*\//, "", n) }
    /^Rss:/ { r[n] += $2 } END { for (k in r) print k "\t" r[k] }' "/proc/$pid/smaps"
}
# What Kimbalo ($1) holds beyond the floor ($2), 64 ko or more, largest first.
ecarts() {
  awk -F'\t' 'NR == FNR { p[$1] = $2; next } { d[$1] = $2 - p[$1]; delete p[$1] }
    END { for (k in p) d[k] = -p[k]
          for (k in d) { t += d[k]; if (d[k] >= 64 || d[k] <= -64) printf "%+d\t%s\n", d[k], k }
          printf "%+d\ttotal\n", t }' "$2" "$1" | sort -t$'\t' -k1,1gr |
    awk -F'\t' '{ printf "    %+6d ko  %s\n", $1, $2 }'
}

declare -A t m
plancher=("$build" "$build/plancher")
garni=("$build" "$build/plancher_garni" --garni "$build/data/donnees/imgfond16m.bmp")
kimbalo=("$build/data" "$build/kimbalo")
echo "== Démarrage et mémoire : 1 essai de chauffe puis $essais essais de chaque programme, en alternance"
for essai in $(seq 0 "$essais"); do
  for prog in plancher garni kimbalo; do
    declare -n cmd=$prog
    lancer "${cmd[@]}"
    sleep 1
    h=$(hwm)
    [ "$prog" = plancher ] && repartition >"$XDG_RUNTIME_DIR/plancher.rep"
    arreter
    [ "$essai" = 0 ] && continue
    t[$prog]+="$ms " m[$prog]+="$h "
  done
done
for prog in plancher garni kimbalo; do
  tm=$(printf '%s\n' ${t[$prog]} | mediane)
  mm=$(printf '%s\n' ${m[$prog]} | mediane)
  declare "tm_$prog=$tm" "mm_$prog=$mm"
  echo "  $prog : fenêtre affichée en $tm ms (${t[$prog]}ms), mémoire maximale $(mo "$mm") Mo ($mm ko)"
done
echo "  rapport démarrage $(ratio "$tm_kimbalo" "$tm_plancher")"
echo "  rapport mémoire $(ratio "$mm_kimbalo" "$mm_plancher")"
garde "fenêtre affichée, × la fenêtre nue" "$(ratio "$tm_kimbalo" "$tm_plancher")" 1.3
garde "mémoire maximale 1 s après l'affichage, × la fenêtre nue" "$(ratio "$mm_kimbalo" "$mm_plancher")" 1.35
echo "  rapport mémoire au plancher garni $(ratio "$mm_kimbalo" "$mm_garni") ; le plancher garni seul : $(ratio "$mm_garni" "$mm_plancher") × le plancher"

# Idle: N (default 1) windows of 10 s in a row; prints each window's total and
# the threads that woke in the median one, and keeps that median in `cpu`. This
# machine's neighbours make single windows differ by a third.
repos() {
  local n=${2:-1} releve totaux=() i
  echo "  $1 :"
  for i in $(seq "$n"); do
    releve[i]=$(python3 "$racine/bench/fils.py" "$pid" 10)
    totaux+=("$(awk 'NR == 1 { print $2, '"$i"' }' <<<"${releve[i]}")")
  done
  read -r cpu i < <(printf '%s\n' "${totaux[@]}" | sort -g | sed -n "$(((n + 1) / 2))p")
  reveils=$(awk 'NR == 1 { print $3 }' <<<"${releve[i]}")
  [ "$n" -gt 1 ] && echo "    médiane de $n fenêtres de 10 s ($(printf '%s\n' "${totaux[@]}" | cut -d' ' -f1 | paste -sd' ') CPU-s) :"
  awk 'NR == 1 { printf "    total %s CPU-s, %s réveils/s\n", $2, $3; next }
    $3 > 0 || $2 > 0 { printf "      fil %-16s %s CPU-s, %s réveils/s\n", $1, $2, $3 }' <<<"${releve[i]}"
}
echo "== Repos : fenêtres de 10 s (3 de suite, médiane, pour la lettre dansante)"
lancer "${plancher[@]}"
sleep 2
xdotool mousemove 512 384
repos "plancher, pointeur dans la fenêtre"
arreter
# The same window playing a dancing letter's animation the way a bare program
# would: what any program showing that animation pays. First as the toolkit
# sends pixels by default (shared memory), then through the X socket as Kimbalo
# does (see app/main.cpp); Kimbalo is compared with the second.
gif="$build/data/donnees/1trans.gif"
lancer "${plancher[@]}" --anime "$gif"
sleep 2
xdotool mousemove 512 384
repos "plancher animé (la lettre dansante « 1trans.gif »), pointeur dans la fenêtre"
arreter
# The animated floor at scale $1, titled $2; further arguments go to the floor.
repos_anime() {
  local echelle=$1 titre=$2
  shift 2
  QT_XCB_NO_MITSHM=1 lancer "${plancher[@]}" --anime "$gif" --echelle "$echelle" "$@"
  sleep 2
  xdotool mousemove 512 384
  repos "$titre" 3
  arreter
}
repos_anime 1 "plancher animé, pixels par la prise X comme Kimbalo (QT_XCB_NO_MITSHM=1)"
cpu_anime_fenetre=$cpu
# In full screen the board, and the letter with it, is shown larger: by the
# factor that fits the 792 x 573 board in this 1024 x 768 screen.
echelle=$(python3 -c "print(min(1024 / 792, 768 / 573))")
repos_anime "$echelle" "plancher animé, lettre agrandie comme en plein écran (× ${echelle:0:5}), pixels par la prise X"
cpu_anime_plein=$cpu
# The pupil screen in a window, then in full screen (the board scaled to the
# 1024x768 screen: the frame then certainly scales it).
repos_kimbalo() {
  local ou=$1 plancher_anime=$2
  shift 2
  lancer "${kimbalo[@]}" "$@"
  sleep 12  # welcome tune, the pupils at 6 s and their prompt, the sound device closed after 1 s
  local h
  h=$(hwm)
  echo "  Kimbalo $ou, écran des élèves : mémoire maximale depuis le lancement $(mo "$h") Mo ($h ko)," \
    "$(ratio "$h" "$mm_plancher") × le plancher, $(ratio "$h" "$mm_garni") × le plancher garni"
  repartition >"$XDG_RUNTIME_DIR/kimbalo.rep"
  echo "    au-delà du plancher, mémoire résidente à cet instant, par fichier projeté :"
  ecarts "$XDG_RUNTIME_DIR/kimbalo.rep" "$XDG_RUNTIME_DIR/plancher.rep"
  eval "$(xdotool search --onlyvisible --name '^Kimbalo$' getwindowgeometry --shell 2>/dev/null | grep -E '^(X|Y)=')"
  xdotool mousemove $((X + 400)) $((Y + 300))
  sleep 3  # the pointer at rest: its animation ends the cycle it is in
  repos "Kimbalo $ou, écran des élèves, lettre dansante affichée, pointeur dans la fenêtre" 3
  echo "    rapport au plancher animé $(ratio "$cpu" "$plancher_anime")"
  garde "repos $ou avec la lettre dansante, × le plancher animé" "$(ratio "$cpu" "$plancher_anime")" 1.5
  xdotool mousemove 2 2
  sleep 1
  repos "Kimbalo $ou, pointeur hors de la fenêtre"
  # The popup menu's third item (accelerator d) hides the dancing letter.
  xdotool mousemove $((X + 400)) $((Y + 300)) click 3
  sleep 0.5
  xdotool key d
  sleep 3
  repos "Kimbalo $ou, lettres dansantes désactivées, pointeur dans la fenêtre"
  garde "réveils par seconde $ou, lettres dansantes désactivées, pointeur dans la fenêtre" "$reveils" 0
  xdotool mousemove 2 2
  # At rest for 3 s, as inside: in full screen (2, 2) is still on the window's
  # margin, where the animated pointer ends the cycle its move started.
  sleep 3
  repos "Kimbalo $ou, lettres dansantes désactivées, pointeur hors de la fenêtre"
  garde "réveils par seconde $ou, lettres dansantes désactivées, pointeur hors de la fenêtre" "$reveils" 0
  arreter
}
repos_kimbalo "en fenêtre" "$cpu_anime_fenetre"
repos_kimbalo "en plein écran" "$cpu_anime_plein" --plein-ecran

echo "== Légendes fixes : $essais essais, en alternance, chacun dans un nouveau processus"
sans=() avance=() polices=() ko_avance=() ko_polices=()
for essai in $(seq 0 "$essais"); do
  read -r s _ < <("$build/bench_legendes" sans)
  read -r a ka < <("$build/bench_legendes")
  read -r p kp < <("$build/bench_legendes" polices)
  [ "$essai" = 0 ] && continue
  sans+=("$s") avance+=("$a") polices+=("$p") ko_avance+=("$ka") ko_polices+=("$kp")
done
ms_sans=$(printf '%s\n' "${sans[@]}" | mediane)
ms_avance=$(printf '%s\n' "${avance[@]}" | mediane)
ms_polices=$(printf '%s\n' "${polices[@]}" | mediane)
cout_avance=$(python3 -c "print('%.1f' % ($ms_avance - $ms_sans))")
cout_polices=$(python3 -c "print('%.1f' % ($ms_polices - $ms_sans))")
echo "  première peinture sans légendes $ms_sans ms (${sans[*]})"
echo "  avec les légendes dessinées d'avance $ms_avance ms (${avance[*]}) : elles coûtent $cout_avance ms"
echo "  avec les légendes dessinées par les polices $ms_polices ms (${polices[*]}) : elles coûteraient $cout_polices ms"
# In memory: drawn from the fonts, the first text reads the fonts' configuration
# and files, which the program, its captions drawn ahead, reads only later.
ko_de_plus=$(($(printf '%s\n' "${ko_polices[@]}" | mediane) - $(printf '%s\n' "${ko_avance[@]}" | mediane)))
echo "  mémoire maximale avec les légendes dessinées par les polices : $(mo "$ko_de_plus") Mo de plus ($ko_de_plus ko) ;" \
  "le rapport mémoire de Kimbalo serait $(ratio "$((mm_kimbalo + ko_de_plus))" "$mm_plancher") (limite 1,35)"
garde "coût des légendes au lancement, dessinées d'avance, ms" "$cout_avance" 30

echo "== Garde-fous"
printf '  %s\n' "${garde_fous[@]}"
[ "$echecs" = 0 ] && echo "  tous tenus" || echo "  $echecs non tenu(s)"
exit $((echecs > 0))
