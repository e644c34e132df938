#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The dancing letter's frames kept on the X server, checked on a virtual X
# screen (test_filmx11.cpp, which skips offscreen).
set -uo pipefail
build=$(cd "$1" && pwd)
[ -x "$build/test_filmx11" ] || exit 77
exec "$(dirname "$0")/sous_xvfb.sh" 640x480 env QT_QPA_PLATFORM=xcb "$build/test_filmx11"
