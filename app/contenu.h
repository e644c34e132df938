// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the content folder (donnees/, images/, sons/) is looked for: the current
// folder first (the installed launcher starts there), then beside the executable:
// data/ in a build folder, ../share/kimbalo in an installed tree (the program
// itself lives in <prefix>/lib/kimbalo, hence the second ../).
#include <QString>
#include <QStringList>

// The folders to try, in order, cleaned and absolute.
QStringList dossiersContenuPossibles(const QString& courant, const QString& dossierProgramme);
// Whether a folder holds the content: its donnees, images and sons folders.
bool contientContenu(const QString& dossier);
// The first possible folder that holds the content, or an empty string.
QString chercherContenu(const QString& courant, const QString& dossierProgramme);
// The message shown when none holds it: the folders looked in, as the system writes them.
QString messageContenuIntrouvable(const QStringList& regardes);
