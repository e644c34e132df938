// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The built-in catalogue: for each category its title and the hints of its
// exercises, which list the exercise's ten items in record order.
#include <QString>
#include <array>

struct Categorie
{
    QString titre;                   // caption of `choix`
    int exercices;                   // 10, or 5 for the sentences
    std::array<QString, 10> bulles;  // hints of exe1 .. exe10 (empty past `exercices`)
};

const Categorie& categorie(int typeexe);  // 0..5
