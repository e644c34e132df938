#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# The sound side of tests/pilote_x11.sh: what the program said, read from SDL's
# disk driver capture or from the player's journal (dummy driver, scaled time).
#   rafale FILE FROM QUIET [WAIT]: waits for sound after byte FROM of the raw
#     capture, then for QUIET seconds of silence; prints debut=, fin= (seconds from
#     the start of the file), morceaux= (the loud stretches, split at gaps over
#     50 ms) and suite= (the byte where the next sound is to be looked for).
#   journal FILE FROM QUIET [WAIT]: the same from the journal's line at byte FROM;
#     a stretch is the recordings played one right after the other; also prints
#     duree= (the sum of their real lengths) and noms= (the recordings' names).
#   bilan FILE: loud stretches of the whole capture and the clipped samples.
#   bilan_journal FILE: the same from the journal; satures= counts the recordings
#     that began before the previous one had ended.
#   durees DIR NAME...: the length of each MP3 recording, from its frame headers.
import array
import os
import sys
import time

BLOC = 1920            # 10 ms of 48 kHz stereo 16-bit
PAR_S = 192000
SEUIL = 300            # well above dithering, well below any speech


def fort(b):
    a = array.array('h')
    a.frombytes(b)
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


def rafale(f, pos, calme, attente):
    pos -= pos % BLOC
    debut_attente = time.time()
    blocs = []
    # The device, closed while nothing plays, makes its file at the first sound:
    # on a loaded machine that may come after the window.
    while not os.path.exists(f):
        if time.time() - debut_attente > attente:
            print('debut=-1 fin=-1 morceaux="" suite=%d' % pos)
            return
        time.sleep(0.05)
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
        print('debut=-1 fin=-1 morceaux="" suite=%d' % pos)
    else:
        m = ' '.join('%.2f-%.2f' % (a, b) for a, b in etirements(blocs, 0.05))
        fin = '%.3f' % (blocs[-1] + 0.01)
        print('debut=%.3f fin=%s morceaux="%s" suite=%d' % (blocs[0], fin, m, int(float(fin) * PAR_S)))


def lignes_journal(f, pos=0):
    """Complete lines from byte `pos`: (start s, end s, real length s, name), and the byte after them."""
    try:
        with open(f, 'rb') as fh:
            fh.seek(pos)
            data = fh.read()
    except FileNotFoundError:
        return [], pos
    data = data[:data.rfind(b'\n') + 1]
    r = []
    for ligne in data.decode('cp1252').splitlines():
        a, b, d, nom = ligne.split(' ', 3)
        nom = nom.replace('\\', '/').rsplit('/', 1)[-1]
        if nom.lower().endswith('.mp3'):
            nom = nom[:-4]
        r.append((int(a) / 1000, int(b) / 1000, int(d) / 1000, nom))
    return r, pos + len(data)


def journal(f, pos, calme, attente):
    # Recordings of one sequence follow each other within milliseconds; the margin
    # only covers a busy machine, it is not a silence inside a recording.
    calme = max(calme, 0.3)
    debut_attente = time.time()
    vus = []
    while True:
        nouveaux, pos = lignes_journal(f, pos)
        vus += nouveaux
        if vus and time.time() >= vus[-1][1] + calme:
            break
        if not vus and time.time() - debut_attente > attente:
            break
        if time.time() - debut_attente > 60:
            break
        time.sleep(0.02)
    if not vus:
        print('debut=-1 fin=-1 duree=0 morceaux="" noms="" suite=%d' % pos)
        return
    origine = lignes_journal(f)[0][0][0]
    m = ' '.join('%s:%.2f' % (n, d) for a, b, d, n in vus)
    print('debut=%.3f fin=%.3f duree=%.3f morceaux="%s" noms="%s" suite=%d' % (
        vus[0][0] - origine, vus[-1][1] - origine, sum(d for a, b, d, n in vus), m,
        ' '.join(n for a, b, d, n in vus), pos))


def bilan(f):
    data = open(f, 'rb').read()
    a = array.array('h')
    a.frombytes(data[:len(data) // 4 * 4])
    blocs = [i * 0.01 for i in range(len(a) * 2 // BLOC)
             if fort(data[i * BLOC:(i + 1) * BLOC])]
    e = etirements(blocs, 0.3)
    sature = a.count(32767) + a.count(-32767) + a.count(-32768)
    print('duree=%.2f sonore=%.2f crete=%d satures=%d' % (len(a) / 96000, sum(b - x for x, b in e),
          max(max(a, default=0), -min(a, default=0)), sature))
    print('etirements="%s"' % ' '.join('%.2f-%.2f' % (x, b) for x, b in e))


def bilan_journal(f):
    vus = lignes_journal(f)[0]
    # The timestamps are whole milliseconds of the wall clock.
    chevauchements = sum(1 for p, s in zip(vus, vus[1:]) if s[0] < p[1] - 0.0015)
    duree = vus[-1][1] - vus[0][0] if vus else 0
    print('duree=%.2f sonore=%.2f crete=-1 satures=%d' % (duree, sum(b - a for a, b, d, n in vus),
          chevauchements))
    print('etirements="%s"' % ' '.join('%.2f-%.2f' % (a - vus[0][0], b - vus[0][0]) for a, b, d, n in vus))


def durees(dossier, noms):
    BR = {1: [0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320],
          2: [0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160]}
    SR = {3: [44100, 48000, 32000], 2: [22050, 24000, 16000], 0: [11025, 12000, 8000]}
    for nom in noms:
        b = open(os.path.join(dossier, nom + '.mp3'), 'rb').read()
        i = 0
        if b[:3] == b'ID3':
            i = 10 + ((b[6] & 127) << 21 | (b[7] & 127) << 14 | (b[8] & 127) << 7 | (b[9] & 127))
        t = 0.0
        while i + 4 <= len(b):
            if b[i] != 0xFF or (b[i + 1] & 0xE0) != 0xE0:
                i += 1
                continue
            ver, couche = (b[i + 1] >> 3) & 3, (b[i + 1] >> 1) & 3
            bri, sri, bourre = b[i + 2] >> 4, (b[i + 2] >> 2) & 3, (b[i + 2] >> 1) & 1
            if ver == 1 or couche != 1 or bri in (0, 15) or sri == 3:
                i += 1
                continue
            sr = SR[ver][sri]
            br = BR[1 if ver == 3 else 2][bri] * 1000
            t += (1152 if ver == 3 else 576) / sr
            i += (144 if ver == 3 else 72) * br // sr + bourre
        print('d_%s=%.3f' % (nom.replace("'", '_'), t))


def main(args):
    cmd = args[0]
    if cmd in ('rafale', 'journal'):
        attente = float(args[4]) if len(args) > 4 else 8.0
        (rafale if cmd == 'rafale' else journal)(args[1], int(args[2]), float(args[3]), attente)
    elif cmd == 'bilan':
        bilan(args[1])
    elif cmd == 'bilan_journal':
        bilan_journal(args[1])
    elif cmd == 'durees':
        durees(args[1], args[2:])
    else:
        sys.exit('commande inconnue : %s' % cmd)


if __name__ == '__main__':
    main(sys.argv[1:])
