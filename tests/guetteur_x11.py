#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Watches a full-screen start from outside, on the X server of $DISPLAY: every
# 50 ms from launch until the file FIN exists (or 15 s), reads the screen where
# the board's margins and the splash's sign must be, through libX11 alone.
#   depart WIDTH HEIGHT FIN [ECHEC.ppm]
# The board (792 x 573) is centred at the largest factor that fits, as the
# program does it. A grab counts once the program shows anything (the bare
# server's screen is black). In each such grab, down both side margins, a
# margin pixel must be the colour of the board's edge beside it, never white:
# the wall carried on from the first frame. The splash counts as seen when the
# four corners of its sign's dark panel are dark navy at their scaled places.
# Prints prises= (grabs made), vues= (grabs that showed the program),
# mauvaises= (those with a margin not continuing the board), accueil= (those
# showing the splash); the first bad grab is written whole to ECHEC.ppm.
import ctypes
import os
import sys
import time

PLANCHE = (792, 573)
ACCUEIL = (410, 362)               # the splash, centred on the board
PANNEAU = [(105, 110), (330, 110), (105, 215), (330, 215)]  # inside its sign's panel
MARINE = (36, 44, 102)


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int)]


x11 = ctypes.CDLL("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XGetImage.restype = ctypes.POINTER(XImage)
x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                          ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
x11.XFree.argtypes = [ctypes.c_void_p]
libc = ctypes.CDLL(None)
libc.free.argtypes = [ctypes.c_void_p]
ZPIXMAP = 2


class Zone:
    """An area of the screen read in one request: its pixels (r, g, b) by screen point."""

    def __init__(self, affichage, racine, x, y, l, h):
        self.x, self.y = x, y
        im = x11.XGetImage(affichage, racine, x, y, l, h, 0xffffffff, ZPIXMAP)
        if not im:
            raise SystemExit("prises=0 vues=0 mauvaises=0 accueil=0 erreur=lecture")
        i = im.contents
        self.ligne = i.bytes_per_line
        self.brut = ctypes.string_at(i.data, i.bytes_per_line * h)
        libc.free(i.data)
        x11.XFree(im)

    def __call__(self, x, y):
        o = (y - self.y) * self.ligne + 4 * (x - self.x)
        return (self.brut[o + 2], self.brut[o + 1], self.brut[o])


def ecart(a, b):
    return max(abs(p - q) for p, q in zip(a, b))


def depart(l, h, fin, echec):
    affichage = x11.XOpenDisplay(None)
    if not affichage:
        print("prises=0 vues=0 mauvaises=0 accueil=0 erreur=affichage")
        return
    racine = x11.XDefaultRootWindow(affichage)
    f = min(l / PLANCHE[0], h / PLANCHE[1])
    ox, oy = int((l - PLANCHE[0] * f) / 2), int((h - PLANCHE[1] * f) / 2)
    # Down the wall and wainscot, clear of the corner pictures and the pupils.
    lignes = [oy + int(y * f) for y in range(70, 400, 10)]
    colonnes = []  # (margin, board edge beside it)
    if ox >= 4:
        colonnes = [(ox // 2, ox + 2), (l - 1 - ox // 2, l - 3 - ox)]
    coin = ((PLANCHE[0] - ACCUEIL[0]) / 2, (PLANCHE[1] - ACCUEIL[1]) / 2)
    panneau = [(ox + int((coin[0] + a) * f), oy + int((coin[1] + b) * f)) for a, b in PANNEAU]
    prises = vues = mauvaises = accueil = 0
    debut = time.time()
    while not os.path.exists(fin) and time.time() - debut < 15:
        t = time.time()
        prises += 1
        # Each margin with the board's edge beside it in one request: never
        # half of one frame and half of the next.
        cotes = [(Zone(affichage, racine, min(m, b), 0, abs(m - b) + 1, h), m, b) for m, b in colonnes]
        points = [Zone(affichage, racine, x, y, 1, 1)(x, y) for x, y in panneau]
        centre = Zone(affichage, racine, l // 2, h // 2, 1, 1)(l // 2, h // 2)
        montre = any(sum(z(m, y)) + sum(z(b, y)) for z, m, b in cotes for y in lignes) or sum(centre)
        if montre or any(map(sum, points)):
            vues += 1
            mauvais = any(z(m, y) == (255, 255, 255) or ecart(z(m, y), z(b, y)) > 16 for z, m, b in cotes
                          for y in lignes)
            if mauvais:
                mauvaises += 1
                if echec and mauvaises == 1:
                    tout = Zone(affichage, racine, 0, 0, l, h)
                    ecrire(echec, [[tout(x, y) for x in range(l)] for y in range(h)], l, h)
            if all(ecart(p, MARINE) <= 30 for p in points):
                accueil += 1
        time.sleep(max(0.0, 0.05 - (time.time() - t)))
    print("prises=%d vues=%d mauvaises=%d accueil=%d" % (prises, vues, mauvaises, accueil))


def ecrire(chemin, pixels, l, h):
    with open(chemin, "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (l, h))
        f.write(bytes(c for rang in pixels for p in rang for c in p))


if __name__ == "__main__":
    if sys.argv[1] == "depart":
        depart(int(sys.argv[2]), int(sys.argv[3]), sys.argv[4], sys.argv[5] if len(sys.argv) > 5 else "")
