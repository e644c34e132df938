// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The progress marks n1..n10 and their three models vert, jaune and rouge: one
// size for the layout and for the pictures the content builder draws, the rule
// that picks a mark's colour, and the grade of a whole exercise.
#include <QSize>
#include <QtGlobal>

constexpr QSize k_tailleMarque(25, 12);

// In the order of the models' pictures: vert, jaune, rouge.
enum class CouleurMarque { Vert, Jaune, Rouge };

// An item done at the first try is green, after one wrong click yellow, after
// two or more red.
CouleurMarque couleurMarque(quint16 erreurs);

// The closing remark's recording after an exercise with `fautes` wrong clicks in
// all: "tbien" below 3, "cbien" from 3 to 5, "faute" from 6.
const char* remarqueFinale(quint16 fautes);
