# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the build scripts (from the tree's root): ccache in front of the
# compiler when it is installed. Paths inside the tree are hashed relative to it,
# so that a fresh clone or another worktree finds what an earlier one compiled;
# the precompiled headers are kept too (compiled at the start of each build, they
# are newer than the files that include them, and carry the build's macros).
lanceur=()
if command -v ccache >/dev/null; then
  lanceur=("-DCMAKE_CXX_COMPILER_LAUNCHER=env;CCACHE_BASEDIR=$PWD;CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime;ccache")
fi
