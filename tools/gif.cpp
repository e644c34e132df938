// SPDX-License-Identifier: GPL-3.0-or-later
#include "gif.h"

#include <QHash>
#include <algorithm>
#include <gif_lib.h>
#include <stdexcept>
#include <vector>

namespace {

// Reduces each frame to its own colour table by median cut and writes the frames through giflib.
// For each frame, palette counts the opaque colours, splits them into Boite groups and averages
// each group into one entry; proche then finds the entry for each distinct colour. Index 255 is
// kept for transparent pixels, so palette must not return more than 255 entries. Once the file is
// open, a detected failure copies giflib's error code, closes the handle, then throws through
// echec.
struct Boite
{
    std::vector<std::pair<QRgb, int>> couleurs;  // colour, pixel count
    long poids() const
    {
        long p = 0;
        for (auto& c : couleurs) p += c.second;
        return p;
    }
};

// canal 0, 1, 2 means red, green, blue, through shifts of 16, 8 and 0. The box must not be empty,
// or the result is -255.
int etendue(const Boite& b, int canal)
{
    int lo = 255, hi = 0;
    for (auto& c : b.couleurs) {
        const int v = (c.first >> (16 - 8 * canal)) & 0xFF;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    return hi - lo;
}

// Median cut: at most 255 colours for the opaque pixels of one frame.
std::vector<QRgb> palette(const QImage& img)
{
    // Alpha is forced to 255 in the key, so pixels differing only in their edge softness count as
    // one colour.
    QHash<QRgb, int> compte;
    for (int y = 0; y < img.height(); ++y) {
        const QRgb* l = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(l[x]) >= 128) compte[l[x] | 0xFF000000u]++;
    }
    std::vector<Boite> boites(1);
    for (auto it = compte.cbegin(); it != compte.cend(); ++it) boites[0].couleurs.push_back({it.key(), it.value()});
    // A fully transparent frame still needs one entry, or the averages below would divide by zero.
    if (boites[0].couleurs.empty()) return {qRgb(0, 0, 0)};
    while (boites.size() < 255) {
        int meilleure = -1, canal = 0;
        long score = -1;
        for (size_t i = 0; i < boites.size(); ++i) {
            if (boites[i].couleurs.size() < 2) continue;
            for (int c = 0; c < 3; ++c) {
                // Spread times pixel count: a spread of 40 over 1000 pixels (40000) is split
                // before one of 200 over 100 pixels (20000).
                const long s = long(etendue(boites[i], c)) * boites[i].poids();
                if (s > score) score = s, meilleure = int(i), canal = c;
            }
        }
        // Reached when each box holds a single colour; a frame with fewer than 255 colours
        // therefore keeps them exactly.
        if (meilleure < 0 || score == 0) break;
        Boite& b = boites[meilleure];
        const int dec = 16 - 8 * canal;
        std::sort(b.couleurs.begin(), b.couleurs.end(),
                  [dec](auto& a, auto& c) { return ((a.first >> dec) & 0xFF) < ((c.first >> dec) & 0xFF); });
        const long moitie = b.poids() / 2;
        long cumul = 0;
        size_t coupe = 1;
        // The cut falls where half the pixels are passed: counts 10, 50, 40 add up to 10, then 60,
        // so two colours stay and one leaves. Stopping before the last colour keeps both halves
        // non-empty.
        for (size_t i = 0; i + 1 < b.couleurs.size(); ++i) {
            cumul += b.couleurs[i].second;
            coupe = i + 1;
            if (cumul >= moitie) break;
        }
        Boite nouvelle;
        nouvelle.couleurs.assign(b.couleurs.begin() + long(coupe), b.couleurs.end());
        // b refers into boites, and push_back may move that storage, so b is shortened first.
        b.couleurs.resize(coupe);
        boites.push_back(std::move(nouvelle));
    }
    std::vector<QRgb> pal;
    for (auto& b : boites) {
        double r = 0, g = 0, bl = 0, n = 0;
        for (auto& c : b.couleurs) {
            r += qRed(c.first) * double(c.second);
            g += qGreen(c.first) * double(c.second);
            bl += qBlue(c.first) * double(c.second);
            n += c.second;
        }
        pal.push_back(qRgb(int(r / n + 0.5), int(g / n + 0.5), int(bl / n + 0.5)));
    }
    return pal;
}

// Searches only the real entries, so it never returns the white filler or index 255. On a tie the
// lowest index wins.
int proche(const std::vector<QRgb>& pal, QRgb c)
{
    int best = 0;
    long dist = -1;
    for (size_t i = 0; i < pal.size(); ++i) {
        const long dr = qRed(pal[i]) - qRed(c), dg = qGreen(pal[i]) - qGreen(c), db = qBlue(pal[i]) - qBlue(c);
        const long d = 2 * dr * dr + 4 * dg * dg + 3 * db * db;
        if (dist < 0 || d < dist) dist = d, best = int(i);
    }
    return best;
}

[[noreturn]] void echec(const QString& chemin, int code)
{
    throw std::runtime_error(QStringLiteral("%1 : écriture GIF impossible (%2)")
                                 .arg(chemin, QString::fromUtf8(GifErrorString(code)))
                                 .toStdString());
}

}  // namespace

void ecrireGif(const QString& chemin, const QList<ImageGif>& images)
{
    if (images.isEmpty()) throw std::runtime_error("ecrireGif : aucune image");
    const int w = images.first().image.width(), h = images.first().image.height();
    int err = 0;
    GifFileType* gif = EGifOpenFileName(chemin.toLocal8Bit().constData(), false, &err);
    if (!gif) echec(chemin, err);
    // With ok false an error while closing is ignored, so that the caller can report the failure
    // that came first.
    auto fermer = [&](bool ok) {
        int e2 = 0;
        if (EGifCloseFile(gif, &e2) == GIF_ERROR && ok) echec(chemin, e2);
    };
    // Selects GIF89a, which the extension blocks need. It must come before the screen descriptor,
    // since the version is written with it.
    EGifSetGifVersion(gif, true);
    if (EGifPutScreenDesc(gif, w, h, 8, 0, nullptr) == GIF_ERROR) {
        // Closing frees gif, so the code is read beforehand.
        const int e = gif->Error;
        fermer(false);
        echec(chemin, e);
    }
    if (images.size() > 1) {
        static const unsigned char netscape[] = "NETSCAPE2.0";
        // Sub-block number 1, then a 16-bit repeat count, where 0 means for ever.
        static const unsigned char boucle[] = {1, 0, 0};
        EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE);
        EGifPutExtensionBlock(gif, 11, netscape);
        EGifPutExtensionBlock(gif, 3, boucle);
        EGifPutExtensionTrailer(gif);
    }
    for (const ImageGif& ig : images) {
        // The first frame sets the size; later ones are stretched to it without keeping their
        // proportions.
        const QImage img = ig.image.convertToFormat(QImage::Format_ARGB32).scaled(w, h);
        std::vector<QRgb> pal = palette(img);
        // GIF tables hold a power of two of colours, and index 255 must exist, hence 256 entries
        // whatever the palette's size.
        ColorMapObject* carte = GifMakeMapObject(256, nullptr);
        for (int i = 0; i < 256; ++i) {
            const QRgb c = i < int(pal.size()) ? pal[size_t(i)] : qRgb(255, 255, 255);
            carte->Colors[i] = {GifByteType(qRed(c)), GifByteType(qGreen(c)), GifByteType(qBlue(c))};
        }
        GraphicsControlBlock gcb{};
        // Clears the frame before the next one; otherwise the previous pose would show through the
        // transparent pixels.
        gcb.DisposalMode = DISPOSE_BACKGROUND;
        gcb.UserInputFlag = false;
        gcb.DelayTime = ig.delaiCs;
        gcb.TransparentColor = 255;
        GifByteType ext[4];
        EGifGCBToExtension(&gcb, ext);
        // This block applies to the image that follows, so it goes before the image descriptor.
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext);
        if (EGifPutImageDesc(gif, 0, 0, w, h, false, carte) == GIF_ERROR) {
            GifFreeMapObject(carte);
            const int e = gif->Error;
            fermer(false);
            echec(chemin, e);
        }
        // giflib has made its own copy of the map by now.
        GifFreeMapObject(carte);
        // Its indices refer to this frame's palette, so the cache cannot outlive the frame. It
        // spares a full search for each repeated colour.
        QHash<QRgb, int> cache;
        std::vector<GifPixelType> ligne(static_cast<size_t>(w));
        for (int y = 0; y < h; ++y) {
            const QRgb* l = reinterpret_cast<const QRgb*>(img.constScanLine(y));
            for (int x = 0; x < w; ++x) {
                if (qAlpha(l[x]) < 128) {
                    ligne[size_t(x)] = 255;
                    continue;
                }
                const QRgb c = l[x] | 0xFF000000u;
                auto it = cache.find(c);
                if (it == cache.end()) it = cache.insert(c, proche(pal, c));
                ligne[size_t(x)] = GifPixelType(*it);
            }
            if (EGifPutLine(gif, ligne.data(), w) == GIF_ERROR) {
                const int e = gif->Error;
                fermer(false);
                echec(chemin, e);
            }
        }
    }
    // Only here does a failed close count as an error, since the file is otherwise complete.
    fermer(true);
}
