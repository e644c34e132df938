// SPDX-License-Identifier: GPL-3.0-or-later
#include "carnet/etoile.h"

#include "carnet/carnet.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

// Turns a closing remark into a colour and a mastery into a filled share, and draws the star that
// shows both. etoile() wraps dessinerEtoile() for callers that want a pixmap. The rank given by
// rangRemarque() indexes the colour table unchecked, so it must stay within 0 to 2, worst remark
// first.
QColor couleurRemarque(const QString& remarque)
{
    static const QColor k_couleurs[3] = {QColor(220, 30, 30), QColor(245, 200, 0), QColor(30, 170, 40)};
    return k_couleurs[rangRemarque(remarque)];
}

double remplissage(Maitrise m)
{
    switch (m) {
    case Maitrise::nouveau: return 0;
    case Maitrise::enCours: return 0.5;
    case Maitrise::acquis: return 1;
    }
    return 0;
}

void dessinerEtoile(QPainter& p, const QRectF& cadre, const QColor& couleur, double rempli)
{
    const QPointF c = cadre.center();
    const double R = std::min(cadre.width(), cadre.height()) / 2 - 1, r = R * 0.45;
    QPolygonF poly;
    // Ten points from the top, outer and inner by turns, 36 degrees apart. The shift of 0.08 R
    // lowers the star because its lower tips reach just 0.81 R under the centre, against R above.
    for (int k = 0; k < 10; ++k) {
        const double a = -M_PI / 2 + k * M_PI / 5;
        const double d = k % 2 ? r : R;
        poly << QPointF(c.x() + d * std::cos(a), c.y() + d * std::sin(a) + R * 0.08);
    }
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    if (rempli < 1) {
        p.setBrush(Qt::white);
        p.drawPolygon(poly);
    }
    if (rempli > 0) {
        // Filled from the bottom up, as a glass fills.
        const QRectF boite = poly.boundingRect();
        p.save();
        p.setClipRect(
            QRectF(boite.left(), boite.bottom() - boite.height() * rempli, boite.width(), boite.height() * rempli));
        p.setBrush(couleur);
        p.drawPolygon(poly);
        p.restore();
    }
    p.setPen(QPen(couleur.darker(170), rempli < 1 ? 1.5 : 1));
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(poly);
    p.restore();
}

QPixmap etoile(int cote, const QColor& couleur, double rempli)
{
    QPixmap pm(cote, cote);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    dessinerEtoile(p, QRectF(0, 0, cote, cote), couleur, rempli);
    return pm;
}
