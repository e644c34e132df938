#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds the program and its content, and starts Kimbalo.
set -euo pipefail
cd "$(dirname "$0")"
./cmake/paquets.sh
./cmake/construire.sh
cd build/data
exec ../kimbalo "$@"
