// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Each child's own path: what a child has played, item by item, as the notebook
// keeps it. Every rule of parcours/ (mastery, the suggestion, the review boxes,
// the confusions) is derived from this history alone and nothing is stored
// beside it, so that two notebooks merged give the same answers as one.
//
// Texts are the lesson records' texts (a teacher may renumber the lesson files),
// in Unicode: the caller turns the Windows-1252 records into text.
#include "engine/item.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <compare>

// An exercise played to its end (a half-played one is never kept).
struct ExerciceJoue
{
    int categorie = 0;
    int exercice = 1;      // 1..10, or k_exerciceRevision
    QDateTime debut, fin;  // instants, in any zone (UTC as the notebook reads them)
    QList<ItemJoue> items;
    int justesDuPremierCoup() const;
    bool operator==(const ExerciceJoue&) const = default;
};

// A child's history, in any order: two notebooks merged may interleave.
using Historique = QList<ExerciceJoue>;

// An exercise of the catalogue, by category (0..5) and number (1..10).
struct CleExercice
{
    int categorie = 0;
    int exercice = 1;
    auto operator<=>(const CleExercice&) const = default;
};

// The history in the order it was played: by end, then start, then what was
// played; an exercise kept twice (the same notebook merged into itself) counts once.
QList<const ExerciceJoue*> chronologie(const Historique& h);
