// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How far a child has got: the mastery of each exercise, and the exercise
// suggested next (a suggestion, never a constraint: the child may click any).
#include "parcours/historique.h"

#include <QMap>
#include <optional>

enum class Maitrise {
    nouveau,  // never played
    enCours,  // played
    acquis,   // two plays in a row with at least 9 of 10 right at the first click
};

// Items right at the first click that make a good play, and below which a play
// sends the child one exercise back.
constexpr int k_justesPourAcquis = 9;
constexpr int k_justesPourAvancer = 5;

// Once acquired, an exercise stays so: a poor day later steps the suggestion
// back (below), it does not empty a star.
Maitrise maitrise(const Historique& h, CleExercice e);
// Every exercise played, with its mastery; an exercise absent is new.
QMap<CleExercice, Maitrise> maitrises(const Historique& h);

// The first exercise not yet acquired, in catalogue order, category by category;
// but when the last play of an exercise n > 1 had fewer than 5 of 10 right at the
// first click, n - 1 until the child has played it once more since (the most
// recent such poor play decides). Nothing once every exercise is acquired.
std::optional<CleExercice> suggestion(const Historique& h);
