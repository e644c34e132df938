// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The board drawn larger: one uniform factor, the board centred in the area that
// shows it, and the choice of a picture drawn at 1, 2 or 3 times its size. Pure
// rules, without widgets: the window that scales the board, the picture control,
// the pointer and the content builder all read them from here.
#include <QList>
#include <QPoint>
#include <QPointF>
#include <QSize>
#include <QString>
#include <functional>

// How the board maps onto the area that shows it.
struct Echelle
{
    double facteur = 1;  // board pixel -> area pixel
    QPoint origine;      // the board's top-left corner in the area, whole pixels

    QPointF versEcran(QPointF planche) const { return QPointF(origine) + planche * facteur; }
    QPointF versPlanche(QPointF ecran) const { return (ecran - QPointF(origine)) / facteur; }
};

// The largest factor at which the board fits the area, the board centred (the
// offset rounded toward zero). An empty area or board gives factor 1 at 0, 0.
Echelle echellePour(QSize zone, QSize planche);

// Whether the board needs its scaling frame: in full screen, or where the screen
// has other than one device pixel per point. Otherwise it is a window as it is.
inline bool cadreNecessaire(bool pleinEcran, double pixelsParPoint) { return pleinEcran || pixelsParPoint != 1; }

// The resolutions a picture may be drawn at, besides its own (1).
inline const QList<int> k_resolutions = {1, 2, 3};

// Name of the picture drawn at n times the size: "donnees/fond.bmp" -> "donnees/fond@2x.bmp".
// n = 1 gives the name itself.
QString nomAResolution(const QString& chemin, int n);

// The resolution to use for a picture shown at `echelle` device pixels per board
// pixel (the board's factor times the screen's pixel ratio), among those available
// (1 is always): the smallest that is at least as fine, else the finest one.
int resolutionPour(double echelle, const QList<int>& disponibles);

// What the program knows of a picture file on disk.
struct FichierImage
{
    bool existe = false;
    QSize taille;        // in pixels
    qint64 modifie = 0;  // last change, seconds since the epoch
};

// The file to load for a picture shown at `echelle`, and its resolution. A drawing
// at n times the size counts only when it is exactly n times as large as the
// picture and not older than it by more than a minute: a picture replaced by hand
// is shown itself, not a stale larger drawing left beside it.
struct ChoixImage
{
    QString chemin;
    int resolution = 1;
};
ChoixImage choisirImage(const QString& chemin, double echelle,
                        const std::function<FichierImage(const QString&)>& examiner);
