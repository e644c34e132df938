// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shared drawing helpers of the main board's artwork: one cartoon style for every
// picture (dark rounded outline, soft top-to-bottom shading), clean transparent
// edges for the GIF writer, and the 256-colour reduction of the background.
#include "gif.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QString>

namespace art {

// The outline colour of every drawing: a warm, very dark plum.
inline QColor trait() { return QColor(62, 40, 58); }

// A transparent canvas ready for antialiased drawing.
QImage toile(int largeur, int hauteur);
void preparer(QPainter& p);

// Pixels become fully opaque or fully transparent (alpha threshold 128), with
// their colour un-premultiplied: the GIF edge then keeps the outline colour
// instead of a halo of the canvas colour.
QImage nette(const QImage& image);

// Fills a shape with a vertical shading around the base colour and outlines it.
void remplir(QPainter& p, const QPainterPath& forme, const QColor& base, double epaisseur = 1.8);
// Same fill without outline (details drawn inside a shape).
void ombrer(QPainter& p, const QPainterPath& forme, const QColor& base);
// A thick stroke (arm, leg, pole) drawn as an outlined tube.
void tube(QPainter& p, const QPainterPath& chemin, double largeur, const QColor& couleur, double epaisseur = 1.6);

// An emoji of the "Noto Color Emoji" font drawn into a box, keeping its aspect,
// with an outline of the given width in the common outline colour.
void emoji(QPainter& p, const QString& texte, const QRectF& boite, double contour, bool miroir = false);

// Largest pixel size of a font so that the lines fit in the box, lines spaced by
// 1.02 times the size and measured from the top of the capitals to the last baseline.
int tailleAjustee(QFont police, const QStringList& lignes, const QSizeF& boite, int maximum);

// A 256-colour paletted copy (median cut, error diffusion), deterministic.
QImage en256(const QImage& image);

// The pictures.
QImage eleve(int categorie);
QImage drapeau();
QImage perroquet();
QList<ImageGif> livre();
QList<ImageGif> panneauStop();
QList<ImageGif> fleche();
QImage fond();

}  // namespace art
