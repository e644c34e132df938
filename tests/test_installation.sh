#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The installed program: layout under a relative prefix, desktop entry and
# AppStream metadata valid, and the launcher starts the program from its
# content folder and keeps it running under a virtual display.
set -euo pipefail
build=$(cd "$1" && pwd)
ici=$(cd "$(dirname "$0")" && pwd)

for outil in Xvfb desktop-file-validate appstreamcli; do
  if ! command -v "$outil" >/dev/null; then
    echo "$outil absent : test ignoré"
    exit 77
  fi
done

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$tmp"
tmp=$(pwd -P)
# A relative prefix: the launcher must not depend on where it was installed.
cmake --install "$build" --prefix inst >/dev/null
p=$tmp/inst

echec() { echo "ÉCHEC : $*" >&2; exit 1; }

[ -x "$p/bin/kimbalo" ] || echec "lanceur bin/kimbalo absent ou non exécutable"
[ -x "$p/lib/kimbalo/kimbalo" ] || echec "programme lib/kimbalo/kimbalo absent"
file -b "$p/lib/kimbalo/kimbalo" | grep -q ELF || echec "lib/kimbalo/kimbalo n'est pas un exécutable"
for d in donnees images/manuelle images/anglaise sons; do
  [ -d "$p/share/kimbalo/$d" ] || echec "dossier share/kimbalo/$d absent"
done
[ -f "$p/share/kimbalo/donnees/repere0.lec" ] || echec "fichier de leçons absent"
[ -f "$p/share/kimbalo/sons/eleve.mp3" ] || echec "enregistrement absent"
# Exactly the built content, without the builder's hidden stamps.
diff -r -x '.*' "$build/data" "$p/share/kimbalo" || echec "contenu installé différent du contenu construit"
[ -z "$(find "$p/share/kimbalo" -name '.*')" ] || echec "fichiers cachés installés"
for t in 16 22 24 32 48 64 128 256; do
  icone=$p/share/icons/hicolor/${t}x${t}/apps/kimbalo.png
  [ -f "$icone" ] || echec "icône ${t}x${t} absente"
  file -b "$icone" | grep -q "PNG image data, $t x $t" || echec "icône ${t}x${t} de mauvaise taille"
done

desktop-file-validate "$p/share/applications/kimbalo.desktop"
appstreamcli validate --no-net --pedantic "$p/share/metainfo/org.kimbalo.kimbalo.metainfo.xml"
appstreamcli validate-tree --no-net --pedantic "$p"

# Started through a symbolic link from elsewhere, the launcher still finds its
# prefix; the program must run from the content folder and stay up.
mkdir ailleurs
ln -s "$p/bin/kimbalo" ailleurs/kimbalo
unset QT_QPA_PLATFORM
export SDL_AUDIODRIVER=dummy
cd /
timeout 60 "$ici/sous_xvfb.sh" 1024x768 sh -c '
  "$1/ailleurs/kimbalo" & pid=$!
  sleep 3
  if ! kill -0 $pid 2>/dev/null; then
    echo "ÉCHEC : le programme installé s'\''est arrêté" >&2; exit 1
  fi
  cwd=$(readlink /proc/$pid/cwd); exe=$(readlink /proc/$pid/exe)
  kill $pid
  for i in 1 2 3 4 5 6; do kill -0 $pid 2>/dev/null || break; sleep 0.5; done
  if kill -0 $pid 2>/dev/null; then
    echo "ATTENTION : le programme ne s'\''arrête pas sur SIGTERM" >&2
    kill -KILL $pid
  fi
  wait $pid 2>/dev/null || true
  [ "$cwd" = "$2/share/kimbalo" ] || { echo "ÉCHEC : dossier courant $cwd" >&2; exit 1; }
  [ "$exe" = "$2/lib/kimbalo/kimbalo" ] || { echo "ÉCHEC : programme lancé $exe" >&2; exit 1; }
' sh "$tmp" "$p"
echo "installation correcte"
