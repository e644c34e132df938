// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The few services of the windowing system that the program uses and Qt names
// differently: screen size and colour depth, stay-on-top, immediate repaint,
// the first idle moment, and the fonts of the layouts.
#include "polices.h"

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>

class QObject;
class QWidget;

QSize tailleEcran();       // in device pixels
int profondeurCouleurs();  // bits per pixel of the display

// Where a popup of `taille` opened at the global `point` stands whole within
// `disponible`: below and right of the point when there is room, else above or
// left of it, else against the area's edge.
QPoint placerDans(QPoint point, QSize taille, const QRect& disponible);
// The same within the available area of the screen under `point` (the panels
// of the desktop left out).
QPoint placerSurEcran(QPoint point, QSize taille);

// Sizes and places a side window of the board (the notebook, the about window)
// before it is shown: whole within the available area of its parent's screen,
// title bar and borders included, centred on its parent as far as it can be.
void ouvrirSurEcran(QWidget* fenetre);

// Brings a window back in front, raised and active, as it was before it was
// minimised: full screen when `pleinEcran` (a window manager may have dropped
// that state while it was iconified), else normal or maximised as it was.
void ramenerDevant(QWidget* fenetre, bool pleinEcran);

// Makes a shown window stay above ordinary windows, without hiding it.
void rendreDessus(QWidget* fenetre);
// Paints every invalid part of the window now (a sound is about to hold the thread).
void Update(QWidget* fenetre);

// Calls f once, the first time the event loop has nothing left to do, unless
// `contexte` (the window that f works on) has been destroyed by then.
void auPremierRepos(QObject* contexte, std::function<void()> f);

// Calls f once, right after the first frame of the shown window `fenetre` is on
// the screen (its first expose has been painted), or after a quarter of a second
// if the screen does not show it by then; not if `fenetre` is destroyed first.
void apresPremiereImage(QWidget* fenetre, std::function<void()> f);
