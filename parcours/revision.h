// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The review boxes: an item missed at the first click comes back after 1 day,
// then 3, then 7, and leaves once it is right at the first click from the last
// box. An item is its category and its text: « ou » of the syllables and « ou »
// of the small words are two items. Derived from the history at the time given
// (the caller's clock), never stored apart.
#include "engine/hasard.h"
#include "parcours/historique.h"

#include <QDate>
#include <array>

// Days before an item of box 1, 2, 3 comes back.
constexpr std::array<int, 3> k_joursBoites{1, 3, 7};
// Due items of a category from which « Révision » is offered; items of one review.
constexpr int k_dusPourRevision = 3;
constexpr int k_itemsParRevision = 10;

struct ItemARevoir
{
    int categorie = 0;
    QString texte;
    int boite = 1;     // 1..3
    QDate echeance;    // due from this day on
    int exercice = 1;  // the exercise of its last miss, whose rule draws its wrong pictures
    // The picture it was last confused with, and in how many plays of the item
    // that picture was clicked for it (all the history).
    QString confondu;
    int fois = 0;
    bool operator==(const ItemARevoir&) const = default;
};

// Every item in a box, by category, then text.
//
// A miss at the first click puts an item in box 1 (or back there), due the next
// day. A right first click on a day it is due moves it up a box, due that many
// days later; from box 3 it leaves. A right first click before it is due leaves
// it where it is: met again the same day by chance, it has not been remembered yet.
// Days are local calendar days of the exercise's end, whatever zone its time
// is given in (the notebook gives UTC), so that a miss in the evening
// comes back the next morning.
QList<ItemARevoir> boitesRevision(const Historique& h);

// The items due at `maintenant` (of one category when categorie >= 0), the most
// overdue first, then the lowest box, then by text.
QList<ItemARevoir> itemsDus(const Historique& h, const QDateTime& maintenant, int categorie = -1);

// « Révision » is offered on a category with at least 3 due items.
bool revisionProposee(const Historique& h, int categorie, const QDateTime& maintenant);

// The items of a review of the category: up to 10 due items, in the order above.
QList<ItemARevoir> exerciceRevision(const Historique& h, int categorie, const QDateTime& maintenant);

// What the adult reads: « ou ← on (3 fois) ». A letter record reads as its letter.
QString texteConfusion(const ItemARevoir& i);
// A record as the child sees it: "minua" is « a », "majuA" « A », any other its text.
QString texteAffiche(const QString& record);

// The two wrong pictures of a review item, as record texts: the picture it was
// last confused with, and one drawn by the rule of the exercise where it was
// missed (`liste`: that exercise's ten records, in order), so never a record that
// rule keeps apart from the item, nor the item itself nor the confused picture
// again while the list offers another.
std::array<QString, 2> intrusRevision(const ItemARevoir& i, const QStringList& liste, Hasard& hasard);
