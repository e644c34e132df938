#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package, installs it on this machine, starts the installed
# kimbalo under a virtual display, takes a screenshot once the pupils are shown,
# checks the program is still running, then removes the package again.
# Installs system-wide: not part of the test suite.
#   dist/essai-paquet.sh [build dir, default build] [screenshot, default <build>/essai-paquet.png]
set -euo pipefail
cd "$(dirname "$0")/.."
racine=$(pwd)
build=$(cd "${1:-build}" && pwd)
capture=${2:-$build/essai-paquet.png}
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

for outil in cpack Xvfb import dpkg-shlibdeps; do
  command -v "$outil" >/dev/null || { echo "$outil manquant" >&2; exit 1; }
done

# Builds share one lock with the other builds on this machine, when there is one.
verrou=()
command -v flock >/dev/null && verrou=(flock /tmp/kimbalo-build.lock)
"${verrou[@]}" cmake --build "$build" -j2
rm -f "$build"/kimbalo_*.deb
(cd "$build" && "${verrou[@]}" cpack -G DEB)
paquet=$(ls "$build"/kimbalo_*.deb)
echo "== Paquet : $paquet"
dpkg-deb --info "$paquet"

echo "== Installation"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get install -y "$paquet"
retirer() { echo "== Désinstallation"; $sudo apt-get remove -y kimbalo; }
trap retirer EXIT

[ "$(command -v kimbalo)" = /usr/bin/kimbalo ] || { echo "ÉCHEC : kimbalo pas dans /usr/bin" >&2; exit 1; }

echo "== Lancement"
cd /
unset QT_QPA_PLATFORM
export SDL_AUDIODRIVER=dummy
timeout 120 "$racine/tests/sous_xvfb.sh" 1024x768 sh -c '
  kimbalo & pid=$!
  sleep 8
  import -window root "$1"
  if ! kill -0 $pid 2>/dev/null; then
    echo "ÉCHEC : le programme installé s'\''est arrêté" >&2; exit 1
  fi
  echo "programme en marche depuis $(readlink /proc/$pid/cwd)"
  kill $pid; sleep 1
  kill -0 $pid 2>/dev/null && kill -KILL $pid
  wait $pid 2>/dev/null || true
' sh "$capture"
echo "== Capture : $capture"
