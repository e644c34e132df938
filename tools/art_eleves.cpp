// SPDX-License-Identifier: GPL-3.0-or-later
// The six pupils: a girl writing at a small green board that names her category.
#include "art_outils.h"

#include <QFontMetricsF>

namespace art {

namespace {

// Draws one pupil on a small canvas with a transparent ground. A fixed table gives the board's
// words, the hairstyle and the colours for the index, and the drawing functions read that record.
// Depth comes purely from painting order: board, back hair, legs, far arm, dress, head, face,
// front hair, then the raised arm over the lot. The hair is split in two passes because the head
// must cover one part and be covered by the other. Coordinates are shared by hand across the
// functions, so moving the head or the board means moving what touches it.
enum Coiffure { Couettes, Queue, Macarons, Carre, Longs, Tresses };

// Initialised by position in the table below, so the order of the fields must match the order of
// the values there.
struct Fille
{
    QList<QStringList> mots;  // the board's lines, in one or more layouts
    // Chooses a branch in both hair passes; a new style needs a case in each, and Carre also
    // brings freckles.
    Coiffure coiffure;
    QColor cheveux, peau, robe, accent;
};

// k indexes the table directly, so it must be 0 to 5. The reference stays valid after the call
// because the table is static.
const Fille& fille(int k)
{
    // Built on the first call. The outer list of words holds alternative layouts and the inner one
    // the lines of a layout: the last pupil offers three short lines or two longer ones, and
    // tableau() picks.
    static const Fille filles[6] = {
        {{{QStringLiteral("Lettres")}},
         Couettes,
         QColor(122, 72, 40),
         QColor(255, 218, 186),
         QColor(232, 72, 72),
         QColor(255, 208, 60)},
        {{{QStringLiteral("Syllabes")}},
         Queue,
         QColor(246, 200, 92),
         QColor(255, 226, 204),
         QColor(70, 142, 232),
         QColor(255, 118, 170)},
        {{{QStringLiteral("Petits"), QStringLiteral("mots")}},
         Macarons,
         QColor(52, 40, 40),
         QColor(150, 96, 62),
         QColor(255, 202, 52),
         QColor(70, 196, 230)},
        {{{QStringLiteral("Mots 1")}},
         Carre,
         QColor(222, 112, 42),
         QColor(255, 228, 208),
         QColor(164, 104, 214),
         QColor(120, 204, 90)},
        {{{QStringLiteral("Mots 2")}},
         Longs,
         QColor(84, 52, 36),
         QColor(226, 172, 122),
         QColor(250, 122, 172),
         QColor(255, 152, 52)},
        {{{QStringLiteral("Phrases"), QStringLiteral("à"), QStringLiteral("compléter")},
          {QStringLiteral("Phrases à"), QStringLiteral("compléter")}},
         Tresses,
         QColor(164, 98, 52),
         QColor(240, 192, 152),
         QColor(40, 182, 170),
         QColor(236, 72, 92)},
    };
    return filles[k];
}

const QColor bois(196, 128, 70);
const QColor vertTableau(44, 112, 72);
const QColor craie(250, 250, 238);

// The board on its easel; the legs go down behind the girl.
void tableau(QPainter& p, const QList<QStringList>& mots)
{
    // The legs go first so that the frame hides their tops. They mirror each other about x = 43.5,
    // the middle of the board.
    QPainterPath pied;
    pied.moveTo(16, 40), pied.lineTo(9, 140);
    tube(p, pied, 3.6, bois.darker(110));
    QPainterPath pied2;
    pied2.moveTo(71, 40), pied2.lineTo(78, 140);
    tube(p, pied2, 3.6, bois.darker(110));

    QPainterPath cadre;
    cadre.addRoundedRect(QRectF(2, 3, 83, 59), 5, 5);
    remplir(p, cadre, bois);
    // Inset by 4 on each side of the frame: 2 + 4 = 6 and 83 - 8 = 75.
    QPainterPath ardoise;
    ardoise.addRoundedRect(QRectF(6, 7, 75, 51), 2.5, 2.5);
    QLinearGradient g(0, 7, 0, 58);
    g.setColorAt(0, vertTableau.lighter(112));
    g.setColorAt(1, vertTableau.darker(112));
    p.setPen(QPen(trait().lighter(130), 1.0));
    p.setBrush(g);
    p.drawPath(ardoise);
    // Chalk tray.
    QPainterPath rebord;
    rebord.addRoundedRect(QRectF(5, 60, 77, 5), 2, 2);
    remplir(p, rebord, bois.darker(105), 1.4);
    p.setPen(QPen(trait(), 0.8));
    p.setBrush(craie);
    // The stick ends at y = 60.8, just below the tray's top edge at 60, so it seems to lie on it.
    p.drawRoundedRect(QRectF(60, 58.2, 9, 2.6), 1, 1);

    // The word, in the clear script used to learn reading, as big as it fits;
    // a long one may take two or three lines, whichever gives the bigger letters.
    QFont f(QStringLiteral("Andika"));
    // Set before measuring, since bold letters are wider.
    f.setBold(true);
    // Centred on x = 43.5 like the board, and ending at y = 49 to stay clear of the chalk and
    // tray.
    const QRectF zone(7.5, 9, 72, 40);
    // Letters slightly narrowed only when that makes them clearly bigger.
    int t = 0, etroit = 100;
    QStringList lignes;
    // Full width is tried first, so the narrowed letters have a size to beat.
    for (int largeur : {100, 88})
        for (const QStringList& essai : mots) {
            f.setStretch(largeur);
            const int ti = tailleAjustee(f, essai, zone.size(), 22);
            // A narrowed layout must gain at least two pixels: against 14, a 15 is refused and a
            // 16 taken. Ties keep the earlier layout. The first trial beats t = 0, so lignes is
            // filled as soon as one layout exists.
            if (ti > t + (largeur < 100 ? 1 : 0)) t = ti, lignes = essai, etroit = largeur;
        }
    // The font still carries the last stretch tried, and tailleAjustee() sized its own copy, so
    // both winning values are set here before the metrics are taken.
    f.setStretch(etroit);
    f.setPixelSize(t);
    p.setFont(f);
    const QFontMetricsF m(f);
    // Same line step as in tailleAjustee(); a different factor would break the fit it checked.
    const double pas = t * 1.02;
    // Baseline of the first line. Half the capital height centres a single line; with three lines
    // the start moves up one full step, which leaves the middle one centred.
    double y = zone.center().y() + m.capHeight() / 2 - pas * (lignes.size() - 1) / 2;
    p.setPen(craie);
    for (const QString& s : lignes) {
        p.drawText(QPointF(zone.center().x() - m.horizontalAdvance(s) / 2, y), s);
        y += pas;
    }
}

QPainterPath cercle(QPointF c, double rx, double ry)
{
    QPainterPath q;
    q.addEllipse(c, rx, ry);
    return q;
}

// Hair that hangs behind the head.
void cheveuxDerriere(QPainter& p, const Fille& f)
{
    const QColor c = f.cheveux;
    switch (f.coiffure) {
    case Couettes:
        remplir(p, cercle({42, 88}, 6, 10), c);
        remplir(p, cercle({73, 88}, 6, 10), c);
        break;
    case Queue: {
        QPainterPath q;
        q.moveTo(68, 74);
        q.cubicTo(82, 74, 84, 96, 78, 108);
        q.cubicTo(76, 98, 72, 90, 66, 84);
        q.closeSubpath();
        remplir(p, q, c);
        break;
    }
    case Macarons:
        remplir(p, cercle({44, 72}, 8.5, 8.5), c);
        remplir(p, cercle({70, 72}, 8.5, 8.5), c);
        break;
    case Carre: {
        QPainterPath q;
        // Two units wider than the head on either side, so a rim of hair frames the face.
        q.addRoundedRect(QRectF(41, 70, 32, 30), 12, 12);
        remplir(p, q, c);
        break;
    }
    case Longs: {
        QPainterPath q;
        q.moveTo(43, 78);
        q.cubicTo(38, 92, 39, 104, 41, 112);
        q.lineTo(73, 112);
        q.cubicTo(75, 104, 76, 92, 71, 78);
        q.closeSubpath();
        remplir(p, q, c);
        break;
    }
    case Tresses:
        for (double x : {43.5, 70.5}) {
            // Balls 8 high at steps of 6.5 overlap into a plait; the last ends at y = 111, where
            // the tie begins.
            for (int i = 0; i < 3; ++i) remplir(p, cercle({x, 94.0 + i * 6.5}, 3.6, 4.0), c, 1.4);
            remplir(p, cercle({x, 113.5}, 3.0, 2.6), f.accent, 1.4);
        }
        break;
    }
}

// Fringe and ornaments, over the face.
void cheveuxDevant(QPainter& p, const Fille& f)
{
    QPainterPath calotte;
    calotte.addEllipse(QPointF(57, 83.5), 15.6, 15.6);
    QPainterPath meche;
    // The outer corners lie far beyond the cap, so just the lower edge of this region shapes the
    // result.
    meche.moveTo(30, 50), meche.lineTo(86, 50), meche.lineTo(86, 92), meche.lineTo(72.5, 92);
    if (f.coiffure == Carre) {
        meche.lineTo(71, 79), meche.lineTo(43, 79), meche.lineTo(41.5, 92);
    } else {
        meche.quadTo(70, 79, 64, 78.5);
        meche.quadTo(60, 81, 57, 77.5);
        meche.quadTo(52, 81, 47.5, 78.5);
        meche.quadTo(43, 81, 41.5, 92);
    }
    meche.lineTo(30, 92);
    meche.closeSubpath();
    remplir(p, calotte.intersected(meche), f.cheveux);
    // Shine on the hair.
    p.setPen(QPen(QColor(255, 255, 255, 90), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Qt counts arcs in sixteenths of a degree: from 60 degrees, over 50 more, anticlockwise.
    p.drawArc(QRectF(45, 71, 24, 18), 60 * 16, 50 * 16);

    switch (f.coiffure) {
    case Couettes:
        for (double x : {44.0, 71.0}) {
            QPainterPath n;
            n.moveTo(x, 79);
            n.lineTo(x - 5, 75), n.lineTo(x - 5, 83), n.closeSubpath();
            // A second subpath in the same path, so both halves of the bow share one gradient. The
            // knot then covers the point where they meet.
            n.moveTo(x, 79);
            n.lineTo(x + 5, 75), n.lineTo(x + 5, 83), n.closeSubpath();
            remplir(p, n, f.accent, 1.3);
            remplir(p, cercle({x, 79}, 1.8, 1.8), f.accent.darker(115), 1.1);
        }
        break;
    case Queue: {
        QPainterPath n;
        n.moveTo(70, 75), n.lineTo(65, 69), n.lineTo(66, 78), n.closeSubpath();
        n.moveTo(70, 75), n.lineTo(77, 70), n.lineTo(75, 80), n.closeSubpath();
        remplir(p, n, f.accent, 1.3);
        remplir(p, cercle({70, 75}, 2, 2), f.accent.darker(115), 1.1);
        break;
    }
    case Macarons:
        for (double x : {48.0, 66.0}) remplir(p, cercle({x, 73.5}, 2.2, 2.2), f.accent, 1.2);
        break;
    case Carre: {
        QPainterPath b;
        b.addRoundedRect(QRectF(62, 71, 9, 4), 2, 2);
        remplir(p, b, f.accent, 1.2);
        break;
    }
    case Longs: {
        QPainterPath b;
        b.moveTo(42, 80);
        b.cubicTo(44, 65, 70, 65, 72, 80);
        // Filling the open curve would colour the whole area under it; the stroker turns it into
        // the outline of a band that can be shaded and edged.
        QPainterPathStroker s;
        s.setWidth(3.6);
        s.setCapStyle(Qt::RoundCap);
        remplir(p, s.createStroke(b), f.accent, 1.2);
        break;
    }
    case Tresses: {
        QPainterPath r;
        r.moveTo(57, 68.5), r.lineTo(57, 73);
        p.setPen(QPen(f.cheveux.darker(130), 1.1, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(r);
        break;
    }
    }
}

}  // namespace

// categorie must be 0 to 5, as for fille().
QImage eleve(int categorie)
{
    const Fille& f = fille(categorie);
    QImage img = toile(87, 142);
    QPainter p(&img);
    preparer(p);
    tableau(p, f.mots);
    cheveuxDerriere(p, f);

    // Legs and shoes.
    for (double x : {52.0, 62.0}) {
        QPainterPath j;
        // Starts above the hem, so the dress painted later hides the top of the leg.
        j.moveTo(x, 124), j.lineTo(x, 135);
        tube(p, j, 4.2, f.peau, 1.3);
        QPainterPath s;
        s.addRoundedRect(QRectF(x - 5.5, 134.5, 10, 6.2), 3, 3);
        remplir(p, s, QColor(70, 60, 80), 1.3);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 110));
        p.drawEllipse(QRectF(x - 3.5, 135.5, 3.5, 1.8));
    }

    // Arm hanging on the far side.
    QPainterPath bras;
    // Painted before the dress, whose edge overlaps the shoulder end.
    bras.moveTo(68, 104), bras.quadTo(72, 112, 73, 120);
    tube(p, bras, 4.0, f.peau, 1.3);
    remplir(p, cercle({73.2, 121.5}, 2.9, 2.9), f.peau, 1.3);

    // Dress.
    QPainterPath robe;
    robe.moveTo(49, 98);
    robe.lineTo(65, 98);
    robe.cubicTo(68, 104, 72, 116, 76, 126);
    robe.quadTo(57, 131, 38, 126);
    robe.cubicTo(42, 116, 46, 104, 49, 98);
    robe.closeSubpath();
    remplir(p, robe, f.robe);
    // Collar and a pocket.
    QPainterPath col;
    col.moveTo(51, 98.5), col.quadTo(57, 104, 63, 98.5), col.closeSubpath();
    remplir(p, col, QColor(255, 255, 255), 1.1);
    QPainterPath poche;
    poche.addRoundedRect(QRectF(60, 113, 7, 6), 2, 2);
    remplir(p, poche, f.robe.lighter(118), 1.0);
    // Hem ribbon.
    p.setPen(QPen(f.accent, 1.6));
    p.drawLine(QPointF(41.5, 122.5), QPointF(72.5, 122.5));
    p.setPen(QPen(trait(), 1.8));
    // Without this the dress gradient would cover the collar, pocket and ribbon; this pass just
    // renews the outline over them.
    p.setBrush(Qt::NoBrush);
    p.drawPath(robe);

    // Head.
    remplir(p, cercle({57, 85}, 14, 14), f.peau);
    // Face: looking at the child, a little towards the board.
    p.setPen(Qt::NoPen);
    p.setBrush(trait());
    p.drawEllipse(QRectF(50.2, 84, 3.6, 4.8));
    p.drawEllipse(QRectF(60.2, 84, 3.6, 4.8));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(50.8, 84.6, 1.5, 1.5));
    p.drawEllipse(QRectF(60.8, 84.6, 1.5, 1.5));
    p.setBrush(QColor(255, 110, 120, 95));
    p.drawEllipse(QPointF(48.5, 91.5), 2.8, 2.0);
    p.drawEllipse(QPointF(65.5, 91.5), 2.8, 2.0);
    if (f.coiffure == Carre) {
        p.setBrush(QColor(190, 110, 70, 150));
        for (QPointF q : {QPointF(47.5, 90), QPointF(49.5, 92), QPointF(64.5, 90), QPointF(66.5, 92)})
            p.drawEllipse(q, 0.6, 0.6);
    }
    QPainterPath sourire;
    sourire.moveTo(53.5, 92.5);
    // Two curves between the same corners make an open mouth: their middles lie at y = 94.5 and
    // 93.35.
    sourire.quadTo(57, 96.5, 60.5, 92.5);
    sourire.quadTo(57, 94.2, 53.5, 92.5);
    p.setPen(QPen(trait(), 1.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(200, 60, 70));
    p.drawPath(sourire);
    cheveuxDevant(p, f);

    // Raised arm writing on the board: puffed sleeve, arm, hand, chalk.
    QPainterPath leve;
    leve.moveTo(47, 104);
    leve.quadTo(36, 90, 25, 60);
    tube(p, leve, 4.2, f.peau, 1.3);
    QPainterPath manche;
    manche.moveTo(48, 104), manche.quadTo(45, 100, 42.5, 96.5);
    tube(p, manche, 6.5, f.robe, 1.4);
    p.setPen(QPen(trait(), 0.9));
    p.setBrush(craie);
    // The shift and turn are for the chalk alone; the hand below is placed in canvas coordinates.
    p.save();
    p.translate(23.5, 55.5);
    p.rotate(-25);
    p.drawRoundedRect(QRectF(-1.3, -4, 2.6, 6), 0.8, 0.8);
    p.restore();
    // Drawn after the chalk to cover its lower end, so the stick looks held.
    remplir(p, cercle({25, 59.5}, 3.3, 3.3), f.peau, 1.3);
    // The painter must let go of the image before nette() reads it.
    p.end();
    return nette(img);
}

}  // namespace art
