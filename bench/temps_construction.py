#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Where a build's time went, from a Ninja build's log (configure with
# KIMBALO_CMAKE_ARGS="-G Ninja" on a fresh directory):
#   bench/temps_construction.py [BUILD_DIR]     (default: build)
# Prints the build's wall time, then the seconds spent in each kind of step
# (compiling the libraries and the program, the content builder, the tests, the
# benchmarks; linking; each command of the content), summed over both cores,
# and the ten longest steps.
import collections
import os
import sys

dossier = sys.argv[1] if len(sys.argv) > 1 else "build"
etapes = {}
with open(os.path.join(dossier, ".ninja_log"), encoding="utf-8") as f:
    for ligne in f:
        if ligne.startswith("#"):
            continue
        debut, fin, _, sortie, _ = ligne.rstrip("\n").split("\t")
        # One step may make several files: counted once, under its first.
        etapes.setdefault((int(debut), int(fin)), sortie)
if not etapes:
    sys.exit(f"{dossier}/.ninja_log : aucune étape")


def sorte(sortie):
    if "/data/." in sortie or sortie.startswith("data/."):
        return "contenu : " + sortie.rsplit(".", 1)[1]
    if sortie.startswith("res/") or "/res/" in sortie:
        return "contenu : dessins"
    if not sortie.endswith(".o"):
        if "autogen" in sortie or sortie.endswith(".rcc") or "qrc_" in sortie:
            return "moc, rcc"
        return "édition des liens"
    if "test_" in sortie:
        return "compilation : tests"
    if "bench" in sortie or "plancher" in sortie:
        return "compilation : benchs"
    if "kimbalo-data" in sortie:
        return "compilation : constructeur de contenu"
    if "fuzz_" in sortie:
        return "compilation : fuzzers"
    return "compilation : bibliothèques et programme"


sommes = collections.defaultdict(float)
for (debut, fin), sortie in etapes.items():
    sommes[sorte(sortie)] += (fin - debut) / 1000
debut = min(d for d, _ in etapes)
fin = max(f for _, f in etapes)
print(f"construction : {(fin - debut) / 1000:.1f} s de bout en bout, {sum(sommes.values()):.1f} s d'étapes")
for nom, s in sorted(sommes.items(), key=lambda x: -x[1]):
    print(f"  {nom} : {s:.1f} s")
print("les plus longues :")
for (d, f), sortie in sorted(etapes.items(), key=lambda x: x[0][0] - x[0][1])[:10]:
    print(f"  {(f - d) / 1000:6.1f} s  {sortie}")
