// SPDX-License-Identifier: GPL-3.0-or-later
#include "anicurseur.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>

namespace {

using namespace anilimites;

// A bounded view on bytes; every read checks its range first.
struct Vue
{
    // The view borrows its bytes and never frees them, so the array it was made from must outlive
    // it. A default view is empty, and contient() then accepts no more than a zero length at 0.
    const uchar* d = nullptr;
    qsizetype n = 0;

    // Comparing len with n - pos avoids the sum pos + len, which could overflow on sizes read from
    // a file. With n = 10, pos 8 and len 2 pass, while len 3 fails.
    bool contient(qsizetype pos, qsizetype len) const { return pos >= 0 && len >= 0 && pos <= n && len <= n - pos; }
    // Little-endian, built byte by byte, so neither alignment nor the host's byte order matters.
    // There is no range test here: the caller must have passed contient() over these bytes.
    quint16 u16(qsizetype p) const { return quint16(d[p] | (d[p + 1] << 8)); }
    quint32 u32(qsizetype p) const
    {
        return quint32(d[p]) | (quint32(d[p + 1]) << 8) | (quint32(d[p + 2]) << 16) | (quint32(d[p + 3]) << 24);
    }
    qint32 i32(qsizetype p) const { return qint32(u32(p)); }
    bool est(qsizetype p, const char* id) const { return contient(p, 4) && std::equal(d + p, d + p + 4, id); }
    // Shares the same bytes and checks nothing: the range must already be known to lie in this
    // view. Offsets in the result start again at 0.
    Vue sous(qsizetype p, qsizetype len) const { return {d + p, len}; }
    // A deep copy, unlike sous().
    QByteArray octets() const { return QByteArray(reinterpret_cast<const char*>(d), n); }
};

struct Morceau
{
    qsizetype debut;  // first byte of the data, after the 8-byte header
    // As stored in the header: neither the 8 header bytes nor the pad byte is counted.
    qsizetype taille;
    const uchar* id;
};

// Walks the chunks of [0, v.n). A chunk whose size runs past the end fails the
// whole walk; the pad byte after an odd size may be missing only at the end.
template <typename F>
bool parcourir(const Vue& v, qsizetype pos, F&& f)
{
    // Counts chunks for this walk alone, as a nested list starts its own count. It bounds the time
    // spent on a file packed with empty chunks.
    int garde = 0;
    while (pos < v.n) {
        if (!v.contient(pos, 8) || ++garde > 4 * imagesMax + 64) return false;
        const quint32 taille = v.u32(pos + 4);
        if (!v.contient(pos + 8, taille)) return false;
        // A false from the callback stops the walk and becomes its result, so the caller can't
        // tell a refused chunk from a broken one.
        if (!f(Morceau{pos + 8, qsizetype(taille), v.d + pos})) return false;
        // Data is padded to an even length: a chunk at 12 with 5 bytes puts the next at 12 + 8 + 5
        // + 1 = 26. After an odd last chunk with no pad, pos lands one past v.n and the loop ends
        // normally.
        pos += 8 + qsizetype(taille) + (taille & 1);
    }
    return true;
}

// Palette entries and 24-bit pixels store blue first; qRgb makes the result opaque.
QRgb bgr(const Vue& v, qsizetype p) { return qRgb(v.d[p + 2], v.d[p + 1], v.d[p]); }

std::optional<ImageCurseur> lirePng(const Vue& v)
{
    QByteArray donnees = v.octets();
    QBuffer tampon(&donnees);
    tampon.open(QIODevice::ReadOnly);
    QImageReader lecteur(&tampon, "png");
    // The size is asked for before decoding, so that a header claiming a huge picture is refused
    // without its pixels being decoded.
    const QSize taille = lecteur.size();
    if (!taille.isValid() || taille.width() < 1 || taille.height() < 1 || taille.width() > coteMax ||
        taille.height() > coteMax)
        return std::nullopt;
    QImage image;
    if (!lecteur.read(&image) || image.size() != taille) return std::nullopt;
    // Same pixel format as lireDib() gives. The hot spot stays at its default, for lireIcone() to
    // set.
    return ImageCurseur{image.convertToFormat(QImage::Format_ARGB32), {}};
}

// A device-independent bitmap as stored in icons: the height counts the colour
// image and the AND mask, both bottom-up.
std::optional<ImageCurseur> lireDib(const Vue& v)
{
    // Covers every fixed header field read below, the last ending at byte 36.
    if (!v.contient(0, 40)) return std::nullopt;
    const quint32 tailleEntete = v.u32(0);
    const qint32 largeur = v.i32(4);
    const qint32 hauteurDouble = v.i32(8);
    const quint16 plans = v.u16(12);
    const quint16 bits = v.u16(14);
    const quint32 compression = v.u32(16);
    const quint32 couleursUtilisees = v.u32(32);
    if (tailleEntete < 40 || tailleEntete > 256 || !v.contient(0, tailleEntete)) return std::nullopt;
    if (largeur < 1 || largeur > coteMax || hauteurDouble < 2 || hauteurDouble > 2 * coteMax || hauteurDouble % 2)
        return std::nullopt;
    if (plans != 1 || compression != 0) return std::nullopt;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return std::nullopt;
    const int w = largeur, h = hauteurDouble / 2;

    qsizetype nbPalette = 0;
    if (bits <= 8) {
        const quint32 maxi = 1u << bits;
        if (couleursUtilisees > maxi) return std::nullopt;
        // Zero means a full palette: 256 entries at 8 bits.
        nbPalette = couleursUtilisees ? couleursUtilisees : maxi;
    } else if (couleursUtilisees > 256) {
        return std::nullopt;
    } else {
        nbPalette = couleursUtilisees;  // present but unused by true-colour pixels
    }
    const qsizetype posPalette = tailleEntete;
    // Rows are padded to 4 bytes: 5 pixels at 24 bits are 120 bits, so 16 bytes a row.
    const qsizetype pasCouleur = ((qsizetype(w) * bits + 31) / 32) * 4;
    const qsizetype pasMasque = ((qsizetype(w) + 31) / 32) * 4;
    const qsizetype posCouleur = posPalette + 4 * nbPalette;
    const qsizetype posMasque = posCouleur + pasCouleur * h;
    // The mask comes last, so this one test covers the palette and the colour rows too. For 32 x
    // 32 at 4 bits: palette at 40, colours at 40 + 64 = 104, mask at 104 + 512 = 616, end at 744.
    if (!v.contient(posMasque, pasMasque * h)) return std::nullopt;

    QImage image(w, h, QImage::Format_ARGB32);
    if (image.isNull()) return std::nullopt;
    auto masque = [&](int x, int y) {  // 1: transparent
        // Row 0 of the picture is the last one stored, and the leftmost pixel is the high bit: x =
        // 10 reads bit 5 of byte 1.
        const qsizetype p = posMasque + pasMasque * (h - 1 - y) + x / 8;
        return (v.d[p] >> (7 - x % 8)) & 1;
    };

    bool alphaVu = false;
    for (int y = 0; y < h; ++y) {
        QRgb* ligne = reinterpret_cast<QRgb*>(image.scanLine(y));
        const qsizetype rang = posCouleur + pasCouleur * (h - 1 - y);
        for (int x = 0; x < w; ++x) {
            QRgb c;
            if (bits == 32) {
                const qsizetype p = rang + 4 * qsizetype(x);
                c = qRgba(v.d[p + 2], v.d[p + 1], v.d[p], v.d[p + 3]);
                alphaVu = alphaVu || v.d[p + 3] != 0;
            } else if (bits == 24) {
                c = bgr(v, rang + 3 * qsizetype(x));
            } else {
                const qsizetype bitPos = qsizetype(x) * bits;
                const uchar octet = v.d[rang + bitPos / 8];
                // The leftmost pixel sits in the high bits. At 4 bits, x = 2 shifts byte 1 by 4
                // and x = 3 shifts it by 0.
                const int indice = (octet >> (8 - bits - bitPos % 8)) & ((1 << bits) - 1);
                // An index past a short palette is a damaged file.
                if (indice >= nbPalette) return std::nullopt;
                c = bgr(v, posPalette + 4 * indice);
            }
            ligne[x] = c;
        }
    }
    // Without alpha (or a 32-bit image whose alpha is all zero) the mask decides.
    if (bits != 32 || !alphaVu) {
        for (int y = 0; y < h; ++y) {
            QRgb* ligne = reinterpret_cast<QRgb*>(image.scanLine(y));
            // Alpha is forced to 255 where the mask is clear, since an all-zero alpha would hide
            // the whole picture. Where it is set, the stored colour is dropped.
            for (int x = 0; x < w; ++x) ligne[x] = masque(x, y) ? qRgba(0, 0, 0, 0) : (ligne[x] | 0xFF000000u);
        }
    }
    return ImageCurseur{image, {}};
}

}  // namespace

// A jiffy is 1/60 s: 10 give 166 ms, rounded down. The product is made in 64 bits and clamped
// before narrowing, as a damaged file may hold any 32-bit count.
int jiffiesEnMs(quint32 jiffies)
{
    const qint64 ms = qint64(jiffies) * 1000 / 60;
    return int(std::clamp<qint64>(ms, delaiMinMs, delaiMaxMs));
}

std::optional<ImageCurseur> lireIcone(const QByteArray& octets)
{
    const Vue v{reinterpret_cast<const uchar*>(octets.constData()), octets.size()};
    if (!v.contient(0, 6) || v.u16(0) != 0) return std::nullopt;
    const quint16 type = v.u16(2);  // 1 icon, 2 cursor
    const quint16 nombre = v.u16(4);
    if ((type != 1 && type != 2) || nombre < 1 || nombre > 64 || !v.contient(6, 16 * qsizetype(nombre)))
        return std::nullopt;

    // Every entry must lie inside the file; the one nearest 32 pixels is used.
    int choisie = -1, ecart = 0;
    for (int i = 0; i < nombre; ++i) {
        const qsizetype e = 6 + 16 * qsizetype(i);
        // The width is one byte, in which 0 stands for 256.
        const int largeur = v.d[e] ? v.d[e] : 256;
        const quint32 taille = v.u32(e + 8), position = v.u32(e + 12);
        if (taille == 0 || !v.contient(position, taille)) return std::nullopt;
        // Distances are doubled so that the extra 1 only breaks ties, in favour of the larger
        // picture: 48 scores 32, 16 scores 33. Equal scores keep the first entry.
        const int d = std::abs(largeur - 32) * 2 + (largeur < 32 ? 1 : 0);
        if (choisie < 0 || d < ecart) choisie = i, ecart = d;
    }
    const qsizetype e = 6 + 16 * qsizetype(choisie);
    const Vue image = v.sous(v.u32(e + 12), v.u32(e + 8));
    static const uchar signaturePng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::optional<ImageCurseur> r =
        image.contient(0, 8) && std::equal(image.d, image.d + 8, signaturePng) ? lirePng(image) : lireDib(image);
    if (!r) return std::nullopt;
    // The decoded size counts here, not the directory's, which nothing has compared with the
    // picture.
    const int w = r->image.width(), h = r->image.height();
    if (type == 2)  // a hot spot outside the picture is brought back to its edge
        r->pointChaud = QPoint(std::min<int>(v.u16(e + 4), w - 1), std::min<int>(v.u16(e + 6), h - 1));
    else r->pointChaud = QPoint(w / 2, h / 2);
    return r;
}

// Collects the chunks in whatever order they come, then checks them against the header. On
// success, sequence and delaisMs both have one entry per step, and each sequence entry is a valid
// index into images.
std::optional<AniCurseur> lireAni(const QByteArray& octets)
{
    const Vue tout{reinterpret_cast<const uchar*>(octets.constData()), octets.size()};
    if (!tout.contient(0, 12) || !tout.est(0, "RIFF") || !tout.est(8, "ACON")) return std::nullopt;
    const quint32 tailleRiff = tout.u32(4);
    // The file ends where the RIFF says; only a missing final pad byte is forgiven.
    qsizetype fin = 8 + qsizetype(tailleRiff);
    if (tailleRiff < 4) return std::nullopt;
    if (fin > tout.n) {
        // A declared size of 100 ends at 108; a file of 107 bytes is accepted and the end moved
        // back to 107. Bytes after the declared end are ignored.
        if (fin - tout.n == 1 && (tailleRiff & 1) == 0) fin = tout.n;
        else return std::nullopt;
    }
    const Vue v = tout.sous(0, fin);

    bool enteteVue = false, ratesVus = false, seqVue = false, framVue = false;
    quint32 nbImages = 0, nbPas = 0, jifDefaut = 0, drapeaux = 0;
    // Kept as views until the walk is over, because the step count that gives their expected
    // length may come later.
    Vue rates, seq;
    AniCurseur r;
    qint64 pixels = 0;

    // Starts after the 12 bytes of "RIFF", size and "ACON". A second header, rate, sequence or
    // frame list refuses the file.
    const bool ok = parcourir(v, 12, [&](const Morceau& m) {
        const Vue donnees = v.sous(m.debut, m.taille);
        if (std::equal(m.id, m.id + 4, "anih")) {
            if (enteteVue || m.taille != 36 || donnees.u32(0) != 36) return false;
            enteteVue = true;
            nbImages = donnees.u32(4);
            nbPas = donnees.u32(8);
            jifDefaut = donnees.u32(28);
            drapeaux = donnees.u32(32);
            return true;
        }
        if (std::equal(m.id, m.id + 4, "rate")) {
            if (ratesVus) return false;
            ratesVus = true;
            rates = donnees;
            return true;
        }
        if (std::equal(m.id, m.id + 4, "seq ")) {
            if (seqVue) return false;
            seqVue = true;
            seq = donnees;
            return true;
        }
        if (std::equal(m.id, m.id + 4, "LIST")) {
            if (m.taille < 4) return false;
            if (!donnees.est(0, "fram")) return true;  // INFO and others: names, authors
            if (framVue) return false;
            framVue = true;
            // Positions in this inner walk are relative to donnees, not to v, and start after the
            // 4-byte list type.
            return parcourir(donnees, 4, [&](const Morceau& f) {
                if (!std::equal(f.id, f.id + 4, "icon")) return true;
                // Tested before decoding, so a file with too many frames costs no further picture.
                if (r.images.size() >= imagesMax) return false;
                auto image = lireIcone(donnees.sous(f.debut, f.taille).octets());
                if (!image) return false;
                // A total over all frames: many pictures, each within the side limit, could still
                // add up to too much memory.
                pixels += qint64(image->image.width()) * image->image.height();
                if (pixels > pixelsMax) return false;
                r.images.append(std::move(*image));
                return true;
            });
        }
        return true;
    });
    if (!ok || !enteteVue || !framVue) return std::nullopt;
    if (!(drapeaux & 1)) return std::nullopt;  // raw bitmaps instead of icons: not supported
    // Bounding the step count also keeps the 4 * nbPas and 4 * i below small.
    if (nbImages < 1 || nbImages > quint32(imagesMax) || nbPas < 1 || nbPas > quint32(imagesMax)) return std::nullopt;
    if (quint32(r.images.size()) != nbImages) return std::nullopt;

    if (seqVue) {
        if (seq.n != 4 * qsizetype(nbPas)) return std::nullopt;
        for (quint32 i = 0; i < nbPas; ++i) {
            const quint32 k = seq.u32(4 * i);
            // A frame may be repeated or left out, but an index must name one that was read.
            if (k >= nbImages) return std::nullopt;
            r.sequence.append(int(k));
        }
    } else {
        // Without a sequence the frames play in file order, one step each.
        if (nbPas != nbImages) return std::nullopt;
        for (quint32 i = 0; i < nbPas; ++i) r.sequence.append(int(i));
    }
    if (ratesVus) {
        if (rates.n != 4 * qsizetype(nbPas)) return std::nullopt;
        for (quint32 i = 0; i < nbPas; ++i) r.delaisMs.append(jiffiesEnMs(rates.u32(4 * i)));
    } else {
        // Without a rate chunk, each step gets the header's default delay.
        r.delaisMs = QList<int>(qsizetype(nbPas), jiffiesEnMs(jifDefaut));
    }
    return r;
}
