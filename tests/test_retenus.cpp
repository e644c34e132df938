// SPDX-License-Identifier: GPL-3.0-or-later
// Clicks made while a sound plays wait for the handler's end. On the answer
// pictures and the parrot such a click answers a screen the child had not seen
// or heard yet: it is dropped. The flag keeps its queued click.
#include "commun.h"

#include <QMouseEvent>

namespace {
// A click as the system queues it while a sound plays: delivered once the
// handler has returned. `relacher` false: the button is still down.
void posterClic(QWidget* w, bool double_ = true, bool relacher = true)
{
    const QPointF p(2, 2), g = w->mapToGlobal(QPointF(2, 2));
    auto evenement = [&](QEvent::Type t, Qt::MouseButtons boutons) {
        QCoreApplication::postEvent(w, new QMouseEvent(t, p, g, Qt::LeftButton, boutons, Qt::NoModifier));
    };
    evenement(QEvent::MouseButtonPress, Qt::LeftButton);
    if (double_) evenement(QEvent::MouseButtonDblClick, Qt::LeftButton);
    if (relacher) evenement(QEvent::MouseButtonRelease, Qt::NoButton);
}

const QList<QByteArray> k_eloges = {"sons\\ocbien.mp3", "sons\\super.mp3", "sons\\genial.mp3", "sons\\cjuste.mp3"};
const QList<QByteArray> k_corrections = {"sons\\faux.mp3", "sons\\trompe.mp3", "sons\\passa.mp3", "sons\\recomm.mp3"};

// Category 2, exercise 3, first item: record 0 in mo1, mo2 and mo3 the distractors.
Tprincipale& exercice(Banc& b)
{
    Tprincipale& w = b.eleves();
    w.dansantes = false;
    Banc::cliquer(w.elev2);
    b.hasard.suite = {0, 0, 1, 1, 2, 2};
    Banc::cliquer(w.exe3);
    b.lecteur.joues.clear();
    return w;
}
}  // namespace

class TestRetenus : public QObject
{
    Q_OBJECT
private slots:
    // The second click of a double-click on the right picture lands on the next
    // item, whatever that item's picture under the pointer is.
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
        // Praise; item 3 with its right picture in slot bonneSuivante.
        b.hasard.suite = {0, 3, bonneSuivante, bonneSuivante == 0 ? 1u : 0u, 1, 2, 2};
        bool poste = false;
        b.lecteur.pendant = [&](const QByteArray& s) {
            if (k_eloges.contains(s) && !std::exchange(poste, true)) posterClic(w.mo1);
        };
        Banc::cliquer(w.mo1);
        b.lecteur.pendant = nullptr;
        QVERIFY(poste);
        QTest::qWait(20);  // nothing left to come
        QCOMPARE(w.numitem, quint16(2));
        QCOMPARE(w.tirage, quint16(3));
        QCOMPARE(w.erreurs, quint16(0));
        QCOMPARE(w.fautes, quint16(0));
        QCOMPARE(b.lecteur.joues.size(), 3);  // praise, "clique", the word: once
        QVERIFY(w.n1->isVisible() && w.n2->isHidden());

        // A click made after the prompt is judged.
        Banc::cliquer(w.mots()[w.bonne]);
        QCOMPARE(w.numitem, quint16(3));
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
        b.lecteur.pendant = [&](const QByteArray& s) {
            if (k_corrections.contains(s)) posterClic(w.mo2, relacheAvant, relacheAvant);
        };
        Banc::cliquer(w.mo2);
        b.lecteur.pendant = nullptr;
        if (!relacheAvant) QTest::mouseRelease(w.mo2, Qt::LeftButton, {}, QPoint(2, 2));
        QTest::qWait(20);
        QCOMPARE(w.erreurs, quint16(1));
        QCOMPARE(w.fautes, quint16(1));
        QCOMPARE(b.lecteur.joues.size(), 1);
        // The next click counts.
        Banc::cliquer(w.mo3);
        QCOMPARE(w.erreurs, quint16(2));
    }

    // The flag acts on the screen it was clicked on: its queued click still pauses.
    void drapeau_attend_son_tour()
    {
        Banc b;
        Tprincipale& w = exercice(b);
        b.lecteur.pendant = [&](const QByteArray& s) {
            if (s == "sons\\clique.mp3") posterClic(w.drap, false);
        };
        Banc::cliquer(w.perrot);
        b.lecteur.pendant = nullptr;
        QTRY_VERIFY(w.livre->isVisible());
        QVERIFY(w.mo1->isHidden());
    }

    // A child waiting for help clicks the parrot ten times: the clicks made while
    // a prompt plays are dropped, the next one after it is answered.
    void perroquet_dix_fois()
    {
        Banc b;
        Tprincipale& w = b.eleves();
        w.dansantes = false;
        Banc::cliquer(w.elev2);
        b.lecteur.joues.clear();
        auto dixClics = [&](const QByteArray& s) {
            if (s == "sons\\clique.mp3")
                for (int k = 0; k < 10; ++k) posterClic(w.perrot, k % 2 == 0);
        };
        b.lecteur.pendant = dixClics;
        Banc::cliquer(w.exe3);  // the item's prompt
        QTest::qWait(20);
        QCOMPARE(b.lecteur.joues.count("sons\\clique.mp3"), 1);
        Banc::cliquer(w.perrot);  // the parrot's own prompt, clicked at again meanwhile
        QTest::qWait(20);
        QCOMPARE(b.lecteur.joues.count("sons\\clique.mp3"), 2);
        b.lecteur.pendant = nullptr;
        Banc::cliquer(w.perrot);
        QCOMPARE(b.lecteur.joues.count("sons\\clique.mp3"), 3);
    }
};

QTEST_MAIN(TestRetenus)
#include "test_retenus.moc"
