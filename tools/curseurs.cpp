// SPDX-License-Identifier: GPL-3.0-or-later
// kimbalo-data curseurs DONNEES: draws the three animated pointers
// donnees/kv-arrow1.ani .. kv-arrow3.ani, written as ordinary Windows animated
// cursors (RIFF "ACON" of .cur frames with 32-bit BGRA images and an AND mask),
// so that any program reading that format shows them.
#include "commande.h"
#include "plateforme/echelle.h"
#include "resolution.h"

#include <QColor>
#include <QDir>
#include <QSaveFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <cstdio>
#include <stdexcept>

namespace {

constexpr int cote = 32;
const QPoint pointe(2, 2);  // the hot spot: the arrow's tip
constexpr int nbImages = 6;

void u16(QByteArray& o, quint16 v)
{
    o.append(char(v & 0xFF));
    o.append(char(v >> 8));
}
void u32(QByteArray& o, quint32 v)
{
    for (int i = 0; i < 4; ++i) o.append(char((v >> (8 * i)) & 0xFF));
}
void morceau(QByteArray& o, const char* id, const QByteArray& donnees)
{
    o.append(id, 4);
    u32(o, quint32(donnees.size()));
    o.append(donnees);
    if (donnees.size() % 2) o.append('\0');
}

// One .cur file: one 32x32 entry, a BITMAPINFOHEADER with the doubled height,
// the BGRA rows bottom-up, then the AND mask (1 where fully transparent).
QByteArray fichierCur(const QImage& source, QPoint chaud)
{
    const QImage img = source.convertToFormat(QImage::Format_ARGB32);
    const int w = img.width(), h = img.height();
    const int pasMasque = ((w + 31) / 32) * 4;
    QByteArray dib;
    u32(dib, 40);
    u32(dib, quint32(w));
    u32(dib, quint32(2 * h));
    u16(dib, 1);
    u16(dib, 32);
    u32(dib, 0);  // BI_RGB
    u32(dib, quint32(w * h * 4 + pasMasque * h));
    u32(dib, 0);
    u32(dib, 0);
    u32(dib, 0);
    u32(dib, 0);
    for (int y = h - 1; y >= 0; --y) {
        const QRgb* l = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const QRgb c = qAlpha(l[x]) ? l[x] : 0;
            dib.append(char(qBlue(c)));
            dib.append(char(qGreen(c)));
            dib.append(char(qRed(c)));
            dib.append(char(qAlpha(c)));
        }
    }
    for (int y = h - 1; y >= 0; --y) {
        const QRgb* l = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        QByteArray rang(pasMasque, '\0');
        for (int x = 0; x < w; ++x)
            if (qAlpha(l[x]) == 0) rang[x / 8] = char(uchar(rang[x / 8]) | (0x80 >> (x % 8)));
        dib.append(rang);
    }
    QByteArray cur;
    u16(cur, 0);
    u16(cur, 2);  // cursor
    u16(cur, 1);
    cur.append(char(w));
    cur.append(char(h));
    cur.append('\0');  // no palette
    cur.append('\0');
    u16(cur, quint16(chaud.x()));
    u16(cur, quint16(chaud.y()));
    u32(cur, quint32(dib.size()));
    u32(cur, 6 + 16);
    return cur + dib;
}

QByteArray fichierAni(const QString& nom, const QList<QImage>& images, const QList<quint32>& sequence,
                      const QList<quint32>& jiffies)
{
    QByteArray info("INFO");
    morceau(info, "INAM", nom.toLatin1() + '\0');
    morceau(info, "IART", QByteArray("Kimbalo") + '\0');

    QByteArray anih;
    u32(anih, 36);
    u32(anih, quint32(images.size()));
    u32(anih, quint32(sequence.size()));
    for (int i = 0; i < 4; ++i) u32(anih, 0);  // cx, cy, bit count, planes: taken from the frames
    u32(anih, jiffies.value(0));
    u32(anih, 1 | 2);  // AF_ICON | AF_SEQUENCE

    QByteArray rate, seq;
    for (quint32 j : jiffies) u32(rate, j);
    for (quint32 s : sequence) u32(seq, s);

    QByteArray fram("fram");
    for (const QImage& img : images) morceau(fram, "icon", fichierCur(img, pointe * resolution::courante()));

    QByteArray corps("ACON");
    morceau(corps, "LIST", info);
    morceau(corps, "anih", anih);
    morceau(corps, "rate", rate);
    morceau(corps, "seq ", seq);
    morceau(corps, "LIST", fram);
    QByteArray riff("RIFF");
    u32(riff, quint32(corps.size()));
    return riff + corps;
}

struct Teinte
{
    const char* nom;
    QColor claire, vive, contour, etincelle;
};

QPainterPath fleche()
{
    QPainterPath p;
    p.moveTo(2.6, 2.6);
    p.lineTo(2.6, 24.5);
    p.lineTo(8.0, 19.6);
    p.lineTo(12.0, 28.2);
    p.lineTo(16.4, 26.2);
    p.lineTo(12.6, 17.8);
    p.lineTo(19.8, 17.8);
    p.closeSubpath();
    return p;
}

// A four-pointed twinkle centred on c, of radius r.
void etincelle(QPainter& p, QPointF c, qreal r, const QColor& couleur)
{
    if (r < 1.5) return;  // smaller than that it is only a grey speck
    QPainterPath s;
    const qreal t = r * 0.28;
    s.moveTo(c + QPointF(0, -r));
    s.quadTo(c + QPointF(t, -t), c + QPointF(r, 0));
    s.quadTo(c + QPointF(t, t), c + QPointF(0, r));
    s.quadTo(c + QPointF(-t, t), c + QPointF(-r, 0));
    s.quadTo(c + QPointF(-t, -t), c + QPointF(0, -r));
    p.setPen(QPen(QColor(40, 30, 20, 200), 1.0));
    p.setBrush(couleur);
    p.drawPath(s);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(c, r * 0.22, r * 0.22);
}

// Frame k of a pointer: frame 0 rests; then a glint crosses the arrow while a
// twinkle beside it grows and fades, and the colour brightens a little.
QImage dessiner(const Teinte& t, int k)
{
    QImage img = resolution::toile(cote, cote);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath forme = fleche();
    const qreal phase = k / qreal(nbImages - 1);  // 0 .. 1
    const qreal eclat = qSin(phase * M_PI);       // 0 at rest, 1 midway

    QLinearGradient degrade(QPointF(2, 2), QPointF(16, 28));
    degrade.setColorAt(0, t.claire.lighter(100 + int(25 * eclat)));
    degrade.setColorAt(1, t.vive.lighter(100 + int(20 * eclat)));
    p.setPen(QPen(t.contour, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(degrade);
    p.drawPath(forme);

    p.save();
    p.setClipPath(forme);
    p.setPen(Qt::NoPen);
    // a soft highlight along the left edge
    p.setBrush(QColor(255, 255, 255, 110));
    p.drawRect(QRectF(3.6, 6, 1.6, 14));
    if (k > 0) {  // the glint, a slanted white band moving down the arrow
        const qreal y = -4 + phase * 34;
        QPainterPath bande;
        bande.moveTo(0, y);
        bande.lineTo(24, y - 12);
        bande.lineTo(24, y - 8);
        bande.lineTo(0, y + 4);
        bande.closeSubpath();
        p.setBrush(QColor(255, 255, 255, 150));
        p.drawPath(bande);
    }
    p.restore();
    // redraw the outline over the glint so the edge stays crisp
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(t.contour, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(forme);

    etincelle(p, QPointF(24.5, 8.5), 6.5 * eclat, t.etincelle);
    etincelle(p, QPointF(21.0, 25.0), 3.5 * qSin(qBound(0.0, phase * 1.6 - 0.4, 1.0) * M_PI), t.etincelle);
    p.end();
    return img.convertToFormat(QImage::Format_ARGB32);
}

int curseurs(const QStringList& args)
{
    if (args.size() != 1) {
        std::fprintf(stderr, "usage : kimbalo-data curseurs DONNEES\n");
        return 2;
    }
    const QString dossier = args[0] + "/donnees";
    if (!QDir().mkpath(dossier)) throw std::runtime_error("impossible de créer " + dossier.toStdString());

    const Teinte teintes[3] = {
        {"Kimbalo fleche bleue", QColor(150, 215, 255), QColor(20, 120, 240), QColor(10, 30, 80), QColor(255, 230, 60)},
        {"Kimbalo fleche verte", QColor(190, 255, 150), QColor(40, 185, 60), QColor(10, 60, 20), QColor(255, 120, 200)},
        {"Kimbalo fleche orange", QColor(255, 215, 130), QColor(255, 110, 30), QColor(90, 30, 10),
         QColor(120, 230, 255)},
    };
    // Rest on frame 0, then play the glint forth and back.
    const QList<quint32> sequence = {0, 1, 2, 3, 4, 5, 4, 3, 2, 1};
    const QList<quint32> jiffies = {60, 5, 5, 5, 6, 8, 6, 5, 5, 5};
    // Each pointer at its own size and at 2 and 3 times it, for boards shown larger.
    for (int r : k_resolutions)
        for (int n = 0; n < 3; ++n) {
            const resolution::Dessin dessin(r);
            QList<QImage> images;
            for (int k = 0; k < nbImages; ++k) images.append(dessiner(teintes[n], k));
            const QString chemin = nomAResolution(dossier + QString("/kv-arrow%1.ani").arg(n + 1), r);
            QSaveFile f(chemin);
            const QByteArray octets = fichierAni(teintes[n].nom, images, sequence, jiffies);
            if (!f.open(QIODevice::WriteOnly) || f.write(octets) != octets.size() || !f.commit())
                throw std::runtime_error("écriture impossible : " + chemin.toStdString());
        }
    return 0;
}

const Commande commande("curseurs", "DONNEES : dessine les trois pointeurs animés donnees/kv-arrowN.ani", &curseurs);

}  // namespace
