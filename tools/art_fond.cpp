// SPDX-License-Identifier: GPL-3.0-or-later
// The background of the main board: a sunny classroom wall with an alphabet
// frieze, kept pale and quiet in the middle where the navy texts and the answer
// pictures go, a wainscot and a wooden floor for the pupils to stand on.
#include "art_outils.h"
#include "resolution.h"

#include "principa/fond.h"

#include <QFontMetricsF>
#include <cmath>

namespace art {

namespace {

const int L = 792, H = 573;
const double plinthe = 404;  // top of the wainscot rail
const double sol = 492;      // the floor starts here

const QColor couleurs[6] = {QColor(250, 120, 120), QColor(255, 178, 80),  QColor(250, 214, 80),
                            QColor(130, 206, 110), QColor(110, 176, 240), QColor(186, 140, 226)};

void mur(QPainter& p)
{
    QLinearGradient g(0, 0, 0, plinthe);
    g.setColorAt(0, QColor(k_murHaut));
    g.setColorAt(1, QColor(k_murBas));
    p.fillRect(QRectF(0, 0, L, plinthe), g);
    // Wide, faint stripes of wallpaper.
    for (int x = 0; x < L; x += 48) p.fillRect(QRectF(x, 0, 24, plinthe), QColor(255, 226, 170, 36));
    // Soft sunlight falling from the upper left.
    QPainterPath rayon;
    rayon.moveTo(0, 0), rayon.lineTo(260, 0), rayon.lineTo(560, plinthe), rayon.lineTo(180, plinthe),
        rayon.closeSubpath();
    QLinearGradient lumiere(0, 0, 300, plinthe);
    lumiere.setColorAt(0, QColor(255, 255, 255, 110));
    lumiere.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(lumiere);
    p.drawPath(rayon);
}

// The alphabet hangs on two strings across the top, between the corner buttons.
void frise(QPainter& p)
{
    QFont f(QStringLiteral("Andika"));
    f.setBold(true);
    f.setPixelSize(17);
    const QFontMetricsF m(f);
    const double debut[2] = {96, 398}, fin[2] = {394, 696};
    for (int r = 0; r < 2; ++r) {
        const double a = debut[r], b = fin[r];
        auto y = [&](double x) { return 6 + 16 * std::sin(M_PI * (x - a) / (b - a)); };
        QPainterPath ficelle;
        ficelle.moveTo(a, y(a));
        for (double x = a; x <= b; x += 4) ficelle.lineTo(x, y(x));
        ficelle.lineTo(b, y(b));
        p.setPen(QPen(QColor(150, 110, 80), 1.4));
        p.setBrush(Qt::NoBrush);
        p.drawPath(ficelle);
        for (double x : {a, b}) {
            QPainterPath punaise;
            punaise.addEllipse(QPointF(x, y(x)), 3.2, 3.2);
            remplir(p, punaise, QColor(232, 72, 72), 1.2);
        }
        for (int i = 0; i < 13; ++i) {
            const int n = r * 13 + i;
            const double x = a + (b - a) * (i + 0.5) / 13;
            p.save();
            p.translate(x, y(x));
            p.rotate((i % 2 ? 4 : -4) + 10 * std::cos(M_PI * (x - a) / (b - a)) * 0.6);
            QPainterPath carte;
            carte.addRoundedRect(QRectF(-10, 1, 20, 25), 3, 3);
            remplir(p, carte, couleurs[n % 6], 1.5);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 255, 255, 150));
            p.drawRoundedRect(QRectF(-7.5, 4, 15, 19), 2, 2);
            const QString lettre(QChar(u'A' + n));
            p.setFont(f);
            p.setPen(couleurs[n % 6].darker(190));
            p.drawText(QPointF(-m.horizontalAdvance(lettre) / 2, 13.5 + m.capHeight() / 2), lettre);
            // The peg.
            QPainterPath pince;
            pince.addRoundedRect(QRectF(-2, -3, 4, 7), 1.2, 1.2);
            remplir(p, pince, QColor(205, 160, 110), 1.0);
            p.restore();
        }
    }
}

// Two children's drawings pinned low on the wall, at the far sides, out of the
// way of the labels and answer pictures.
void dessins(QPainter& p)
{
    auto feuille = [&](QPointF centre, double angle) {
        p.translate(centre);
        p.rotate(angle);
        QPainterPath papier;
        papier.addRect(QRectF(-38, -30, 76, 60));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(200, 170, 130, 90));
        p.drawRect(QRectF(-36, -27, 78, 60));
        remplir(p, papier, QColor(255, 255, 252), 1.4);
        QPainterPath punaise;
        punaise.addEllipse(QPointF(0, -26), 3.2, 3.2);
        remplir(p, punaise, QColor(70, 150, 230), 1.1);
    };
    const QPen crayon(QColor(), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    auto trace = [&](const QColor& c) {
        QPen q = crayon;
        q.setColor(c);
        return q;
    };

    // A house under the sun.
    p.save();
    feuille(QPointF(58, 344), -4);
    p.setBrush(Qt::NoBrush);
    p.setPen(trace(QColor(120, 190, 90)));
    p.drawLine(QPointF(-32, 22), QPointF(32, 22));
    p.setPen(trace(QColor(232, 90, 80)));
    p.drawRect(QRectF(-22, -2, 26, 24));
    p.drawPolyline(QPolygonF{QPointF(-26, -1), QPointF(-9, -17), QPointF(8, -1)});
    p.setPen(trace(QColor(80, 130, 220)));
    p.drawRect(QRectF(-16, 4, 7, 7));
    p.drawRect(QRectF(-6, 10, 6, 12));
    p.setPen(trace(QColor(250, 190, 40)));
    p.drawEllipse(QPointF(22, -13), 6, 6);
    for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4;
        p.drawLine(QPointF(22 + 9 * std::cos(a), -13 + 9 * std::sin(a)),
                   QPointF(22 + 12 * std::cos(a), -13 + 12 * std::sin(a)));
    }
    p.restore();

    // A rainbow over a flower.
    p.save();
    feuille(QPointF(734, 344), 4);
    p.setBrush(Qt::NoBrush);
    const QColor arc[4] = {QColor(232, 80, 80), QColor(250, 180, 50), QColor(110, 190, 90), QColor(90, 140, 230)};
    for (int i = 0; i < 4; ++i) {
        p.setPen(trace(arc[i]));
        const double r = 26 - i * 4;
        p.drawArc(QRectF(-r, 6 - r, 2 * r, 2 * r), 0, 180 * 16);
    }
    p.setPen(trace(QColor(110, 190, 90)));
    p.drawLine(QPointF(0, 8), QPointF(0, 24));
    p.setPen(trace(QColor(240, 110, 170)));
    for (int i = 0; i < 5; ++i) {
        const double a = -M_PI / 2 + i * 2 * M_PI / 5;
        p.drawEllipse(QPointF(4.5 * std::cos(a), 4 + 4.5 * std::sin(a)), 2.6, 2.6);
    }
    p.restore();
}

void bas(QPainter& p)
{
    // Wainscot with its rail.
    QLinearGradient g(0, plinthe, 0, sol);
    g.setColorAt(0, QColor(196, 226, 238));
    g.setColorAt(1, QColor(172, 208, 226));
    p.fillRect(QRectF(0, plinthe, L, sol - plinthe), g);
    p.setPen(QPen(QColor(150, 190, 212), 1.5));
    for (int x = 20; x < L; x += 66) p.drawLine(QPointF(x, plinthe + 14), QPointF(x, sol - 10));
    QPainterPath rail;
    rail.addRect(QRectF(-2, plinthe - 4, L + 4, 9));
    remplir(p, rail, QColor(214, 158, 100), 1.5);
    // Skirting board.
    QPainterPath plinthe2;
    plinthe2.addRect(QRectF(-2, sol - 8, L + 4, 9));
    remplir(p, plinthe2, QColor(240, 240, 246), 1.5);

    // Wooden floor: planks widening towards the viewer.
    QLinearGradient gs(0, sol, 0, H);
    gs.setColorAt(0, QColor(226, 176, 116));
    gs.setColorAt(1, QColor(206, 150, 92));
    p.fillRect(QRectF(0, sol + 1, L, H - sol), gs);
    p.setPen(QPen(QColor(176, 120, 70), 1.2));
    double y = sol + 1, pas = 11;
    int rang = 0;
    while (y < H) {
        const double y2 = y + pas;
        p.drawLine(QPointF(0, y2), QPointF(L, y2));
        for (double x = (rang % 2) * 90 + 30; x < L; x += 180) p.drawLine(QPointF(x, y), QPointF(x, y2));
        y = y2, pas *= 1.22, ++rang;
    }
    // A round rug where the pupils stand, its rim clear of the last rows: a
    // full-screen board's margin carries those rows on, and must carry the floor.
    const QPointF milieu(L / 2.0, 545);
    QPainterPath tapis;
    tapis.addEllipse(milieu, 330, 24);
    remplir(p, tapis, QColor(248, 150, 140), 2);
    p.setPen(QPen(QColor(255, 230, 150), 3, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(milieu, 318, 19);
}

}  // namespace

QImage fond()
{
    QImage img = resolution::toile(L, H, QImage::Format_RGB32);
    QPainter p(&img);
    preparer(p);
    mur(p);
    dessins(p);
    bas(p);
    frise(p);
    p.end();
    return img;
}

}  // namespace art
