// SPDX-License-Identifier: GPL-3.0-or-later
// The screens: after each move, which controls are visible and what was said last.
#include "commun.h"

#include <QRegularExpression>

namespace {
// Gives the window's controls the names that the click lists and ecran() use, so a new name must
// be added here too. Pupils count from 0 and exercises and marks from 1: "elev0" is eleves()[0],
// but "exe1" is exercices()[0].
QMap<QString, QWidget*> controles(Tprincipale& w)
{
    QMap<QString, QWidget*> m{{"Label1", w.Label1}, {"drap", w.drap},   {"perrot", w.perrot}, {"imgbruit", w.imgbruit},
                              {"imglet", w.imglet}, {"choix", w.choix}, {"fleche", w.fleche}, {"mo1", w.mo1},
                              {"mo2", w.mo2},       {"mo3", w.mo3},     {"Label2", w.Label2}, {"livre", w.livre},
                              {"stop", w.stop}};
    for (int k = 0; k < 6; ++k) m.insert(QStringLiteral("elev%1").arg(k), w.eleves()[size_t(k)]);
    for (int k = 0; k < 10; ++k) m.insert(QStringLiteral("exe%1").arg(k + 1), w.exercices()[size_t(k)]);
    for (int k = 0; k < 10; ++k) m.insert(QStringLiteral("n%1").arg(k + 1), w.notes()[size_t(k)]);
    return m;
}

// isHidden() reads the control's own flag, so the answer does not depend on its parents being
// shown. The sort puts the names in the same order as those of ecran(), so comparing the two
// compares content alone.
QStringList visibles(Tprincipale& w)
{
    QStringList v;
    const auto m = controles(w);
    for (auto it = m.cbegin(); it != m.cend(); ++it)
        if (!it.value()->isHidden()) v << it.key();
    v.sort();
    return v;
}

// The expected counterpart of visibles(). The marks "n1" to "n10" appear in no list here, so a
// mark left showing fails the row. An unknown screen name gives an empty list.
QStringList ecran(const QString& quoi)
{
    const QStringList coins{"drap", "perrot", "imgbruit", "imglet"};
    QStringList v;
    if (quoi == "eleves") v = coins + QStringList{"Label1", "elev0", "elev1", "elev2", "elev3", "elev4", "elev5"};
    if (quoi.startsWith("choix")) {
        v = coins + QStringList{"Label1", "choix", "fleche", "exe1", "exe2", "exe3", "exe4", "exe5"};
        // Category 5 offers five exercises; the others offer ten.
        if (quoi != "choix5") v += QStringList{"exe6", "exe7", "exe8", "exe9", "exe10"};
    }
    if (quoi.startsWith("exercice")) {
        v = coins + QStringList{"mo1", "mo2", "mo3"};
        if (quoi == "exercice5") v << "Label2";
    }
    if (quoi == "pause") v = {"imgbruit", "livre", "stop"};
    v.sort();
    return v;
}
}

// The rows of parcours() drive a fresh window by named clicks, then compare the controls, caption
// and sounds with what the row expects. The other tests click widgets directly and check the
// parrot's sounds, the box positions and the tooltips.
class TestEcrans : public QObject
{
    Q_OBJECT
private slots:
    // "son" takes three forms, told apart at the end of parcours(): a trailing "?" marks a prefix,
    // "p" alone stands for a numbered sentence recording, and anything else is the exact name.
    // "legende" is Label1's text even on screens where Label1 is hidden.
    void parcours_data()
    {
        QTest::addColumn<QStringList>("clics");
        QTest::addColumn<QString>("attendu");
        QTest::addColumn<QByteArray>("son");
        QTest::addColumn<QString>("legende");
        const QString eleve = k_legendeEleves, exo = k_legendeExercices;
        QTest::newRow("révélation") << QStringList{} << "eleves" << QByteArray("eleve") << eleve;
        QTest::newRow("perroquet sur les élèves") << QStringList{"perrot"} << "eleves" << QByteArray("eleve") << eleve;
        QTest::newRow("élève 3") << QStringList{"elev3"} << "choix3" << QByteArray("choiexe") << exo;
        QTest::newRow("élève 5") << QStringList{"elev5"} << "choix5" << QByteArray("choiexe") << exo;
        QTest::newRow("perroquet sur le choix")
            << QStringList{"elev2", "perrot"} << "choix2" << QByteArray("choiexe") << exo;
        QTest::newRow("flèche") << QStringList{"elev2", "fleche"} << "eleves" << QByteArray("eleve") << eleve;
        QTest::newRow("drapeau des élèves") << QStringList{"drap"} << "pause" << QByteArray("fin") << eleve;
        QTest::newRow("livre vers les élèves")
            << QStringList{"drap", "livre"} << "eleves" << QByteArray("eleve") << eleve;
        // The pause keeps the caption of the screen it came from: the exercise caption here, the
        // pupils' one when the flag is clicked there.
        QTest::newRow("drapeau du choix") << QStringList{"elev4", "drap"} << "pause" << QByteArray("fin") << exo;
        QTest::newRow("livre vers le choix")
            << QStringList{"elev4", "drap", "livre"} << "choix4" << QByteArray("choiexe") << exo;
        QTest::newRow("exercice") << QStringList{"elev1", "exe3"} << "exercice1" << QByteArray("c1r2?") << exo;
        QTest::newRow("exercice de phrases") << QStringList{"elev5", "exe2"} << "exercice5" << QByteArray("p") << exo;
        QTest::newRow("perroquet à l'exercice")
            << QStringList{"elev1", "exe3", "perrot"} << "exercice1" << QByteArray("c1r2?") << exo;
        QTest::newRow("drapeau de l'exercice")
            << QStringList{"elev5", "exe2", "drap"} << "pause" << QByteArray("fin") << exo;
        // The book leads back to the exercise list, not into the interrupted exercise.
        QTest::newRow("livre après l'exercice")
            << QStringList{"elev5", "exe2", "drap", "livre"} << "choix5" << QByteArray("choiexe") << exo;
        QTest::newRow("flèche après une pause")
            << QStringList{"elev0", "exe1", "drap", "livre", "fleche"} << "eleves" << QByteArray("eleve") << eleve;
    }
    void parcours()
    {
        QFETCH(QStringList, clics);
        QFETCH(QString, attendu);
        QFETCH(QByteArray, son);
        QFETCH(QString, legende);
        Banc b;
        b.hasard.suite = {0};  // the first item drawn is record 0 of the exercise
        Tprincipale& w = b.creer();
        w.show();
        // The timer's handler is called directly instead of waiting for it; the row without clicks
        // checks the screen this leaves.
        w.Timer1Timer();
        const auto m = controles(w);
        for (const QString& c : clics) {
            // A click must land on a control the child could see at that moment. isVisible() also
            // needs the window shown, hence show() above.
            QVERIFY2(m.value(c)->isVisible(), qPrintable(c));
            Banc::cliquer(m.value(c));
        }
        QCOMPARE(visibles(w), ecran(attendu));
        QCOMPARE(w.Label1->caption(), legende);
        // Centred on a width of 792 with integer division: a label 201 wide sits at 295.
        QCOMPARE(w.Label1->x(), (792 - w.Label1->width()) / 2);
        const QByteArray dernier = b.lecteur.dernier();
        if (son.endsWith('?')) {
            // "c1r2?" loses its last character and accepts any sound starting with "sons\c1r2",
            // such as c1r20.
            QVERIFY2(dernier.startsWith("sons\\" + son.chopped(1)), dernier.constData());
            QCOMPARE(b.lecteur.joues.at(b.lecteur.joues.size() - 2), QByteArray("sons\\clique.mp3"));
        } else if (son == "p") {
            // The pattern wants exactly three digits, as in "sons\p016.mp3". The sound just before
            // it must be the spoken instruction.
            QVERIFY2(QRegularExpression("^sons\\\\p\\d\\d\\d\\.mp3$").match(QString::fromLatin1(dernier)).hasMatch(),
                     dernier.constData());
            QCOMPARE(b.lecteur.joues.at(b.lecteur.joues.size() - 2), QByteArray("sons\\choisim.mp3"));
        } else {
            QCOMPARE(dernier, "sons\\" + son + ".mp3");
        }
        QVERIFY2(b.erreurs.isEmpty(), qPrintable(b.erreurs.join('\n')));
    }

    // The parrot of category 5 says the instruction, then the current sentence again.
    void perroquet_phrase()
    {
        Banc b;
        Tprincipale& w = b.eleves();
        Banc::cliquer(w.elev5);
        Banc::cliquer(w.exe1);
        // The sentence is noted before the list is cleared, so that the list then holds just what
        // the parrot's click plays.
        const QByteArray phrase = b.lecteur.dernier();
        b.lecteur.joues.clear();
        Banc::cliquer(w.perrot);
        QCOMPARE(b.lecteur.joues, (QList<QByteArray>{"sons\\choisim.mp3", phrase}));
    }

    // Each category places its boxes by its own width, whatever was played
    // before: every category after every other one, and after an exercise
    // begun there (one window per category, walked through all the others).
    void cases_par_categorie_data()
    {
        QTest::addColumn<int>("categorie");
        QTest::addColumn<int>("largeur");
        QTest::addColumn<QList<int>>("gauches");
        // The gaps are (792 - 3 * width) / 4. Width 104 gives 120, so the boxes start at 120, 344
        // and 568; width 154 gives 82 after truncation, so 82, 318 and 554.
        for (int k : {0, 1, 2, 5}) QTest::addRow("catégorie %d", k) << k << 104 << QList<int>{120, 344, 568};
        for (int k : {3, 4}) QTest::addRow("catégorie %d", k) << k << 154 << QList<int>{82, 318, 554};
    }
    void cases_par_categorie()
    {
        QFETCH(int, categorie);
        QFETCH(int, largeur);
        QFETCH(QList<int>, gauches);
        Banc b;
        Tprincipale& w = b.eleves();
        // The same window serves all six passes, so a position left over from an earlier category
        // would show. The pass where avant equals categorie replays the category after itself.
        for (int avant = 0; avant < 6; ++avant) {
            Banc::cliquer(w.eleves()[size_t(avant)]);
            Banc::cliquer(w.exe1);
            // Flag, book and arrow lead from the exercise to the pause, the list and then the
            // pupils, where the next pupil can be clicked.
            Banc::cliquer(w.drap);
            Banc::cliquer(w.livre);
            Banc::cliquer(w.fleche);
            Banc::cliquer(w.eleves()[size_t(categorie)]);
            Banc::cliquer(w.exe1);
            for (int k = 0; k < 3; ++k)
                QVERIFY2(w.mots()[size_t(k)]->geometry() == QRect(gauches[k], 191, largeur, 54),
                         qPrintable(QStringLiteral("après la catégorie %1, case %2").arg(avant).arg(k + 1)));
            // Checked in all categories, though the label shows only in category 5.
            QCOMPARE(w.Label2->y(), 299);
            // Back to the pupils, where the next pass begins.
            Banc::cliquer(w.drap);
            Banc::cliquer(w.livre);
            Banc::cliquer(w.fleche);
        }
        QVERIFY2(b.erreurs.isEmpty(), qPrintable(b.erreurs.join('\n')));
    }

    void bulles()
    {
        Banc b;
        Tprincipale& w = b.eleves();
        Banc::cliquer(w.elev0);
        // The text is compared exactly, including the space before the first comma.
        QCOMPARE(w.exe1->toolTip(), QStringLiteral("a ,b, c, d, e, f, g, h, i, j"));
        Banc::cliquer(w.fleche);
        Banc::cliquer(w.elev5);
        QCOMPARE(w.choix->caption(), QStringLiteral("Phrases à compléter"));
        QCOMPARE(w.exe1->toolTip(), QStringLiteral("je, la, me, avec, les, c'est, le, sur, est, trop"));
        // Category 0 gives its tenth button a tooltip, so coming from there the last five must be
        // emptied, not just hidden.
        for (int k = 5; k < 10; ++k) QVERIFY(w.exercices()[size_t(k)]->toolTip().isEmpty());
        Banc::cliquer(w.fleche);
        Banc::cliquer(w.elev0);
        // Returning to category 0 must bring back its own lists after category 5 replaced them.
        QCOMPARE(w.exe2->toolTip(), QStringLiteral("k ,l, m, n, o, p, q, r, s, t"));
        QCOMPARE(w.exe10->toolTip(), QStringLiteral("n, N, p, P, r, R, s, S, t, T"));
        QCOMPARE(w.choix->x(), (792 - w.choix->width()) / 2);
    }
};

// Supplies main() and the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestEcrans)
#include "test_ecrans.moc"
