// SPDX-License-Identifier: GPL-3.0-or-later
#include "resolution.h"

namespace resolution {

namespace {
// Keeps one process-wide scale, set and put back by Dessin objects in nested order, which toile
// reads to size its canvases.
int g_courante = 1;
}

int courante() { return g_courante; }

Dessin::Dessin(int n) : m_avant(g_courante) { g_courante = n; }
Dessin::~Dessin() { g_courante = m_avant; }

QImage toile(int largeur, int hauteur, QImage::Format format)
{
    QImage img(largeur * g_courante, hauteur * g_courante, format);
    // At 2, a 10 x 10 canvas holds 20 x 20 pixels but is painted in 10 x 10 units.
    img.setDevicePixelRatio(g_courante);
    img.fill(img.hasAlphaChannel() ? QColor(Qt::transparent) : QColor(Qt::white));
    return img;
}

}  // namespace resolution
