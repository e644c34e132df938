// SPDX-License-Identifier: GPL-3.0-or-later
#include "parcours/maitrise.h"

#include "engine/catalogue.h"

namespace {
struct Suivi
{
    Maitrise maitrise = Maitrise::nouveau;
    bool derniereBonne = false;   // the last play had 9 or more right at the first click
    int dernierRang = -1;         // rank of the last play in the chronology
    bool dernierePauvre = false;  // the last play had fewer than 5
};

// One pass over the history, in the order it was played.
QMap<CleExercice, Suivi> suivre(const Historique& h)
{
    QMap<CleExercice, Suivi> s;
    const QList<const ExerciceJoue*> c = chronologie(h);
    for (int rang = 0; rang < c.size(); ++rang) {
        const ExerciceJoue& e = *c[rang];
        if (e.exercice == k_exerciceRevision) continue;
        Suivi& x = s[{e.categorie, e.exercice}];
        const int justes = e.justesDuPremierCoup();
        const bool bonne = justes >= k_justesPourAcquis;
        if (x.maitrise != Maitrise::acquis)
            x.maitrise = bonne && x.derniereBonne ? Maitrise::acquis : Maitrise::enCours;
        x.derniereBonne = bonne;
        x.dernierePauvre = justes < k_justesPourAvancer;
        x.dernierRang = rang;
    }
    return s;
}
}

Maitrise maitrise(const Historique& h, CleExercice e) { return suivre(h).value(e).maitrise; }

QMap<CleExercice, Maitrise> maitrises(const Historique& h)
{
    QMap<CleExercice, Maitrise> m;
    const QMap<CleExercice, Suivi> s = suivre(h);
    for (auto i = s.begin(); i != s.end(); ++i) m.insert(i.key(), i->maitrise);
    return m;
}

std::optional<CleExercice> suggestion(const Historique& h)
{
    const QMap<CleExercice, Suivi> s = suivre(h);
    // A step back: the most recent poor last play whose previous exercise has not
    // been played since.
    int rangRecul = -1;
    std::optional<CleExercice> recul;
    for (auto i = s.begin(); i != s.end(); ++i) {
        const CleExercice k = i.key();
        if (k.exercice <= 1 || !i->dernierePauvre || i->dernierRang <= rangRecul) continue;
        const CleExercice precedent{k.categorie, k.exercice - 1};
        if (s.value(precedent).dernierRang > i->dernierRang) continue;
        rangRecul = i->dernierRang;
        recul = precedent;
    }
    if (recul) return recul;
    for (const Categorie& c : categories())
        for (int n = 1; n <= c.exercices; ++n)
            if (s.value({c.numero, n}).maitrise != Maitrise::acquis) return CleExercice{c.numero, n};
    return std::nullopt;
}
