#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every syllable of content/categorie1.txt, after content/prononciation.txt, must
# come out of espeak-ng's French voice as the sound a French reader gives it
# (listed below in espeak-ng's phoneme names, stress marks left out). A syllable
# missing from the list fails too: a new one must be checked by ear and listed.
set -uo pipefail
source_dir="$(cd "$(dirname "$0")/.." && pwd)"
contenu="$source_dir/content"

declare -A attendu=(
  [on]="O~" [eau]="o" [ou]="u" [an]="A~" [or]="Or" [en]="A~" [ur]="yr" [am]="am" [eu]="Y" [au]="o"
  [ta]="ta" [ti]="ti" [to]="to" [tau]="to" [tu]="ty" [tor]="tOr" [tir]="tir" [ten]="tA~" [tou]="tu" [ton]="tO~"
  [la]="la" [le]="l@" [il]="il" [al]="al" [lu]="ly" [ul]="yl" [ol]="Ol" [lo]="lo" [li]="li" [el]="El"
  [ba]="ba" [bu]="by" [bo]="bo" [bi]="bi" [be]="b@" [vo]="vo" [vi]="vi" [uv]="yv" [va]="va" [ev]="Ev"
  [ma]="ma" [mu]="my" [me]="m@" [om]="Om" [ci]="si" [ce]="s@" [do]="do" [ed]="Ed" [du]="dy"
  [man]="mA~" [dan]="dA~" [cen]="sA~" [vou]="vu" [si]="si" [as]="as" [mi]="mi" [di]="di" [mo]="mo" [em]="Em"
  [ga]="ga" [gu]="gy" [fa]="fa" [ef]="Ef" [fu]="fy" [ja]="Za" [ji]="Zi" [jau]="Zo" [jou]="Zu" [mou]="mu"
  [na]="na" [nou]="nu" [pan]="pA~" [un]="W~" [nan]="nA~" [ni]="ni" [fan]="fA~" [uf]="yf"
  [pa]="pa" [pou]="pu" [ep]="Ep" [ap]="ap" [pi]="pi" [rou]="ru" [ra]="ra" [ir]="ir" [ran]="rA~"
  [sou]="su" [san]="sA~" [os]="Os" [reau]="ro" [ron]="rO~" [tan]="tA~" [us]="ys"
)

# "nom = texte" lines of the pronunciation table.
declare -A table=()
while IFS= read -r ligne; do
  ligne="${ligne%%$'\r'}"
  [[ -z "${ligne// }" || "$ligne" == \#* ]] && continue
  nom="$(echo "${ligne%%=*}" | xargs)"
  texte="$(echo "${ligne#*=}" | sed 's/^ *//;s/ *$//')"
  table[$nom]="$texte"
done < "$contenu/prononciation.txt"

syllabes="$(grep -v '^#' "$contenu/categorie1.txt" | sed -n 's/^ *[0-9]* *: *//p' | tr ',' '\n' | sed 's/^ *//;s/ *$//' | grep -v '^$' | sort -u)"
[ -n "$syllabes" ] || { echo "aucune syllabe lue dans categorie1.txt"; exit 1; }

echecs=0
n=0
while IFS= read -r s; do
  n=$((n + 1))
  texte="${table[$s]:-$s}"
  brut="$(espeak-ng -q -x -v fr "$texte" | tr -d '\n')"
  # Stress and length marks, pauses and spaces are not part of the sound.
  obtenu="$(printf '%s' "$brut" | sed "s/_[!|]//g; s/[',: -]//g")"
  if [ -z "${attendu[$s]+x}" ]; then
    echo "ÉCHEC $s : son attendu non listé (espeak-ng dit « $brut »)"
    echecs=$((echecs + 1))
  elif [ "$obtenu" != "${attendu[$s]}" ]; then
    echo "ÉCHEC $s : espeak-ng dit « $brut » pour « $texte », attendu « ${attendu[$s]} »"
    echecs=$((echecs + 1))
  fi
done <<< "$syllabes"
echo "$n syllabes vérifiées, $echecs échec(s)"
[ "$echecs" -eq 0 ]
