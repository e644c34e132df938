// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The colours of the closing remarks and the star drawn with them, shared by the
// badges of the exercise list and the notebook window.
#include <QColor>
#include <QPixmap>
#include <QString>

class QPainter;
class QRectF;

// Green for "tbien", yellow for "cbien", red for "faute".
QColor couleurRemarque(const QString& remarque);
void dessinerEtoile(QPainter& p, const QRectF& cadre, const QColor& couleur);
QPixmap etoile(int cote, const QColor& couleur);
