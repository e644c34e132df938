// SPDX-License-Identifier: GPL-3.0-or-later
// The option buttons of the window's top corners and the 26 dancing pictures,
// as GIF files with a transparent background.
#include "decors.h"
#include "gif.h"
#include "plateforme/echelle.h"
#include "resolution.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QtMath>

namespace decors {

namespace {

// Paints the buttons and the animation frames with QPainter and passes them to ecrireGif. A button
// function paints carte first and its symbol on top. For the animations, ecrireDansantes places
// one outline per sign on the line sol, and imageDansante redraws that outline in a new pose for
// each frame. The helpers leave their last pen and brush set on the painter, so whatever is drawn
// next has to choose its own.
const QColor encre(0x1b, 0x1b, 0x3a);

QImage toile(int largeur, int hauteur) { return resolution::toile(largeur, hauteur); }

// A rounded card with a thick outline, lit from above.
void carte(QPainter& p, QColor haut, QColor bas)
{
    // With its shadow the card reaches 82.5 x 65, just inside the 84 x 66 canvas the buttons use.
    const QRectF r(3, 3, 78, 60);
    p.setPen(Qt::NoPen);
    p.setBrush(encre);
    p.drawRoundedRect(r.translated(1.5, 2), 13, 13);  // drop shadow
    QLinearGradient g(0, r.top(), 0, r.bottom());
    g.setColorAt(0, haut);
    g.setColorAt(1, bas);
    p.setPen(QPen(encre, 2.5));
    p.setBrush(g);
    p.drawRoundedRect(r, 13, 13);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 90));
    p.drawRoundedRect(QRectF(9, 7, 66, 9), 4.5, 4.5);
}

void hautParleur(QPainter& p, QColor corps)
{
    QPainterPath hp;
    // The outline is symmetrical about y = 34, the height on which bruitageMarche centres its
    // waves.
    hp.moveTo(15, 27);
    hp.lineTo(25, 27);
    hp.lineTo(38, 15);
    hp.lineTo(38, 53);
    hp.lineTo(25, 41);
    hp.lineTo(15, 41);
    hp.closeSubpath();
    p.setPen(QPen(encre, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(corps);
    p.drawPath(hp);
}

QImage bruitageMarche()
{
    QImage img = toile(84, 66);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    carte(p, QColor(0xc9, 0xf7, 0xb8), QColor(0x5c, 0xc9, 0x4a));
    hautParleur(p, QColor(0x2f, 0x5f, 0xd0));
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 3; ++i) {
        // Radii 8, 16 and 24 around (38, 34), the mouth of the cone.
        const qreal r = 8 + 8 * i;
        p.setPen(QPen(encre, 6, Qt::SolidLine, Qt::RoundCap));
        // QPainter counts angles in sixteenths of a degree, anticlockwise from the right: from -45
        // degrees over 90 gives an arc bulging to the right. The white arc drawn over this one
        // leaves 1.5 of ink on each side.
        p.drawArc(QRectF(38 - r, 34 - r, 2 * r, 2 * r), -45 * 16, 90 * 16);
        p.setPen(QPen(QColor(255, 255, 255), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(QRectF(38 - r, 34 - r, 2 * r, 2 * r), -45 * 16, 90 * 16);
    }
    return img;
}

QImage bruitageArret()
{
    QImage img = toile(84, 66);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    carte(p, QColor(0xe6, 0xe2, 0xe4), QColor(0xa8, 0x9c, 0xa2));
    hautParleur(p, QColor(0x8a, 0x8a, 0x96));
    // A red cross where the waves would be.
    for (int passe = 0; passe < 2; ++passe) {
        // Both bars are drawn in ink before either is drawn in red; finishing one bar at a time
        // would leave a dark edge across the middle of the cross.
        p.setPen(passe == 0 ? QPen(encre, 9, Qt::SolidLine, Qt::RoundCap)
                            : QPen(QColor(0xe8, 0x2a, 0x2a), 5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(47, 24), QPointF(67, 44));
        p.drawLine(QPointF(67, 24), QPointF(47, 44));
    }
    return img;
}

// "abc" on a card: plain paper for the print script, a ruled school notebook for
// the handwriting.
QImage ecriture(bool manuscrite)
{
    QImage img = toile(84, 66);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    if (manuscrite) {
        carte(p, QColor(0xff, 0xfb, 0xee), QColor(0xff, 0xe9, 0xc4));
        p.save();
        QPainterPath bord;
        // This clip lies just inside the card's outline, so the ruled lines cannot paint over the
        // border or the rounded corners.
        bord.addRoundedRect(QRectF(4.5, 4.5, 75, 57), 11.5, 11.5);
        p.setClipPath(bord);
        p.setPen(QPen(QColor(0x8c, 0xb4, 0xe8), 1));
        // Seven lines, from 18.5 to 60.5; the half unit centres a pen of width 1 on a pixel row
        // when nothing is scaled.
        for (int y = 18; y < 62; y += 7) p.drawLine(QPointF(4, y + 0.5), QPointF(80, y + 0.5));
        p.setPen(QPen(QColor(0xe8, 0x50, 0x60), 1.5));
        p.drawLine(QPointF(15.5, 4), QPointF(15.5, 62));
        // Lifts the clip before the letters are drawn.
        p.restore();
        const QPainterPath t =
            texteAjuste(QStringLiteral("abc"), police(QStringLiteral("Ecolier_court"), false), QRectF(19, 18, 58, 38));
        // The school script is drawn with a thin nib: thicken it a little.
        p.setPen(QPen(QColor(0x1c, 0x3c, 0xa8), 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(QColor(0x1c, 0x3c, 0xa8));
        p.drawPath(t);
    } else {
        carte(p, QColor(0xdd, 0xf0, 0xff), QColor(0x8e, 0xc8, 0xf5));
        const QPainterPath t =
            texteAjuste(QStringLiteral("abc"), police(QStringLiteral("Andika"), true), QRectF(12, 17, 60, 36));
        // The stroke straddles the outline: the fill drawn afterwards hides its inner half and
        // leaves a white halo 2 wide.
        p.setPen(QPen(QColor(255, 255, 255), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(t);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xc8, 0x1e, 0x50));
        p.drawPath(t);
    }
    return img;
}

// ---- Dancing pictures ----

const QColor vives[] = {QColor(0xff, 0x3b, 0x3b), QColor(0xff, 0x9a, 0x1a), QColor(0xff, 0xd8, 0x1a),
                        QColor(0x3c, 0xd0, 0x50), QColor(0x22, 0xc8, 0xe0), QColor(0x3a, 0x7c, 0xff),
                        QColor(0xa0, 0x5a, 0xff), QColor(0xff, 0x5a, 0xb8)};

// The nine digits, then the vowels and some of the first consonants a child meets.
const char* const signes[26] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "A", "B", "C", "D",
                                "E", "I", "L", "M", "O", "P", "R", "S", "T", "U", "V", "Y", "Z"};

// The order matters: ecrireDansantes casts n % 3 to this type. Saut hops, Balance sways about its
// foot, Eclat pulses while a band of light crosses it.
enum class Danse { Saut, Balance, Eclat };

constexpr int cote = 104;  // every frame's width and height
constexpr qreal sol = 92;  // where the sign stands
// One full cycle of the movement; at the 10 hundredths of a second given to each frame, a loop
// lasts 0.8 s.
constexpr int nbImages = 8;

// Eight corners 45 degrees apart, alternately at r and 0.35 r, make a star with four points: r = 6
// gives 6 and 2.1.
void petiteEtoile(QPainter& p, QPointF c, qreal r, QColor couleur)
{
    QPolygonF poly;
    for (int i = 0; i < 8; ++i) {
        const qreal a = M_PI * i / 4;
        const qreal rr = (i % 2 == 0) ? r : r * 0.35;
        poly << c + QPointF(rr * qCos(a), rr * qSin(a));
    }
    p.setPen(QPen(encre, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(couleur);
    p.drawPolygon(poly);
}

// Paints frame k, from 0 to nbImages - 1, from back to front: shadow, ink silhouette, coloured
// fill, gloss, stars. The outline must arrive in its rest pose, centred on cote / 2 with its foot
// on sol, because the transform pivots on that point.
QImage imageDansante(const QPainterPath& signe, QColor couleur, Danse danse, int k)
{
    QImage img = toile(cote, cote);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Frame nbImages would equal frame 0, so the loop closes without showing a pose twice in a
    // row.
    const qreal phase = 2 * M_PI * k / nbImages;

    qreal hausse = 0, angle = 0, largeur = 1, hauteur = 1;
    switch (danse) {
    case Danse::Saut:
        // Half the phase gives a single hop per loop: 0 at k = 0, about 7.8 at k = 2, the peak of
        // 11 at k = 4, then down again.
        hausse = 11 * qAbs(qSin(phase / 2));
        if (k == 0) {  // squashed as it lands
            largeur = 1.1;
            hauteur = 0.88;
        }
        break;
    case Danse::Balance: angle = 11 * qSin(phase); break;
    case Danse::Eclat: largeur = hauteur = 1 + 0.05 * qSin(phase); break;
    }

    // Shadow on the ground, smaller while the sign is up in the air.
    const qreal ombre = 26 * (1 - hausse / 30);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 40, 70, 150));
    // The rise never exceeds 11, so the shadow's half-width stays between 26 and about 16.5.
    p.drawEllipse(QPointF(cote / 2.0, sol + 4), ombre, 4);

    // Read from the last step up: the foot goes to the origin, the sign is scaled and turned
    // there, then put back at its raised place. Without the first step a squashed sign would leave
    // the ground and a swaying one would swing about the canvas corner.
    QTransform t;
    t.translate(cote / 2.0, sol - hausse);
    t.rotate(angle);
    t.scale(largeur, hauteur);
    t.translate(-cote / 2.0, -sol);
    const QPainterPath forme = t.map(signe);

    // The colour painted on top covers the inner half of this stroke, leaving an outline 3.5 wide.
    p.setPen(QPen(encre, 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(encre);
    p.drawPath(forme);
    // Measured after the transform, so that the gradient, gloss and stars follow the moving sign.
    const QRectF b = forme.boundingRect();
    QLinearGradient g(0, b.top(), 0, b.bottom());
    g.setColorAt(0, couleur.lighter(150));
    g.setColorAt(0.5, couleur);
    g.setColorAt(1, couleur.darker(140));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(forme);

    // Gloss on the upper part, and for the shining ones a band of light sweeping across.
    p.save();
    // Keeps the gloss and the band inside the sign. The stars lie partly outside it, hence the
    // restore before they are drawn.
    p.setClipPath(forme);
    p.setBrush(QColor(255, 255, 255, 110));
    p.drawEllipse(QRectF(b.left() - 4, b.top() - b.height() * 0.55, b.width() * 0.8, b.height() * 0.85));
    if (danse == Danse::Eclat) {
        // The band starts wholly left of the sign at k = 0 and ends wholly right of it at k = 7,
        // so its jump back when the loop restarts is not seen.
        const qreal x = b.left() - 30 + (b.width() + 60) * k / (nbImages - 1);
        QPolygonF bande;
        bande << QPointF(x, b.top() - 5) << QPointF(x + 12, b.top() - 5) << QPointF(x - 8, b.bottom() + 5)
              << QPointF(x - 20, b.bottom() + 5);
        p.setBrush(QColor(255, 255, 255, 200));
        p.drawPolygon(bande);
    }
    p.restore();

    // A twinkle beside every sign, in turn bigger and smaller.
    const qreal scintille = 3 + 3 * (0.5 + 0.5 * qSin(phase + 1.3));
    // The radius swings between 3 and 6; the second star takes 8 minus it, so one grows while the
    // other shrinks.
    petiteEtoile(p, QPointF(b.right() + 2, b.top() + 4), scintille, QColor(0xff, 0xf4, 0x8a));
    if (danse == Danse::Eclat)
        petiteEtoile(p, QPointF(b.left() - 1, b.bottom() - 14), 8 - scintille, QColor(255, 255, 255));
    return img;
}

}  // namespace

// Each button is a list of one frame, for which ecrireGif writes no loop block, so the delay of 0
// has nothing to time.
void ecrireBoutons(const QString& dossier)
{
    ecrireGif(nomAResolution(dossier + QStringLiteral("/bruitag1.gif"), resolution::courante()),
              {{bruitageMarche(), 0}});
    ecrireGif(nomAResolution(dossier + QStringLiteral("/bruitag2.gif"), resolution::courante()),
              {{bruitageArret(), 0}});
    ecrireGif(nomAResolution(dossier + QStringLiteral("/letang.gif"), resolution::courante()), {{ecriture(false), 0}});
    ecrireGif(nomAResolution(dossier + QStringLiteral("/letman.gif"), resolution::courante()), {{ecriture(true), 0}});
}

void ecrireDansantes(const QString& dossier)
{
    const QFont f = police(QStringLiteral("Comic Neue"), true);
    for (int n = 1; n <= 26; ++n) {
        const QString s = QString::fromLatin1(signes[n - 1]);
        // Letters are wider than digits: give them the same height, let them be wider.
        const QRectF boite(cote / 2.0 - 35, sol - 72, 70, 72);
        QPainterPath signe = texteAjuste(s, f, boite);
        // texteAjuste centres the sign in the box, so one limited by its width would float: at 60
        // high in the box of 72 it ends at 86 and is lowered by 6.
        signe.translate(0, sol - signe.boundingRect().bottom());
        // 3 and 8 share no factor, so eight signs in a row get eight different colours: n = 1, 2,
        // 3 take entries 3, 6, 1.
        const QColor couleur = vives[(n * 3) % 8];
        // Signs 1, 2, 3 sway, shine and hop, and so on in turn.
        const Danse danse = static_cast<Danse>(n % 3);
        QList<ImageGif> images;
        for (int k = 0; k < nbImages; ++k) images.append({imageDansante(signe, couleur, danse, k), 10});
        // The file number is the sign's place in signes counted from 1, so 10trans.gif shows A.
        // Reordering that table changes what each file shows.
        ecrireGif(nomAResolution(dossier + QStringLiteral("/%1trans.gif").arg(n), resolution::courante()), images);
    }
}

}  // namespace decors
