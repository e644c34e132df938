// SPDX-License-Identifier: GPL-3.0-or-later
#include "art_outils.h"

#include "plateforme/erreur.h"
#include "resolution.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace art {

// Shared drawing tools for the pictures: canvases, shaded and outlined shapes, emoji, text fitting
// and reduction to 256 colours. The shape helpers derive a gradient from the bounding box and
// leave their pen and brush set on the painter, so a caller sets its own before drawing directly.
// The palette code stands apart from them: a median cut picks the colours from a finished image,
// then each pixel is matched to one with light dithering.
QImage toile(int largeur, int hauteur) { return resolution::toile(largeur, hauteur); }

// Hints belong to one painter, so a new QPainter needs this call again, as the inner one in
// emoji() shows.
void preparer(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::TextAntialiasing);
}

// Makes each pixel fully opaque or fully clear, cutting at alpha 128. It works on a copy.
QImage nette(const QImage& image)
{
    // This format stores colours not multiplied by alpha. Forcing alpha to 255 on premultiplied
    // values would leave dark edges.
    QImage img = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
        QRgb* l = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) l[x] = qAlpha(l[x]) >= 128 ? (l[x] | 0xFF000000u) : 0u;
    }
    return img;
}

static QLinearGradient degrade(const QRectF& r, const QColor& base)
{
    // A slanted axis: for a box 100 wide it runs from x = 35 at the top to x = 65 at the bottom.
    QLinearGradient g(r.left() + r.width() * 0.35, r.top(), r.right() - r.width() * 0.35, r.bottom());
    g.setColorAt(0, base.lighter(122));
    g.setColorAt(0.45, base);
    g.setColorAt(1, base.darker(118));
    return g;
}

void ombrer(QPainter& p, const QPainterPath& forme, const QColor& base)
{
    p.setPen(Qt::NoPen);
    p.setBrush(degrade(forme.boundingRect(), base));
    p.drawPath(forme);
}

void remplir(QPainter& p, const QPainterPath& forme, const QColor& base, double epaisseur)
{
    p.setBrush(degrade(forme.boundingRect(), base));
    // In Qt a pen of width 0 still draws a thin line, so no outline needs NoPen.
    if (epaisseur > 0) p.setPen(QPen(trait(), epaisseur, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    else p.setPen(Qt::NoPen);
    p.drawPath(forme);
}

void tube(QPainter& p, const QPainterPath& chemin, double largeur, const QColor& couleur, double epaisseur)
{
    // An open path would otherwise be filled with the brush left by an earlier call.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(trait(), largeur + 2 * epaisseur, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(chemin);
    p.setPen(QPen(couleur, largeur, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(chemin);
}

// Fits the picture inside the box, outline included, centred across and standing on the bottom
// edge. Throws if nothing gets drawn.
void emoji(QPainter& p, const QString& texte, const QRectF& boite, double contour, bool miroir)
{
    // The colour font is a bitmap font: render it big, then scale it down smoothly.
    QFont f(QStringLiteral("Noto Color Emoji"));
    f.setPixelSize(109);
    QImage grand(160, 160, QImage::Format_ARGB32_Premultiplied);
    grand.fill(Qt::transparent);
    {
        QPainter q(&grand);
        preparer(q);
        q.setFont(f);
        q.drawText(QRectF(0, 0, 160, 160), Qt::AlignCenter, texte);
    }
    // Crop to the drawn pixels.
    int x0 = grand.width(), y0 = grand.height(), x1 = -1, y1 = -1;
    // Finds the bounds of the drawn pixels, ignoring nearly clear ones. x1 stays -1 if there are
    // none.
    for (int y = 0; y < grand.height(); ++y)
        for (int x = 0; x < grand.width(); ++x)
            if (qAlpha(grand.pixel(x, y)) > 8) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    if (x1 < 0)
        throw KimErreur(QStringLiteral("police « Noto Color Emoji » introuvable : paquet fonts-noto-color-emoji"));
    // Both bounds are inclusive, hence the + 1: columns 10 to 12 are 3 wide.
    QImage dessin = grand.copy(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
    if (miroir) dessin = dessin.mirrored(true, false);
    // The smaller ratio keeps the proportions. A 112 by 120 drawing in a 60 by 40 box with outline
    // 2 gives min(0.5, 0.3) = 0.3.
    const double e =
        std::min((boite.width() - 2 * contour) / dessin.width(), (boite.height() - 2 * contour) / dessin.height());
    const QSizeF taille(dessin.width() * e, dessin.height() * e);
    const QRectF cible(boite.center().x() - taille.width() / 2, boite.bottom() - contour - taille.height(),
                       taille.width(), taille.height());
    // Scaled to the canvas's own pixels, so that a finer drawing gets a finer emoji.
    const double r = p.device() ? p.device()->devicePixelRatio() : 1;
    QImage petit = dessin.scaled((taille * r).toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Without the ratio, a picture scaled for a canvas of ratio 2 would be drawn twice too large.
    petit.setDevicePixelRatio(r);
    if (contour > 0) {
        QImage ombre = petit;
        {
            QPainter q(&ombre);
            // Keeps the picture's alpha as a mask and replaces its colours, giving a silhouette.
            q.setCompositionMode(QPainter::CompositionMode_SourceIn);
            q.fillRect(ombre.rect(), trait());
        }
        // Sixteen silhouettes, 22.5 degrees apart on a circle of radius contour, merge into an
        // outline; the picture then covers their middle.
        for (int i = 0; i < 16; ++i) {
            const double a = i * M_PI / 8;
            p.drawImage(QPointF(cible.left() + contour * std::cos(a), cible.top() + contour * std::sin(a)), ombre);
        }
    }
    p.drawImage(cible.topLeft(), petit);
}

// Tries sizes downwards, so the first that fits is the largest. It returns 6 when none fits,
// without checking that 6 does.
int tailleAjustee(QFont police, const QStringList& lignes, const QSizeF& boite, int maximum)
{
    for (int t = maximum; t > 6; --t) {
        police.setPixelSize(t);
        const QFontMetricsF m(police);
        double l = 0;
        for (const QString& s : lignes) l = std::max(l, m.horizontalAdvance(s));
        // Height counts one capital plus the line steps, not the descenders. In a box 40 high,
        // three lines at 20 fail on the steps alone: 2 * 20 * 1.02 = 40.8.
        if (l <= boite.width() && (m.capHeight() + (lignes.size() - 1) * t * 1.02) <= boite.height()) return t;
    }
    return 6;
}

// ---- 256 colours ----

namespace {

// A group of distinct colours with their pixel counts; poids must equal the sum of those counts.
struct Boite
{
    std::vector<std::pair<QRgb, long>> couleurs;
    long poids = 0;
    // Spread of one channel: 0 is red, 1 green, 2 blue. Needs at least one colour, as an empty box
    // gives -255.
    int etendue(int canal) const
    {
        int lo = 255, hi = 0;
        for (auto& c : couleurs) {
            const int v = int((c.first >> (16 - 8 * canal)) & 0xFF);
            lo = std::min(lo, v), hi = std::max(hi, v);
        }
        return hi - lo;
    }
};

// Splits the best-scoring box until there are nombre of them, then averages each. Returns fewer
// colours when the image has fewer.
std::vector<QRgb> coupeMediane(const QImage& img, size_t nombre)
{
    std::map<QRgb, long> compte;  // ordered: the result does not depend on hashing
    for (int y = 0; y < img.height(); ++y) {
        const QRgb* l = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) compte[l[x] | 0xFF000000u]++;
    }
    std::vector<Boite> boites(1);
    for (auto& [c, n] : compte) boites[0].couleurs.push_back({c, n}), boites[0].poids += n;
    while (boites.size() < nombre) {
        int meilleure = -1, canal = 0;
        double score = 0;
        for (size_t i = 0; i < boites.size(); ++i) {
            if (boites[i].couleurs.size() < 2) continue;
            for (int c = 0; c < 3; ++c) {
                // Weight the spread by the square root of the count: big flat areas
                // stay exact while gradients still get their steps.
                const double s = boites[i].etendue(c) * std::sqrt(double(boites[i].poids));
                if (s > score) score = s, meilleure = int(i), canal = c;
            }
        }
        // No box holds two colours any more, so nothing is left to split.
        if (meilleure < 0) break;
        Boite& b = boites[size_t(meilleure)];
        const int dec = 16 - 8 * canal;
        std::stable_sort(b.couleurs.begin(), b.couleurs.end(),
                         [dec](auto& a, auto& c) { return ((a.first >> dec) & 0xFF) < ((c.first >> dec) & 0xFF); });
        long cumul = 0;
        size_t coupe = 1;
        // Stops before the last colour so that both halves get at least one. Counts 6, 2, 2 split
        // after the first; 1, 1, 8 after the second.
        for (size_t i = 0; i + 1 < b.couleurs.size(); ++i) {
            cumul += b.couleurs[i].second;
            coupe = i + 1;
            if (cumul * 2 >= b.poids) break;
        }
        Boite n;
        n.couleurs.assign(b.couleurs.begin() + long(coupe), b.couleurs.end());
        b.couleurs.resize(coupe);
        n.poids = 0;
        for (auto& c : n.couleurs) n.poids += c.second;
        b.poids -= n.poids;
        // May move the boxes in memory, so the reference b must not be used after this.
        boites.push_back(std::move(n));
    }
    std::vector<QRgb> pal;
    for (auto& b : boites) {
        double r = 0, g = 0, bl = 0;
        for (auto& c : b.couleurs) {
            r += qRed(c.first) * double(c.second);
            g += qGreen(c.first) * double(c.second);
            bl += qBlue(c.first) * double(c.second);
        }
        const double n = double(b.poids);
        // Mean weighted by pixel count; adding 0.5 rounds to nearest.
        pal.push_back(qRgb(int(r / n + 0.5), int(g / n + 0.5), int(bl / n + 0.5)));
    }
    return pal;
}

}  // namespace

// Alpha is dropped by the conversion, so transparency does not survive.
QImage en256(const QImage& image)
{
    const QImage src = image.convertToFormat(QImage::Format_RGB32);
    const std::vector<QRgb> pal = coupeMediane(src, 256);
    const int w = src.width(), h = src.height();
    QImage out(w, h, QImage::Format_Indexed8);
    QList<QRgb> table(pal.begin(), pal.end());
    out.setColorTable(table);
    std::vector<int> cache(1 << 18, -1);  // 6 bits per channel
    auto proche = [&](int r, int g, int b) {
        // Colours alike in their top six bits share one slot, and the first one asked decides for
        // the rest: 200 to 203 all give 50.
        const int cle = ((r >> 2) << 12) | ((g >> 2) << 6) | (b >> 2);
        if (cache[size_t(cle)] >= 0) return cache[size_t(cle)];
        int best = 0;
        long dist = -1;
        for (size_t i = 0; i < pal.size(); ++i) {
            const long dr = qRed(pal[i]) - r, dg = qGreen(pal[i]) - g, db = qBlue(pal[i]) - b;
            const long d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
            if (dist < 0 || d < dist) dist = d, best = int(i);
        }
        return cache[size_t(cle)] = best;
    };
    // Floyd-Steinberg at half strength: smooths the gradients without
    // sprinkling noise over the flat cartoon areas.
    std::vector<float> err0(size_t(w + 2) * 3, 0), err1(size_t(w + 2) * 3, 0);
    for (int y = 0; y < h; ++y) {
        // After the swap this row still holds errors already used.
        std::fill(err1.begin(), err1.end(), 0.f);
        const QRgb* l = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        uchar* o = out.scanLine(y);
        for (int x = 0; x < w; ++x) {
            float c[3] = {float(qRed(l[x])), float(qGreen(l[x])), float(qBlue(l[x]))};
            int v[3];
            for (int k = 0; k < 3; ++k) v[k] = std::clamp(int(std::lround(c[k] + err0[size_t(x + 1) * 3 + k])), 0, 255);
            const int i = proche(v[0], v[1], v[2]);
            o[x] = uchar(i);
            const int q[3] = {qRed(pal[size_t(i)]), qGreen(pal[size_t(i)]), qBlue(pal[size_t(i)])};
            for (int k = 0; k < 3; ++k) {
                // Taken from the clamped value, halved, then shared out. An error of 8 passes on
                // 4: 1.75 to the right, and 0.75, 1.25 and 0.25 below.
                const float e = 0.5f * float(v[k] - q[k]);
                err0[size_t(x + 2) * 3 + k] += e * 7 / 16;
                err1[size_t(x) * 3 + k] += e * 3 / 16;
                err1[size_t(x + 1) * 3 + k] += e * 5 / 16;
                err1[size_t(x + 2) * 3 + k] += e * 1 / 16;
            }
        }
        std::swap(err0, err1);
    }
    return out;
}

}  // namespace art
