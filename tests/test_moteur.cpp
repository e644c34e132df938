// SPDX-License-Identifier: GPL-3.0-or-later
// The exercise on the board: the distractor rules, the pictures of a drawn item
// in their slots, a whole exercise with its marks shown and its closing remark
// said (the model's own rules: test_exercice.cpp).
#include "commun.h"

#include "engine/intrus.h"

namespace {
// Categories 0 and 1 hold the rules; everything else passes through.
void pourTout(const std::function<void(quint16 cat, quint16 exe, quint16 t, quint16 v)>& f)
{
    for (quint16 cat : {0, 1, 2, 3, 4, 5})
        for (quint16 exe = 1; exe <= 10; ++exe)
            for (quint16 t = 0; t < 10; ++t)
                for (quint16 v = 0; v < 10; ++v)
                    if (v != t) f(cat, exe, t, v);
}

QColor couleur(const KimImage* k) { return k->image().pixelColor(12, 6); }
}

class TestMoteur : public QObject
{
    Q_OBJECT
private slots:
    void intrus_proprietes()
    {
        pourTout([](quint16 cat, quint16 exe, quint16 t, quint16 v) {
            const quint16 r = ajustintrus(cat, exe, t, v);
            QVERIFY(r <= 9);
            QVERIFY(r != t);
            if (cat == 0 && exe >= 8) QVERIFY(r != t + 1 && r + 1 != t);
            if (cat == 0 && exe == 7) QVERIFY(r != t + 5 && r + 5 != t);
            if (cat == 1 && exe == 1) {
                const QSet<quint16> an{3, 5, 7}, eau{1, 9};
                if (an.contains(t)) QVERIFY(!an.contains(r));
                if (eau.contains(t)) QVERIFY(!eau.contains(r));
            }
            if (cat == 1 && exe == 2 && (t == 2 || t == 3)) QVERIFY(r != 2 && r != 3);
            if (cat >= 2 || (cat == 1 && exe >= 3) || (cat == 0 && exe <= 6)) QCOMPARE(r, v);
        });
    }

    void intrus_exemples_data()
    {
        QTest::addColumn<int>("cat");
        QTest::addColumn<int>("exe");
        QTest::addColumn<int>("tirage");
        QTest::addColumn<int>("v");
        QTest::addColumn<int>("attendu");
        QTest::newRow("0/7 t0 v5") << 0 << 7 << 0 << 5 << 4;
        QTest::newRow("0/7 t5 v0") << 0 << 7 << 5 << 0 << 1;
        QTest::newRow("0/7 t9 v4") << 0 << 7 << 9 << 4 << 5;
        QTest::newRow("0/7 t9 v3") << 0 << 7 << 9 << 3 << 3;
        QTest::newRow("0/9 t4 v5") << 0 << 9 << 4 << 5 << 8;
        QTest::newRow("0/9 t4 v3") << 0 << 9 << 4 << 3 << 6;
        QTest::newRow("0/9 t8 v9") << 0 << 9 << 8 << 9 << 5;
        QTest::newRow("0/8 t1 v0") << 0 << 8 << 1 << 0 << 4;
        QTest::newRow("1/1 t9 v1") << 1 << 1 << 9 << 1 << 0;
        QTest::newRow("1/1 t3 v9") << 1 << 1 << 3 << 9 << 9;
        QTest::newRow("1/1 t3 v7") << 1 << 1 << 3 << 7 << 6;
        QTest::newRow("1/2 t2 v3") << 1 << 2 << 2 << 3 << 4;
        QTest::newRow("1/2 t3 v2") << 1 << 2 << 3 << 2 << 1;
        QTest::newRow("1/3 t2 v3") << 1 << 3 << 2 << 3 << 3;
    }
    void intrus_exemples()
    {
        QFETCH(int, cat);
        QFETCH(int, exe);
        QFETCH(int, tirage);
        QFETCH(int, v);
        QFETCH(int, attendu);
        QCOMPARE(int(ajustintrus(quint16(cat), quint16(exe), quint16(tirage), quint16(v))), attendu);
    }

    // Slot before index; a pass redrawn whole; the second distractor in the one
    // free slot, never the first one's picture again; loads in order.
    void tirage_des_images()
    {
        Banc b;
        Tprincipale& w = b.eleves();
        w.dansantes = false;
        Banc::cliquer(w.elev2);
        b.hasard.suite = {
            4,     // item 4
            1,     // right answer in mo2
            1, 6,  // pass refused: slot of the right answer
            0, 4,  // pass refused: index of the item
            2, 7,  // first distractor: mo3, record 7
            0, 4,  // refused: index of the item
            2, 7,  // refused: slot taken
            0, 7,  // refused: the first distractor's picture
            0, 8,  // second distractor: mo1, record 8
        };
        Banc::cliquer(w.exe3);
        QVERIFY(b.hasard.suite.isEmpty());
        QCOMPARE(w.exercice().tirage(), quint16(4));
        QCOMPARE(w.exercice().bonne(), quint16(1));
        QCOMPARE(w.mo2->source(), QStringLiteral("images\\anglaise\\c2r24.bmp"));
        QCOMPARE(w.mo3->source(), QStringLiteral("images\\anglaise\\c2r27.bmp"));
        QCOMPARE(w.mo1->source(), QStringLiteral("images\\anglaise\\c2r28.bmp"));
        // The word is read again before it is said, though a distractor was read last.
        QCOMPARE(b.lecteur.joues.mid(b.lecteur.joues.size() - 2),
                 (QList<QByteArray>{"sons\\clique.mp3", "sons\\c2r24.mp3"}));
    }

    void exercice_complet_data()
    {
        QTest::addColumn<QList<int>>("fautesParItem");
        QTest::addColumn<QByteArray>("remarque");
        QTest::newRow("sans faute") << QList<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0} << QByteArray("tbien");
        QTest::newRow("deux fautes") << QList<int>{1, 0, 0, 0, 1, 0, 0, 0, 0, 0} << QByteArray("tbien");
        QTest::newRow("trois fautes") << QList<int>{0, 1, 0, 2, 0, 0, 0, 0, 0, 0} << QByteArray("cbien");
        QTest::newRow("cinq fautes") << QList<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 5} << QByteArray("cbien");
        QTest::newRow("six fautes") << QList<int>{3, 0, 0, 0, 0, 0, 0, 0, 1, 2} << QByteArray("faute");
    }
    void exercice_complet()
    {
        QFETCH(QList<int>, fautesParItem);
        QFETCH(QByteArray, remarque);
        Banc b;
        Tprincipale& w = b.eleves();
        Banc::cliquer(w.elev3);
        Banc::cliquer(w.exe4);
        QVERIFY(w.Label1->isHidden());
        for (int item = 0; item < 10; ++item) {
            QCOMPARE(w.exercice().numitem(), quint16(item + 1));
            for (int f = 0; f < fautesParItem[item]; ++f) {
                const int faux = (w.exercice().bonne() + 1 + f % 2) % 3;
                b.lecteur.joues.clear();
                Banc::cliquer(w.mots()[size_t(faux)]);
                QCOMPARE(b.lecteur.joues.size(), 1);
                QVERIFY(QList<QByteArray>({"sons\\faux.mp3", "sons\\trompe.mp3", "sons\\passa.mp3", "sons\\recomm.mp3"})
                            .contains(b.lecteur.joues[0]));
            }
            // The mark of an item shows only after its praise, the pictures hidden.
            bool marqueCacheePendantLeloge = false;
            b.lecteur.pendant = [&](const QByteArray& s) {
                if (QList<QByteArray>({"sons\\ocbien.mp3", "sons\\super.mp3", "sons\\genial.mp3", "sons\\cjuste.mp3"})
                        .contains(s))
                    marqueCacheePendantLeloge =
                        item >= 9 || (w.notes()[size_t(item)]->isHidden() && w.mo1->isVisible());
            };
            b.lecteur.joues.clear();
            Banc::cliquer(w.mots()[w.exercice().bonne()]);
            b.lecteur.pendant = nullptr;
            QVERIFY(marqueCacheePendantLeloge);
            if (item < 9) {
                KimImage* n = w.notes()[size_t(item)];
                QVERIFY(n->isVisible());
                const QColor attendue = fautesParItem[item] == 0   ? couleur(w.vert)
                                        : fautesParItem[item] == 1 ? couleur(w.jaune)
                                                                   : couleur(w.rouge);
                QCOMPARE(couleur(n), attendue);
            }
        }
        // The closing words, the graded remark, then the pupils.
        QCOMPARE(b.lecteur.joues.mid(1),
                 (QList<QByteArray>{"sons\\finexe.mp3", "sons\\" + remarque + ".mp3", "sons\\eleve.mp3"}));
        QCOMPARE(w.exercice().numitem(), quint16(11));
        QVERIFY(w.n10->isHidden());
        for (KimImage* n : w.notes()) QVERIFY(n->isHidden());
        for (KimImage* e : w.eleves()) QVERIFY(e->isVisible());
        QVERIFY(w.mo1->isHidden() && w.mo2->isHidden() && w.mo3->isHidden());
        QCOMPARE(w.Label1->caption(), k_legendeEleves);
        QVERIFY(w.Label1->isVisible());
        QVERIFY2(b.erreurs.isEmpty(), qPrintable(b.erreurs.join('\n')));
    }

    // Marks of a new exercise start hidden; counters start again, `ancien` not.
    void nouvel_exercice_repart_de_zero()
    {
        Banc b;
        Tprincipale& w = b.eleves();
        Banc::cliquer(w.elev2);
        Banc::cliquer(w.exe1);
        Banc::cliquer(w.mots()[(w.exercice().bonne() + 1) % 3]);
        Banc::cliquer(w.mots()[w.exercice().bonne()]);
        QVERIFY(w.n1->isVisible());
        QCOMPARE(w.exercice().fautes(), quint16(1));
        Banc::cliquer(w.drap);
        Banc::cliquer(w.livre);
        Banc::cliquer(w.exe2);
        QVERIFY(w.n1->isHidden());
        QCOMPARE(w.exercice().numitem(), quint16(1));
        QCOMPARE(w.exercice().erreurs(), quint16(0));
        QCOMPARE(w.exercice().fautes(), quint16(0));
    }

    // Category 5: each item shows its sentence centred; numson follows the draw.
    void phrases()
    {
        Banc b;
        QList<QByteArray> phrases;
        for (int n = 0; n < 250; ++n) phrases << "Le chat " + QByteArray::number(n) + " dort _____ le lit\xE9.";
        b.contenu.ecrireRecords(QStringLiteral("donnees/phrases.lec"), phrases, TaillePhrase);
        Tprincipale& w = b.eleves();
        w.dansantes = false;
        Banc::cliquer(w.elev5);
        b.hasard.suite = {8, 0, 0, 0, 1, 2, 0};
        Banc::cliquer(w.exe2);
        QCOMPARE(w.exercice().numson(), quint16(16));
        QCOMPARE(w.Label2->caption(), QStringLiteral("Le chat 90 dort _____ le lité."));
        QVERIFY(w.Label2->isVisible());
        QCOMPARE(w.Label2->x(), (792 - w.Label2->width()) / 2);
        QCOMPARE(w.Label2->y(), 299);
        QCOMPARE(b.lecteur.joues.mid(b.lecteur.joues.size() - 2),
                 (QList<QByteArray>{"sons\\choisim.mp3", "sons\\p016.mp3"}));
    }

    // A picture that cannot be loaded: the earlier slots keep their new pictures,
    // the later ones the previous item's, all three stay visible; the box says which.
    void image_manquante()
    {
        Banc b;
        Tprincipale& w = b.eleves();
        w.dansantes = false;
        Banc::cliquer(w.elev3);
        b.hasard.suite = {0, 0, 1, 1, 2, 2};  // item 0 in mo1, mo2 <- 1, mo3 <- 2
        Banc::cliquer(w.exe1);
        QCOMPARE(w.mo3->source(), QStringLiteral("images\\anglaise\\c3r2.bmp"));
        b.contenu.supprimer(QStringLiteral("images/anglaise/c3r5.bmp"));
        b.lecteur.joues.clear();
        // Praise; item 3 (the third of those left) in mo1, mo2 <- 5 (missing), mo3 <- 6.
        b.hasard.suite = {0, 2, 0, 1, 5, 2, 6};
        Banc::cliquer(w.mo1);
        QCOMPARE(b.erreurs.size(), 1);
        QVERIFY2(b.erreurs[0].contains(QStringLiteral("« images/anglaise/c3r5.bmp »")), qPrintable(b.erreurs[0]));
        QCOMPARE(w.mo1->source(), QStringLiteral("images\\anglaise\\c3r3.bmp"));
        QCOMPARE(w.mo2->source(), QStringLiteral("images\\anglaise\\c3r1.bmp"));
        QCOMPARE(w.mo3->source(), QStringLiteral("images\\anglaise\\c3r2.bmp"));
        QVERIFY(w.mo1->isVisible() && w.mo2->isVisible() && w.mo3->isVisible());
        QVERIFY(!b.lecteur.joues.contains("sons\\clique.mp3"));  // the handler stopped there
    }
};

QTEST_MAIN(TestMoteur)
#include "test_moteur.moc"
