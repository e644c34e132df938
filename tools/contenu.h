// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The lessons as a teacher writes them in content/ (UTF-8 text), read into
// records. Format (see content/LISEZMOI.md):
//   categorie0.txt .. categorie5.txt : lines "N : rec1, rec2, ..., rec10", one per
//       exercise N (10 exercises; 5 in categorie5.txt), '#' starts a comment line.
//   phrases.txt : for each item of categorie5.txt a block
//       [E.I mot]          exercise E (1-5), item I (1-10), its word
//       five sentences, one per line, the gap written "_____"
//     or a block that reuses the recordings of an earlier item:
//       [E.I mot] = [E'.I']
#include "engine/catalogue.h"

#include <QList>
#include <QString>
#include <QStringList>

struct Source
{
    QString fichier;  // content file name, e.g. "categorie3.txt"
    int ligne = 0;
};

struct Lecons
{
    QList<QStringList> mots[k_nombreCategories];    // mots[c][e][i]: record i (0-9) of exercise e+1 (0-based e)
    QList<Source> sourcesMots[k_nombreCategories];  // where exercise e of category c was written
    QStringList phrases;                            // the 250 sentence records, by record number
    QList<Source> sourcesPhrases;                   // where each sentence record comes from
};

inline const QString k_trou = QStringLiteral("_____");

// Reads and checks content/: counts, record lengths (10 and 40 characters in
// Windows-1252), characters outside Windows-1252, block words against
// categorie5.txt, reused blocks against the recording table.
// Throws std::runtime_error("fichier:ligne : problème") on the first fault.
Lecons lireContenu(const QString& dossier);
