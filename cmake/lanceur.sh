# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the build scripts: ccache in front of the compiler when it is installed.
lanceur=()
command -v ccache >/dev/null && lanceur=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
