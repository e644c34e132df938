#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command on a virtual screen of its own: sous_xvfb.sh WIDTHxHEIGHT CMD...
# Xvfb picks a free display itself (-displayfd) and tells it once it accepts
# connections. xvfb-run guesses a number from the lock files first and hands its
# command a cookie for it: tests starting side by side, or one starting as
# another's server goes away, could get a display they could not connect to.
set -uo pipefail
taille=$1
shift
command -v Xvfb >/dev/null || { echo "Xvfb absent" >&2; exit 77; }
dossier=$(mktemp -d)
Xvfb -displayfd 3 -nolisten tcp -screen 0 "${taille}x24" 3>"$dossier/numero" 2>"$dossier/journal" &
xvfb=$!
commande=""
fermer() {
  [ -n "$commande" ] && kill "$commande" 2>/dev/null
  kill "$xvfb" 2>/dev/null
  wait "$xvfb" 2>/dev/null
  rm -rf "$dossier"
}
trap fermer EXIT
trap "exit 143" TERM INT HUP
# The number ends with a newline once written whole.
for _ in $(seq 200); do
  [ "$(tail -c 1 "$dossier/numero" 2>/dev/null | od -An -c | tr -d ' ')" = '\n' ] && break
  kill -0 "$xvfb" 2>/dev/null || break
  sleep 0.05
done
numero=$(tr -dc 0-9 <"$dossier/numero")
if [ -z "$numero" ]; then
  echo "Xvfb n'a pas démarré :" >&2
  cat "$dossier/journal" >&2
  exit 1
fi
# In the background, so that a TERM (a test's time limit) ends the server at
# once rather than after the command.
DISPLAY=:$numero XAUTHORITY=/dev/null "$@" <&0 &
commande=$!
wait "$commande"
statut=$?
commande=""
exit "$statut"
