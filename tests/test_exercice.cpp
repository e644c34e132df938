// SPDX-License-Identifier: GPL-3.0-or-later
// The exercise model without a window: the screens, the drawing of an item and
// of its choices, the judging of clicks, the marks and the closing remark. The
// lessons are held in memory: record n of category c is "c<c>r<n>", sentence n
// is "Phrase n _____.".
#include "engine/catalogue.h"
#include "engine/enregistrements.h"
#include "engine/exercice.h"
#include "engine/noms.h"
#include "plateforme/erreur.h"
#include "hasard_scripte.h"

#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <random>

namespace {
struct Lecons
{
    QStringList lus;          // "fichier:numero" of every record read
    QByteArray motSpecial;    // when set, record 3 of category 0 reads this
    QList<QByteArray> liste;  // when set, the ten records of every exercise
    LecteurLecons lecteur()
    {
        return [this](const QByteArray& fichier, int taille, quint32 n) -> QByteArray {
            lus << QString::fromLatin1(fichier) + QLatin1Char(':') + QString::number(n);
            if (taille == TaillePhrase) return "Phrase " + QByteArray::number(n) + " _____.";
            for (int c = 0; c < k_nombreCategories; ++c)
                if (fichier == fichierMots(quint16(c))) {
                    if (c == 0 && n == 3 && !motSpecial.isEmpty()) return motSpecial;
                    if (!liste.isEmpty()) return liste[n % 10];
                    return "c" + QByteArray::number(c) + "r" + QByteArray::number(n);
                }
            throw KimErreur(QStringLiteral("fichier inconnu %1").arg(QString::fromLatin1(fichier)));
        };
    }
};

struct Banc
{
    HasardScripte hasard{4321};
    Lecons lecons;
    Exercice m{hasard, lecons.lecteur()};
    // Starts exercise n of category c with its first item drawn.
    void commencer(quint16 c, quint16 n)
    {
        m.choisireleve(c);
        m.comexe(n);
        m.attriblabel();
        m.attribmot();
    }
    // Answers the current item after `faux` wrong clicks.
    Reponse repondre(int faux)
    {
        for (int f = 0; f < faux; ++f) {
            const Reponse r = m.juger(quint16((m.bonne() + 1 + f % 2) % 3));
            if (r.juste) qFatal("une mauvaise réponse jugée juste");
        }
        return m.juger(m.bonne());
    }
};
}  // namespace

Q_DECLARE_METATYPE(Ecran)

class TestExercice : public QObject
{
    Q_OBJECT
private slots:
    // Slot before index; a pass redrawn whole; the second distractor in the one
    // free slot, never the first one's picture again; drawn in that order.
    void tirage_des_images()
    {
        Banc b;
        b.hasard.suite = {
            4,     // item 4
            1,     // right answer in slot 1
            1, 6,  // pass refused: slot of the right answer
            0, 4,  // pass refused: index of the item
            2, 7,  // first distractor: slot 2, record 7
            0, 4,  // refused: index of the item
            2, 7,  // refused: slot taken
            0, 7,  // refused: the first distractor's picture
            0, 8,  // second distractor: slot 0, record 8
        };
        b.commencer(2, 3);
        QVERIFY(b.hasard.suite.isEmpty());
        QCOMPARE(b.m.tirage(), quint16(4));
        QCOMPARE(b.m.bonne(), quint16(1));
        QCOMPARE(b.m.images(), (std::array<QByteArray, 3>{"c2r28", "c2r24", "c2r27"}));
        QCOMPARE(b.m.ordre(), (std::array<quint16, 3>{1, 2, 0}));
        // The word is read again before it is said, though a distractor was read last.
        QCOMPARE(b.m.mot(), QByteArray("c2r28"));
        QCOMPARE(b.m.sonItem(), QByteArray("c2r24"));
    }

    // Within an exercise each of the ten items is asked once, the later ones drawn
    // among those left (in index order); the next exercise starts a full list
    // again, never with the index drawn last.
    void chaque_item_une_fois()
    {
        Banc b;
        b.hasard.suite = {
            7,              // item 7 of a full list
            0, 1, 1, 2, 2,  // right answer in slot 0, records 1 and 2 beside it
            7,              // the 8th of those left (0..6, 8, 9): item 8
            0, 1, 1, 2, 2,
        };
        b.commencer(3, 2);
        QCOMPARE(b.m.tirage(), quint16(7));
        b.repondre(0);
        b.m.itemSuivant();
        b.m.attriblabel();
        b.m.attribmot();
        QCOMPARE(b.m.tirage(), quint16(8));
        QVERIFY(b.hasard.suite.isEmpty());
    }

    // Over many seeded children: ten different items in each exercise, the first
    // of the next never the last of the one before; two different wrong pictures
    // unless the item's rule leaves only one. `liste` replaces the records of the
    // exercise when given (a teacher's lesson with a word written twice).
    void tirage_equitable_data()
    {
        QTest::addColumn<int>("categorie");
        QTest::addColumn<int>("exercice");
        QTest::addColumn<QList<QByteArray>>("liste");
        QTest::addColumn<QList<int>>("sansAutre");  // items whose rule leaves one wrong picture
        const QList<QByteArray> aucune;
        QTest::newRow("lettres f / g") << 0 << 1 << aucune << QList<int>{};
        QTest::newRow("voyelles et capitales") << 0 << 7 << aucune << QList<int>{};
        QTest::newRow("voisines dans la liste") << 0 << 9 << aucune << QList<int>{};
        QTest::newRow("an, en, am; eau, au") << 1 << 1 << aucune << QList<int>{};
        QTest::newRow("to, tau") << 1 << 2 << aucune << QList<int>{};
        QTest::newRow("me / mon") << 2 << 6 << aucune << QList<int>{};
        QTest::newRow("rire, lire") << 3 << 1 << aucune << QList<int>{};
        QTest::newRow("phrases") << 5 << 2 << aucune << QList<int>{};
        QTest::newRow("un mot écrit neuf fois")
            << 3 << 5 << QList<QByteArray>{"a", "b", "b", "b", "b", "b", "b", "b", "b", "b"} << QList<int>{0};
        QTest::newRow("deux mots écrits deux fois")
            << 2 << 4 << QList<QByteArray>{"a", "b", "c", "d", "e", "f", "g", "h", "a", "b"} << QList<int>{};
    }
    void tirage_equitable()
    {
        QFETCH(int, categorie);
        QFETCH(int, exercice);
        QFETCH(QList<QByteArray>, liste);
        QFETCH(QList<int>, sansAutre);
        for (unsigned graine = 0; graine < 300; ++graine) {
            Banc b;
            b.hasard.gen.seed(graine);
            b.lecons.liste = liste;
            quint16 dernier = 100;
            for (int fois = 0; fois < 2; ++fois) {
                b.m.choisireleve(quint16(categorie));
                b.m.comexe(quint16(exercice));
                QSet<quint16> vus;
                for (int item = 0; item < 10; ++item) {
                    if (item) b.m.itemSuivant();
                    b.m.attriblabel();
                    b.m.attribmot();
                    const quint16 t = b.m.tirage();
                    if (item == 0) QVERIFY(t != dernier);
                    QVERIFY2(!vus.contains(t),
                             qPrintable(QStringLiteral("graine %1 : item %2 redemandé").arg(graine).arg(t)));
                    vus << t;
                    const auto& im = b.m.images();
                    const auto& o = b.m.ordre();
                    if (!sansAutre.contains(t))
                        QVERIFY2(im[o[1]] != im[o[2]], qPrintable(QStringLiteral("graine %1 : item %2, deux fois %3")
                                                                      .arg(graine)
                                                                      .arg(t)
                                                                      .arg(QString::fromLatin1(im[o[1]]))));
                    b.repondre(0);
                }
                dernier = b.m.tirage();
            }
        }
    }

    // The distractor rule moves a drawn index away from what sounds alike.
    void intrus_ajustes()
    {
        Banc b;
        b.hasard.suite = {0, 0, 1, 5, 2, 1};  // 0/7: item 0; distractors 5 (its capital) and 1
        b.commencer(0, 7);
        QCOMPARE(b.m.images()[1], QByteArray("c0r64"));  // 5 moved to 4
        QCOMPARE(b.m.images()[2], QByteArray("c0r61"));
    }

    // `ancien` is never reset: the next exercise, in any category, cannot start
    // with the index drawn last.
    void ancien_traverse_les_exercices()
    {
        Banc b;
        b.hasard.suite = {6};
        b.commencer(1, 3);
        QCOMPARE(b.m.ancien(), quint16(6));
        b.m.pause();
        QCOMPARE(b.m.reprendre(), Ecran::exercices);
        b.m.retourEleves();
        b.hasard.suite = {6, 6, 2};
        b.commencer(4, 1);
        b.m.sonItem();  // the prompt reads the item's record again
        QCOMPARE(b.m.tirage(), quint16(2));
        QCOMPARE(b.m.numenreg(), quint16(2));
    }

    void exercice_complet_data()
    {
        QTest::addColumn<QList<int>>("fautesParItem");
        QTest::addColumn<QList<int>>("couleurs");
        QTest::addColumn<QByteArray>("remarque");
        QTest::newRow("sans faute") << QList<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0}
                                    << QList<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0} << QByteArray("tbien");
        QTest::newRow("deux fautes") << QList<int>{1, 0, 0, 0, 1, 0, 0, 0, 0, 0}
                                     << QList<int>{1, 0, 0, 0, 1, 0, 0, 0, 0, 0} << QByteArray("tbien");
        QTest::newRow("trois fautes") << QList<int>{0, 1, 0, 2, 0, 0, 0, 0, 0, 0}
                                      << QList<int>{0, 1, 0, 2, 0, 0, 0, 0, 0, 0} << QByteArray("cbien");
        QTest::newRow("cinq fautes") << QList<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 5}
                                     << QList<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 2} << QByteArray("cbien");
        QTest::newRow("six fautes") << QList<int>{3, 0, 0, 0, 0, 0, 0, 0, 1, 2}
                                    << QList<int>{2, 0, 0, 0, 0, 0, 0, 0, 1, 2} << QByteArray("faute");
    }
    void exercice_complet()
    {
        QFETCH(QList<int>, fautesParItem);
        QFETCH(QList<int>, couleurs);
        QFETCH(QByteArray, remarque);
        Banc b;
        const QDateTime t0(QDate(2026, 3, 2), QTime(9, 0));
        QDateTime maintenant = t0;
        b.m.horloge = [&] { return maintenant; };
        QSignalSpy fini(&b.m, &Exercice::exerciceFini);
        b.commencer(3, 4);
        QCOMPARE(b.m.ecran(), Ecran::exercice);
        QList<ItemJoue> attendus;
        for (int item = 0; item < 10; ++item) {
            QCOMPARE(b.m.numitem(), quint16(item + 1));
            // The prompt heard, then the child thinks 1.5 s and more at each item.
            maintenant = maintenant.addSecs(3);
            b.m.consigneEntendue();
            maintenant = maintenant.addMSecs(1500 + 100 * item);
            ItemJoue attendu{3, 4, QStringLiteral("c3r%1").arg(30 + b.m.tirage()), {}, {}, 1500 + 100 * item};
            for (const QByteArray& i : b.m.images()) attendu.images << QString::fromLatin1(i);
            for (int f = 0; f < fautesParItem[item]; ++f)
                attendu.fautes << QString::fromLatin1(b.m.images()[size_t((b.m.bonne() + 1 + f % 2) % 3)]);
            attendus << attendu;
            const quint16 fautesAvant = b.m.fautes();
            const Reponse r = b.repondre(fautesParItem[item]);
            QVERIFY(r.juste);
            QCOMPARE(b.m.erreurs(), quint16(fautesParItem[item]));
            QCOMPARE(b.m.fautes(), quint16(fautesAvant + fautesParItem[item]));
            QCOMPARE(r.couleur, couleurs[item]);
            QCOMPARE(r.marque, item);
            QCOMPARE(r.fini, item == 9);
            if (item < 9) {
                QCOMPARE(fini.count(), 0);
                b.m.itemSuivant();
                QCOMPARE(b.m.erreurs(), quint16(0));
                b.m.attriblabel();
                b.m.attribmot();
            }
            if (item == 9) QCOMPARE(r.remarque, remarque);
        }
        QCOMPARE(b.m.numitem(), quint16(11));
        QCOMPARE(fini.count(), 1);
        const auto e = fini.at(0).at(0).value<ExerciceFini>();
        QCOMPARE(e.categorie, 3);
        QCOMPARE(e.exercice, 4);
        QCOMPARE(e.erreurs, fautesParItem);
        QCOMPARE(e.remarque, QString::fromLatin1(remarque));
        QCOMPARE(e.debut, t0);
        QCOMPARE(e.fin, maintenant);
        QCOMPARE(e.items, attendus);
    }

    // Each item's record, pictures and wrong clicks are the records' texts, not
    // the pictures' names ("eau" of the words (II) shows the picture "eau2"); an
    // item answered before its prompt was heard has no time.
    void item_en_textes()
    {
        Banc b;
        b.lecons.liste = {"eau", "\xe9t\xe9", "dos", "seau", "beau", "rat", "lit", "mur", "sol", "vis"};
        b.hasard.suite = {0, 0, 1, 1, 2, 2};  // "eau" in slot 0, "été" and "dos" beside it
        QSignalSpy fini(&b.m, &Exercice::exerciceFini);
        b.commencer(4, 1);
        QCOMPARE(b.m.images()[0], QByteArray("eau2"));
        b.repondre(3);
        for (int item = 1; item < 10; ++item) {
            b.m.itemSuivant();
            b.m.attriblabel();
            b.m.attribmot();
            b.m.consigneEntendue();
            b.repondre(0);
        }
        QCOMPARE(fini.count(), 1);
        const ItemJoue i = fini.at(0).at(0).value<ExerciceFini>().items.at(0);
        QCOMPARE(i.texte, QStringLiteral("eau"));
        QCOMPARE(i.images, (QStringList{"eau", "\u00e9t\u00e9", "dos"}));
        QCOMPARE(i.fautes, (QStringList{"\u00e9t\u00e9", "dos", "\u00e9t\u00e9"}));
        QCOMPARE(i.delaiMs, 0);
    }

    // A review: its items, each asked once in a drawn order, read from their own
    // exercise's list, the right picture beside the two given wrong ones; fewer
    // than ten items end it sooner; it is kept as the review, each item under
    // the exercise that holds it.
    void revision()
    {
        Banc b;
        QSignalSpy fini(&b.m, &Exercice::exerciceFini);
        b.m.choisireleve(3);
        b.m.comrevision({{2, 5, {"c3r11", "c3r90"}}, {7, 0, {"c3r61", "c3r62"}}, {2, 8, {"c3r13", "c3r14"}}});
        QCOMPARE(b.m.nombreItems(), quint16(3));
        QStringList demandes;
        for (int item = 0; item < 3; ++item) {
            if (item) b.m.itemSuivant();
            b.m.attriblabel();
            b.m.attribmot();
            const QByteArray asked = b.m.images()[b.m.bonne()];
            demandes << QString::fromLatin1(asked);
            QCOMPARE(b.m.sonItem(), asked);
            QSet<QByteArray> autres;
            for (quint16 k = 0; k < 3; ++k)
                if (k != b.m.bonne()) autres << b.m.images()[k];
            const QSet<QByteArray> attendus = asked == "c3r15"   ? QSet<QByteArray>{"c3r11", "c3r90"}
                                              : asked == "c3r60" ? QSet<QByteArray>{"c3r61", "c3r62"}
                                                                 : QSet<QByteArray>{"c3r13", "c3r14"};
            QCOMPARE(autres, attendus);
            const Reponse r = b.repondre(item == 1 ? 1 : 0);
            QCOMPARE(r.fini, item == 2);
        }
        std::sort(demandes.begin(), demandes.end());
        QCOMPARE(demandes, (QStringList{"c3r15", "c3r18", "c3r60"}));
        QCOMPARE(fini.count(), 1);
        const auto e = fini.at(0).at(0).value<ExerciceFini>();
        QCOMPARE(e.exercice, k_exerciceRevision);
        QCOMPARE(e.items.size(), 3);
        for (const ItemJoue& i : e.items) QCOMPARE(i.exercice, i.texte == QLatin1String("c3r60") ? 7 : 2);
        // An exercise after it is one of its list again, of ten items.
        b.commencer(3, 5);
        QCOMPARE(b.m.nombreItems(), quint16(10));
        QCOMPARE(b.m.numexe(), quint16(5));
    }

    // A new exercise starts its counters again; `ancien` goes on.
    void nouvel_exercice_repart_de_zero()
    {
        Banc b;
        b.commencer(2, 1);
        b.repondre(1);
        QCOMPARE(b.m.fautes(), quint16(1));
        b.m.itemSuivant();
        b.m.attriblabel();
        b.m.attribmot();
        b.m.juger(quint16((b.m.bonne() + 1) % 3));
        b.m.pause();
        b.m.reprendre();
        const quint16 ancien = b.m.ancien();
        b.m.comexe(2);
        QCOMPARE(b.m.numitem(), quint16(1));
        QCOMPARE(b.m.erreurs(), quint16(0));
        QCOMPARE(b.m.fautes(), quint16(0));
        QCOMPARE(b.m.ancien(), ancien);
    }

    // The sentences: the item's sentence among its five, and its recording.
    void phrases()
    {
        Banc b;
        b.hasard.suite = {8, 0, 0, 0, 1, 2, 0};
        b.m.choisireleve(5);
        b.m.comexe(2);
        b.m.attriblabel();
        QCOMPARE(b.m.numenreg(), quint16(90));
        QCOMPARE(b.m.numson(), quint16(16));
        QCOMPARE(b.m.phrase(), QByteArray("Phrase 90 _____."));
        b.m.attribmot();
        QCOMPARE(b.m.images()[b.m.bonne()], QByteArray("c5r18"));
        QCOMPARE(b.m.sonItem(), QByteArray("p016"));
        QCOMPARE(b.m.fichphrases(), fichierPhrases());
    }

    // The prompt's word is read again from its file, and must be a safe name.
    void son_de_l_item()
    {
        Banc b;
        b.lecons.motSpecial = "minua";
        b.hasard.suite = {3, 0, 1, 5, 2, 6};
        b.commencer(0, 1);
        b.lecons.lus.clear();
        QCOMPARE(b.m.sonItem(), QByteArray("minua"));
        QCOMPARE(b.lecons.lus, QStringList{QString::fromLatin1(fichierMots(0)) + QStringLiteral(":3")});
        b.lecons.motSpecial = "../x";
        QVERIFY_THROWS_EXCEPTION(KimErreur, b.m.sonItem());
    }

    // Which screen the book goes back to, from every screen the flag can pause.
    void pause_et_reprise_data()
    {
        QTest::addColumn<int>("depuis");  // 0 pupils, 1 exercise list, 2 an exercise
        QTest::addColumn<Ecran>("retour");
        QTest::newRow("élèves") << 0 << Ecran::eleves;
        QTest::newRow("liste d'exercices") << 1 << Ecran::exercices;
        QTest::newRow("exercice interrompu") << 2 << Ecran::exercices;
    }
    void pause_et_reprise()
    {
        QFETCH(int, depuis);
        QFETCH(Ecran, retour);
        Banc b;
        QSignalSpy change(&b.m, &Exercice::ecranChange);
        if (depuis >= 1) b.m.choisireleve(1);
        if (depuis >= 2) {
            b.m.comexe(1);
            b.m.attriblabel();
            b.m.attribmot();
        }
        b.m.pause();
        QCOMPARE(b.m.ecran(), Ecran::pause);
        b.m.pause();  // a second flag keeps where the first began
        QCOMPARE(b.m.reprendre(), retour);
        QCOMPARE(b.m.ecran(), retour);
        QCOMPARE(change.count(), depuis + 2);
    }
};

QTEST_MAIN(TestExercice)
#include "test_exercice.moc"
