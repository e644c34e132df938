#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# CPU time and wake-ups of a running process over a window of time, thread by
# thread, from /proc: the time each task ran (schedstat, in nanoseconds; where
# the kernel keeps none, utime + stime of its stat, in ticks of 10 ms, too
# coarse for an idle program), and its voluntary context switches (each is a
# sleep that ended: a wake-up).
# Usage: fils.py PID SECONDS  ->  lines "total CPU_S WAKEUPS_PER_S" then one per thread.
import os
import sys
import time

pid, duree = int(sys.argv[1]), float(sys.argv[2])
tic = os.sysconf("SC_CLK_TCK")


def releve():
    r = {}
    for tid in os.listdir("/proc/%d/task" % pid):
        base = "/proc/%d/task/%s/" % (pid, tid)
        try:
            with open(base + "stat") as f:
                champs = f.read().rsplit(")", 1)[1].split()
            with open(base + "comm") as f:
                nom = f.read().strip()
            with open(base + "status") as f:
                reveils = int([l for l in f if l.startswith("voluntary_ctxt_switches")][0].split()[1])
        except (OSError, IndexError):
            continue
        # utime and stime are fields 14 and 15 of stat; after ") " they are 12th and 13th.
        try:
            with open(base + "schedstat") as f:
                cpu = int(f.read().split()[0]) / 1e9
        except (OSError, IndexError, ValueError):
            cpu = (int(champs[11]) + int(champs[12])) / tic
        r[tid] = (nom, cpu, reveils)
    return r


a = releve()
time.sleep(duree)
b = releve()
cpu = reveils = 0
lignes = []
for tid, (nom, c, v) in sorted(b.items()):
    c0, v0 = (a[tid][1], a[tid][2]) if tid in a else (0, 0)
    cpu += c - c0
    reveils += v - v0
    lignes.append("%s %.4f %.1f" % (nom.replace(" ", "_"), c - c0, (v - v0) / duree))
print("total %.4f %.1f" % (cpu, reveils / duree))
print("\n".join(lignes))
