// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command line: the board's option and the actions that run without it
// (carrying a notebook, the voice's). Parsed and run without widgets, before the
// single-instance check: an action needs no display and no running Kimbalo, and
// a running one shows what it changed the next time its notebook window opens.
#include <QString>
#include <QStringList>

constexpr int k_statutLancer = -1;  // no action: the board starts
constexpr int k_statutEchec = 1;    // the action failed; its message says why
constexpr int k_statutUsage = 2;    // an unknown option, a missing argument

// The options in French, in one table.
QString texteAide();

struct ResultatLigne
{
    int statut = k_statutLancer;
    QString sortie;   // for the standard output
    QString erreurs;  // for the standard error
};

// `arguments` without the program's name. Paths are the caller's, relative to
// the current folder. The notebook is the one in `dossierCarnet`, the user's
// data folder when empty. An action needs an application object.
ResultatLigne executerLigne(const QStringList& arguments, const QString& dossierCarnet = QString());

// The names the user's data folder is found by (~/.local/share/kimbalo/).
void nommerApplication();

// What the program does first: an action is run, with an application object
// of its own and no display, and its status returned; else k_statutLancer.
int lancerLigne(int argc, char** argv);
