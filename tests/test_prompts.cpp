// SPDX-License-Identifier: GPL-3.0-or-later
// What the program says: the prompts of each kind, the click sounds, the dancing
// letter that goes with a prompt, and a recording that fails.
#include "commun.h"

#include "engine/noms.h"

// Drives a real main window through its spoken prompts and clicks, and checks which sound files
// are asked for, in what order, and where the dancing letter stands meanwhile. Every case builds
// its own Banc, so that no played list, setting or reported error passes from one to the next. The
// random draws are made predictable by queueing values in `hasard.suite` before the call that
// consumes them, and the results are read from `lecteur.joues`, `erreurs` and the window's
// widgets. Files are removed or lessons replaced before the window is created.
class TestPrompts : public QObject
{
    Q_OBJECT
private slots:
    // The "phrase" in the sentence row is a marker, not a file name: the test replaces it once the
    // draws have settled which sentence is asked. An empty list means that the kind plays nothing.
    void attribson_data()
    {
        QTest::addColumn<int>("categorie");
        QTest::addColumn<int>("genre");
        QTest::addColumn<QList<QByteArray>>("sons");
        QTest::newRow("choix") << 0 << 2 << QList<QByteArray>{"sons\\choiexe.mp3"};
        QTest::newRow("élèves") << 0 << 1 << QList<QByteArray>{"sons\\eleve.mp3"};
        QTest::newRow("lettre") << 0 << 0 << QList<QByteArray>{"sons\\clique.mp3", "sons\\a.mp3"};
        QTest::newRow("capitale") << 1 << 0 << QList<QByteArray>{"sons\\clique.mp3", "sons\\A.mp3"};
        QTest::newRow("phrase") << 5 << 0 << QList<QByteArray>{"sons\\choisim.mp3", "phrase"};
        QTest::newRow("autre genre") << 0 << 3 << QList<QByteArray>{};
        QTest::newRow("genre négatif") << 0 << -1 << QList<QByteArray>{};
    }
    void attribson()
    {
        QFETCH(int, categorie);
        QFETCH(int, genre);
        QFETCH(QList<QByteArray>, sons);
        Banc b;
        QList<QByteArray> recs(100, "minub");
        // Only record 3 differs from the others, so a sound taken from any other item shows.
        // Category 1 just selects the capital's text here: `choisireleve` below still receives 0,
        // the lesson filled above.
        recs[3] = categorie == 1 ? "majuA" : "minua";
        b.contenu.lecon(0, recs);
        Tprincipale& w = b.creer();
        // Item 3 asked, a distractor read last.
        Exercice& m = w.exercice();
        m.choisireleve(quint16(categorie == 5 ? 5 : 0));
        m.comexe(1);
        // The queue must be used up exactly: a draw too few leaves a value behind and fails the
        // check below.
        b.hasard.suite = {3, 0, 0, 1, 5, 2, 6};
        if (categorie != 5) b.hasard.suite.removeAt(1);  // no sentence drawn
        m.attriblabel();
        m.attribmot();
        QVERIFY(b.hasard.suite.isEmpty());
        QCOMPARE(m.mot(), QByteArray(categorie == 5 ? "c5r6" : "minub"));
        // Forget what the set-up played, so that only the sounds of `attribson` are compared.
        b.lecteur.joues.clear();
        w.attribson(qint16(genre));
        // `value(1)` gives an empty array when the row has fewer than two sounds, so `sons[1]` is
        // reached only when it exists.
        if (sons.value(1) == "phrase") sons[1] = fichierSonEntier(nomSonPhrase(m.numson()));
        QCOMPARE(b.lecteur.joues, sons);
        if (genre == 0 && categorie < 5) QCOMPARE(m.mot(), recs[3]);  // the caller's text stays whole
    }

    // The same name goes both ways: `lisonwait` plays "minua" as it is, while `lison` drops the
    // four leading letters and plays "a".
    void lisonwait_garde_le_nom()
    {
        Banc b;
        Tprincipale& w = b.creer();
        w.lisonwait("minua");
        w.lison("minua", false);
        QCOMPARE(b.lecteur.joues, (QList<QByteArray>{"sons\\minua.mp3", "sons\\a.mp3"}));
    }

    void clics()
    {
        Banc b;
        Tprincipale& w = b.creer();
        b.hasard.suite = {5};
        w.sonclick();
        QVERIFY(b.lecteur.joues.isEmpty());
        QCOMPARE(b.hasard.suite.size(), 1);  // no draw while click sounds are off
        w.bruitage = true;
        w.sonclick();
        QCOMPARE(b.lecteur.joues, QList<QByteArray>{"sons\\click5.mp3"});
        QSet<QByteArray> entendus;
        // The queue is used up by now. 200 draws are plenty to meet each of the seven sounds, and
        // an eighth would fail the count just as a missing one would.
        for (int k = 0; k < 200; ++k) {
            b.lecteur.joues.clear();
            w.sonclick();
            entendus.insert(b.lecteur.dernier());
        }
        QCOMPARE(entendus.size(), 7);
    }

    // Every handler plays its click before it changes anything.
    void clic_avant_le_changement()
    {
        Banc b;
        Tprincipale& w = b.eleves();
        w.bruitage = true;
        bool elevesVisibles = false;
        // Runs as a sound is played, and so sees the screen at that moment. The flag starts false:
        // a click sound that never came would fail too.
        b.lecteur.pendant = [&](const QByteArray& s) {
            if (s.startsWith("sons\\click")) elevesVisibles = w.elev0->isVisible();
        };
        Banc::cliquer(w.elev2);
        QVERIFY(elevesVisibles);
        QVERIFY(b.lecteur.joues.first().startsWith("sons\\click"));
        QCOMPARE(b.lecteur.dernier(), QByteArray("sons\\choiexe.mp3"));
    }

    void lettre_dansante_data()
    {
        QTest::addColumn<QByteArray>("nom");
        // 99 stands for no side draw: "fin" goes to the centre, at 396 - 52 = 344, the division
        // being a whole one.
        QTest::addColumn<unsigned>("cote");
        QTest::addColumn<int>("gauche");
        QTest::newRow("gauche") << QByteArray("eleve") << 0u << 10;
        QTest::newRow("droite") << QByteArray("choiexe") << 1u << 600;
        QTest::newRow("fin au centre") << QByteArray("fin") << 99u << 396 - 105 / 2;
    }
    void lettre_dansante()
    {
        QFETCH(QByteArray, nom);
        QFETCH(unsigned, cote);
        QFETCH(int, gauche);
        Banc b;
        Tprincipale& w = b.creer();
        // `isVisible` is true only if the parent window is shown as well.
        w.show();
        // The picture number is the draw plus one: 6 gives 7trans.gif.
        b.hasard.suite = cote == 99 ? QList<unsigned>{6} : QList<unsigned>{cote, 6};
        bool visiblePendant = false;
        b.lecteur.pendant = [&](const QByteArray&) { visiblePendant = w.Lettre->isVisible(); };
        w.lison(nom, true);
        QCOMPARE(w.Lettre->x(), gauche);
        QCOMPARE(w.Lettre->y(), 248);
        QVERIFY(visiblePendant);
        QCOMPARE(w.Lettre->source(), QStringLiteral("donnees\\7trans.gif"));
        QCOMPARE(w.Lettre->size(), QSize(47, 50));  // sized to its picture
    }

    // Switched off, the letter is hidden and prompts leave its place and picture alone, even
    // "fin", which would centre it. Switched on again, it reappears where it was.
    void sans_lettres_dansantes()
    {
        Banc b;
        Tprincipale& w = b.creer();
        w.show();
        w.lison("eleve", true);
        const QPoint pos = w.Lettre->pos();
        const QString source = w.Lettre->source();
        w.Aveclettresdansantes1Click();
        QVERIFY(w.Lettre->isHidden());
        for (const char* n : {"choiexe", "fin", "eleve"}) w.lison(n, true);
        QVERIFY(w.Lettre->isHidden());
        QCOMPARE(w.Lettre->pos(), pos);
        QCOMPARE(w.Lettre->source(), source);
        w.Aveclettresdansantes1Click();
        QVERIFY(w.Lettre->isVisible());
        QCOMPARE(w.Lettre->pos(), pos);
    }

    // A dancing picture that cannot be loaded is told once; the prompts are said,
    // the letter stays away.
    void image_dansante_manquante()
    {
        Banc b;
        b.contenu.supprimer(QStringLiteral("donnees/7trans.gif"));
        Tprincipale& w = b.creer();
        w.show();
        // Two prompts, each a side then the missing picture 7: two failures, but one message.
        b.hasard.suite = {0, 6, 1, 6};
        w.lison("eleve", true);
        QVERIFY(w.Lettre->isHidden());
        w.lison("choiexe", true);
        QCOMPARE(b.lecteur.joues, (QList<QByteArray>{"sons\\eleve.mp3", "sons\\choiexe.mp3"}));
        QCOMPARE(b.erreurs.size(), 1);
        QVERIFY2(b.erreurs[0].contains(QStringLiteral("donnees/7trans.gif")), qPrintable(b.erreurs[0]));
        QVERIFY(w.Lettre->isHidden());
        // Draw 2 gives 3trans.gif, which is there: one failure does not banish the letter for
        // good.
        b.hasard.suite = {0, 2};
        w.lison("eleve", true);
        QVERIFY(w.Lettre->isVisible());
        QCOMPARE(b.erreurs.size(), 1);
    }

    void images_dansantes_dans_les_bornes()
    {
        Banc b;
        Tprincipale& w = b.creer();
        QSet<QString> vues;
        // 26 different names with neither 0 nor 27 among them check both ends of the draw. With
        // equal chances, 400 draws miss some picture about four times in a million.
        for (int k = 0; k < 400; ++k) {
            w.attriblettre();
            vues.insert(w.Lettre->source());
        }
        QCOMPARE(vues.size(), 26);
        QVERIFY(!vues.contains(QStringLiteral("donnees\\0trans.gif")));
        QVERIFY(!vues.contains(QStringLiteral("donnees\\27trans.gif")));
    }

    // A missing recording is told once per run; the handler goes on without it.
    void enregistrement_manquant()
    {
        Banc b;
        b.contenu.supprimer(QStringLiteral("sons/choiexe.mp3"));
        Tprincipale& w = b.eleves();
        Banc::cliquer(w.elev1);
        Banc::cliquer(w.fleche);
        Banc::cliquer(w.elev2);
        QCOMPARE(b.erreurs.size(), 1);
        QVERIFY2(b.erreurs[0].contains(QStringLiteral("« sons/choiexe.mp3 »")), qPrintable(b.erreurs[0]));
        QVERIFY(w.exe1->isVisible());
        // The list counts requests, including those whose file is missing: both pupils' clicks
        // asked for the prompt, though only the first was reported.
        QCOMPARE(b.lecteur.joues.count("sons\\choiexe.mp3"), 2);
    }
};

// Widgets need the QApplication that this macro creates; the guiless variant would not do.
QTEST_MAIN(TestPrompts)
#include "test_prompts.moc"
