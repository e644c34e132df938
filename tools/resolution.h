// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The builder draws every picture of the board at its own size and again at 2 and
// 3 times it ("X.bmp", "X@2x.bmp", "X@3x.bmp"; plateforme/echelle.h), for boards
// shown larger. The drawings are made in board pixels on a canvas whose pixel
// ratio is the current resolution, so one drawing routine serves all three.
#include <QImage>

namespace resolution {

// The resolution being drawn now (1 outside any Dessin).
int courante();

// Draws at n times the size while it lives.
class Dessin
{
public:
    explicit Dessin(int n);
    ~Dessin();
    Dessin(const Dessin&) = delete;
    Dessin& operator=(const Dessin&) = delete;

private:
    int m_avant;
};

// A canvas of largeur x hauteur board pixels at the current resolution, filled
// transparent (or white for an opaque format); painting on it is in board pixels.
QImage toile(int largeur, int hauteur, QImage::Format format = QImage::Format_ARGB32_Premultiplied);

}  // namespace resolution
