// SPDX-License-Identifier: GPL-3.0-or-later
// Each child's own path, as pure rules over a history written in the tables:
// mastery, the suggestion, the review boxes and their days, the confusions and
// the wrong pictures of a review item. The clock is the tables' own.
//
// A history is written as plays separated by blanks:
//   "c/e:j"       exercise e of category c (0: a review), j of its 10 items right at
//                 the first click (the others missed with "x");
//   "+d" after it the play is d days after the first day (default: the same day,
//                 each play a minute after the one before).
// An item's story is written as "d:faux" or "d:juste" (or "d:faux(on,an)" with
// the pictures clicked wrong), d its day.
#include "engine/catalogue.h"
#include "parcours/maitrise.h"
#include "parcours/revision.h"

#include <QSet>
#include <QScopeGuard>
#include <QTest>
#include <ctime>
#include <algorithm>
#include <random>

Q_DECLARE_METATYPE(Maitrise)

namespace {
const QDateTime k_jour0(QDate(2026, 3, 2), QTime(9, 0));

struct HasardGraine : Hasard
{
    std::mt19937 gen;
    explicit HasardGraine(unsigned graine) : gen(graine) {}
    unsigned tirer(unsigned n) override { return std::uniform_int_distribution<unsigned>(0, n - 1)(gen); }
};

ExerciceJoue jeu(int c, int e, int justes, const QDateTime& fin)
{
    ExerciceJoue x{c, e, fin.addSecs(-50), fin, {}};
    for (int i = 0; i < 10; ++i) {
        ItemJoue it{c, e == k_exerciceRevision ? 1 : e, QStringLiteral("i%1e%2").arg(i).arg(e), {}, {}, 1200};
        if (i >= justes) it.fautes << QStringLiteral("x");
        x.items << it;
    }
    return x;
}

Historique historique(const QString& texte)
{
    Historique h;
    int minute = 0;
    for (const QString& jeuTexte : texte.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList jour = jeuTexte.split(QLatin1Char('+'));
        const QStringList ce = jour[0].split(QLatin1Char(':'));
        const QStringList c_e = ce[0].split(QLatin1Char('/'));
        const int d = jour.size() > 1 ? jour[1].toInt() : 0;
        h << jeu(c_e[0].toInt(), c_e[1].toInt(), ce[1].toInt(), k_jour0.addDays(d).addSecs(60 * ++minute));
    }
    return h;
}

// Every exercise of the categories before `categorie` acquired (played twice at 10).
QString toutAcquisAvant(int categorie)
{
    QString s;
    for (const Categorie& c : categories())
        if (c.numero < categorie)
            for (int n = 1; n <= c.exercices; ++n) s += QStringLiteral("%1/%2:10 %1/%2:10 ").arg(c.numero).arg(n);
    return s;
}

// One item's story: "ou" of category 1, exercise 1.
Historique histoireItem(const QString& histoire, const QString& texte = QStringLiteral("ou"), int categorie = 1)
{
    Historique h;
    int minute = 0;
    for (const QString& pas : histoire.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const int deux = int(pas.indexOf(QLatin1Char(':')));
        const int jour = pas.left(deux).toInt();
        const QString quoi = pas.mid(deux + 1);
        ItemJoue it{categorie, 1, texte, {texte, QStringLiteral("on"), QStringLiteral("an")}, {}, 900};
        if (quoi.startsWith(QLatin1String("faux"))) {
            const int p = int(quoi.indexOf(QLatin1Char('(')));
            it.fautes = p < 0 ? QStringList{QStringLiteral("on")}
                              : quoi.mid(p + 1, quoi.size() - p - 2).split(QLatin1Char(','));
        }
        const QDateTime fin = k_jour0.addDays(jour).addSecs(60 * ++minute);
        h << ExerciceJoue{categorie, 1, fin.addSecs(-60), fin, {it}};
    }
    return h;
}

// The ten items of an exercise as its hint lists them (the rule goes by position).
QStringList liste(int c, int exercice)
{
    QStringList l;
    for (const QString& s : categorie(c).bulles[size_t(exercice - 1)].split(QLatin1Char(','))) l << s.trimmed();
    return l;
}

QString texteCle(std::optional<CleExercice> c)
{
    return c ? QStringLiteral("%1/%2").arg(c->categorie).arg(c->exercice) : QStringLiteral("aucune");
}
}  // namespace

class TestParcours : public QObject
{
    Q_OBJECT
private slots:
    void maitrise_data()
    {
        QTest::addColumn<QString>("jeux");
        QTest::addColumn<Maitrise>("attendue");  // of exercise 0/2
        QTest::newRow("jamais jouée") << "0/1:10 0/1:10" << Maitrise::nouveau;
        QTest::newRow("jouée une fois, sans faute") << "0/2:10" << Maitrise::enCours;
        QTest::newRow("9 puis 10 de suite") << "0/2:9 0/2:10" << Maitrise::acquis;
        QTest::newRow("9 puis 8") << "0/2:9 0/2:8" << Maitrise::enCours;
        QTest::newRow("9, 8, 9: pas de suite") << "0/2:9 0/2:8 0/2:9" << Maitrise::enCours;
        QTest::newRow("8, 9, 9") << "0/2:8 0/2:9 0/2:9" << Maitrise::acquis;
        QTest::newRow("d'autres exercices entre les deux") << "0/2:9 0/3:2 1/2:0 0/2:10" << Maitrise::acquis;
        QTest::newRow("une révision entre les deux") << "0/2:9 0/0:1 0/2:9" << Maitrise::acquis;
        QTest::newRow("acquise puis un mauvais jour") << "0/2:10 0/2:10 0/2:2" << Maitrise::acquis;
        QTest::newRow("les mêmes numéros dans une autre catégorie") << "1/2:10 1/2:10" << Maitrise::nouveau;
        QTest::newRow("l'ordre est celui du temps") << "0/2:9+2 0/2:3 0/2:10+1" << Maitrise::acquis;
    }
    void maitrise()
    {
        QFETCH(QString, jeux);
        QFETCH(Maitrise, attendue);
        const Historique h = historique(jeux);
        QCOMPARE(::maitrise(h, {0, 2}), attendue);
        QCOMPARE(maitrises(h).value({0, 2}, Maitrise::nouveau), attendue);
    }

    void suggestion_data()
    {
        QTest::addColumn<QString>("jeux");
        QTest::addColumn<QString>("attendue");
        QTest::newRow("rien joué") << ""
                                   << "0/1";
        QTest::newRow("le premier joué une fois") << "0/1:10"
                                                  << "0/1";
        QTest::newRow("le premier acquis") << "0/1:10 0/1:9"
                                           << "0/2";
        QTest::newRow("l'ordre du catalogue, pas celui joué") << "0/3:10 0/3:10 0/1:10 0/1:10"
                                                              << "0/2";
        QTest::newRow("une catégorie acquise") << toutAcquisAvant(1) << "1/1";
        QTest::newRow("n - 1 après moins de 5") << "0/1:10 0/1:10 0/2:4"
                                                << "0/1";
        QTest::newRow("5 justes: pas de recul") << "0/1:10 0/1:10 0/2:5"
                                                << "0/2";
        QTest::newRow("n - 1 rejoué une fois") << "0/1:10 0/1:10 0/2:4 0/1:3"
                                               << "0/2";
        QTest::newRow("le recul tient malgré d'autres jeux") << "0/1:10 0/1:10 0/2:4 2/5:10 1/1:0"
                                                             << "0/1";
        QTest::newRow("compte le dernier jeu de n seulement") << "0/1:10 0/1:10 0/2:4 0/2:8"
                                                              << "0/2";
        QTest::newRow("n - 1 jamais joué") << "0/5:0"
                                           << "0/4";
        QTest::newRow("le premier exercice ne recule pas") << "0/1:0"
                                                           << "0/1";
        QTest::newRow("le plus récent recul décide") << "0/4:2 0/1:10 0/1:10 1/3:1"
                                                     << "1/2";
        QTest::newRow("recul au-delà d'un acquis") << "0/1:10 0/1:10 0/2:10 0/2:10 0/3:0"
                                                   << "0/2";
        QTest::newRow("les révisions ne comptent pas") << "0/1:10 0/1:10 0/0:0"
                                                       << "0/2";
        QTest::newRow("les phrases ont cinq exercices")
            << toutAcquisAvant(5) + QStringLiteral("5/1:10 5/1:10 5/2:10 5/2:10 5/3:9 5/3:9 5/4:9 5/4:9") << "5/5";
        QTest::newRow("tout acquis") << toutAcquisAvant(6) << "aucune";
    }
    void suggestion()
    {
        QFETCH(QString, jeux);
        QFETCH(QString, attendue);
        QCOMPARE(texteCle(::suggestion(historique(jeux))), attendue);
    }

    // One item's path through the boxes: its box and the day it is due (0 when
    // it is in none), counted from the first day.
    void boites_data()
    {
        QTest::addColumn<QString>("histoire");
        QTest::addColumn<int>("boite");
        QTest::addColumn<int>("echeance");
        QTest::newRow("jamais raté") << "0:juste" << 0 << 0;
        QTest::newRow("raté") << "0:faux" << 1 << 1;
        QTest::newRow("raté puis juste le même jour") << "0:faux 0:juste" << 1 << 1;
        QTest::newRow("juste le lendemain") << "0:faux 1:juste" << 2 << 4;
        QTest::newRow("puis 3 jours après") << "0:faux 1:juste 4:juste" << 3 << 11;
        QTest::newRow("juste de la dernière boîte: sorti") << "0:faux 1:juste 4:juste 11:juste" << 0 << 0;
        QTest::newRow("juste avant son jour en boîte 3") << "0:faux 1:juste 4:juste 10:juste" << 3 << 11;
        QTest::newRow("revu en retard") << "0:faux 5:juste" << 2 << 8;
        QTest::newRow("raté en boîte 3: en boîte 1") << "0:faux 1:juste 4:juste 6:faux" << 1 << 7;
        QTest::newRow("raté de nouveau le lendemain") << "0:faux 1:faux" << 1 << 2;
        QTest::newRow("sorti puis raté: il revient") << "0:faux 1:juste 4:juste 11:juste 20:faux" << 1 << 21;
        QTest::newRow("juste avant son jour en boîte 2") << "0:faux 1:juste 3:juste" << 2 << 4;
    }
    void boites()
    {
        QFETCH(QString, histoire);
        QFETCH(int, boite);
        QFETCH(int, echeance);
        const QList<ItemARevoir> b = boitesRevision(histoireItem(histoire));
        QCOMPARE(b.size(), boite ? 1 : 0);
        if (!boite) return;
        QCOMPARE(b[0].categorie, 1);
        QCOMPARE(b[0].texte, QStringLiteral("ou"));
        QCOMPARE(b[0].boite, boite);
        QCOMPARE(b[0].echeance, k_jour0.date().addDays(echeance));
        // Due on its day from midnight, not the day before.
        const QDateTime jour(k_jour0.date().addDays(echeance), QTime(0, 0));
        QCOMPARE(itemsDus(histoireItem(histoire), jour).size(), 1);
        QCOMPARE(itemsDus(histoireItem(histoire), jour.addSecs(-1)).size(), 0);
    }

    // A miss late in the evening comes back the next morning.
    void jours_du_calendrier()
    {
        ItemJoue it{1, 1, QStringLiteral("ou"), {}, {QStringLiteral("on")}, 900};
        const QDateTime soir(QDate(2026, 3, 2), QTime(21, 30));
        const Historique h{{1, 1, soir.addSecs(-60), soir, {it}}};
        QVERIFY(itemsDus(h, soir.addSecs(3600)).isEmpty());
        QCOMPARE(itemsDus(h, QDateTime(QDate(2026, 3, 3), QTime(8, 0))).size(), 1);
    }

    // The day is the local one, whatever zone a time is given in (the notebook
    // gives UTC): missed in Paris at half past midnight, when it is still the
    // day before in UTC, an item is not due again that same evening.
    void jour_local_quelle_que_soit_la_zone()
    {
        const QByteArray avant = qgetenv("TZ");
        qputenv("TZ", "Europe/Paris");
        tzset();
        const auto remettre = qScopeGuard([&avant] {
            if (avant.isNull()) qunsetenv("TZ");
            else qputenv("TZ", avant);
            tzset();
        });
        ItemJoue it{1, 1, QStringLiteral("ou"), {}, {QStringLiteral("on")}, 900};
        const QDateTime nuit = QDateTime(QDate(2026, 3, 3), QTime(0, 30)).toUTC();
        QCOMPARE(nuit.date(), QDate(2026, 3, 2));
        const Historique h{{1, 1, nuit.addSecs(-60), nuit, {it}}};
        QVERIFY(itemsDus(h, QDateTime(QDate(2026, 3, 3), QTime(20, 0))).isEmpty());
        QCOMPARE(itemsDus(h, QDateTime(QDate(2026, 3, 4), QTime(8, 0))).size(), 1);
        QCOMPARE(itemsDus(h, QDateTime(QDate(2026, 3, 4), QTime(8, 0)).toUTC()).size(), 1);
    }

    // « Révision » from 3 due items of the category; the same text in another
    // category is another item; a review holds up to 10, the most overdue first.
    void revision_data()
    {
        QTest::addColumn<int>("dusSyllabes");      // missed on day 0
        QTest::addColumn<int>("recentsSyllabes");  // missed today: not due
        QTest::addColumn<int>("dusPetitsMots");    // the same texts, in category 2
        QTest::addColumn<bool>("proposee");
        QTest::addColumn<int>("items");
        QTest::newRow("aucun") << 0 << 0 << 0 << false << 0;
        QTest::newRow("deux") << 2 << 0 << 0 << false << 2;
        QTest::newRow("trois") << 3 << 0 << 0 << true << 3;
        QTest::newRow("deux dus, deux pas encore") << 2 << 2 << 0 << false << 2;
        QTest::newRow("deux, et trois dans une autre catégorie") << 2 << 0 << 3 << false << 2;
        QTest::newRow("douze") << 12 << 0 << 0 << true << 10;
    }
    void revision()
    {
        QFETCH(int, dusSyllabes);
        QFETCH(int, recentsSyllabes);
        QFETCH(int, dusPetitsMots);
        QFETCH(bool, proposee);
        QFETCH(int, items);
        const QDateTime maintenant = k_jour0.addDays(5);
        Historique h;
        auto rater = [&](int c, const QString& texte, const QDateTime& quand) {
            h << ExerciceJoue{c, 3, quand.addSecs(-60), quand, {{c, 3, texte, {}, {QStringLiteral("z")}, 700}}};
        };
        // The k-th syllable missed k days before day 0's end: the higher, the more overdue.
        for (int k = 0; k < dusSyllabes; ++k) rater(1, QStringLiteral("s%1").arg(k), k_jour0.addDays(-k));
        for (int k = 0; k < recentsSyllabes; ++k) rater(1, QStringLiteral("r%1").arg(k), maintenant);
        for (int k = 0; k < dusPetitsMots; ++k) rater(2, QStringLiteral("s%1").arg(k), k_jour0);
        QCOMPARE(revisionProposee(h, 1, maintenant), proposee);
        const QList<ItemARevoir> r = exerciceRevision(h, 1, maintenant);
        QCOMPARE(r.size(), items);
        for (int k = 0; k < r.size(); ++k) {
            QCOMPARE(r[k].categorie, 1);
            QCOMPARE(r[k].texte, QStringLiteral("s%1").arg(dusSyllabes - 1 - k));
            QCOMPARE(r[k].exercice, 3);
        }
        QCOMPARE(itemsDus(h, maintenant).size(), dusSyllabes + dusPetitsMots);
    }

    // What the adult reads for a due item.
    void confusions_data()
    {
        QTest::addColumn<QString>("histoire");
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("lu");
        QTest::newRow("trois fois la même") << "0:faux(on) 1:faux(on) 2:faux(on)"
                                            << "ou"
                                            << "ou ← on (3 fois)";
        QTest::newRow("deux clics dans un même jeu") << "0:faux(on,on)"
                                                     << "ou"
                                                     << "ou ← on (1 fois)";
        QTest::newRow("la dernière confusion") << "0:faux(on) 1:faux(an)"
                                               << "ou"
                                               << "ou ← an (1 fois)";
        QTest::newRow("le dernier clic faux du jeu") << "0:faux(on) 1:faux(an,on)"
                                                     << "ou"
                                                     << "ou ← on (2 fois)";
        QTest::newRow("compte aussi avant une sortie") << "0:faux(on) 1:juste 4:juste 11:juste 12:faux(on)"
                                                       << "ou"
                                                       << "ou ← on (2 fois)";
        QTest::newRow("une lettre se lit comme elle se montre") << "0:faux(majuB)"
                                                                << "minub"
                                                                << "b ← B (1 fois)";
    }
    void confusions()
    {
        QFETCH(QString, histoire);
        QFETCH(QString, texte);
        QFETCH(QString, lu);
        const QList<ItemARevoir> b = boitesRevision(histoireItem(histoire, texte));
        QCOMPARE(b.size(), 1);
        QCOMPARE(texteConfusion(b[0]), lu);
    }

    // A review item's wrong pictures: the one last confused, and one drawn by its
    // exercise's rule. Over many draws, exactly the pictures that rule can give
    // (`possibles`), never the item, the confused one or what it keeps apart.
    void intrus_de_revision_data()
    {
        QTest::addColumn<int>("categorie");
        QTest::addColumn<int>("exercice");
        QTest::addColumn<QStringList>("liste");
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("confondu");
        QTest::addColumn<QStringList>("possibles");  // for the second picture
        QTest::newRow("an: ni en ni am") << 1 << 1 << liste(1, 1) << "an"
                                         << "on" << QStringList{"eau", "ou", "or", "ur", "eu", "au"};
        QTest::newRow("eau: pas au") << 1 << 1 << liste(1, 1) << "eau"
                                     << "ou" << QStringList{"on", "an", "or", "en", "ur", "am", "eu"};
        QTest::newRow("to: pas tau") << 1 << 2 << liste(1, 2) << "to"
                                     << "ta" << QStringList{"ti", "tu", "tor", "tir", "ten", "tou", "ton"};
        QTest::newRow("a: pas A") << 0 << 7 << liste(0, 7) << "a"
                                  << "e" << QStringList{"i", "o", "u", "E", "I", "O", "U"};
        QTest::newRow("h: ni G ni H") << 0 << 9 << liste(0, 9) << "h"
                                      << "g" << QStringList{"j", "J", "l", "L", "m", "M"};
        QTest::newRow("sans règle") << 3 << 1 << liste(3, 1) << "rire"
                                    << "lire"
                                    << QStringList{"mare", "papa", "maman", "école", "vélo", "bus", "mur", "sol"};
        QTest::newRow("leçons renumérotées: l'item n'y est plus")
            << 2 << 6 << liste(2, 6) << "mes"
            << "me" << QStringList{"ce", "ci", "ses", "sous", "ta", "sa", "te", "mon", "ma"};
        QTest::newRow("aucune confusion gardée: deux tirées")
            << 3 << 1 << liste(3, 1) << "rire"
            << "" << QStringList{"mare", "papa", "maman", "école", "vélo", "bus", "mur", "lire", "sol"};
        QTest::newRow("la règle ne laisse que lui")
            << 2 << 1 << QStringList{"a", "b", "b", "b", "b", "b", "b", "b", "b", "b"} << "a"
            << "b" << QStringList{"b"};
    }
    void intrus_de_revision()
    {
        QFETCH(int, categorie);
        QFETCH(int, exercice);
        QFETCH(QStringList, liste);
        QFETCH(QString, texte);
        QFETCH(QString, confondu);
        QFETCH(QStringList, possibles);
        ItemARevoir item;
        item.categorie = categorie;
        item.exercice = exercice;
        item.texte = texte;
        item.confondu = confondu;
        QSet<QString> vus;
        for (unsigned graine = 0; graine < 400; ++graine) {
            HasardGraine hasard(graine);
            const std::array<QString, 2> r = intrusRevision(item, liste, hasard);
            if (!confondu.isEmpty()) QCOMPARE(r[0], confondu);
            else vus << r[0];
            if (possibles.size() > 1) QVERIFY2(r[1] != r[0], qPrintable(r[1]));
            vus << r[1];
        }
        QCOMPARE(QSet<QString>(possibles.begin(), possibles.end()), vus);
    }

    // Merged notebooks: the same plays in any order, some kept twice, give the
    // same answers.
    void historique_fusionne()
    {
        Historique h =
            historique(QStringLiteral("0/1:10 0/1:9 0/2:3 0/1:6+1 0/2:9+1 0/2:10+2 0/3:4+2 1/1:2+3 0/0:5+4 1/1:10+4"));
        for (ExerciceJoue& e : h) e.items[9].fautes = QStringList{QStringLiteral("y%1").arg(e.exercice)};
        Historique melange = h + h.mid(2, 4);
        std::mt19937 gen(7);
        std::shuffle(melange.begin(), melange.end(), gen);
        const QDateTime maintenant = k_jour0.addDays(9);
        QCOMPARE(texteCle(::suggestion(melange)), texteCle(::suggestion(h)));
        QCOMPARE(maitrises(melange), maitrises(h));
        QCOMPARE(boitesRevision(melange), boitesRevision(h));
        QCOMPARE(itemsDus(melange, maintenant), itemsDus(h, maintenant));
        QCOMPARE(texteCle(::suggestion(h)), QStringLiteral("0/2"));  // 0/3 was poor: back to 0/2
        QCOMPARE(chronologie(melange).size(), h.size());
    }
};

QTEST_GUILESS_MAIN(TestParcours)
#include "test_parcours.moc"
