// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The captions of Label1 that are screen state: the pause's book and the parrot
// read them to know which screen to come back to or which prompt to repeat.
#include <QString>

inline const QString k_legendeEleves = QStringLiteral("Clique sur une élève");
inline const QString k_legendeExercices = QStringLiteral("Choisis un exercice");
