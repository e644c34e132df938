// SPDX-License-Identifier: GPL-3.0-or-later
// Where the voice's actions are run from the command line. None in this version:
// the command line says so.
#include "app/lignevoix.h"

int executerLigneVoix(const QStringList&) { return -1; }
