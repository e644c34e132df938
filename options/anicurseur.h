// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reader of Windows animated cursor files (RIFF "ACON"). Never reads out of
// bounds; any damaged or unsupported file gives std::nullopt.
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPoint>
#include <optional>

struct ImageCurseur
{
    QImage image;       // ARGB32
    QPoint pointChaud;  // hot spot
};

struct AniCurseur
{
    QList<ImageCurseur> images;  // the frames, in file order
    QList<int> sequence;         // indices into images, the order they play in
    QList<int> delaisMs;         // display time of each step of the sequence
};

// Limits past which a file is refused rather than trusted.
namespace anilimites {
inline constexpr int coteMax = 256;           // frame width and height, in pixels
inline constexpr int imagesMax = 1024;        // frames, and steps of the sequence
inline constexpr qint64 pixelsMax = 4 << 20;  // all frames together
inline constexpr int delaiMinMs = 20;
inline constexpr int delaiMaxMs = 60000;
}

// Jiffies (1/60 s) as milliseconds, kept within the limits above.
int jiffiesEnMs(quint32 jiffies);

std::optional<AniCurseur> lireAni(const QByteArray& octets);

// One frame: a whole .ico or .cur file. An icon's hot spot is its centre.
std::optional<ImageCurseur> lireIcone(const QByteArray& octets);
