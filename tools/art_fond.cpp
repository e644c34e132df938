// The background of the main board: a sunny classroom wall with an alphabet
// frieze, kept pale and quiet in the middle where the navy texts and the answer
// pictures go, a wainscot and a wooden floor for the pupils to stand on.
#include "art_outils.h"

#include <QFontMetricsF>
#include <cmath>

namespace art {

namespace {

const int L = 792, H = 573;
const double plinthe = 404;  // top of the wainscot rail
const double sol = 492;      // the floor starts here

const QColor couleurs[6] = {QColor(250, 120, 120), QColor(255, 178, 80), QColor(250, 214, 80),
                            QColor(130, 206, 110), QColor(110, 176, 240), QColor(186, 140, 226)};

void mur(QPainter& p)
{
    QLinearGradient g(0, 0, 0, plinthe);
    g.setColorAt(0, QColor(255, 247, 222));
    g.setColorAt(1, QColor(255, 241, 208));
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
    // A round rug where the pupils stand.
    QPainterPath tapis;
    tapis.addEllipse(QPointF(L / 2.0, 548), 330, 24);
    remplir(p, tapis, QColor(248, 150, 140), 2);
    p.setPen(QPen(QColor(255, 230, 150), 3, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(L / 2.0, 548), 318, 19);
}

}  // namespace

QImage fond()
{
    QImage img(L, H, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    preparer(p);
    mur(p);
    bas(p);
    frise(p);
    p.end();
    return img;
}

}  // namespace art
