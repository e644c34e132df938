#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts a program and prints the milliseconds from its start to the first
# window it maps (MapNotify on the root window), then its process id.
# The X connection is made and listening before the program starts, so the
# figure is what a user waits: loading, start-up and the first map, nothing of
# this watcher. Usage: lancement.py FOLDER PROGRAM [ARGS...]
import ctypes
import os
import select
import subprocess
import sys
import time

x = ctypes.CDLL("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x.XPending.argtypes = [ctypes.c_void_p]
x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
x.XConnectionNumber.argtypes = [ctypes.c_void_p]

SUBSTRUCTURE_NOTIFY = 1 << 19
MAP_NOTIFY = 19

d = x.XOpenDisplay(None)
if not d:
    sys.exit("pas d'écran X")
x.XSelectInput(d, x.XDefaultRootWindow(d), SUBSTRUCTURE_NOTIFY)
x.XSync(d, 0)
evenement = (ctypes.c_long * 24)()
fd = x.XConnectionNumber(d)

dossier, commande = sys.argv[1], sys.argv[2:]
t0 = time.monotonic()
p = subprocess.Popen(commande, cwd=dossier, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
fin = t0 + 20
while True:
    while x.XPending(d):
        x.XNextEvent(d, evenement)
        if ctypes.c_int.from_buffer(evenement).value == MAP_NOTIFY:
            print("%.1f %d" % ((time.monotonic() - t0) * 1000, p.pid), flush=True)
            os._exit(0)
    reste = fin - time.monotonic()
    if reste <= 0 or p.poll() is not None:
        print("- %d" % p.pid, flush=True)
        os._exit(1)
    select.select([fd], [], [], min(reste, 0.5))
