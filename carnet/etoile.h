// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The colours of the closing remarks and the star drawn with them, shared by the
// badges of the exercise list and the notebook window.
#include "parcours/maitrise.h"

#include <QColor>
#include <QPixmap>
#include <QString>

class QPainter;
class QRectF;

// Green for "tbien", yellow for "cbien", red for "faute".
QColor couleurRemarque(const QString& remarque);
// How much of a star is filled for a mastery: none (new), the lower half (in
// progress), all of it (acquired).
double remplissage(Maitrise m);
// The star's outline in a darker shade of its colour; the part not filled, white.
void dessinerEtoile(QPainter& p, const QRectF& cadre, const QColor& couleur, double rempli = 1.0);
QPixmap etoile(int cote, const QColor& couleur, double rempli = 1.0);
