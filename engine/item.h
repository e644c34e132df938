// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One item answered, as the exercise reports it and the notebook keeps it: the
// record asked, the pictures shown and those clicked wrong, each as its record's
// text (a teacher may renumber the lesson files), in Unicode.
#include <QList>
#include <QString>
#include <QStringList>

// The exercise number a review (« Révision ») is kept under: it belongs to no
// list, so it counts for no exercise's mastery and shows no star.
constexpr int k_exerciceRevision = 0;

// One item: asked until the right click.
struct ItemJoue
{
    int categorie = 0;
    // The exercise whose list holds the item (1..10), in a review too: its rule
    // of wrong pictures is that exercise's.
    int exercice = 1;
    QString texte;       // the record asked
    QStringList images;  // the three pictures shown, by slot, each as its record's text
    QStringList fautes;  // the pictures clicked wrong, in order
    qint64 delaiMs = 0;  // from the end of the prompt to the right click
    bool justeDuPremierCoup() const { return fautes.isEmpty(); }
    bool operator==(const ItemJoue&) const = default;
};
