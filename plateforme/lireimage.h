// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one reader of pictures: every picture the program loads, from the content
// folder or compiled in, goes through it, and fuzz/fuzz_image.cpp feeds it.
// Without widgets.
#include <QImage>
#include <QString>
#include <vector>

class QIODevice;

// The reader format ("gif", "bmp", "png") that a picture file's first bytes
// announce; empty for any other.
QByteArray formatImage(const QByteArray& debut);

// Every frame of a picture, ready to draw: premultiplied, or in three bytes a
// pixel when opaque (the wall: a quarter less memory, drawn in bands all the
// same), all of the first frame's size.
struct ImageLue
{
    std::vector<QImage> trames;  // empty when nothing could be read
    std::vector<int> delais;     // ms each frame stays, one per frame
    QString erreur;              // why nothing was read, for a message
    bool suite = false;          // more frames follow those read (read at most `tramesMax`)
};

// The largest side a picture may have: three times the board, its finest drawing.
inline constexpr int k_coteMax = 3 * 800;
// Frames read at most: a damaged file must not make the reader decode forever.
inline constexpr int k_tramesMax = 256;

// Read from `appareil` (open for reading) by the toolkit's reader of the format
// its first bytes announce, or from file or resource `chemin`.
// At most `tramesMax` frames: an animation not yet shown needs only its first.
ImageLue lireTrames(QIODevice& appareil, int tramesMax = k_tramesMax);
ImageLue lireTrames(const QString& chemin, int tramesMax = k_tramesMax);
// The first frame of the picture in `chemin` (null if unreadable).
QImage lireImage(const QString& chemin);
// The size its header announces, without reading its pixels (empty if unreadable).
QSize tailleImage(const QString& chemin);
