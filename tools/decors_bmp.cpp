// SPDX-License-Identifier: GPL-3.0-or-later
#include "decors.h"

#include "plateforme/erreur.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QSaveFile>

namespace decors {

namespace {

// Builds BMP files byte by byte in memory, reduces images to a fixed palette and fits text
// outlines into boxes. Both BMP writers take their header from entete, append the palette if there
// is one, then the rows from last to first, and hand the result to ecrireFichier, which does the
// disk write. versPalette yields the indexed format ecrireBmp4 demands, as long as its palette has
// at most 16 entries.
void ajouter16(QByteArray& o, quint16 v)
{
    o.append(char(v & 0xFF));
    o.append(char(v >> 8));
}
// Shifting out the low byte first gives the order BMP wants on any host: 2835 (0x0B13) becomes 13
// 0B 00 00.
void ajouter32(QByteArray& o, quint32 v)
{
    for (int i = 0; i < 4; ++i) o.append(char((v >> (8 * i)) & 0xFF));
}

// BITMAPFILEHEADER + BITMAPINFOHEADER (40 bytes), uncompressed; lines stored bottom-up.
QByteArray entete(int largeur, int hauteur, int bits, int couleurs, int tailleLignes)
{
    // Pixels start after both headers and 4 bytes per palette entry: 54 without a palette, 118
    // with 16 colours.
    const quint32 debut = 14 + 40 + 4 * couleurs;
    QByteArray o;
    o.append("BM");
    ajouter32(o, debut + tailleLignes);
    ajouter16(o, 0);
    ajouter16(o, 0);
    ajouter32(o, debut);
    ajouter32(o, 40);
    ajouter32(o, quint32(largeur));
    // A positive height declares bottom-up rows, so the writers' loops must run from the last y to
    // 0.
    ajouter32(o, quint32(hauteur));
    ajouter16(o, 1);
    ajouter16(o, quint16(bits));
    ajouter32(o, 0);  // BI_RGB
    ajouter32(o, quint32(tailleLignes));
    ajouter32(o, 2835);  // 72 dpi
    ajouter32(o, 2835);
    ajouter32(o, quint32(couleurs));
    ajouter32(o, 0);
    return o;
}

}  // namespace

// Written aside and renamed into place: a program reading the old file while
// it is written never sees half of it.
void ecrireFichier(const QString& chemin, const QByteArray& contenu)
{
    // QSaveFile puts its temporary file beside the target, so the folder must exist before open.
    QDir().mkpath(QFileInfo(chemin).absolutePath());
    QSaveFile f(chemin);
    if (!f.open(QIODevice::WriteOnly))
        throw KimErreur(QStringLiteral("Impossible de créer le fichier %1 : %2").arg(chemin, f.errorString()));
    // The old file stays in place until commit; throwing before that drops the temporary file.
    if (f.write(contenu) != contenu.size() || !f.commit())
        throw KimErreur(QStringLiteral("Écriture impossible dans le fichier %1 : %2").arg(chemin, f.errorString()));
}

void ecrireBmp24(const QString& chemin, const QImage& image)
{
    const QImage img = image.convertToFormat(QImage::Format_RGB32);
    // Each row is padded to a multiple of 4 bytes: 5 pixels take 15 bytes, stored as 16.
    const int ligne = (img.width() * 3 + 3) & ~3;
    QByteArray o = entete(img.width(), img.height(), 24, 0, ligne * img.height());
    for (int y = img.height() - 1; y >= 0; --y) {
        const QRgb* px = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        QByteArray l(ligne, '\0');
        for (int x = 0; x < img.width(); ++x) {
            l[3 * x] = char(qBlue(px[x]));
            l[3 * x + 1] = char(qGreen(px[x]));
            l[3 * x + 2] = char(qRed(px[x]));
        }
        o.append(l);
    }
    ecrireFichier(chemin, o);
}

void ecrireBmp4(const QString& chemin, const QImage& indexee)
{
    if (indexee.format() != QImage::Format_Indexed8 || indexee.colorCount() > 16)
        throw KimErreur(QStringLiteral("Image de %1 : 16 couleurs indexées attendues").arg(chemin));
    // Two pixels share a byte, and the row is then padded to 4 bytes: 9 pixels need 5 bytes,
    // stored as 8.
    const int ligne = ((indexee.width() + 1) / 2 + 3) & ~3;
    QByteArray o = entete(indexee.width(), indexee.height(), 4, 16, ligne * indexee.height());
    const QList<QRgb> table = indexee.colorTable();
    // The header announces 16 entries and places the pixels after them, so a shorter table is
    // filled up with black.
    for (int i = 0; i < 16; ++i) {
        const QRgb c = i < table.size() ? table[i] : qRgb(0, 0, 0);
        o.append(char(qBlue(c)));
        o.append(char(qGreen(c)));
        o.append(char(qRed(c)));
        o.append('\0');
    }
    for (int y = indexee.height() - 1; y >= 0; --y) {
        const uchar* px = indexee.constScanLine(y);
        QByteArray l(ligne, '\0');
        for (int x = 0; x < indexee.width(); ++x) {
            const uchar v = px[x] & 0x0F;
            // The even pixel takes the high half of the byte: indices 3 then 10 give 0x3A.
            l[x / 2] = char(uchar(l[x / 2]) | (x % 2 == 0 ? v << 4 : v));
        }
        o.append(l);
    }
    ecrireFichier(chemin, o);
}

QImage versPalette(const QImage& image, const QList<QRgb>& palette, bool transparent)
{
    const QImage src = image.convertToFormat(QImage::Format_ARGB32);
    QImage r(src.size(), QImage::Format_Indexed8);
    r.setColorTable(palette);
    for (int y = 0; y < src.height(); ++y) {
        const QRgb* px = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        uchar* d = r.scanLine(y);
        for (int x = 0; x < src.width(); ++x) {
            if (transparent && qAlpha(px[x]) < 128) {
                d[x] = 0;
                continue;
            }
            // Entry 0 is left out of the search when it means transparent, so an opaque pixel of
            // that very colour still goes elsewhere. The palette then needs at least two entries.
            int meilleur = transparent ? 1 : 0;
            long ecart = -1;
            for (int i = transparent ? 1 : 0; i < palette.size(); ++i) {
                // Weighted distance: the eye is most sensitive to green, least to blue.
                const long dr = qRed(px[x]) - qRed(palette[i]);
                const long dg = qGreen(px[x]) - qGreen(palette[i]);
                const long db = qBlue(px[x]) - qBlue(palette[i]);
                const long e = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
                // A gap of 10 costs 400 in green, 300 in red, 200 in blue. On a tie the earlier
                // entry wins.
                if (ecart < 0 || e < ecart) {
                    ecart = e;
                    meilleur = i;
                }
            }
            d[x] = uchar(meilleur);
        }
    }
    return r;
}

void enregistrer(const QImage& image, const QString& chemin, const char* format)
{
    QDir().mkpath(QFileInfo(chemin).absolutePath());
    if (!image.save(chemin, format)) throw KimErreur(QStringLiteral("Impossible d'écrire l'image %1").arg(chemin));
}

QFont police(const QString& famille, bool gras)
{
    QFont f(famille);
    f.setBold(gras);
    f.setPixelSize(200);
    f.setStyleStrategy(QFont::PreferOutline);
    return f;
}

QPainterPath texteAjuste(const QString& texte, const QFont& police, const QRectF& boite)
{
    QPainterPath p;
    p.addText(0, 0, police, texte);
    const QRectF b = p.boundingRect();
    // Blank text has no extent, and the scale below would divide by zero.
    if (b.isEmpty()) return p;
    // The tighter side decides: a 300 x 100 outline in a 60 x 36 box gets min(0.2, 0.36) and ends
    // up 60 x 20.
    const qreal k = std::min(boite.width() / b.width(), boite.height() / b.height());
    // Points go through these steps in reverse: centred on the origin, scaled, then moved to the
    // box's centre.
    QTransform t;
    t.translate(boite.center().x(), boite.center().y());
    t.scale(k, k);
    t.translate(-b.center().x(), -b.center().y());
    return t.map(p);
}

}  // namespace decors
