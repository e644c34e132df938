#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# One whole exercise of each of the six categories, played on the real program
# with real clicks on a virtual screen. For every item the three answer pictures
# are found on the screen, at the category's place and width, and recognised
# among the exercise's picture files of the chosen script (handwriting switched
# on for some categories, off for others); the right one is the picture of the
# item whose recording the prompt said; the third item is first answered with
# one wrong picture and the sixth with two; each answer is heard (praise then the
# next item's prompt, timed against the recordings of that very item, or a
# correction), its mark shown in the colour of its tries; in the sentence
# category the sentence is shown under the pictures; after the tenth item come
# the closing words and the pupils again. The sounds last a tenth of their time
# (KIMBALO_ECHELLE_TEMPS, default 0.1) and are told by the player's journal; the
# end-to-end test keeps the real-time check of the sound itself.
set -uo pipefail
build=$(cd "$1" && pwd)
ici=$(cd "$(dirname "$0")" && pwd)
. "$ici/pilote_x11.sh"
preparer "$0" "$@"
donnees=$build/data
echelle_temps=${KIMBALO_ECHELLE_TEMPS:-0.1}

# The exercise's content and what the screen shows, read by a helper:
# "prepare DATA CAT EX": the ten records, their pictures in both scripts and the
#   lengths of what can be said for each item, into $tmp/ex.json;
# "etat PPM SCRIPT ANCIEN": what the window shows: for each answer box the item
#   whose picture fills it (-1: none of them) and its script (m, a, or = when both
#   scripts have the same picture), the slots worth trying first (those that the
#   drawing rules allow to be the right one, then the others), the colours of the
#   marks of items 1 to 9 and the count of navy pixels under the pictures;
# "invite DUREE ITEM LOUANGE": is DUREE the length of a praise (LOUANGE 1) or of
#   nothing (0) followed by the prompt of item ITEM? exit status 0 if so;
# "fin DUREE": praise, "finexe", a remark, "eleve"?
# "item NAME...": the items whose prompt is among the recordings NAME... heard.
cat >"$tmp/ex.py" <<'FIN'
import functools, json, os, re, subprocess, sys

NON_NUL = re.compile(b'[^\\x00]')

@functools.lru_cache(maxsize=None)
def bmp(chemin):
    b = open(chemin, 'rb').read()
    deb = int.from_bytes(b[10:14], 'little')
    l, h = int.from_bytes(b[18:22], 'little', signed=True), int.from_bytes(b[22:26], 'little', signed=True)
    bpp = int.from_bytes(b[28:30], 'little')
    if bpp != 24 or int.from_bytes(b[30:34], 'little') != 0:
        sys.exit('%s : format BMP non lu par le test' % chemin)
    pas = (l * 3 + 3) & ~3
    lignes = []
    for y in range(abs(h)):
        yy = abs(h) - 1 - y if h > 0 else y
        r = b[deb + yy * pas:deb + yy * pas + l * 3]
        rgb = bytearray(l * 3)
        rgb[0::3], rgb[1::3], rgb[2::3] = r[2::3], r[1::3], r[0::3]
        lignes.append(bytes(rgb))
    return l, abs(h), lignes

def ppm(chemin):
    b = open(chemin, 'rb').read()
    champs, i = [], 0
    while len(champs) < 4:
        while b[i:i + 1].isspace(): i += 1
        j = i
        while not b[j:j + 1].isspace(): j += 1
        champs.append(b[i:j]); i = j
    assert champs[0] == b'P6' and champs[3] == b'255'
    return int(champs[1]), int(champs[2]), b[i + 1:]

def lenteur(noms):
    son = os.environ['pilote_py']
    # The data folders are read blind to letter case, like the program does.
    fichiers = os.listdir(os.path.join(os.environ['donnees'], 'sons'))
    exacts = {f[:-4] for f in fichiers if f.endswith('.mp3')}
    plies = {f[:-4].lower(): f[:-4] for f in fichiers if f.endswith('.mp3')}
    noms = [n if n in exacts else plies.get(n.lower(), n) for n in noms]
    out = subprocess.run([sys.executable, son, 'durees', os.path.join(os.environ['donnees'], 'sons')] + noms,
                         capture_output=True, text=True, check=True).stdout.split()
    return [float(l.split('=')[-1]) for l in out]

# Sentence number (1 to 250) -> recording number (1 to 140).
TABLE = [(1, 90, 1), (91, 95, 16), (96, 100, 41), (101, 150, 91), (151, 155, 76), (156, 160, 56),
         (161, 165, 16), (166, 170, 36), (171, 175, 61), (176, 180, 41), (181, 185, 6), (186, 190, 1),
         (191, 195, 71), (196, 200, 46), (201, 205, 21), (206, 210, 91), (211, 215, 66), (216, 220, 1),
         (221, 225, 101), (226, 230, 51), (231, 235, 86), (236, 240, 136), (241, 245, 31), (246, 250, 6)]
def enregistrement(s):
    for a, b, r in TABLE:
        if a <= s <= b: return r + s - a

LOUANGES = ['ocbien', 'super', 'genial', 'cjuste']
REMARQUES = ['tbien', 'cbien', 'faute']

def proche(d, total):
    return total - 0.45 <= d <= total + 0.1

fjson = os.path.join(os.environ['tmp'], 'ex.json')

def commande(argv):
    cmd = argv[1]
    if cmd == 'prepare':
        data, cat, ex = argv[2], int(argv[3]), int(argv[4])
        b = open(os.path.join(data, 'donnees', 'repere%d.lec' % cat), 'rb').read()
        recs = []
        for i in range(10):
            n = (ex - 1) * 10 + i
            r = b[n * 11:n * 11 + 11]
            recs.append(r[1:1 + r[0]].decode('cp1252'))
        images = {}
        for s, dossier in (('m', 'manuelle'), ('a', 'anglaise')):
            images[s] = [os.path.join(data, 'images', dossier, ('eau2' if cat == 4 and t == 'eau' else t) + '.bmp')
                         for t in recs]
        # What each item's prompt can be: the instruction and the word, or in the
        # sentence category the instruction and one of the item's five sentences.
        if cat < 5:
            mots = [t[4] if t[:4] in ('minu', 'maju') else t for t in recs]
            d = lenteur(['clique'] + mots)
            invites = [[d[0] + d[1 + i]] for i in range(10)]
            dits = [[m.lower()] for m in mots]
        else:
            noms = ['p%03d' % enregistrement((ex - 1) * 50 + i * 5 + v + 1) for i in range(10) for v in range(5)]
            d = lenteur(['choisim'] + noms)
            invites = [[d[0] + x for x in d[1 + 5 * i:6 + 5 * i]] for i in range(10)]
            dits = [noms[5 * i:5 * i + 5] for i in range(10)]
        autres = dict(zip(LOUANGES + REMARQUES + ['finexe', 'eleve'],
                          lenteur(LOUANGES + REMARQUES + ['finexe', 'eleve'])))
        json.dump({'cat': cat, 'ex': ex, 'recs': recs, 'images': images, 'invites': invites, 'autres': autres,
                   'dits': dits}, open(fjson, 'w'))
        print(' '.join("'%s'" % t.replace("'", "'\\''") for t in recs))
    elif cmd == 'etat':
        e = json.load(open(fjson))
        cat, ex = e['cat'], e['ex']
        script, ancien = argv[3], int(argv[4])
        W, H, px = ppm(argv[2])
        large = cat in (3, 4)
        w = 154 if large else 104
        gauches = (82, 318, 554) if large else (120, 344, 568)
        cand = []
        for s in 'ma':
            for i, chemin in enumerate(e['images'][s]):
                l, h, lignes = bmp(chemin)
                if (l, h) != (w, 54):
                    sys.exit('%s : %dx%d au lieu de %dx54' % (chemin, l, h, w))
                cand.append((s, i, lignes))
        seuil = w * 54 // 100
        def ecart(x0, lignes):
            n = 0
            for y, ligne in enumerate(lignes):
                o = ((191 + y) * W + x0) * 3
                z = px[o:o + w * 3]
                if z == ligne: continue
                # Only the pixels that differ at all are looked at, found by the regular
                # expression engine: the pictures share most of their white.
                xor = (int.from_bytes(z, 'little') ^ int.from_bytes(ligne, 'little')).to_bytes(len(z), 'little')
                vu = -1
                for m in NON_NUL.finditer(xor):
                    k = m.start() - m.start() % 3
                    if k == vu: continue
                    vu = k
                    if abs(z[k] - ligne[k]) > 40 or abs(z[k + 1] - ligne[k + 1]) > 40 or abs(z[k + 2] - ligne[k + 2]) > 40:
                        n += 1
                        if n > seuil: return n
            return n
        items, scripts = [], []
        for x0 in gauches:
            trouves = [(ecart(x0, lg), s, i) for s, i, lg in cand]
            bons = [t for t in trouves if t[0] <= seuil]
            if not bons:
                items.append(-1); scripts.append('?'); continue
            meilleur = min(bons)
            items.append(meilleur[2])
            memes = {s for n, s, i in bons if i == meilleur[2] and n == meilleur[0]}
            scripts.append('=' if len(memes) == 2 else meilleur[1])
        # The drawing rules: the item is never the one asked just before, the two
        # others are never the item itself, and the exercises with look-alike items
        # keep some of them apart.
        interdits = {}
        if cat == 0 and ex == 7:
            interdits = {t: {t + 5} for t in range(10)}
        elif cat == 0 and ex in (8, 9, 10):
            interdits = {t: {t - 1, t + 1} for t in range(10)}
        elif cat == 1 and ex == 1:
            interdits = {3: {5, 7}, 5: {3, 7}, 7: {3, 5}, 1: {9}, 9: {1}}
        elif cat == 1 and ex == 2:
            interdits = {2: {3}, 3: {2}}
        possibles = []
        for r in range(3):
            t = items[r]
            autres = [items[s] for s in range(3) if s != r]
            if t >= 0 and t != ancien and t not in autres and not (set(autres) & interdits.get(t, set())):
                possibles.append(r)
        marques = []
        for k in range(9):
            o = ((186 - 12 * k) * W + 779) * 3
            marques.append('%d,%d,%d' % tuple(px[o:o + 3]))
        marine = 0
        for y in range(299, 350):
            o = y * W * 3
            for x in range(130, 590):
                r, g, b = px[o + 3 * x:o + 3 * x + 3]
                if b >= 90 and r <= 70 and g <= 70: marine += 1
        print('items=(%s) scripts=(%s) possibles=(%s) marques=(%s) marine=%d' % (
            ' '.join(map(str, items)), ' '.join(scripts), ' '.join(map(str, possibles)),
            ' '.join(marques), marine))
    elif cmd == 'invite':
        e = json.load(open(fjson))
        d, item, louange = float(argv[2]), int(argv[3]), argv[4] == '1'
        avant = [e['autres'][l] for l in LOUANGES] if louange else [0.0]
        sys.exit(0 if any(proche(d, a + p) for a in avant for p in e['invites'][item]) else 1)
    elif cmd == 'item':
        e = json.load(open(fjson))
        entendus = {n.lower() for n in argv[2:]}
        print(' '.join(str(i) for i, dits in enumerate(e['dits']) if entendus & set(dits)))
    elif cmd == 'fin':
        e = json.load(open(fjson))
        d, a = float(argv[2]), e['autres']
        sys.exit(0 if any(proche(d, a[l] + a['finexe'] + a[r] + a['eleve']) for l in LOUANGES for r in REMARQUES) else 1)

# "serveur": one process for the whole walk, reading one command a line (its
# words separated by tabs) and answering with its output, then a line of \x1e and
# the exit status (the shell's ex below): starting the interpreter for each
# question would cost more than the question.
if sys.argv[1:] == ['serveur']:
    for ligne in sys.stdin:
        try:
            commande(['ex'] + ligne.rstrip('\n').split('\t'))
            code = 0
        except SystemExit as e:
            code = e.code if isinstance(e.code, int) else 1
            if isinstance(e.code, str):
                print(e.code, file=sys.stderr)
        print('\x1e%d' % code, flush=True)
else:
    commande(sys.argv)
FIN
export tmp donnees pilote_py
coproc EX { python3 "$tmp/ex.py" serveur; }
ex() {
  local IFS=$'\t' ligne sortie=()
  printf '%s\n' "$*" >&"${EX[1]}"
  while IFS= read -r ligne <&"${EX[0]}"; do
    if [[ $ligne == $'\x1e'* ]]; then
      [ ${#sortie[@]} = 0 ] || printf '%s\n' "${sortie[@]}"
      return "${ligne#$'\x1e'}"
    fi
    sortie+=("$ligne")
  done
  echec "la lecture de l'écran s'est arrêtée"
}

sons=$donnees/sons
eval "$(python3 "$pilote_py" durees "$sons" eleve choiexe faux trompe passa recomm)"
corrige() {  # a correction?
  local s
  for s in "$d_faux" "$d_trompe" "$d_passa" "$d_recomm"; do proche "$1" "$s" && return 0; done
  return 1
}
teinte() {  # vert, jaune or rouge, from "r,g,b"
  local r g b
  IFS=, read -r r g b <<<"$1"
  if [ "$g" -gt $((r + 50)) ] && [ "$g" -gt $((b + 50)) ]; then echo vert
  elif [ "$r" -gt $((g + 80)) ] && [ "$r" -gt $((b + 80)) ]; then echo rouge
  elif [ "$r" -gt 150 ] && [ "$g" -gt 120 ] && [ "$b" -lt $((g - 60)) ]; then echo jaune
  else echo "?"; fi
}

# ---- Start: the pupils after the welcome tune ----
debut_test=$(date +%s.%N)
lancer "$donnees"
rafale 0 0.6 10
[ "$debut" != -1 ] || echec "aucun air d'accueil"
rafale "$suite" 0.6 10
proche "$duree" "$d_eleve" || echec "« eleve » de $duree s au lieu de $d_eleve s au démarrage"
ecran
zone eleves 146 431 528 142
zone coin_anglaise 708 0 84 66
ecran_eleves() {
  ecran
  zone e 146 431 528 142
  pareil e eleves 50
}
coin_script() {  # coin_script a|m: the corner picture shows the default script, or not
  ecran
  zone c 708 0 84 66
  if [ "$1" = a ]; then pareil c coin_anglaise 100; else ! pareil c coin_anglaise 100; fi
}

script=a    # the script of the pictures: a (default) or m (handwriting)
ancien=-1   # the item asked last, whose index the next drawing avoids
jouer() {  # jouer CATEGORY EXERCISE SCRIPT
  local cat=$1 num=$2 voulu=$3 item essai trouve erreurs fautes=0 k t attendu
  if [ "$voulu" != "$script" ]; then
    clic 750 33
    jusqua coin_script "$voulu" || echec "le bouton d'écriture ne change pas d'image"
    script=$voulu
  fi
  local liste
  liste=$(ex prepare "$donnees" "$cat" "$num") || echec "catégorie $cat : contenu illisible"
  eval "recs=($liste)"
  echo "catégorie $cat, exercice $num ($([ "$script" = m ] && echo manuelle || echo anglaise)) : ${recs[*]}"

  clic_et_ecoute $((146 + 88 * cat + 43)) 500
  proche "$duree" "$d_choiexe" || echec "élève $cat : $duree s au lieu de « choiexe »"
  ecran_eleves && echec "élève $cat : les élèves restent affichés"
  clic_et_ecoute $((44 + 148 * ((num - 1) % 5) + 20)) $((160 + 40 * ((num - 1) / 5)))
  local invite=$duree louange=0 morceaux_invite=$morceaux noms_invite=$noms
  ecran
  local fond=() permis vus ordre
  fenetre_ppm f
  eval "$(ex etat "$tmp/f.ppm" "$script" "$ancien")" || echec "catégorie $cat : écran illisible"
  fond=("${marques[@]}")
  for item in $(seq 10); do
    # items, scripts, possibles and marques describe the screen of this item.
    for k in 0 1 2; do
      [ "${items[$k]}" -ge 0 ] ||
        echec "catégorie $cat, item $item : la case $((k + 1)) ne montre aucune image de l'exercice à sa place et à sa largeur"
      [ "${scripts[$k]}" = "$script" ] || [ "${scripts[$k]}" = "=" ] ||
        echec "catégorie $cat, item $item : image « ${recs[${items[$k]}]} » dans la mauvaise écriture (${scripts[$k]} au lieu de $script)"
    done
    if [ "$cat" = 5 ]; then
      [ "$marine" -ge 100 ] || echec "item $item : pas de phrase sous les images ($marine points)"
    else
      [ "$marine" -le 10 ] || echec "catégorie $cat : du texte sous les images ($marine points)"
    fi
    for k in $(seq 9); do
      if [ "$k" -ge "$item" ] && [ "${marques[$((k - 1))]}" != "${fond[$((k - 1))]}" ]; then
        echec "catégorie $cat, item $item : la marque $k est visible avant son tour"
      fi
    done
    vus=("${items[@]}") permis=" ${possibles[*]} " ordre=()
    # The right slot shows the item that was asked; wrong ones first on the
    # third and the sixth item, for a correction and a yellow and a red mark.
    # (Two items may share a recording, a small and a capital letter: then the
    # one shown, or if both are, the slots in turn as the drawing rules allow.)
    local dits bon="" n=0
    read -ra dits <<<"$(ex item $noms_invite)"
    [ "${#dits[@]}" -gt 0 ] || echec "catégorie $cat, item $item : la question « $noms_invite » n'est celle d'aucun élément"
    for k in 0 1 2; do
      [[ " ${dits[*]} " == *" ${items[$k]} "* ]] && bon=$k n=$((n + 1))
    done
    [ "$n" -gt 0 ] || echec "catégorie $cat, item $item : « ${recs[${dits[0]}]} » est demandé mais dans aucune case (images ${items[*]})"
    if [ "$n" = 1 ]; then
      for k in 0 1 2; do
        [ "$k" = "$bon" ] && continue
        if { [ "$item" = 3 ] && [ "${#ordre[@]}" = 0 ]; } || [ "$item" = 6 ]; then ordre+=("$k"); fi
      done
      ordre+=("$bon")
    else
      ordre=("${possibles[@]}")
      for k in 0 1 2; do [[ "$permis" == *" $k "* ]] || ordre+=("$k"); done
    fi
    trouve="" erreurs=0
    for essai in "${ordre[@]}"; do
      clic_et_ecoute $(((cat == 3 || cat == 4 ? 82 + 236 * essai + 77 : 120 + 224 * essai + 52))) 218
      if [ "$item" -lt 10 ]; then
        ecran
        fenetre_ppm f
        # Read as if this click was right: then it is the next item's screen.
        eval "$(ex etat "$tmp/f.ppm" "$script" "${vus[$essai]}")"
        [ "${marques[$((item - 1))]}" != "${fond[$((item - 1))]}" ] && trouve=1
      else
        ecran_eleves && trouve=1
      fi
      [ -n "$trouve" ] && break
      corrige "$duree" || echec "catégorie $cat, item $item : mauvaise réponse suivie de $duree s, pas d'une correction ($morceaux)"
      [ "${items[*]}" = "${vus[*]}" ] || echec "catégorie $cat, item $item : les images changent après une mauvaise réponse"
      erreurs=$((erreurs + 1))
    done
    [ -n "$trouve" ] || echec "catégorie $cat, item $item : aucune image n'est la bonne"
    t=${vus[$essai]}
    [[ "$permis" == *" $essai "* ]] ||
      echec "catégorie $cat, item $item : la bonne image « ${recs[$t]} » (case $((essai + 1))) contredit les règles du tirage (images ${vus[*]}, précédent $ancien)"
    ex invite "$invite" "$t" "$louange" ||
      echec "catégorie $cat, item $item (« ${recs[$t]} ») : $invite s entendues au lieu de $([ $louange = 1 ] && echo "louange et ")la question ($morceaux_invite)"
    if [ "$item" -lt 10 ]; then
      case $erreurs in 0) attendu=vert ;; 1) attendu=jaune ;; *) attendu=rouge ;; esac
      [ "$(teinte "${marques[$((item - 1))]}")" = "$attendu" ] ||
        echec "catégorie $cat, item $item : marque ${marques[$((item - 1))]} après $erreurs erreur(s), pas $attendu"
    fi
    ancien=$t fautes=$((fautes + erreurs))
    invite=$duree louange=1 morceaux_invite=$morceaux noms_invite=$noms
    if [ "$item" = 10 ]; then
      ex fin "$duree" || echec "catégorie $cat : fin d'exercice de $duree s, pas louange + « finexe » + remarque + « eleve » ($morceaux)"
    fi
  done
  echo "  $fautes erreur(s), retour aux élèves"
}

jouer 0 8 a
jouer 1 1 m
jouer 2 7 a
jouer 3 10 a
jouer 4 4 m
jouer 5 3 a
vivant || echec "le programme s'est arrêté"
bilan_son
[ "$satures" = 0 ] || echec "$satures sons joués les uns sur les autres"
echo "catégories : réussi en $(python3 -c "print('%.0f' % ($(date +%s.%N) - $debut_test))") s"
