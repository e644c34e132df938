// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The built-in catalogue: the one table of what each category is (its title,
// the width of its answer pictures, how many exercises it has, its lesson file)
// and the hints of its exercises, which list the exercise's ten items in record
// order. The window, the content builder and the checker all read it.
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <array>

// The categories that a rule singles out.
constexpr quint16 k_lettres = 0;  // its close letters are kept apart (engine/intrus.cpp)
constexpr quint16 k_syllabes = 1;
constexpr quint16 k_motsII = 4;   // its word "eau" has a picture of its own (motImage)
constexpr quint16 k_phrases = 5;  // sentences to complete: the sentence file, five exercises
constexpr int k_nombreCategories = 6;

// The answer pictures mo1..mo3 and the word pictures drawn for them.
constexpr int k_hauteurMot = 54;
constexpr int k_largeurMot = 104;      // most categories
constexpr int k_largeurMotLong = 154;  // the two categories of whole words
constexpr int k_elementsParExercice = 10;

struct Categorie
{
    quint16 numero;                  // 0..5, the pupil elev0 .. elev5
    QString titre;                   // caption of `choix`
    int largeurMot;                  // width of mo1..mo3 and of the category's word pictures
    int exercices;                   // 10, or 5 for the sentences
    QByteArray lecon;                // its word-record file in "donnees\"
    std::array<QString, 10> bulles;  // hints of exe1 .. exe10 (empty past `exercices`)
};

const Categorie& categorie(int typeexe);  // 0..5
const std::array<Categorie, k_nombreCategories>& categories();
