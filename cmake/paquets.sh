#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that building, running and testing Kimbalo need,
# only those that are missing, through sudo when not root.
set -euo pipefail
paquets=(
  cmake g++ make pkg-config ccache
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libqt6sql6-sqlite libgl-dev qcoro-qt6-dev
  libsdl2-dev libmpg123-dev libmp3lame-dev libgif-dev libsndfile1-dev
  espeak-ng libespeak-ng-dev
  fonts-ecolier-court fonts-sil-andika fonts-comic-neue fonts-liberation2
  fonts-dejavu-core fonts-noto-color-emoji fontconfig
  qt6-translations-l10n
)
if [ "${1:-}" = "--test" ]; then
  paquets+=(xvfb xauth xdotool x11-utils openbox clang libclang-rt-14-dev clang-format desktop-file-utils appstream dpkg-dev imagemagick python3)
fi
manquants=()
for p in "${paquets[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || manquants+=("$p")
done
[ ${#manquants[@]} -eq 0 ] && exit 0
echo "Installation des paquets manquants : ${manquants[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${manquants[@]}"
