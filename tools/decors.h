// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shared pieces of the "decors" subcommand: hand-written BMP files, reduction to a
// fixed palette, and a few drawing helpers used by every decoration.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QString>

namespace decors {

// 24 bits per pixel. Throws KimErreur naming the file.
void ecrireBmp24(const QString& chemin, const QImage& image);
// Writes a file aside and renames it into place. Throws KimErreur naming the file.
void ecrireFichier(const QString& chemin, const QByteArray& contenu);
// 16-colour BMP (4 bits per pixel) from an 8-bit indexed image whose indices are below 16.
void ecrireBmp4(const QString& chemin, const QImage& indexee);

// Nearest colour of the palette for every pixel, with no dithering so that flat
// areas stay flat. When transparent is set, palette entry 0 is the transparent one
// and pixels with alpha below 128 go to it.
QImage versPalette(const QImage& image, const QList<QRgb>& palette, bool transparent);

// Saves an image, throwing KimErreur naming the file on failure.
void enregistrer(const QImage& image, const QString& chemin, const char* format);

// Text outline in the given font, scaled (keeping its proportions) to fit inside
// the box and centred in it.
QPainterPath texteAjuste(const QString& texte, const QFont& police, const QRectF& boite);
QFont police(const QString& famille, bool gras);

// The program's emblem, drawn in a square of the given side at the origin.
void dessinerEmbleme(class QPainter& p, qreal cote);

// Option buttons and dancing pictures (decors_gif.cpp).
void ecrireBoutons(const QString& dossierDonnees);
void ecrireDansantes(const QString& dossierDonnees);

}  // namespace decors
