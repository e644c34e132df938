// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A large opaque picture drawn from its file rather than from memory: a BMP of 24
// bits a pixel, uncompressed, such as the board's wall. Its lines are read a band
// at a time as they are drawn, so the whole picture is never held at once (nor
// mapped: the system maps a file's pages by its cache's large blocks, up to
// megabytes around the one read). A few small places drawn again and again, such
// as the wall behind a dancing letter, are kept once read.
#include <QFile>
#include <QImage>
#include <QRect>
#include <memory>
#include <optional>
#include <vector>

class QPainter;

// Lines handled at once where a picture kept in another form than four bytes a
// pixel is read, examined or drawn: a copy of a band, never of the whole; and
// fewer than the 96 lines from which the toolkit spreads its drawing over its
// threads.
inline constexpr int k_lignesParBande = 32;

// The header of a BMP of 24 bits a pixel, uncompressed (BITMAPINFOHEADER or a
// later one, one plane, a size a drawing can have), from a file's first 54
// bytes and its size; nullopt for any other file.
struct EnteteBmp24
{
    qint64 debut = 0;  // where the pixels start in the file
    qint64 ligne = 0;  // bytes a line, padding included
    int largeur = 0, hauteur = 0;
    bool duHaut = false;  // lines stored from the top (else from the bottom)
};
std::optional<EnteteBmp24> lireEnteteBmp24(const QByteArray& debutFichier, qint64 tailleFichier);

class BmpEnBandes
{
public:
    // The picture in file `chemin`, or null when it is not such a BMP (or is a
    // resource): it is then read whole, as any other picture.
    static std::unique_ptr<BmpEnBandes> ouvrir(const QString& chemin);

    QSize taille() const { return {m_entete.largeur, m_entete.hauteur}; }

    // Lines [premiere, premiere + nombre) as stored, three bytes a pixel; lines
    // the file no longer holds come out white.
    QImage lignes(int premiere, int nombre) const;
    QImage tout() const { return lignes(0, m_entete.hauteur); }

    // Draws `zone` (in picture pixels) at its place from the painter's origin, a
    // band of lines at a time.
    void dessiner(QPainter& p, const QRect& zone);

    // Pixels kept of the small places drawn; at most k_pixelsGardes.
    qint64 pixelsGardes() const;
    // A place of at most k_petitePlace pixels is kept, by the bands it crosses,
    // once drawn a second time (a place drawn once, as the pupils appearing, is
    // not worth it); the least recently drawn go first beyond k_pixelsGardes.
    // Enough for what an item changes, all at once: the row of words and both
    // marks.
    static constexpr qint64 k_petitePlace = 256 * 256;
    static constexpr qint64 k_pixelsGardes = 4 * k_petitePlace;

    // Whether a file of `octets` bytes is worth drawing from: only a picture
    // larger than what is kept of it (three bytes a pixel), told before opening
    // it. A smaller one (a word's picture) is read once and held compacted,
    // smaller than its bands and quicker to draw.
    static bool vautLaPeine(qint64 octets) { return octets > 3 * k_pixelsGardes; }

private:
    BmpEnBandes() = default;
    QImage bande(int indice) const;  // the lines of band `indice`, whole

    mutable QFile m_fichier;
    EnteteBmp24 m_entete;

    // Columns [x0, x1) of band `indice`, drawn once and not kept (the latest last).
    struct Vu
    {
        int indice, x0, x1;
    };
    std::vector<Vu> m_vus;
    static constexpr size_t k_placesVues = 64;

    // Part of one band, columns [x, x + pixels.width()).
    struct Morceau
    {
        int indice;
        int x;
        QImage pixels;
        quint64 usage;  // when last drawn
    };
    std::vector<Morceau> m_morceaux;
    quint64 m_horloge = 0;
};
