// SPDX-License-Identifier: GPL-3.0-or-later
// Each child's own path, tried on simulated children and on a long history.
//
// 1. Simulated children (seeded): every item has its own chance of a right first
//    click, 1 - (1 - p0) * 0.75^k after k times asked, p0 drawn from 0.30 to 0.85
//    for each item and child. A child plays 3 exercises a day and always takes the
//    suggested exercise; with review on, the day's first exercise is the « Révision »
//    of the suggested exercise's category when it is offered. A wrong first click
//    picks one of the two wrong pictures, the next click is right. The exercises
//    are drawn by the exercise model itself (engine/exercice.h), the reviews by
//    the review rules. Printed: exercises played until the letters, then the
//    syllables, are acquired, reviews included; and, after 30 exercises, how many
//    of the items missed by then are still unknown (chance below 0.9).
// 2. A child with 10 000 items (1 000 exercises over a year): the suggestion and
//    the other rules, against one plain pass over the same history measured in
//    the same run. Goal: suggestion <= 5 ms.
//
// Run: flock /tmp/kimbalo-build.lock cmake --build build --target bench_parcours && build/bench_parcours
#include "engine/catalogue.h"
#include "engine/enregistrements.h"
#include "engine/exercice.h"
#include "engine/noms.h"
#include "parcours/maitrise.h"
#include "parcours/revision.h"
#include "plateforme/chemin.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <random>
#include <vector>

namespace {
const QDateTime k_premierJour(QDate(2026, 9, 1), QTime(17, 0));
constexpr int k_exercicesParJour = 3;
constexpr int k_enfants = 200;
constexpr int k_apres = 30;  // exercises after which the missed items are counted
constexpr int k_plafond = 600;
constexpr double k_connu = 0.9;

struct HasardGraine : Hasard
{
    std::mt19937 gen;
    explicit HasardGraine(unsigned graine) : gen(graine) {}
    unsigned tirer(unsigned n) override { return std::uniform_int_distribution<unsigned>(0, n - 1)(gen); }
};

// The ten items of an exercise as its hint lists them: the simulation's records.
QStringList liste(int c, int e)
{
    QStringList l;
    for (const QString& s : categorie(c).bulles[size_t(e - 1)].split(QLatin1Char(','))) l << s.trimmed();
    return l;
}

// The lesson files in memory, from the hints.
LecteurLecons lecons()
{
    return [](const QByteArray& fichier, int taille, quint32 n) -> QByteArray {
        if (taille == TaillePhrase) return "Phrase _____.";
        for (int c = 0; c < k_nombreCategories; ++c)
            if (fichier == fichierMots(quint16(c))) return versCp1252(liste(c, int(n / 10 + 1))[int(n % 10)]);
        qFatal("fichier inconnu");
    };
}

struct Enfant
{
    std::mt19937 gen;
    HasardGraine hasard;
    Exercice modele{hasard, lecons()};
    QHash<QPair<int, QString>, std::pair<double, int>> savoir;  // p0 and times asked
    Historique h;

    explicit Enfant(unsigned graine) : gen(graine), hasard(graine * 7919u + 1) {}

    double chance(const QPair<int, QString>& item)
    {
        auto i = savoir.find(item);
        if (i == savoir.end()) i = savoir.insert(item, {std::uniform_real_distribution<double>(0.30, 0.85)(gen), 0});
        return 1 - (1 - i->first) * std::pow(0.75, i->second);
    }

    // One item answered: the first click right with the item's chance, else one of
    // the two wrong pictures, then the right one.
    ItemJoue repondre(int c, int e, const QString& texte, const QStringList& images, const QStringList& intrus)
    {
        const QPair<int, QString> cle{c, texte};
        ItemJoue it{c, e, texte, images, {}, 1500 + qint64(gen() % 2500)};
        if (!std::bernoulli_distribution(chance(cle))(gen)) it.fautes << intrus[int(gen() % 2)];
        ++savoir[cle].second;
        return it;
    }

    void jouer(CleExercice x, const QDateTime& fin)
    {
        ExerciceJoue e{x.categorie, x.exercice, fin.addSecs(-240), fin, {}};
        modele.choisireleve(quint16(x.categorie));
        modele.comexe(quint16(x.exercice));
        for (int i = 0; i < k_elementsParExercice; ++i) {
            if (i) modele.itemSuivant();
            modele.attriblabel();
            modele.attribmot();
            const auto& im = modele.images();
            const auto& o = modele.ordre();
            QStringList images;
            for (const QByteArray& m : im) images << depuisCp1252(m);
            e.items << repondre(x.categorie, x.exercice, images[o[0]], images,
                                {depuisCp1252(im[o[1]]), depuisCp1252(im[o[2]])});
            modele.juger(modele.bonne());
        }
        h << e;
    }

    void reviser(int c, const QDateTime& fin)
    {
        ExerciceJoue e{c, k_exerciceRevision, fin.addSecs(-240), fin, {}};
        for (const ItemARevoir& r : exerciceRevision(h, c, fin)) {
            const std::array<QString, 2> intrus = intrusRevision(r, liste(c, r.exercice), hasard);
            e.items << repondre(c, r.exercice, r.texte, {r.texte, intrus[0], intrus[1]}, {intrus[0], intrus[1]});
        }
        h << e;
    }

    bool categorieAcquise(int c) const
    {
        const auto m = maitrises(h);
        for (int n = 1; n <= categorie(c).exercices; ++n)
            if (m.value({c, n}) != Maitrise::acquis) return false;
        return true;
    }
};

struct Resultat
{
    int lettres = -1, syllabes = -1;          // exercises played until acquired
    int revisionsLettres = 0, revisions = 0;  // of them reviews
    int ratesInconnus = 0, rates = 0;         // after 30 exercises
};

Resultat simuler(unsigned graine, bool revision)
{
    Enfant enfant(graine);
    Resultat r;
    int joues = 0;
    for (int jour = 0; joues < k_plafond && r.syllabes < 0; ++jour) {
        for (int s = 0; s < k_exercicesParJour && r.syllabes < 0; ++s) {
            const QDateTime fin = k_premierJour.addDays(jour).addSecs(300 * (s + 1));
            const std::optional<CleExercice> x = suggestion(enfant.h);
            if (!x) break;
            if (revision && s == 0 && revisionProposee(enfant.h, x->categorie, fin)) {
                enfant.reviser(x->categorie, fin);
                ++r.revisions;
            } else {
                enfant.jouer(*x, fin);
            }
            ++joues;
            if (r.lettres < 0 && enfant.categorieAcquise(0)) {
                r.lettres = joues;
                r.revisionsLettres = r.revisions;
            }
            if (r.syllabes < 0 && enfant.categorieAcquise(1)) r.syllabes = joues;
            if (joues == k_apres) {
                QSet<QPair<int, QString>> rates;
                for (const ExerciceJoue& e : enfant.h)
                    for (const ItemJoue& i : e.items)
                        if (!i.justeDuPremierCoup()) rates.insert({i.categorie, i.texte});
                r.rates = int(rates.size());
                for (const auto& i : rates) r.ratesInconnus += enfant.chance(i) < k_connu;
            }
        }
    }
    return r;
}

double mediane(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double moyenne(const std::vector<double>& v)
{
    double s = 0;
    for (double x : v) s += x;
    return v.empty() ? 0 : s / double(v.size());
}

void ligne(const char* quoi, const std::vector<double>& avec, const std::vector<double>& sans)
{
    std::printf("%-52s %8.1f %8.1f   %8.1f %8.1f\n", quoi, mediane(avec), moyenne(avec), mediane(sans), moyenne(sans));
}

// A year of 1 000 exercises of 10 items, a fifth of them missed once.
Historique longHistorique()
{
    std::mt19937 gen(2026);
    Historique h;
    for (int k = 0; k < 1000; ++k) {
        const int c = int(gen() % 5), e = 1 + int(gen() % 10);
        const QDateTime fin = k_premierJour.addSecs(qint64(k) * 31536);  // a year
        ExerciceJoue x{c, e, fin.addSecs(-240), fin, {}};
        const QStringList l = liste(c, e);
        for (int i = 0; i < 10; ++i) {
            const QString t = l[int(gen() % 10)];
            ItemJoue it{c, e, t, {t, l[(i + 1) % 10], l[(i + 2) % 10]}, {}, 2000};
            if (gen() % 5 == 0) it.fautes << l[(i + 1) % 10];
            x.items << it;
        }
        h << x;
    }
    return h;
}

template <typename F>
double chronometrer(F f, int tours = 41)
{
    std::vector<double> t;
    for (int k = 0; k < tours; ++k) {
        QElapsedTimer c;
        c.start();
        f();
        t.push_back(double(c.nsecsElapsed()) / 1e6);
    }
    return mediane(t);
}
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // "--temps": the long history's times only, without the simulated children.
    const bool simulation = !app.arguments().contains(QStringLiteral("--temps"));

    std::vector<double> lettres[2], revisionsLettres[2], syllabes[2], revisions[2], inconnus[2], rates[2];
    int sansFin[2] = {0, 0};
    for (int avec = 0; avec < 2 && simulation; ++avec)
        for (unsigned g = 1; g <= unsigned(k_enfants); ++g) {
            const Resultat r = simuler(g, avec == 0);
            if (r.lettres < 0 || r.syllabes < 0) {
                ++sansFin[avec];
                continue;
            }
            lettres[avec].push_back(r.lettres);
            revisionsLettres[avec].push_back(r.revisionsLettres);
            syllabes[avec].push_back(r.syllabes);
            revisions[avec].push_back(r.revisions);
            inconnus[avec].push_back(r.ratesInconnus);
            rates[avec].push_back(r.rates);
        }
    if (simulation) {
        std::printf("enfants simulés : %d (graines 1 à %d), %d exercices par jour, chacun suivant la suggestion\n",
                    k_enfants, k_enfants, k_exercicesParJour);
        std::printf("%-52s %17s   %17s\n", "", "avec révision", "sans révision");
        std::printf("%-52s %8s %8s   %8s %8s\n", "", "médiane", "moyenne", "médiane", "moyenne");
        ligne("exercices joués jusqu'aux lettres acquises", lettres[0], lettres[1]);
        ligne("  dont révisions", revisionsLettres[0], revisionsLettres[1]);
        ligne("exercices joués jusqu'aux syllabes acquises", syllabes[0], syllabes[1]);
        ligne("  dont révisions", revisions[0], revisions[1]);
        ligne("items ratés pendant les 30 premiers exercices", rates[0], rates[1]);
        ligne("  encore inconnus après 30 exercices", inconnus[0], inconnus[1]);
        if (sansFin[0] || sansFin[1])
            std::printf("enfants sans les syllabes après %d exercices : %d avec révision, %d sans\n", k_plafond,
                        sansFin[0], sansFin[1]);
    }

    const Historique h = longHistorique();
    qsizetype items = 0;
    for (const ExerciceJoue& e : h) items += e.items.size();
    const QDateTime maintenant = k_premierJour.addDays(366);
    qsizetype somme = 0;
    const double parcours = chronometrer([&] {
        for (const ExerciceJoue& e : h)
            for (const ItemJoue& i : e.items) somme += i.fautes.size() + i.texte.size();
    });
    std::optional<CleExercice> s;
    const double tSuggestion = chronometrer([&] { s = suggestion(h); });
    qsizetype n = 0;
    const double tMaitrises = chronometrer([&] { n += maitrises(h).size(); });
    const double tDus = chronometrer([&] { n += itemsDus(h, maintenant).size(); });
    const double tRevision = chronometrer([&] {
        for (int c = 0; c < k_nombreCategories; ++c) n += revisionProposee(h, c, maintenant);
    });
    std::printf("\nenfant de %lld items (%lld exercices) ; un simple parcours de l'historique : %.3f ms\n",
                qlonglong(items), qlonglong(h.size()), parcours);
    std::printf("suggestion                      : %.3f ms (rapport au parcours %.0f)  objectif <= 5 ms\n", tSuggestion,
                tSuggestion / parcours);
    std::printf("maîtrise de tous les exercices  : %.3f ms (rapport %.0f)\n", tMaitrises, tMaitrises / parcours);
    std::printf("items à revoir                  : %.3f ms (rapport %.0f)\n", tDus, tDus / parcours);
    std::printf("« Révision » des 6 catégories   : %.3f ms (rapport %.0f)\n", tRevision, tRevision / parcours);
    if (somme < 0 || n < 0 || !s) std::printf("\n");  // keeps the measured work from being dropped
    return tSuggestion <= 5 ? 0 : 1;
}
