// SPDX-License-Identifier: GPL-3.0-or-later
#include "legendes.h"

QFont policeLabel1() { return police("Comic Sans MS", 27, true); }
QFont policeExercice() { return police("Comic Sans MS", 21, true); }
QFont policeChoix() { return police("Times New Roman", 21); }
QFont policePhrase() { return police("Comic Sans MS", 32, true); }
QString legendeExercice(int n) { return QStringLiteral("Exercice %1").arg(n); }
QFont policeTitre() { return police("Tahoma", 64); }
QFont policeVersion() { return police("Tahoma", 29); }
