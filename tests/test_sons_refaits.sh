#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The recordings are remade only where their source changed, and remade the
# same: in a copy of the built recordings, a few of each kind are forgotten
# (letter, syllable, word, prompts with and without a pause, sentences, the
# tune, clicks); "kimbalo-data sons" remakes exactly those and leaves every
# other file as it was. The tune and the clicks come back byte for byte; the
# voice's between half and twice the length the full build gave them (the
# synthesiser carries a little of what it said before, so that its samples, and
# where the silences are cut, differ a little), and the builder has decoded
# each one it wrote.
# In the sanitized build, whose content is copied from the ordinary one, this is
# where the recordings' making runs under the sanitizers.
set -uo pipefail
build=$(cd "$1" && pwd)
source_dir="$(cd "$(dirname "$0")/.." && pwd)"
outil="$build/kimbalo-data"
[ -x "$outil" ] || { echo "kimbalo-data absent : $outil"; exit 77; }
sons="$build/data/sons"
[ -f "$sons/.signatures" ] || { echo "$sons/.signatures absent : construire le contenu"; exit 1; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/data"
cp -p -r "$sons" "$tmp/data/sons"

oublies=(a.mp3 ba.mp3 banane.mp3 eleve.mp3 clique.mp3 bravo.mp3 p001.mp3 p140.mp3 manege.mp3 click0.mp3 click6.mp3)
echec=0
for f in "${oublies[@]}"; do
  grep -q "^$f"$'\t' "$tmp/data/sons/.signatures" || { echo "$f absent de .signatures"; echec=1; }
done
[ "$echec" -eq 0 ] || exit 1
motif=$(printf '%s\n' "${oublies[@]}" | sed 's/[.]/[.]/; s/^/^/; s/$/\t/')
grep -v -f <(printf '%s\n' "$motif") "$sons/.signatures" >"$tmp/data/sons/.signatures"
rm -f "${oublies[@]/#/$tmp/data/sons/}"
# A file kept must not be written again: its time is set in the past.
touch -d '2001-01-01' "$tmp/data/sons/b.mp3"

sortie=$(QT_QPA_PLATFORM=offscreen "$outil" sons "$source_dir/content" "$tmp/data" 2>&1)
etat=$?
printf '%s\n' "$sortie"
[ "$etat" -eq 0 ] || { echo "kimbalo-data sons a échoué ($etat)"; exit 1; }
printf '%s\n' "$sortie" | grep -q "(${#oublies[@]} refaits," || { echo "attendu : ${#oublies[@]} refaits"; echec=1; }
for f in "${oublies[@]}"; do
  case $f in
    manege.mp3 | click*) cmp -s "$sons/$f" "$tmp/data/sons/$f" || { echo "$f refait autrement que par la construction"; echec=1; } ;;
    *)
      avant=$(stat -c %s "$sons/$f")
      apres=$(stat -c %s "$tmp/data/sons/$f" 2>/dev/null || echo 0)
      [ $((2 * apres)) -ge "$avant" ] && [ "$apres" -le $((2 * avant)) ] ||
        { echo "$f refait en $apres octets, $avant par la construction"; echec=1; } ;;
  esac
done
cmp -s "$sons/.signatures" "$tmp/data/sons/.signatures" || { echo ".signatures diffère après la reprise"; echec=1; }
[ "$(stat -c %Y "$tmp/data/sons/b.mp3")" = "$(date -d '2001-01-01' +%s)" ] || { echo "b.mp3 réécrit alors que sa source n'a pas changé"; echec=1; }
exit "$echec"
