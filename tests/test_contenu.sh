#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The built content folder is complete: every record, picture, recording and
# decoration the program can ask for is there and decodes, every recording has
# its lead, pause and loudness, and no two items of one exercise sound alike
# unless the distractor rules keep them apart. Those pairs are exactly the ones
# below: a reading that changes (« am » said /am/ again) or a pair the rules do
# not cover shows here.
set -uo pipefail
source_dir="$(cd "$(dirname "$0")/.." && pwd)"
sortie="$(QT_QPA_PLATFORM=offscreen "$1/kimbalo-data" check "$1/data" --contenu "$source_dir/content")"
etat=$?
printf '%s\n' "$sortie" | grep -v '^Homophones tenus'
[ "$etat" -eq 0 ] || exit 1

attendu="$(cat <<'PAIRES'
repere0.lec 7 minua majuA
repere0.lec 7 minue majuE
repere0.lec 7 minui majuI
repere0.lec 7 minuo majuO
repere0.lec 7 minuu majuU
repere0.lec 8 minuy majuY
repere0.lec 8 minub majuB
repere0.lec 8 minuc majuC
repere0.lec 8 minud majuD
repere0.lec 8 minuf majuF
repere0.lec 9 minug majuG
repere0.lec 9 minuh majuH
repere0.lec 9 minuj majuJ
repere0.lec 9 minul majuL
repere0.lec 9 minum majuM
repere0.lec 10 minun majuN
repere0.lec 10 minup majuP
repere0.lec 10 minur majuR
repere0.lec 10 minus majuS
repere0.lec 10 minut majuT
repere1.lec 1 eau au
repere1.lec 1 an en
repere1.lec 1 an am
repere1.lec 1 en am
repere1.lec 2 to tau
PAIRES
)"
obtenu="$(printf '%s\n' "$sortie" | sed -n 's/^Homophones tenus à l.écart : donnees.\(repere[0-9]\.lec\), exercice \([0-9]*\) : « \(.*\) » et « \(.*\) » se disent.*/\1 \2 \3 \4/p')"
if [ "$(sort <<< "$obtenu")" != "$(sort <<< "$attendu")" ]; then
  echo "Homophones tenus à l'écart par les intrus : la liste a changé"
  diff <(sort <<< "$attendu") <(sort <<< "$obtenu")
  exit 1
fi
echo "$(wc -l <<< "$obtenu") paires d'homophones, toutes tenues à l'écart par les intrus"
