// SPDX-License-Identifier: GPL-3.0-or-later
#include "parcours/revision.h"

#include "engine/catalogue.h"
#include "engine/intrus.h"
#include "engine/noms.h"
#include "plateforme/chemin.h"

#include <QHash>
#include <algorithm>
#include <tuple>
#include <vector>

namespace {
struct Etat
{
    bool dedans = false;
    ItemARevoir item;
    QList<QPair<QString, int>> fois;  // plays of the item in which each picture was clicked wrong
};

// One pass over the history in the order it was played, every item in a table
// by category and text.
std::vector<Etat> etats(const Historique& h)
{
    std::vector<Etat> s;
    QHash<QPair<int, QString>, size_t> places;
    for (const ExerciceJoue* e : chronologie(h)) {
        const QDate jour = e->fin.toLocalTime().date();
        for (const ItemJoue& i : e->items) {
            if (i.texte.isEmpty()) continue;  // kept before items were: its text is not known
            auto p = places.constFind({i.categorie, i.texte});
            if (p == places.cend()) {
                p = places.insert({i.categorie, i.texte}, s.size());
                s.emplace_back();
                s.back().item.categorie = i.categorie;
                s.back().item.texte = i.texte;
            }
            Etat& x = s[*p];
            if (!i.justeDuPremierCoup()) {
                for (qsizetype k = 0; k < i.fautes.size(); ++k) {
                    const QString& f = i.fautes[k];
                    if (i.fautes.indexOf(f) < k) continue;  // once a play
                    auto c = std::find_if(x.fois.begin(), x.fois.end(), [&](const auto& n) { return n.first == f; });
                    if (c == x.fois.end()) x.fois.append({f, 1});
                    else ++c->second;
                }
                x.item.confondu = i.fautes.last();
                x.dedans = true;
                x.item.boite = 1;
                x.item.echeance = jour.addDays(k_joursBoites[0]);
                x.item.exercice = i.exercice;
            } else if (x.dedans && jour >= x.item.echeance) {
                if (x.item.boite == int(k_joursBoites.size())) {
                    x.dedans = false;
                } else {
                    ++x.item.boite;
                    x.item.echeance = jour.addDays(k_joursBoites[size_t(x.item.boite - 1)]);
                }
            }
        }
    }
    return s;
}

QList<ItemARevoir> dansLesBoites(const Historique& h, int categorie)
{
    QList<ItemARevoir> l;
    for (const Etat& x : etats(h)) {
        if (!x.dedans || (categorie >= 0 && x.item.categorie != categorie)) continue;
        ItemARevoir r = x.item;
        for (const auto& n : x.fois)
            if (n.first == r.confondu) r.fois = n.second;
        l << r;
    }
    std::sort(l.begin(), l.end(), [](const ItemARevoir& a, const ItemARevoir& b) {
        return a.categorie != b.categorie ? a.categorie < b.categorie : a.texte < b.texte;
    });
    return l;
}
}

QList<ItemARevoir> boitesRevision(const Historique& h) { return dansLesBoites(h, -1); }

QList<ItemARevoir> itemsDus(const Historique& h, const QDateTime& maintenant, int categorie)
{
    QList<ItemARevoir> l = dansLesBoites(h, categorie);
    const QDate jour = maintenant.toLocalTime().date();
    l.removeIf([&](const ItemARevoir& i) { return i.echeance > jour; });
    std::stable_sort(l.begin(), l.end(), [](const ItemARevoir& a, const ItemARevoir& b) {
        return std::tie(a.echeance, a.boite) < std::tie(b.echeance, b.boite);
    });
    return l;
}

bool revisionProposee(const Historique& h, int categorie, const QDateTime& maintenant)
{
    return itemsDus(h, maintenant, categorie).size() >= k_dusPourRevision;
}

QList<ItemARevoir> exerciceRevision(const Historique& h, int categorie, const QDateTime& maintenant)
{
    return itemsDus(h, maintenant, categorie).mid(0, k_itemsParRevision);
}

QString texteAffiche(const QString& record)
{
    // The recording's rule already says which letter a "minu"/"maju" record is.
    return depuisCp1252(nomSonJoue(versCp1252(record)));
}

QString texteConfusion(const ItemARevoir& i)
{
    return QStringLiteral("%1 ← %2 (%3 fois)").arg(texteAffiche(i.texte), texteAffiche(i.confondu)).arg(i.fois);
}

std::array<QString, 2> intrusRevision(const ItemARevoir& i, const QStringList& liste, Hasard& hasard)
{
    const int n = int(liste.size());
    const int t = int(liste.indexOf(i.texte));
    // The exercise's rule, where the list is still one of ten records with the item in it.
    const bool regle = n == k_elementsParExercice && t >= 0;
    auto image = [&](int v) {
        if (!regle) return liste[v];
        return liste[ajustintrus(quint16(i.categorie), quint16(i.exercice), quint16(t), quint16(v))];
    };
    // As an exercise draws a distractor: an index of the list other than the
    // item's, moved by the rule; drawn again while its picture is one excluded,
    // if the list offers another.
    auto tirer = [&](const QStringList& exclus) -> QString {
        bool autre = false;
        for (int v = 0; v < n && !autre; ++v) autre = v != t && !exclus.contains(image(v));
        if (!autre) return QString();
        int v;
        do {
            v = int(hasard.tirer(unsigned(n)));
        } while (v == t || exclus.contains(image(v)));
        return image(v);
    };
    std::array<QString, 2> r;
    r[0] = !i.confondu.isEmpty() ? i.confondu : tirer({i.texte});
    r[1] = tirer({i.texte, r[0]});
    if (r[1].isNull()) r[1] = tirer({i.texte});
    if (r[1].isNull()) r[1] = r[0];
    return r;
}
