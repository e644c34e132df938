// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The voice's own command-line actions (--importer-voix, --exporter-voix),
// listed with the others in app/lignecommande.cpp: given the arguments (without
// the program's name), runs its action and returns the exit status, or -1 when
// the arguments are not the voice's. It prints its own messages.
#include <QStringList>

int executerLigneVoix(const QStringList& arguments);
