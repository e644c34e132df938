// SPDX-License-Identifier: GPL-3.0-or-later
#include "lireimage.h"

#include <QFile>
#include <QImageReader>
#include <algorithm>

QByteArray formatImage(const QByteArray& debut)
{
    if (debut.startsWith("GIF87a") || debut.startsWith("GIF89a")) return QByteArrayLiteral("gif");
    if (debut.startsWith("BM")) return QByteArrayLiteral("bmp");
    if (debut.startsWith("\x89PNG\r\n\x1a\n")) return QByteArrayLiteral("png");
    return {};
}

namespace {
// A frame delay of 0 or 10 ms in a GIF means "as fast as the viewer likes"; such
// files are drawn at 10 frames a second, as common viewers do.
int delaiAffiche(int ms) { return ms <= 10 ? 100 : ms; }
}  // namespace

ImageLue lireTrames(QIODevice& appareil, int tramesMax)
{
    ImageLue lue;
    // The format named, not guessed: asked to find it, the toolkit loads every
    // picture plugin to ask each in turn.
    const QByteArray format = formatImage(appareil.peek(8));
    if (format.isEmpty()) {
        lue.erreur = QStringLiteral("ce n'est pas une image GIF, BMP ou PNG");
        return lue;
    }
    QImageReader lecteur(&appareil, format);
    lecteur.setAutoDetectImageFormat(false);
    lecteur.setDecideFormatFromContent(false);
    const QSize annoncee = lecteur.size();
    if (annoncee.width() > k_coteMax || std::abs(annoncee.height()) > k_coteMax) {
        lue.erreur = QStringLiteral("image trop grande (%1 × %2)").arg(annoncee.width()).arg(annoncee.height());
        return lue;
    }
    while (int(lue.trames.size()) < std::min(tramesMax, k_tramesMax)) {
        QImage trame = lecteur.read();
        if (trame.isNull()) break;
        if (!lue.trames.empty() && trame.size() != lue.trames.front().size()) break;
        if (trame.width() > k_coteMax || trame.height() > k_coteMax) break;
        trame = trame.convertToFormat(trame.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                              : QImage::Format_RGB888);
        lue.trames.push_back(std::move(trame));
        lue.delais.push_back(delaiAffiche(lecteur.nextImageDelay()));
        if (!lecteur.supportsAnimation() || !lecteur.canRead()) break;
    }
    lue.suite = int(lue.trames.size()) == tramesMax && lecteur.supportsAnimation() && lecteur.canRead();
    if (lue.trames.empty()) lue.erreur = lecteur.errorString();
    return lue;
}

ImageLue lireTrames(const QString& chemin, int tramesMax)
{
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly)) {
        ImageLue lue;
        lue.erreur = f.errorString();
        return lue;
    }
    return lireTrames(f, tramesMax);
}

QImage lireImage(const QString& chemin)
{
    const ImageLue lue = lireTrames(chemin, 1);
    return lue.trames.empty() ? QImage() : lue.trames.front();
}

QSize tailleImage(const QString& chemin)
{
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray format = formatImage(f.peek(8));
    if (format.isEmpty()) return {};
    QSize taille = QImageReader(&f, format).size();
    // The toolkit tells a BMP stored from its top line as of negative height.
    taille.setHeight(std::abs(taille.height()));
    return taille;
}
