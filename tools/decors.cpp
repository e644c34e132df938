// SPDX-License-Identifier: GPL-3.0-or-later
// kimbalo-data decors DONNEES RES: the progress marks, the splash, about and
// warning pictures, the program's icon (into RES), the option buttons and the
// dancing pictures (into DONNEES/donnees). Everything is drawn here; a fixed seed
// keeps the output the same from one run to the next.
#include "commande.h"
#include "decors.h"
#include "principa/legendes.h"
#include "resolution.h"

#include "plateforme/echelle.h"
#include "plateforme/erreur.h"
#include "engine/marques.h"

#include <QDir>
#include <QHashFunctions>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <QtMath>
#include <cstdio>

namespace decors {

namespace {

const QColor encre(0x1b, 0x1b, 0x3a);  // the dark outline shared by all drawings

// ---- Progress marks: small rounded bars of the marks' size, lit from above ----

QImage marque(QColor couleur)
{
    const int w = k_tailleMarque.width(), h = k_tailleMarque.height();
    QImage img = resolution::toile(w, h, QImage::Format_RGB32);
    img.fill(couleur.darker(260));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0.0, couleur.lighter(170));
    g.setColorAt(0.35, couleur);
    g.setColorAt(1.0, couleur.darker(170));
    p.setPen(QPen(couleur.darker(250), 1));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 3, 3);
    // A soft shine along the top edge.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 110));
    p.drawRoundedRect(QRectF(3, 2, w - 6, 3), 1.5, 1.5);
    return img;
}

// ---- Small shared shapes ----

void etoile(QPainter& p, QPointF c, qreal r, int branches, qreal rotation, QColor couleur, bool contour = true)
{
    QPolygonF poly;
    for (int i = 0; i < 2 * branches; ++i) {
        const qreal a = rotation + M_PI * i / branches - M_PI / 2;
        const qreal rr = (i % 2 == 0) ? r : r * 0.45;
        poly << c + QPointF(rr * qCos(a), rr * qSin(a));
    }
    p.setPen(contour ? QPen(encre, qMax<qreal>(1.0, r / 6), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin) : Qt::NoPen);
    p.setBrush(couleur);
    p.drawPolygon(poly);
}

// A letter in a round coloured bubble, outlined so it reads on any ground.
void bulleLettre(QPainter& p, QPointF c, qreal r, const QString& lettre, QColor fond, QColor texte)
{
    QRadialGradient g(c - QPointF(r / 3, r / 3), r * 1.4);
    g.setColorAt(0, fond.lighter(150));
    g.setColorAt(1, fond.darker(120));
    p.setPen(QPen(encre, qMax<qreal>(1.5, r / 9)));
    p.setBrush(g);
    p.drawEllipse(c, r, r);
    const QPainterPath t = texteAjuste(lettre, police(QStringLiteral("Comic Neue"), true),
                                       QRectF(c.x() - r * 0.6, c.y() - r * 0.62, r * 1.2, r * 1.24));
    p.setPen(QPen(encre, qMax<qreal>(1.5, r / 7), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(texte);
    p.drawPath(t);
}

// ---- Splash: a merry-go-round whose drum carries the title ----

QImage presentation()
{
    QImage img = resolution::toile(410, 362, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QRandomGenerator alea(20230);

    // Sky, then grass.
    QLinearGradient ciel(0, 0, 0, 300);
    ciel.setColorAt(0, QColor(0x5d, 0xb8, 0xf0));
    ciel.setColorAt(1, QColor(0xcf, 0xee, 0xff));
    p.fillRect(img.rect(), ciel);
    QLinearGradient herbe(0, 300, 0, 362);
    herbe.setColorAt(0, QColor(0x7c, 0xd0, 0x4a));
    herbe.setColorAt(1, QColor(0x3f, 0x9a, 0x2c));
    p.setPen(Qt::NoPen);
    p.setBrush(herbe);
    QPainterPath colline;
    colline.moveTo(0, 312);
    colline.cubicTo(120, 290, 290, 300, 410, 306);
    colline.lineTo(410, 362);
    colline.lineTo(0, 362);
    colline.closeSubpath();
    p.drawPath(colline);

    // Confetti stars in the sky, kept away from the carousel.
    const QColor vives[] = {QColor(0xff, 0x4d, 0x4d), QColor(0xff, 0xa6, 0x1a), QColor(0xff, 0xe0, 0x33),
                            QColor(0x4c, 0xd9, 0x64), QColor(0x3d, 0x9b, 0xff), QColor(0xb0, 0x6c, 0xff),
                            QColor(0xff, 0x6f, 0xc8)};
    for (int i = 0; i < 14; ++i) {
        const bool gauche = i % 2 == 0;
        const QPointF c(gauche ? 8 + alea.bounded(30) : 394 + alea.bounded(10), 100 + alea.bounded(170));
        etoile(p, c, 4 + alea.bounded(4), 5, alea.bounded(1.0), vives[i % 7]);
    }

    // Bunting across the top.
    for (int i = 0; i < 14; ++i) {
        const qreal x0 = i * 30.0 - 5, x1 = x0 + 30;
        auto creux = [](qreal x) { return 4 + 10 * qSin(M_PI * qBound<qreal>(0, x / 410, 1)); };
        QPolygonF fanion;
        fanion << QPointF(x0 + 3, creux(x0 + 3)) << QPointF(x1 - 3, creux(x1 - 3))
               << QPointF((x0 + x1) / 2, creux((x0 + x1) / 2) + 16);
        p.setPen(QPen(encre, 1));
        p.setBrush(vives[i % 7]);
        p.drawPolygon(fanion);
    }

    const QColor rouge(0xe6, 0x30, 0x3a), creme(0xff, 0xf4, 0xdc), or_(0xff, 0xc8, 0x2e);

    // Poles standing on the platform, holding up the roof.
    auto perche = [&](qreal x, qreal y0, qreal y1) {
        QLinearGradient g(x - 3, 0, x + 3, 0);
        g.setColorAt(0, or_.darker(150));
        g.setColorAt(0.4, or_.lighter(140));
        g.setColorAt(1, or_.darker(170));
        p.setPen(QPen(encre, 1));
        p.setBrush(g);
        p.drawRect(QRectF(x - 3, y0, 6, y1 - y0));
    };
    for (qreal x : {68.0, 366.0}) perche(x, 88, 290);

    // Platform: a red drum seen slightly from above.
    p.setPen(QPen(encre, 2));
    p.setBrush(rouge.darker(130));
    p.drawRect(QRectF(48, 286, 338, 20));
    p.drawEllipse(QRectF(48, 292, 338, 28));
    p.setPen(Qt::NoPen);
    p.setBrush(rouge.darker(130));
    p.drawRect(QRectF(49, 286, 336, 20));
    p.setBrush(or_);
    for (int i = 0; i < 12; ++i) p.drawEllipse(QPointF(62 + i * 28.2, 300), 3, 3);
    QRadialGradient dessus(217, 280, 170);
    dessus.setColorAt(0, QColor(0xff, 0xe9, 0xa8));
    dessus.setColorAt(1, QColor(0xe8, 0xb0, 0x50));
    p.setPen(QPen(encre, 2));
    p.setBrush(dessus);
    p.drawEllipse(QRectF(48, 270, 338, 32));

    // Roof: a striped cone with a flag on top and a scalloped edge.
    const QPointF sommet(217, 18);
    const qreal base = 86, gaucheToit = 44, droiteToit = 390;
    const int bandes = 12;
    for (int i = 0; i < bandes; ++i) {
        const qreal xa = gaucheToit + (droiteToit - gaucheToit) * i / bandes;
        const qreal xb = gaucheToit + (droiteToit - gaucheToit) * (i + 1) / bandes;
        QPainterPath b;
        b.moveTo(sommet);
        b.lineTo(xa, base);
        b.quadTo((xa + xb) / 2, base + 6, xb, base);
        b.closeSubpath();
        p.setPen(QPen(encre, 1.5));
        p.setBrush(i % 2 == 0 ? rouge : creme);
        p.drawPath(b);
    }
    for (int i = 0; i < bandes; ++i) {
        const qreal xa = gaucheToit + (droiteToit - gaucheToit) * i / bandes;
        const qreal w = (droiteToit - gaucheToit) / bandes;
        QPainterPath feston;
        feston.moveTo(xa, base);
        feston.arcTo(QRectF(xa, base - w / 2 + 2, w, w), 180, 180);
        feston.closeSubpath();
        p.setPen(QPen(encre, 1.5));
        p.setBrush(i % 2 == 0 ? vives[(i / 2) % 7] : or_);
        p.drawPath(feston);
    }
    p.setPen(QPen(encre, 2));
    p.drawLine(sommet, sommet - QPointF(0, 14));
    QPolygonF drapeau;
    drapeau << sommet - QPointF(0, 14) << sommet - QPointF(-18, 9) << sommet - QPointF(0, 4);
    p.setBrush(QColor(0x3d, 0x9b, 0xff));
    p.drawPolygon(drapeau);
    p.setBrush(or_);
    p.drawEllipse(sommet, 4, 4);

    // The drum under the roof: one even dark blue so the white title reads well.
    const QRectF tambour(92, 96, 226 + 24, 132);
    p.setPen(QPen(encre, 2));
    p.setBrush(or_);
    p.drawRoundedRect(tambour, 14, 14);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x24, 0x2c, 0x66));
    p.drawRoundedRect(tambour.adjusted(6, 6, -6, -6), 9, 9);
    // Little lights along the gold frame.
    for (int i = 0; i <= 16; ++i) {
        const qreal x = tambour.left() + 10 + i * (tambour.width() - 20) / 16;
        for (qreal y : {tambour.top() + 3, tambour.bottom() - 3}) {
            p.setBrush(i % 2 ? QColor(0xff, 0xff, 0xff) : QColor(0xff, 0x6f, 0x6f));
            p.drawEllipse(QPointF(x, y), 1.8, 1.8);
        }
    }

    // Front poles between drum and platform, each with a letter riding on it.
    const struct
    {
        qreal x, y, r;
        const char* lettre;
        QColor fond, texte;
    } cavaliers[] = {
        {68, 158, 21, "a", QColor(0xff, 0x4d, 0x4d), QColor(0xff, 0xe0, 0x33)},
        {366, 178, 21, "b", QColor(0x3d, 0x9b, 0xff), QColor(0xff, 0xff, 0xff)},
        {142, 256, 19, "i", QColor(0x4c, 0xd9, 0x64), QColor(0xff, 0xff, 0xff)},
        {217, 262, 19, "o", QColor(0xff, 0xa6, 0x1a), QColor(0xff, 0xff, 0xff)},
        {292, 254, 19, "u", QColor(0xb0, 0x6c, 0xff), QColor(0xff, 0xe0, 0x33)},
    };
    for (const auto& c : cavaliers)
        if (c.x > 100 && c.x < 330) perche(c.x, tambour.bottom(), 290);
    for (const auto& c : cavaliers)
        bulleLettre(p, QPointF(c.x, c.y), c.r, QString::fromLatin1(c.lettre), c.fond, c.texte);

    // Flowers in the grass.
    for (int i = 0; i < 9; ++i) {
        const QPointF c(14 + i * 47 + alea.bounded(12), 330 + alea.bounded(22));
        p.setPen(Qt::NoPen);
        p.setBrush(vives[(i * 3) % 7]);
        for (int k = 0; k < 5; ++k) {
            const qreal a = 2 * M_PI * k / 5;
            p.drawEllipse(c + QPointF(4 * qCos(a), 4 * qSin(a)), 3, 3);
        }
        p.setBrush(QColor(0xff, 0xf0, 0x80));
        p.drawEllipse(c, 2.2, 2.2);
    }
    return img;
}

// ---- About: a calm night-blue card with the emblem and a few bright touches ----

QImage aPropos()
{
    QImage img = resolution::toile(200, 200, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fond(0, 0, 0, 200);
    fond.setColorAt(0, QColor(0x22, 0x2a, 0x5e));
    fond.setColorAt(1, QColor(0x2e, 0x1f, 0x55));
    p.fillRect(img.rect(), fond);
    p.setPen(QPen(QColor(0xff, 0xc8, 0x2e), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(4, 4, 192, 192), 10, 10);

    p.save();
    p.translate(10, 18);
    dessinerEmbleme(p, 40);
    p.restore();

    // Three letters in the free column right of the title.
    bulleLettre(p, QPointF(166, 30), 13, QStringLiteral("a"), QColor(0xff, 0x4d, 0x4d), QColor(0xff, 0xe0, 0x33));
    bulleLettre(p, QPointF(178, 60), 11, QStringLiteral("b"), QColor(0x4c, 0xd9, 0x64), QColor(0xff, 0xff, 0xff));
    bulleLettre(p, QPointF(160, 84), 10, QStringLiteral("c"), QColor(0x3d, 0x9b, 0xff), QColor(0xff, 0xff, 0xff));

    // A string of little lights between the credit line and the button.
    const QColor lampes[] = {QColor(0xff, 0x4d, 0x4d), QColor(0xff, 0xa6, 0x1a), QColor(0xff, 0xe0, 0x33),
                             QColor(0x4c, 0xd9, 0x64), QColor(0x3d, 0x9b, 0xff), QColor(0xb0, 0x6c, 0xff)};
    p.setPen(QPen(QColor(0x6a, 0x70, 0xa8), 1));
    p.setBrush(Qt::NoBrush);
    QPainterPath fil;
    fil.moveTo(18, 140);
    fil.quadTo(100, 156, 182, 140);
    p.drawPath(fil);
    for (int i = 0; i < 11; ++i) {
        const qreal t = i / 10.0;
        const QPointF c = fil.pointAtPercent(t) + QPointF(0, 3);
        p.setPen(Qt::NoPen);
        p.setBrush(lampes[i % 6]);
        p.drawEllipse(c, 2.6, 3.2);
    }
    etoile(p, QPointF(28, 176), 8, 5, 0.2, QColor(0xff, 0xe0, 0x33), false);
    etoile(p, QPointF(46, 186), 4, 5, 0.5, QColor(0xff, 0x9e, 0xd8), false);
    etoile(p, QPointF(172, 178), 8, 5, 0.6, QColor(0x8f, 0xd8, 0xff), false);
    etoile(p, QPointF(156, 188), 4, 5, 0.1, QColor(0xff, 0xe0, 0x33), false);
    return img;
}

// ---- Warning: a yellow triangle over a small screen, on the window's red ----

QImage avertissement()
{
    const QList<QRgb> palette = {qRgb(255, 0, 0),     qRgb(0, 0, 0),     qRgb(255, 255, 255), qRgb(128, 0, 0),
                                 qRgb(255, 230, 0),   qRgb(230, 150, 0), qRgb(64, 64, 64),    qRgb(128, 128, 128),
                                 qRgb(192, 192, 192), qRgb(0, 64, 160),  qRgb(90, 160, 240),  qRgb(190, 225, 255),
                                 qRgb(255, 128, 128), qRgb(200, 40, 20), qRgb(40, 40, 80),    qRgb(255, 250, 180)};
    QImage img = resolution::toile(86, 102);
    img.fill(QColor(255, 0, 0));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);

    // The small screen, too narrow for the program: arrows push its sides apart.
    p.setPen(QPen(QColor(0, 0, 0), 1.5));
    p.setBrush(QColor(192, 192, 192));
    p.drawRoundedRect(QRectF(10, 52, 66, 40), 4, 4);
    QLinearGradient ecran(0, 56, 0, 86);
    ecran.setColorAt(0, QColor(90, 160, 240));
    ecran.setColorAt(1, QColor(0, 64, 160));
    p.setBrush(ecran);
    p.setPen(QPen(QColor(64, 64, 64), 1));
    p.drawRect(QRectF(15, 56, 56, 31));
    p.setPen(QPen(QColor(128, 128, 128), 1.5));
    p.setBrush(QColor(128, 128, 128));
    p.drawRect(QRectF(37, 92, 12, 4));
    p.drawRoundedRect(QRectF(27, 96, 32, 4), 2, 2);
    // Double arrow inside the screen.
    p.setPen(QPen(QColor(255, 255, 255), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(20, 79), QPointF(66, 79));
    p.drawPolyline(QPolygonF({QPointF(25, 75), QPointF(20, 79), QPointF(25, 83)}));
    p.drawPolyline(QPolygonF({QPointF(61, 75), QPointF(66, 79), QPointF(61, 83)}));

    // Warning triangle in front.
    QPainterPath tri;
    tri.moveTo(43, 3);
    tri.lineTo(77, 62);
    tri.lineTo(9, 62);
    tri.closeSubpath();
    p.setPen(QPen(QColor(0, 0, 0), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tri);
    p.setPen(QPen(QColor(230, 150, 0), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(255, 230, 0));
    p.drawPath(tri);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0));
    QPainterPath barre;
    barre.moveTo(39.5, 20);
    barre.lineTo(46.5, 20);
    barre.lineTo(44.5, 46);
    barre.lineTo(41.5, 46);
    barre.closeSubpath();
    p.drawPath(barre);
    p.drawEllipse(QPointF(43, 53), 3.6, 3.6);
    p.end();
    return versPalette(img, palette, false);
}

// ---- Icons ----

QImage icone(int cote)
{
    QImage img(cote, cote, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    dessinerEmbleme(p, cote);
    return img;
}

int decors(const QStringList& args)
{
    if (args.size() != 2) {
        std::fprintf(stderr, "usage : kimbalo-data decors DONNEES RES\n");
        return 2;
    }
    const QString donnees = args[0], res = args[1];
    // The GIF palettes are built through hash tables: a fixed seed keeps their
    // order, and so the files, the same from one run to the next.
    QHashSeed::setDeterministicGlobalSeed();
    for (const QString& d : {donnees + QStringLiteral("/donnees"), res})
        if (!QDir().mkpath(d)) throw KimErreur(QStringLiteral("Impossible de créer le dossier %1").arg(d));

    // Each picture at its own size and at 2 and 3 times it.
    for (int n : k_resolutions) {
        const resolution::Dessin dessin(n);
        auto nom = [&](const char* f) { return nomAResolution(res + QLatin1Char('/') + QLatin1String(f), n); };
        ecrireBmp24(nom("vert.bmp"), marque(QColor(0x2e, 0xc2, 0x3c)));
        ecrireBmp24(nom("jaune.bmp"), marque(QColor(0xf5, 0xd0, 0x10)));
        ecrireBmp24(nom("rouge.bmp"), marque(QColor(0xe8, 0x22, 0x22)));
        ecrireBmp24(nom("present.bmp"), presentation());
        ecrireBmp24(nom("apropos.bmp"), aPropos());
        ecrireBmp4(nom("prinstop.bmp"), avertissement());
        ecrireBoutons(donnees + QStringLiteral("/donnees"));
        ecrireDansantes(donnees + QStringLiteral("/donnees"));
    }

    // The 32 x 32 icon keeps to 16 colours; entry 0 is transparent.
    const QList<QRgb> seize = {
        qRgba(0, 0, 0, 0),   encre.rgb(),         qRgb(255, 255, 255), qRgb(0xe6, 0x30, 0x3a), qRgb(255, 150, 30),
        qRgb(255, 215, 40),  qRgb(70, 200, 90),   qRgb(50, 140, 250),  qRgb(160, 100, 250),    qRgb(0x24, 0x2c, 0x66),
        qRgb(130, 130, 170), qRgb(200, 200, 220), qRgb(140, 40, 50),   qRgb(150, 110, 40),     qRgb(40, 110, 60),
        qRgb(40, 80, 150)};
    enregistrer(versPalette(icone(32), seize, true), res + QStringLiteral("/icone.png"), "PNG");
    for (int cote : {16, 22, 24, 48, 64, 128, 256})
        enregistrer(icone(cote), res + QStringLiteral("/icone-%1.png").arg(cote), "PNG");

    // The fixed captions, measured and outlined in the fonts the program would read for them.
    installerPolices();
    ecrireFichier(res + QStringLiteral("/legendes.dat"), ecrireLegendes(legendesDessineesDAvance()));
    return 0;
}

const Commande commande("decors",
                        "DONNEES RES : dessine les repères, les fenêtres annexes, l'icône, "
                        "les boutons d'option, les images dansantes et les légendes",
                        &decors);

}  // namespace

void dessinerEmbleme(QPainter& p, qreal cote)
{
    // A merry-go-round top seen from above: six coloured sectors around a white
    // hub that carries a big K.
    const qreal s = cote / 32.0;
    const QRectF disque(1 * s, 1 * s, 30 * s, 30 * s);
    const QColor secteurs[] = {QColor(0xe6, 0x30, 0x3a), QColor(255, 150, 30), QColor(255, 215, 40),
                               QColor(70, 200, 90),      QColor(50, 140, 250), QColor(160, 100, 250)};
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 6; ++i) {
        p.setBrush(secteurs[i]);
        p.drawPie(disque, (90 + i * 60) * 16, 60 * 16);
    }
    p.setPen(QPen(encre, qMax<qreal>(1.0, 1.4 * s)));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(disque.adjusted(0.5 * s, 0.5 * s, -0.5 * s, -0.5 * s));
    p.setPen(QPen(encre, qMax<qreal>(0.8, 1.0 * s)));
    p.setBrush(QColor(255, 255, 255));
    p.drawEllipse(QPointF(16 * s, 16 * s), 9.5 * s, 9.5 * s);
    const QPainterPath k = texteAjuste(QStringLiteral("K"), police(QStringLiteral("Comic Neue"), true),
                                       QRectF(11 * s, 9.5 * s, 10 * s, 13 * s));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x24, 0x2c, 0x66));
    p.drawPath(k);
}

}  // namespace decors
