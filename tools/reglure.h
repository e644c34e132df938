// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The ruling of the word pictures: the three answer pictures of an item sit on
// one baseline and are written at one size, as a teacher writes words on one
// line of the board. Shared by the builder (images.cpp), which draws by it, and
// the check, which measures it back from the ink of any picture, a teacher's
// own included.
#include "engine/catalogue.h"

#include <QImage>
#include <QString>
#include <QStringList>

// The answer box of a category: 104 or 154 pixels wide, 54 high.
int largeurBoite(int categorie);
constexpr int k_hauteurBoite = k_hauteurMot;
constexpr int k_margeCote = 8;  // the box's frame is close on the sides

// The sharper versions drawn beside each picture X.bmp: X@2x.bmp, X@3x.bmp.
constexpr int k_echelles[] = {2, 3};
QString nomEchelle(const QString& nom, int echelle);  // "avec", 2 -> "avec@2x"
bool estEchelle(const QString& fichier);              // "avec@2x.bmp" -> true

// Pictures that share baseline and size: one class per script, box width and
// kind. The letters (a picture shown only by category 0) have their own class,
// so that a single letter is not made as small as the longest word.
struct Classe
{
    int largeur = 0;
    bool lettres = false;
    bool operator<(const Classe& o) const
    {
        return largeur != o.largeur ? largeur < o.largeur : int(lettres) < int(o.lettres);
    }
    bool operator==(const Classe& o) const = default;
    QString nom() const;  // "104 px, lettres"
};
// categories: bit c set when category c shows the picture.
Classe classeImage(unsigned categories);

// Where the writing sits in a picture, measured from its ink (any pixel darker
// than mid-grey). -1 where the text does not allow the measure: the baseline
// needs a letter that sits on it and, when the word has letters that go below,
// the drop of the ink at the baseline; the x-height needs the same and a text
// with nothing above the x-height.
struct MesureEncre
{
    int ligneBase = -1;  // last row of the letters that sit on the baseline
    int hauteurX = -1;   // rows from the top of the x-height letters to the baseline, inclusive
    int haut = -1, bas = -1, gauche = -1, droite = -1;  // ink bounds; -1 without ink
};
MesureEncre mesurer(const QImage& image, const QString& texte);

// Measures the word pictures of the content folder in the current directory,
// the lesson records naming them. Gives one line per picture whose baseline or
// x-height is more than 1 pixel from its class's (the median of the class; a
// smaller x-height is the exception allowed to a word that fills the width), and
// per sharper version whose size is not the scale of its picture. With detail,
// prints per script and class the baseline rows, the x-heights and their spread;
// with parImage, each picture's.
QStringList verifierReglure(bool detail, bool parImage = false);
