// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The fonts of the layouts, and the captions drawn ahead of time: the fixed
// captions of the layouts are measured and outlined by the content builder, so
// that showing them needs no font at all (the first fonts cost the program
// their files, the font configuration and the text shaper: some 3 MB at start).
#include <QFont>
#include <QHash>
#include <QList>
#include <QPainterPath>
#include <QSize>

// The layouts name Windows fonts; these are their installed look-alikes.
void installerPolices();
// A font of the layouts: family as the layout names it, character height in pixels.
QFont police(const char* famille, int hauteurPx, bool gras = false);

// What a label shows of a caption: its size, as a label of that font sizes itself
// to it, and the outline of its letters from the label's top-left corner.
struct LegendeDessinee
{
    QSize taille;
    QPainterPath chemin;
};
// Measured and outlined now, from the font.
LegendeDessinee dessinerLegende(const QFont& police, const QString& texte);

// A caption in a font of the layouts (family as the layout names it).
struct Legende
{
    QFont police;
    QString texte;
};
// The key of a caption among those drawn ahead.
QString cleLegende(const QFont& police, const QString& texte);
// The file of the captions drawn ahead, and what it holds (empty if unreadable).
QByteArray ecrireLegendes(const QList<Legende>& legendes);
QHash<QString, LegendeDessinee> lireLegendes(const QByteArray& contenu);
