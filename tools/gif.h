// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writes GIF pictures with giflib: one or more frames, each quantised to its own
// palette of 255 colours, index 255 transparent (pixels with alpha below 128).
// Several frames loop without end (NETSCAPE2.0 extension).
#include <QImage>
#include <QList>
#include <QString>

struct ImageGif
{
    QImage image;      // any format; converted to ARGB32
    int delaiCs = 10;  // display time in hundredths of a second
};

// Throws std::runtime_error naming the file on failure.
void ecrireGif(const QString& chemin, const QList<ImageGif>& images);
