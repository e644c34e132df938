// SPDX-License-Identifier: GPL-3.0-or-later
// The child's path on the real board, in-process with a notebook behind it and
// the exercise's clock injected: items missed show in the notebook window under
// « À revoir » with what they were confused with; the still mark points at the
// suggested pupil and exercise; once three items are due the next day, the
// category's « Révision » plays them, each beside the picture it was confused
// with, and it is kept in the notebook.
#include "carnet/carnet.h"
#include "carnet/fenetrecarnet.h"
#include "commun.h"
#include "parcours/revision.h"

#include <QSet>
#include <QSignalSpy>

namespace {
struct Rate
{
    QString texte, confondu;
};

// One exercise of the category's list played through its list, the first
// `manques` items missed once each (the picture beside the right one clicked).
QList<Rate> jouer(Tprincipale& w, int exercice, int manques)
{
    Banc::cliquer(w.exercices()[size_t(exercice - 1)]);
    QList<Rate> rates;
    for (int item = 0; item < 10; ++item) {
        const Exercice& m = w.exercice();
        if (item < manques) {
            const quint16 faux = quint16((m.bonne() + 1) % 3);
            rates << Rate{QString::fromLatin1(m.images()[m.bonne()]), QString::fromLatin1(m.images()[faux])};
            Banc::cliquer(w.mots()[faux]);
        }
        Banc::cliquer(w.mots()[m.bonne()]);
    }
    return rates;
}

FenetreCarnet* ouvrirCarnet(Tprincipale& w)
{
    w.Carnetdeprogres1Click();
    return w.findChild<FenetreCarnet*>();
}
}  // namespace

class TestRevision : public QObject
{
    Q_OBJECT
private slots:
    void rates_puis_revision()
    {
        QTemporaryDir d;
        Carnet carnet(d.path());
        Banc b;
        QDateTime maintenant(QDate(2026, 3, 2), QTime(10, 0));
        Tprincipale& w = b.creer();
        w.exercice().horloge = [&maintenant] { return maintenant; };
        w.brancherCarnet(&carnet);
        w.show();
        w.premier = false;
        w.Timer1Timer();
        // A new child: the first exercise of the letters is suggested, on its pupil.
        QVERIFY(w.suggestion->isVisible());
        QCOMPARE(w.suggestion->geometry().center(), w.elev0->geometry().center());

        Banc::cliquer(w.elev2);
        QVERIFY(!w.suggestion->isVisible());  // another category's list
        QVERIFY(w.revision->isHidden());
        const QList<Rate> rates = jouer(w, 1, 2);
        QCOMPARE(rates.size(), 2);
        QCOMPARE(w.exercice().ecran(), Ecran::eleves);
        QCOMPARE(carnet.nombreExercices(), 1);

        // The adult reads both misses and what each was taken for.
        FenetreCarnet* f = ouvrirCarnet(w);
        QVERIFY(f);
        const QString texte = f->parcoursAffiche().join(QLatin1Char('\n'));
        for (const Rate& r : rates)
            QVERIFY2(texte.contains(QStringLiteral("%1 ← %2 (1 fois), le 03/03").arg(r.texte, r.confondu)),
                     qPrintable(texte));
        QVERIFY(texte.contains(QStringLiteral("À revoir")));
        f->accept();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // A third miss the same day: still nothing due today, no « Révision ».
        Banc::cliquer(w.elev2);
        const QList<Rate> encore = jouer(w, 2, 1);
        const QList<Rate> tous = rates + encore;
        Banc::cliquer(w.elev2);
        QVERIFY(w.revision->isHidden());
        Banc::cliquer(w.fleche);

        // The next day the three are due: the choice is on the list, and plays them.
        maintenant = maintenant.addDays(1);
        Banc::cliquer(w.elev2);
        QVERIFY(w.revision->isVisible());
        b.lecteur.joues.clear();
        QSignalSpy fini(&w.exercice(), &Exercice::exerciceFini);
        Banc::cliquer(w.revision);
        // The review's prompt first, then the usual instruction and the item.
        QCOMPARE(b.lecteur.joues.value(0), QByteArray("sons\\revoir.mp3"));
        QCOMPARE(b.lecteur.joues.value(1), QByteArray("sons\\clique.mp3"));
        QSet<QString> demandes;
        for (int item = 0; item < 3; ++item) {
            const Exercice& m = w.exercice();
            QVERIFY(m.enRevision());
            const QString asked = QString::fromLatin1(m.images()[m.bonne()]);
            demandes << asked;
            QStringList autres;
            for (quint16 k = 0; k < 3; ++k)
                if (k != m.bonne()) autres << QString::fromLatin1(m.images()[k]);
            for (const Rate& r : tous)
                if (r.texte == asked) QVERIFY2(autres.contains(r.confondu), qPrintable(autres.join(' ')));
            Banc::cliquer(w.mots()[m.bonne()]);
        }
        QCOMPARE(demandes, (QSet<QString>{tous[0].texte, tous[1].texte, tous[2].texte}));
        QCOMPARE(fini.count(), 1);
        QCOMPARE(w.exercice().ecran(), Ecran::eleves);
        // Kept like any exercise, as the review; its items went up a box.
        const Historique h = carnet.historique(w.enfant());
        QCOMPARE(h.size(), 3);
        QCOMPARE(h.last().exercice, k_exerciceRevision);
        QCOMPARE(h.last().items.size(), 3);
        for (const ItemARevoir& i : boitesRevision(h)) QCOMPARE(i.boite, 2);
        Banc::cliquer(w.elev2);
        QVERIFY(w.revision->isHidden());
        QVERIFY(b.erreurs.isEmpty());
    }
};

QTEST_MAIN(TestRevision)
#include "test_revision.moc"
