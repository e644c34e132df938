// SPDX-License-Identifier: GPL-3.0-or-later
// Input that comes while the voice speaks, on the real window with a player the
// test lets go by hand: clicks, double-clicks and ticks really arrive during a
// handler's sequence. On the answer pictures and the parrot such a click answers
// a screen the child had not seen or heard yet: it is dropped. Every other
// control and the ticks wait and act after, if their control is still shown.
#include "commun.h"

namespace {
const QList<QByteArray> k_eloges = {"sons\\ocbien.mp3", "sons\\super.mp3", "sons\\genial.mp3", "sons\\cjuste.mp3"};
const QList<QByteArray> k_corrections = {"sons\\faux.mp3", "sons\\trompe.mp3", "sons\\passa.mp3", "sons\\recomm.mp3"};

// As the system sends a double-click: press, release, double-click, release.
void doubleClic(QWidget* w)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(2, 2));
    QTest::mouseDClick(w, Qt::LeftButton, {}, QPoint(2, 2));
    QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(2, 2));
}

// Lets the voice go until it is silent: every handler reaches its end.
void toutLiberer(LecteurEnregistreur& l)
{
    for (int k = 0; k < 100 && l.parle(); ++k) l.liberer();
    QVERIFY(!l.parle());
}

// Category 2, exercise 3, first item: record 0 in mo1, mo2 and mo3 the distractors.
Tprincipale& exercice(Banc& b)
{
    Tprincipale& w = b.eleves();
    w.dansantes = false;
    Banc::cliquer(w.elev2);
    b.hasard.suite = {0, 0, 1, 1, 2, 2};
    Banc::cliquer(w.exe3);
    b.lecteur.joues.clear();
    b.lecteur.retenir = true;
    return w;
}
}  // namespace

class TestRetenus : public QObject
{
    Q_OBJECT
private slots:
    // The second click of a double-click on the right picture comes during the
    // praise: it answers neither this item again nor the next one, whatever
    // that item's picture under the pointer is.
    void double_clic_juste_data()
    {
        QTest::addColumn<unsigned>("bonneSuivante");
        QTest::newRow("sur la bonne image de l'item suivant") << 0u;
        QTest::newRow("sur une autre image de l'item suivant") << 1u;
    }
    void double_clic_juste()
    {
        QFETCH(unsigned, bonneSuivante);
        Banc b;
        Tprincipale& w = exercice(b);
        // Praise; item 3 (the third of those left after item 0) with its right
        // picture in slot bonneSuivante.
        b.hasard.suite = {0, 2, bonneSuivante, bonneSuivante == 0 ? 1u : 0u, 1, 2, 2};
        doubleClic(w.mo1);
        QVERIFY(b.lecteur.parle());
        QVERIFY(k_eloges.contains(b.lecteur.dernier()));
        toutLiberer(b.lecteur);
        QCOMPARE(w.exercice().numitem(), quint16(2));
        QCOMPARE(w.exercice().tirage(), quint16(3));
        QCOMPARE(w.exercice().erreurs(), quint16(0));
        QCOMPARE(w.exercice().fautes(), quint16(0));
        QCOMPARE(b.lecteur.joues.size(), 3);  // praise, "clique", the word: once
        QVERIFY(w.n1->isVisible() && w.n2->isHidden());

        // A click made after the prompt is judged.
        b.lecteur.retenir = false;
        Banc::cliquer(w.mots()[w.exercice().bonne()]);
        QCOMPARE(w.exercice().numitem(), quint16(3));
        QVERIFY(w.n2->isVisible());
        QVERIFY(b.erreurs.isEmpty());
    }

    // A double-click on a wrong picture is one wrong answer, and so is a press
    // made during the correction and let go after it.
    void double_clic_faux_data()
    {
        QTest::addColumn<bool>("relacheAvant");
        QTest::newRow("double-clic") << true;
        QTest::newRow("appui pendant la correction, relâché après") << false;
    }
    void double_clic_faux()
    {
        QFETCH(bool, relacheAvant);
        Banc b;
        Tprincipale& w = exercice(b);
        QTest::mouseClick(w.mo2, Qt::LeftButton, {}, QPoint(2, 2));
        QVERIFY(k_corrections.contains(b.lecteur.dernier()));
        if (relacheAvant) {
            QTest::mouseDClick(w.mo2, Qt::LeftButton, {}, QPoint(2, 2));
            QTest::mouseRelease(w.mo2, Qt::LeftButton, {}, QPoint(2, 2));
            toutLiberer(b.lecteur);
        } else {
            QTest::mousePress(w.mo2, Qt::LeftButton, {}, QPoint(2, 2));
            toutLiberer(b.lecteur);
            QTest::mouseRelease(w.mo2, Qt::LeftButton, {}, QPoint(2, 2));
        }
        QCOMPARE(w.exercice().erreurs(), quint16(1));
        QCOMPARE(w.exercice().fautes(), quint16(1));
        QCOMPARE(b.lecteur.joues.size(), 1);
        // The next click counts.
        b.lecteur.retenir = false;
        Banc::cliquer(w.mo3);
        QCOMPARE(w.exercice().erreurs(), quint16(2));
    }

    // A whole exercise of letters as young children play it: every picture
    // double-clicked, left to right, until the right one. The second click of
    // each comes while the answer is said: it neither answers the next item nor
    // counts a second wrong answer; each mark has the colour of the wrong
    // pictures tried, and the marks of the items not reached stay hidden.
    void double_clics_tout_un_exercice()
    {
        Banc b;
        Tprincipale& w = b.eleves();
        Banc::cliquer(w.elev0);
        Banc::cliquer(w.exe1);
        b.lecteur.retenir = true;
        int fautes = 0;
        for (int item = 1; item <= 10; ++item) {
            const QString ou = QStringLiteral("item %1").arg(item);
            int faux = 0;
            bool trouve = false;
            for (int essai = 0; essai < 3 && !trouve; ++essai) {
                doubleClic(w.mots()[size_t(essai)]);
                toutLiberer(b.lecteur);
                trouve = item < 10 ? w.notes()[size_t(item - 1)]->isVisible() : w.elev0->isVisible();
                if (!trouve) ++faux;
            }
            QVERIFY2(trouve, qPrintable(ou + QStringLiteral(" : aucune image n'est la bonne")));
            fautes += faux;
            if (item == 10) break;
            QCOMPARE(w.exercice().fautes(), quint16(fautes));
            QCOMPARE(w.exercice().numitem(), quint16(item + 1));
            const QString attendue = faux == 0   ? QStringLiteral("vert")
                                     : faux == 1 ? QStringLiteral("jaune")
                                                 : QStringLiteral("rouge");
            QCOMPARE(teinte(w.notes()[size_t(item - 1)]), attendue);
            for (int k = item; k < 10; ++k) QVERIFY2(w.notes()[size_t(k)]->isHidden(), qPrintable(ou));
        }
        QVERIFY(w.elev0->isVisible());
        for (KimImage* m : w.mots()) QVERIFY(m->isHidden());
        QCOMPARE(b.lecteur.joues.count("sons\\finexe.mp3"), 1);
        QVERIFY(b.erreurs.isEmpty());
    }

    // The flag clicked during the parrot's prompt pauses once the prompt is over.
    void drapeau_attend_son_tour()
    {
        Banc b;
        Tprincipale& w = exercice(b);
        Banc::cliquer(w.perrot);
        QCOMPARE(b.lecteur.dernier(), QByteArray("sons\\clique.mp3"));
        Banc::cliquer(w.drap);
        QVERIFY(w.livre->isHidden());  // not between the instruction and the word
        b.lecteur.liberer();
        QVERIFY(b.lecteur.dernier() != "sons\\fin.mp3");
        QVERIFY(w.livre->isHidden());
        toutLiberer(b.lecteur);
        QVERIFY(w.livre->isVisible());
        QVERIFY(w.mo1->isHidden());
        QCOMPARE(b.lecteur.dernier(), QByteArray("sons\\fin.mp3"));
    }

    // A child waiting for help clicks the parrot ten times: the clicks made while
    // a prompt plays are dropped, the next one after it is answered.
    void perroquet_dix_fois()
    {
        Banc b;
        Tprincipale& w = exercice(b);
        Banc::cliquer(w.perrot);
        for (int k = 0; k < 10; ++k) Banc::cliquer(w.perrot);
        toutLiberer(b.lecteur);
        QCOMPARE(b.lecteur.joues.count("sons\\clique.mp3"), 1);
        Banc::cliquer(w.perrot);
        QCOMPARE(b.lecteur.joues.count("sons\\clique.mp3"), 2);
        toutLiberer(b.lecteur);
    }

    // Two pupils clicked in a row: the second click waits for the first one's
    // prompt, and then does nothing, its pupil being hidden by then.
    void eleve_cache_entre_temps()
    {
        Banc b;
        Tprincipale& w = b.eleves();
        b.lecteur.retenir = true;
        Banc::cliquer(w.elev1);
        Banc::cliquer(w.elev3);
        Banc::cliquer(w.fleche);  // shown by the first handler: it waits and acts
        toutLiberer(b.lecteur);
        QCOMPARE(w.exercice().typeexe(), quint16(1));
        QCOMPARE(b.lecteur.joues, (QList<QByteArray>{"sons\\choiexe.mp3", "sons\\eleve.mp3"}));
        QVERIFY(w.elev3->isVisible());
    }

    // The reveal's tick that falls due during the welcome sound acts after it.
    void tic_pendant_l_accueil()
    {
        Banc b;
        Tprincipale& w = b.creer();
        w.show();
        b.lecteur.retenir = true;
        w.parole().demander(Entree::tic, [&w] { return w.appidle(); });
        QCOMPARE(b.lecteur.dernier(), QByteArray("sons\\manege.mp3"));
        w.Timer1->start(0);
        QTRY_VERIFY(!w.Timer1->isActive());
        QTest::qWait(20);
        QVERIFY(w.elev0->isHidden());
        toutLiberer(b.lecteur);
        QVERIFY(w.elev0->isVisible());
        QCOMPARE(b.lecteur.joues, (QList<QByteArray>{"sons\\manege.mp3", "sons\\eleve.mp3"}));
        QVERIFY(!w.premier);
    }

    // The window closes while a prompt plays: the voice stops, the handler's
    // later steps and what waited are dropped.
    void fermeture_pendant_la_voix()
    {
        Banc b;
        Tprincipale& w = exercice(b);
        Banc::cliquer(w.perrot);
        Banc::cliquer(w.drap);
        w.close();
        QVERIFY(!b.lecteur.parle());
        QCOMPARE(b.lecteur.joues, QList<QByteArray>{"sons\\clique.mp3"});
        QVERIFY(w.livre->isHidden());
    }
};

QTEST_MAIN(TestRetenus)
#include "test_retenus.moc"
