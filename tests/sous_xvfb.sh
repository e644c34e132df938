#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command on a virtual screen of its own: sous_xvfb.sh WIDTHxHEIGHT CMD...
# Other programs on this machine may run their own virtual screens, some in
# other containers: where those share our network namespace they share our
# abstract socket names (the X library tries "@/tmp/.X11-unix/XN" first) but not
# our /tmp, so a display number free by our lock files may still answer with
# somebody else's server. Hence a number drawn
# at random far above the usual ones, a cookie of our own, and a check that the
# display we got is ours before the command runs; otherwise another number.
set -uo pipefail
taille=$1
shift
for outil in Xvfb xauth xdpyinfo; do
  command -v "$outil" >/dev/null || { echo "$outil absent" >&2; exit 77; }
done
dossier=$(mktemp -d)
auth=$dossier/auth
cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
xvfb=""
commande=""
fermer() {
  [ -n "$commande" ] && kill "$commande" 2>/dev/null
  if [ -n "$xvfb" ]; then
    kill "$xvfb" 2>/dev/null
    wait "$xvfb" 2>/dev/null
  fi
  rm -rf "$dossier"
}
trap fermer EXIT
trap "exit 143" TERM INT HUP

# Starts Xvfb on display $1; true once it accepts our connections.
demarrer() {
  local n=$1
  : >"$dossier/numero"
  xauth -q -f "$auth" add ":$n" . "$cookie" 2>/dev/null || return 1
  # -noreset: the server stays as it is when its last client leaves, rather than
  # starting afresh just as the next one (the check below, then the test's
  # programs one after the other) connects.
  Xvfb ":$n" -displayfd 3 -auth "$auth" -nolisten tcp -noreset -screen 0 "${taille}x24" \
    3>"$dossier/numero" 2>"$dossier/journal" &
  xvfb=$!
  # The number is written, newline last, once the server accepts connections.
  for _ in $(seq 200); do
    [ "$(tail -c 1 "$dossier/numero" 2>/dev/null | od -An -c | tr -d ' ')" = '\n' ] && break
    kill -0 "$xvfb" 2>/dev/null || break
    sleep 0.05
  done
  if [ "$(tr -dc 0-9 <"$dossier/numero")" = "$n" ] &&
    DISPLAY=:$n XAUTHORITY=$auth xdpyinfo >/dev/null 2>&1; then
    return 0
  fi
  kill "$xvfb" 2>/dev/null
  wait "$xvfb" 2>/dev/null
  xvfb=""
  return 1
}

numero=""
for _ in $(seq 20); do
  n=$((1000 + RANDOM % 30000))
  [ -e "/tmp/.X$n-lock" ] && continue
  if demarrer "$n"; then
    numero=$n
    break
  fi
done
if [ -z "$numero" ]; then
  echo "Xvfb n'a pas démarré :" >&2
  cat "$dossier/journal" >&2
  exit 1
fi
# In the background, so that a TERM (a test's time limit) ends the server at
# once rather than after the command.
DISPLAY=:$numero XAUTHORITY=$auth "$@" <&0 &
commande=$!
wait "$commande"
statut=$?
commande=""
# A failed command may owe it to the server: its state and messages go with the failure.
if [ "$statut" != 0 ] && [ "$statut" != 77 ]; then
  if ! kill -0 "$xvfb" 2>/dev/null; then
    echo "Xvfb (:$numero) s'est arrêté pendant la commande." >&2
  elif ! DISPLAY=:$numero XAUTHORITY=$auth xdpyinfo >/dev/null 2>&1; then
    echo "Xvfb (:$numero) tourne mais n'accepte plus de connexion." >&2
  fi
  if [ -s "$dossier/journal" ]; then
    echo "Xvfb (:$numero) a dit :" >&2
    sed 's/^/  /' "$dossier/journal" >&2
  fi
fi
exit "$statut"
