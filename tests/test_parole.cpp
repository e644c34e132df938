// SPDX-License-Identifier: GPL-3.0-or-later
// What happens to input while the voice speaks, without a window: the policy
// table, and sequences that really wait for a recording the test ends by hand.
#include "engine/parole.h"
#include "plateforme/erreur.h"
#include "sound/lecteur.h"

#include <QTest>

namespace {
// Holds every recording until the test ends it.
struct LecteurTenu : Lecteur
{
    QList<QByteArray> joues;
    quint64 dernier = 0;
    void finir() { entendu(dernier); }

protected:
    void demarrer(const QByteArray& programme, quint64 numero) override
    {
        joues << programme;
        dernier = numero;
    }
    void couper() override {}
};
}  // namespace

Q_DECLARE_METATYPE(Entree)
Q_DECLARE_METATYPE(Sort)

class TestParole : public QObject
{
    Q_OBJECT
    LecteurTenu lecteur;
    QStringList faits;

    // A handler that says `nom`, then notes its end.
    Parole::Sequence dire(const QByteArray& nom)
    {
        return [this, nom]() -> QCoro::Task<> { return direEtNoter(nom); };
    }
    QCoro::Task<> direEtNoter(QByteArray nom)
    {
        co_await lecteur.fin(lecteur.commencer(nom));
        faits << QString::fromLatin1(nom);
    }

private slots:
    void init()
    {
        lecteur.arreter();
        lecteur.joues.clear();
        faits.clear();
    }

    void politique_data()
    {
        QTest::addColumn<Entree>("entree");
        QTest::addColumn<Sort>("auRepos");
        QTest::addColumn<Sort>("pendantLaVoix");
        QTest::newRow("image réponse") << Entree::reponse << Sort::maintenant << Sort::ecarte;
        QTest::newRow("perroquet") << Entree::perroquet << Sort::maintenant << Sort::ecarte;
        QTest::newRow("élève, exercice, drapeau…") << Entree::controle << Sort::maintenant << Sort::differe;
        QTest::newRow("menu") << Entree::menu << Sort::maintenant << Sort::differe;
        QTest::newRow("tic") << Entree::tic << Sort::maintenant << Sort::differe;
    }
    void politique()
    {
        QFETCH(Entree, entree);
        QFETCH(Sort, auRepos);
        QFETCH(Sort, pendantLaVoix);
        QCOMPARE(Parole::politique(entree, false), auRepos);
        QCOMPARE(Parole::politique(entree, true), pendantLaVoix);
    }

    // Between two chained recordings of one handler nothing else starts; what
    // was deferred runs after, in its order; a dropped answer never runs.
    void une_sequence_a_la_fois()
    {
        Parole p;
        auto deuxSons = [this]() -> QCoro::Task<> { return deux(); };
        QCOMPARE(p.demander(Entree::controle, deuxSons), Sort::maintenant);
        QVERIFY(p.occupee());
        QCOMPARE(lecteur.joues, QList<QByteArray>{"a"});
        QCOMPARE(p.demander(Entree::reponse, dire("reponse")), Sort::ecarte);
        QCOMPARE(p.demander(Entree::tic, dire("tic")), Sort::differe);
        QCOMPARE(p.demander(Entree::controle, dire("eleve")), Sort::differe);
        lecteur.finir();  // "a" heard: the same handler goes on with "b"
        QCOMPARE(lecteur.joues, (QList<QByteArray>{"a", "b"}));
        lecteur.finir();
        QCOMPARE(faits, QStringList{QStringLiteral("ab")});
        QCOMPARE(lecteur.joues.last(), QByteArray("tic"));  // then the tick's handler
        lecteur.finir();
        QCOMPARE(lecteur.joues.last(), QByteArray("eleve"));
        lecteur.finir();
        QVERIFY(!p.occupee());
        QCOMPARE(faits, (QStringList{"ab", "tic", "eleve"}));
        QVERIFY(!lecteur.joues.contains("reponse"));
    }
    QCoro::Task<> deux()
    {
        co_await lecteur.fin(lecteur.commencer("a"));
        co_await lecteur.fin(lecteur.commencer("b"));
        faits << QStringLiteral("ab");
    }

    // A deferred click whose control is gone by then does nothing.
    void differe_plus_valable()
    {
        Parole p;
        p.demander(Entree::controle, dire("a"));
        bool visible = true;
        p.demander(Entree::controle, dire("cache"), [&] { return visible; });
        p.demander(Entree::controle, dire("b"));
        visible = false;
        lecteur.finir();
        QCOMPARE(lecteur.joues, (QList<QByteArray>{"a", "b"}));
        lecteur.finir();  // "b" heard before its policy goes: nothing awaits a dead sequence
        QVERIFY(!p.occupee());
    }

    // A handler that fails is reported; what waits still runs.
    void erreur_puis_suite()
    {
        QStringList erreurs;
        const Rapporteur ancien = installerRapporteur([&](const QString& m) { erreurs << m; });
        Parole p;
        p.demander(Entree::controle, dire("a"));
        p.demander(Entree::controle, [] { return echouer(); });
        p.demander(Entree::controle, dire("b"));
        lecteur.finir();
        QCOMPARE(erreurs, QStringList{QStringLiteral("« x » illisible")});
        QCOMPARE(lecteur.joues, (QList<QByteArray>{"a", "b"}));
        lecteur.finir();
        QVERIFY(!p.occupee());
        installerRapporteur(ancien);
    }
    static QCoro::Task<> echouer()
    {
        throw KimErreur(QStringLiteral("« x » illisible"));
        co_return;
    }

    // The window closes while a handler awaits its voice: the voice stops, the
    // handler's later steps are dropped, nothing that waited runs.
    void arret()
    {
        Parole p;
        p.demander(Entree::controle, [this]() -> QCoro::Task<> { return deux(); });
        p.demander(Entree::tic, dire("tic"));
        p.arreter();
        lecteur.arreter();
        QVERIFY(!p.occupee());
        QCOMPARE(lecteur.joues, QList<QByteArray>{"a"});
        QVERIFY(faits.isEmpty());
        QCOMPARE(p.demander(Entree::controle, dire("apres")), Sort::ecarte);
    }
};

QTEST_MAIN(TestParole)
#include "test_parole.moc"
