// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The class at a glance: every child of the notebook × the six categories, how
// many exercises are acquired, in progress and new, and how many items wait for
// review. Derived from the kept history by the path's rules (parcours/), never
// stored. Widget-free; the « Classe » view shows, prints and exports it as CSV.
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <array>

class Carnet;

struct CaseClasse
{
    int acquis = 0;
    int enCours = 0;
    int nouveaux = 0;
    int aRevoir = 0;  // items of the category due for review now
};

struct LigneClasse
{
    qint64 enfant = 0;
    QString nom;  // as shown
    std::array<CaseClasse, 6> categories;
};

// One row per child, in the notebook's order, at `maintenant` (the review's clock).
QList<LigneClasse> grilleClasse(const Carnet& carnet, const QDateTime& maintenant);

// The grid as a French spreadsheet opens it: UTF-8 with its mark, fields
// separated by « ; », a header row, text fields quoted when they must be.
QByteArray csvClasse(const QList<LigneClasse>& lignes);
// A case as the view and the page show it: "3 / 5 / 2" and the items to review.
QString texteCase(const CaseClasse& c);
