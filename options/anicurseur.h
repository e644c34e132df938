#pragma once
// Reader of Windows animated cursor files (RIFF "ACON"). Never reads out of
// bounds; any damaged or unsupported file gives std::nullopt.
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPoint>
#include <optional>

struct ImageCurseur {
    QImage image;      // ARGB32
    QPoint pointChaud; // hot spot
};

struct AniCurseur {
    QList<ImageCurseur> images;  // the frames, in file order
    QList<int> sequence;         // indices into images, the order they play in
    QList<int> delaisMs;         // display time of each step of the sequence
};

std::optional<AniCurseur> lireAni(const QByteArray& octets);
