// SPDX-License-Identifier: GPL-3.0-or-later
// The board's buttons: the finish flag, the parrot, the book of the pause screen,
// the stop sign and the back arrow.
#include "art_outils.h"

#include <QFontMetricsF>
#include <QTransform>
#include <cmath>

namespace art {

namespace {

// Paints five button pictures from plain geometry, each on a canvas from toile made ready by
// preparer and passed through nette once its painter has ended. The flag and the parrot are single
// images, while the book, the stop sign and the arrow are lists of frames whose shapes are
// computed from the frame's index. Later strokes cover earlier ones, so the order of drawing is
// the order of depth: shadow, body, shine, then details. Coordinates are those of the size given
// to toile.
QPainterPath cercle(QPointF c, double rx, double ry)
{
    QPainterPath q;
    q.addEllipse(c, rx, ry);
    return q;
}

// A shadow on the floor, so that standing pictures do not float.
void ombreSol(QPainter& p, QPointF centre, double rx, double ry)
{
    // Leaves the painter with no pen and the shadow's brush, so callers set their own afterwards.
    // It is called first, to lie under the stand.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(168, 112, 64));  // the floor's colour, in shade
    p.drawEllipse(centre, rx, ry);
}

}  // namespace

// ---- Finish flag ----

QImage drapeau()
{
    QImage img = toile(112, 142);
    QPainter p(&img);
    preparer(p);
    ombreSol(p, {26, 137.5}, 20, 3.5);
    // Stand.
    QPainterPath socle;
    socle.moveTo(12, 138);
    socle.quadTo(12, 128, 26, 127);
    socle.quadTo(40, 128, 40, 138);
    socle.closeSubpath();
    remplir(p, socle, QColor(232, 72, 72), 2.0);

    // Pole.
    QPainterPath mat;
    // The pole ends at 129, below the stand's top at 127, so no gap shows between them.
    mat.moveTo(26, 12), mat.lineTo(26, 129);
    tube(p, mat, 5, QColor(200, 200, 214), 1.6);
    p.setPen(QPen(QColor(255, 255, 255, 170), 1.2));
    p.drawLine(QPointF(25, 14), QPointF(25, 126));

    // Waving cloth: top edge a sine, height shrinking a little to the right.
    const double x0 = 28, largeur = 78, y0 = 16, haut = 54;
    // Maps the unit square to the cloth, u along its width and v down its height. Squares, clip
    // and outline all go through it, so they wave together.
    auto point = [&](double u, double v) {
        // The corner u = 0, v = 0 falls at (28, 16). At u = 1 the sine is about -0.81, so the top
        // edge is at 16 - 4.05 + 2, about 13.95, and the cloth is 46 high instead of 54.
        const double yt = y0 + 5 * std::sin(u * 2 * M_PI * 0.85) + 2 * u;
        const double h = haut - 8 * u;
        return QPointF(x0 + u * largeur + 1.5 * std::sin(v * M_PI), yt + v * h);
    };
    auto quad = [&](double u0, double u1, double v0, double v1) {
        QPainterPath q;
        // Each side is cut into 8 straight steps to follow the wave.
        const int n = 8;
        q.moveTo(point(u0, v0));
        for (int i = 1; i <= n; ++i) q.lineTo(point(u0 + (u1 - u0) * i / n, v0));
        for (int i = 1; i <= n; ++i) q.lineTo(point(u1, v0 + (v1 - v0) * i / n));
        // The outline runs along the top, down the right, back along the bottom and up the left.
        // This loop starts at n - 1 because the corner is already there, and the next stops at 1
        // because closing the path returns to the start.
        for (int i = n - 1; i >= 0; --i) q.lineTo(point(u0 + (u1 - u0) * i / n, v1));
        for (int i = n - 1; i >= 1; --i) q.lineTo(point(u0, v0 + (v1 - v0) * i / n));
        q.closeSubpath();
        return q;
    };
    const QPainterPath toileDrap = quad(0, 1, 0, 1);
    const int colonnes = 6, rangs = 4;
    p.setPen(Qt::NoPen);
    for (int i = 0; i < colonnes; ++i)
        for (int j = 0; j < rangs; ++j) {
            p.setBrush((i + j) % 2 ? QColor(44, 40, 56) : QColor(252, 252, 250));
            // A thin pen of the square's own colour covers the pale seams that antialiasing leaves
            // between neighbours.
            p.setPen(QPen(p.brush().color(), 0.6));
            p.drawPath(quad(double(i) / colonnes, double(i + 1) / colonnes, double(j) / rangs, double(j + 1) / rangs));
        }
    // Folds: light on the crests, shade in the hollows.
    p.save();
    p.setClipPath(toileDrap);
    QLinearGradient plis(x0, 0, x0 + largeur, 0);
    for (int i = 0; i <= 20; ++i) {
        const double u = i / 20.0;
        // The cosine is the slope of the sine that shapes the top edge, so the shading follows the
        // wave. At u = 0 it is 1 and gives white at opacity 70; at u = 0.5 it is about -0.89 and
        // gives dark at opacity 80.
        const double c = std::cos(u * 2 * M_PI * 0.85);
        plis.setColorAt(u, c > 0 ? QColor(255, 255, 255, int(70 * c)) : QColor(20, 10, 40, int(-90 * c)));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(plis);
    // The rectangle covers the whole canvas; the clip keeps the shading on the cloth.
    p.drawRect(QRectF(0, 0, 112, 142));
    p.restore();
    // Drawn after the clip is lifted, which would otherwise cut off the outer half of the line.
    p.setPen(QPen(trait(), 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(toileDrap);
    // Rings holding the cloth.
    for (double y : {19.0, 64.0}) {
        // From x = 23 to 30, the ring spans both the pole at 26 and the cloth's left edge at 28.
        QPainterPath a;
        a.addRoundedRect(QRectF(23, y - 2, 7, 4), 2, 2);
        remplir(p, a, QColor(255, 200, 60), 1.2);
    }
    // Golden knob.
    remplir(p, cercle({26, 9}, 5.5, 5.5), QColor(255, 200, 50), 1.8);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawEllipse(QPointF(24.3, 7.3), 1.6, 1.4);
    // The painter must finish before the image is handed on.
    p.end();
    return nette(img);
}

// ---- Parrot ----

QImage perroquet()
{
    QImage img = toile(84, 142);
    QPainter p(&img);
    preparer(p);
    ombreSol(p, {42, 137.5}, 22, 3.5);
    // Perch stand.
    QPainterPath pied;
    pied.moveTo(42, 108), pied.lineTo(42, 134);
    tube(p, pied, 4.5, QColor(176, 112, 60));
    QPainterPath socle;
    socle.moveTo(24, 139);
    socle.quadTo(25, 131, 42, 130);
    socle.quadTo(59, 131, 60, 139);
    socle.closeSubpath();
    remplir(p, socle, QColor(150, 96, 52), 1.8);
    QPainterPath perchoir;
    // The bar crosses at y = 108, exactly where the post begins.
    perchoir.moveTo(10, 108), perchoir.lineTo(74, 108);
    tube(p, perchoir, 5.5, QColor(196, 128, 70));

    // The box reaches down to 112, past the bar at 108, and is drawn after it, so the bird sits in
    // front of its perch.
    emoji(p, QString::fromUtf8("\xF0\x9F\xA6\x9C"), QRectF(2, 36, 80, 76), 1.6);

    // A speech bubble with the question mark: "say it again".
    QPainterPath bulle;
    bulle.addRoundedRect(QRectF(22, 2, 40, 28), 12, 12);
    QPainterPath pointe;
    // The tail starts at y = 27 and 28, inside the bubble that ends at 30. The overlap lets united
    // merge them into one shape without a line between.
    pointe.moveTo(34, 27), pointe.lineTo(30, 38), pointe.lineTo(44, 28), pointe.closeSubpath();
    remplir(p, bulle.united(pointe), QColor(255, 255, 255), 1.8);
    QFont f(QStringLiteral("Comic Neue"));
    f.setBold(true);
    f.setPixelSize(24);
    p.setFont(f);
    p.setPen(QColor(40, 80, 200));
    p.drawText(QRectF(22, 2, 40, 28), Qt::AlignCenter, QStringLiteral("?"));
    p.end();
    return nette(img);
}

// ---- Book whose page turns ----

namespace {

// The content of a page, in its own frame of 44 x 50.
QImage page(bool gauche)
{
    // Drawn three times larger, 132 by 150 pixels, so that the text and lines keep their detail
    // when contenu bends the image into a page. The scale below lets the drawing code keep the 44
    // by 50 units.
    const double e = 3;
    QImage img(int(44 * e), int(50 * e), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    preparer(p);
    p.scale(e, e);
    if (gauche) {
        // A sun.
        p.setPen(QPen(QColor(245, 160, 30), 1.6, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 8; ++i) {
            const double a = i * M_PI / 4;
            p.drawLine(QPointF(22 + 9 * std::cos(a), 15 + 9 * std::sin(a)),
                       QPointF(22 + 12 * std::cos(a), 15 + 12 * std::sin(a)));
        }
        remplir(p, cercle({22, 15}, 6.5, 6.5), QColor(255, 206, 50), 1.0);
    } else {
        QFont f(QStringLiteral("Andika"));
        f.setBold(true);
        f.setPixelSize(22);
        p.setFont(f);
        p.setPen(QColor(220, 60, 70));
        p.drawText(QRectF(0, 1, 44, 28), Qt::AlignCenter, QStringLiteral("a"));
    }
    p.setPen(QPen(QColor(150, 150, 175), 2.0, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 3; ++i) {
        // Three lines at 33, 39 and 45; the last is shorter, like the end of a paragraph.
        const double y = 33 + i * 6;
        p.drawLine(QPointF(7, y), QPointF(i == 2 ? 26 : 37, y));
    }
    return img;
}

const QColor papier(255, 252, 240);
const QColor couverture(58, 120, 210);

}  // namespace

QList<ImageGif> livre()
{
    // Both contents are drawn once and reused in each frame; only their placing changes.
    const QImage gauche = page(true), droite = page(false);
    const double dos = 55;
    // Page corners: spine top, outer top, outer bottom, spine bottom.
    const QPointF ht(dos, 16), hb(dos, 70);
    auto feuille = [&](double bord, double leve) {
        // A page from the spine to its outer edge at x = bord, raised by leve.
        const double c = (dos + bord) / 2;
        // The curve's control point lies halfway between spine and edge, and its height gives the
        // page its bulge. An edge left of the spine gives the mirrored page, so one function
        // serves both sides; a negative leve lowers the sheet.
        QPainterPath q;
        q.moveTo(ht);
        q.quadTo(QPointF(c, 7 - leve), QPointF(bord, 11 - leve));
        q.lineTo(QPointF(bord, 64 - leve));
        q.quadTo(QPointF(c, 62 - leve), hb);
        q.closeSubpath();
        return q;
    };
    auto contenu = [&](QPainter& p, const QImage& img, double bord, double leve, bool endroit) {
        // The corners of the source and of the target are paired by position, so their orders must
        // match.
        QPolygonF source;
        source << QPointF(0, 0) << QPointF(img.width(), 0) << QPointF(img.width(), img.height())
               << QPointF(0, img.height());
        QPolygonF cible;
        if (endroit)
            cible << QPointF(dos + (bord - dos) * 0.02, 12 - leve * 0.6) << QPointF(bord, 10 - leve)
                  << QPointF(bord, 62 - leve) << QPointF(dos + (bord - dos) * 0.02, 66 - leve * 0.6);
        else
            cible << QPointF(bord, 10 - leve) << QPointF(dos + (bord - dos) * 0.02, 12 - leve * 0.6)
                  << QPointF(dos + (bord - dos) * 0.02, 66 - leve * 0.6) << QPointF(bord, 62 - leve);
        QTransform t;
        // Without a valid mapping between the two shapes the page is simply left without content.
        if (!QTransform::quadToQuad(source, cible, t)) return;
        p.save();
        // This replaces the painter's current transform, hence the save and restore around it.
        p.setTransform(t);
        p.drawImage(0, 0, img);
        p.restore();
    };
    // One frame for an angle theta: at 0 the moving page lies on the right, at pi on the left.
    auto image = [&](double theta) {
        QImage img = toile(110, 80);
        QPainter p(&img);
        preparer(p);
        // Cover and the edges of the page blocks.
        QPainterPath cov;
        cov.moveTo(dos, 20);
        cov.quadTo(30, 12, 3, 15);
        cov.lineTo(3, 73);
        cov.quadTo(30, 70, dos, 77);
        cov.quadTo(80, 70, 107, 73);
        cov.lineTo(107, 15);
        cov.quadTo(80, 12, dos, 20);
        cov.closeSubpath();
        remplir(p, cov, couverture, 2.0);
        // Goes from the deepest sheet to the nearest, so each covers the one before. For i = 3 the
        // left sheet has its edge at 5.4, is lowered by 4.8 and is the darkest.
        for (int i = 3; i >= 1; --i) {
            remplir(p, feuille(9 - i * 1.2, -i * 1.6), papier.darker(100 + i * 6), 1.0);
            remplir(p, feuille(101 + i * 1.2, -i * 1.6), papier.darker(100 + i * 6), 1.0);
        }
        // The two lying pages, shaded towards the spine.
        for (double bord : {9.0, 101.0}) {
            const QPainterPath f = feuille(bord, 0);
            p.setPen(QPen(trait(), 1.2));
            // The gradient runs from the outer edge to the spine, whichever side the page is on;
            // only the last quarter darkens.
            QLinearGradient g(bord, 0, dos, 0);
            g.setColorAt(0, papier);
            g.setColorAt(0.75, papier);
            g.setColorAt(1, papier.darker(118));
            p.setBrush(g);
            p.drawPath(f);
            contenu(p, bord < dos ? gauche : droite, bord, 0, true);
        }
        // At both ends the moving page would coincide with a lying one, so it is not drawn. The
        // first and last frames are therefore the same picture and the loop closes without a jump.
        if (theta > 0.001 && theta < M_PI - 0.001) {
            // The turning page: its outer edge sweeps over the spine, lifting.
            const double bord = dos + 46 * std::cos(theta);
            // The lift follows the sine while the edge follows the cosine: at pi/4 the edge is at
            // about 87.5 and raised by 6.4; at pi/2 it stands over the spine, raised by 9.
            const double leve = 9 * std::sin(theta);
            const bool endroit = theta < M_PI / 2;
            // Its shadow on the page beneath.
            p.setPen(Qt::NoPen);
            // The shadow is darkest when the page stands upright and fades to nothing as it lies
            // down.
            p.setBrush(QColor(40, 30, 60, int(50 * std::sin(theta))));
            p.drawPath(feuille(dos + (bord - dos) * 1.08 + (endroit ? 3 : -3), -2));
            const QPainterPath f = feuille(bord, leve);
            QLinearGradient g(bord, 0, dos, 0);
            const QColor teinte = papier.darker(
                100 + int(18 * std::abs(std::cos(theta)) * 0 + 14 * std::sin(theta) * (endroit ? 0.4 : 1)));
            g.setColorAt(0, teinte.lighter(104));
            g.setColorAt(1, teinte.darker(112));
            p.setPen(QPen(trait(), 1.2));
            p.setBrush(g);
            p.drawPath(f);
            // Nothing is printed within 6 units of the spine, where the page is seen almost edge
            // on. Past the upright the sheet shows its other side, the content of the left page.
            if (std::abs(bord - dos) > 6) contenu(p, endroit ? droite : gauche, bord, leve, true);
            p.setPen(QPen(trait(), 1.2));
            p.setBrush(Qt::NoBrush);
            // The outline is drawn a second time because the content may have covered it.
            p.drawPath(f);
        }
        // Spine line.
        p.setPen(QPen(trait(), 1.2));
        p.drawLine(ht, hb);
        // A red ribbon marker.
        QPainterPath ruban;
        ruban.moveTo(dos + 4, 70), ruban.lineTo(dos + 4, 79), ruban.lineTo(dos + 6.5, 77), ruban.lineTo(dos + 9, 79),
            ruban.lineTo(dos + 9, 70.5), ruban.closeSubpath();
        remplir(p, ruban, QColor(232, 72, 72), 1.0);
        p.end();
        return nette(img);
    };
    QList<ImageGif> images;
    images.append({image(0), 110});
    for (int i = 1; i < 22; ++i) {
        // Half eased: the page starts and lands softly but never hangs still.
        const double t = double(i) / 21;
        // The angle is the mean of a steady and an eased turn. For i = 7, t is 1/3, the eased part
        // is 0.25, and the mean, 0.292, gives about 52 degrees. At i = 21 it is exactly pi.
        images.append({image(M_PI * (t + (1 - std::cos(M_PI * t)) / 2) / 2), 8});
    }
    return images;
}

// ---- Stop sign ----

QList<ImageGif> panneauStop()
{
    auto octogone = [](double r) {
        QPolygonF q;
        for (int i = 0; i < 8; ++i) {
            // Starting at 22.5 degrees puts flat sides at the top, bottom, left and right, instead
            // of corners.
            const double a = M_PI / 8 + i * M_PI / 4;
            q << QPointF(55 + r * std::cos(a), 55 + r * std::sin(a));
        }
        QPainterPath c;
        c.addPolygon(q);
        c.closeSubpath();
        return c;
    };
    QList<ImageGif> images;
    for (int i = 0; i < 7; ++i) {
        // The size swings between 1 and about 0.91. A frame 7 would equal frame 0, so the pulse
        // repeats without a jump.
        const double s = 0.955 + 0.045 * std::cos(2 * M_PI * i / 7);
        QImage img = toile(110, 110);
        QPainter p(&img);
        preparer(p);
        // Scaling works from the origin; moving the centre there and back makes the sign shrink
        // around its own middle.
        p.translate(55, 55);
        p.scale(s, s);
        p.translate(-55, -55);
        p.setPen(QPen(trait(), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::white);
        // The white octagon comes first and the smaller red one over it, which leaves a white rim
        // about 6 units wide.
        p.drawPath(octogone(55.5));
        const QPainterPath rouge = octogone(49);
        QRadialGradient g(QPointF(44, 38), 70);
        g.setColorAt(0, QColor(255, 92, 86));
        g.setColorAt(0.6, QColor(222, 32, 40));
        g.setColorAt(1, QColor(168, 16, 28));
        p.setPen(QPen(trait().lighter(120), 1.2));
        p.setBrush(g);
        p.drawPath(rouge);
        // The shine: a soft band of light crossing the sign.
        p.save();
        p.setClipPath(rouge);
        // The band's centre moves from -70 to 70 along the diagonal, about 23 per frame: off the
        // sign at both ends and through its middle at i = 3.
        const double d = -70 + 140.0 * i / 6;
        QLinearGradient b(QPointF(55 + d - 14, 55 + d - 14), QPointF(55 + d + 14, 55 + d + 14));
        // Both ends are fully transparent, and a gradient extends its end colours, so the rest of
        // the sign keeps its red.
        b.setColorAt(0, QColor(255, 255, 255, 0));
        b.setColorAt(0.5, QColor(255, 255, 255, 120));
        b.setColorAt(1, QColor(255, 255, 255, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(b);
        p.drawRect(QRectF(0, 0, 110, 110));
        p.setBrush(QColor(255, 255, 255, 50));
        p.drawEllipse(QRectF(14, 6, 66, 30));
        p.restore();

        QFont f(QStringLiteral("DejaVu Sans"));
        f.setBold(true);
        f.setPixelSize(30);
        f.setStretch(88);
        QPainterPath mot;
        // Taken after the weight, size and stretch are set, since the centring below depends on
        // them.
        const QFontMetricsF m(f);
        const QString texte = QStringLiteral("STOP");
        // The baseline is placed half a capital's height below the middle, which centres the
        // letters themselves rather than the font's line box.
        mot.addText(QPointF(55 - m.horizontalAdvance(texte) / 2, 55 + m.capHeight() / 2), f, texte);
        p.setPen(QPen(QColor(110, 0, 10), 3.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        // The dark copy is stroked first, slightly down and to the right, so that the white
        // letters cover most of it and keep an edge in relief.
        p.drawPath(mot.translated(0.8, 1.2));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawPath(mot);
        p.end();
        images.append({nette(img), 10});
    }
    return images;
}

// ---- Back arrow ----

QList<ImageGif> fleche()
{
    // Built once for all the frames, with its tip on the left at (12, 54); movement comes from the
    // painter alone.
    QPainterPath forme;
    forme.moveTo(12, 54);
    forme.lineTo(52, 18);
    forme.quadTo(57, 14, 57, 21);
    forme.lineTo(57, 37);
    forme.lineTo(92, 37);
    forme.quadTo(101, 37, 101, 46);
    forme.lineTo(101, 62);
    forme.quadTo(101, 71, 92, 71);
    forme.lineTo(57, 71);
    forme.lineTo(57, 87);
    forme.quadTo(57, 94, 52, 90);
    forme.closeSubpath();
    QList<ImageGif> images;
    for (int i = 0; i < 6; ++i) {
        // The arrow pushes towards its tip and returns: 0 at i = 0, -2 at i = 1, -8 at i = 3. Even
        // then the tip stays at x = 4, inside the canvas.
        const double dx = -4 + 4 * std::cos(2 * M_PI * i / 6);
        const double dy = -1.5 * std::sin(2 * M_PI * i / 6);
        QImage img = toile(108, 108);
        QPainter p(&img);
        preparer(p);
        p.translate(dx, dy);
        // An offset copy of the shape, painted before it, serves as a shadow and moves with it.
        QPainterPath sillage = forme.translated(3, 3.5);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(60, 40, 30, 140));
        p.drawPath(sillage);
        QLinearGradient g(0, 18, 0, 92);
        g.setColorAt(0, QColor(255, 222, 90));
        g.setColorAt(0.5, QColor(255, 176, 40));
        g.setColorAt(1, QColor(240, 120, 20));
        p.setPen(QPen(trait(), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(g);
        p.drawPath(forme);
        // Gloss along the upper edge.
        p.setPen(QPen(QColor(255, 255, 255, 170), 3, Qt::SolidLine, Qt::RoundCap));
        // One stroke follows the slanted edge of the head, the other the top of the shaft.
        p.drawLine(QPointF(22, 50), QPointF(48, 27));
        p.drawLine(QPointF(62, 42), QPointF(90, 42));
        // A friendly face looking the way it points.
        for (double x : {68.0, 82.0}) {
            p.setPen(QPen(trait(), 1.4));
            p.setBrush(Qt::white);
            p.drawEllipse(QPointF(x, 50), 4.6, 5.6);
            p.setPen(Qt::NoPen);
            p.setBrush(trait());
            // The pupils are shifted left in the eyes, towards the tip.
            p.drawEllipse(QPointF(x - 1.6, 51), 2.5, 3.2);
            p.setBrush(Qt::white);
            p.drawEllipse(QPointF(x - 2.4, 49.6), 0.9, 0.9);
        }
        p.setBrush(QColor(255, 110, 90, 120));
        p.drawEllipse(QPointF(63, 60), 3, 2);
        p.drawEllipse(QPointF(89, 60), 3, 2);
        QPainterPath bouche;
        // Two curves between the same ends, one dipping to a control point at 66 and one at 61.5,
        // enclose a crescent for the smile.
        bouche.moveTo(70, 59), bouche.quadTo(76, 66, 82, 59), bouche.quadTo(76, 61.5, 70, 59);
        p.setPen(QPen(trait(), 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(QColor(200, 60, 70));
        p.drawPath(bouche);
        p.end();
        images.append({nette(img), i == 5 ? 5 : 12});
    }
    return images;
}

}  // namespace art
