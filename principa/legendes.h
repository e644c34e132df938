// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The board's and the splash's fixed captions and their fonts. The captions of
// Label1 are also screen state: the pause's book and the parrot read them to
// know which screen to come back to or which prompt to repeat.
#include "plateforme/polices.h"

#include <QString>

inline const QString k_legendeEleves = QStringLiteral("Clique sur une élève");
inline const QString k_legendeExercices = QStringLiteral("Choisis un exercice");

// Label1, the exercise labels, the exercise title (choix), the sentence (Label2).
QFont policeLabel1();
QFont policeExercice();
QFont policeChoix();
QFont policePhrase();
QString legendeExercice(int n);                                       // "Exercice n"
inline const QString k_legendeChoix = QStringLiteral("choix");        // until an exercise is chosen
inline const QString k_legendePhrase = QStringLiteral("phrase");      // until a sentence is read
inline const QString k_legendeRevision = QStringLiteral("Révision");  // a category's review, beside its exercises

// The splash's two captions.
QFont policeTitre();
QFont policeVersion();
inline const QString k_titre = QStringLiteral("Kimbalo");
inline const QString k_version = QStringLiteral("Version 2.3");

// Every fixed caption of the board and of the splash in its font, the titles
// of the exercise categories and « Révision » included: the content builder
// draws them ahead, so that neither a start nor a pupil's exercise list reads a
// font (in a fresh process, the first text drawn from the fonts pays for the
// font configuration: docs/performance.md, « Légendes fixes »).
QList<Legende> legendesDessineesDAvance();
