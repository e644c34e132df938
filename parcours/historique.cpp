// SPDX-License-Identifier: GPL-3.0-or-later
#include "parcours/historique.h"

#include <algorithm>
#include <tuple>
#include <vector>

// Counts the first-click successes of one play and puts a history into playing order, however it
// was stored. The sort works on pointers into the caller's history, so the result holds only while
// that history lives unchanged. Plays that compare equal land side by side, which is why one look
// at the last one kept is enough to drop a repeat.
int ExerciceJoue::justesDuPremierCoup() const
{
    return int(std::count_if(items.begin(), items.end(), [](const ItemJoue& i) { return i.justeDuPremierCoup(); }));
}

namespace {
// A total order, so that any interleaving of the same exercises sorts the same.
std::strong_ordering comparerItems(const ItemJoue& a, const ItemJoue& b)
{
    if (auto c = std::tie(a.categorie, a.exercice) <=> std::tie(b.categorie, b.exercice); c != 0) return c;
    if (auto c = a.texte.compare(b.texte) <=> 0; c != 0) return c;
    if (auto c = a.delaiMs <=> b.delaiMs; c != 0) return c;
    // Without the null separator, the lists "ab", "c" and "a", "bc" would both join to "abc" and
    // tie.
    if (auto c = a.images.join(QChar(0)).compare(b.images.join(QChar(0))) <=> 0; c != 0) return c;
    return a.fautes.join(QChar(0)).compare(b.fautes.join(QChar(0))) <=> 0;
}

// Sorted by value, the history itself left as it is.
struct Place
{
    QDateTime fin, debut;
    const ExerciceJoue* e;
};

bool avant(const Place& a, const Place& b)
{
    if (a.fin != b.fin) return a.fin < b.fin;
    if (a.debut != b.debut) return a.debut < b.debut;
    if (auto c = std::tie(a.e->categorie, a.e->exercice) <=> std::tie(b.e->categorie, b.e->exercice); c != 0)
        return c < 0;
    // When one play's items begin the other's, the shorter list comes first.
    return std::lexicographical_compare_three_way(a.e->items.begin(), a.e->items.end(), b.e->items.begin(),
                                                  b.e->items.end(), comparerItems) < 0;
}
}

QList<const ExerciceJoue*> chronologie(const Historique& h)
{
    std::vector<Place> p;
    p.reserve(size_t(h.size()));
    for (const ExerciceJoue& e : h) p.push_back({e.fin, e.debut, &e});
    std::sort(p.begin(), p.end(), avant);
    QList<const ExerciceJoue*> c;
    c.reserve(h.size());
    for (const Place& x : p)
        if (c.isEmpty() || !(*c.last() == *x.e)) c << x.e;
    return c;
}
