// SPDX-License-Identifier: GPL-3.0-or-later
// Before the windows: where the content folder is found, and one program per user
// (a second start knocks on the first; a socket left by a killed one does not block).
#include "app/contenu.h"
#include "app/instance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
void faireContenu(const QString& dossier)
{
    for (const char* sous : {"donnees", "images/anglaise", "sons"}) QDir().mkpath(dossier + '/' + QLatin1String(sous));
}
}  // namespace

class TestLancement : public QObject
{
    Q_OBJECT
private slots:
    // Folders are relative to a temporary root; "" for none found.
    void recherche_data()
    {
        QTest::addColumn<QStringList>("contenus");  // folders made to hold the content
        QTest::addColumn<QStringList>("autres");    // folders made empty or partial
        QTest::addColumn<QString>("courant");
        QTest::addColumn<QString>("programme");
        QTest::addColumn<QString>("trouve");
        QTest::newRow("dossier courant") << QStringList{"build/data", "ailleurs"} << QStringList{} << "ailleurs"
                                         << "build"
                                         << "ailleurs";
        QTest::newRow("courant avant le programme") << QStringList{"build/data", "build"} << QStringList{} << "build"
                                                    << "build"
                                                    << "build";
        QTest::newRow("à côté du programme construit") << QStringList{"build/data"} << QStringList{"maison"} << "maison"
                                                       << "build"
                                                       << "build/data";
        QTest::newRow("installation, lanceur dans bin")
            << QStringList{"usr/share/kimbalo"} << QStringList{"maison"} << "maison"
            << "usr/bin"
            << "usr/share/kimbalo";
        QTest::newRow("installation, programme dans lib/kimbalo")
            << QStringList{"usr/share/kimbalo"} << QStringList{"maison"} << "maison"
            << "usr/lib/kimbalo"
            << "usr/share/kimbalo";
        QTest::newRow("contenu partiel ignoré")
            << QStringList{} << QStringList{"maison/donnees", "build/data/sons"} << "maison"
            << "build"
            << "";
        QTest::newRow("aucun") << QStringList{} << QStringList{"maison", "build"} << "maison"
                               << "build"
                               << "";
    }
    void recherche()
    {
        QFETCH(QStringList, contenus);
        QFETCH(QStringList, autres);
        QFETCH(QString, courant);
        QFETCH(QString, programme);
        QFETCH(QString, trouve);
        QTemporaryDir racine;
        QVERIFY(racine.isValid());
        for (const QString& c : contenus) faireContenu(racine.filePath(c));
        for (const QString& a : autres) QDir().mkpath(racine.filePath(a));
        QDir().mkpath(racine.filePath(courant));
        QDir().mkpath(racine.filePath(programme));
        const QString obtenu = chercherContenu(racine.filePath(courant), racine.filePath(programme));
        QCOMPARE(obtenu, trouve.isEmpty() ? QString() : QDir::cleanPath(racine.filePath(trouve)));
    }

    // The message names every folder looked in, with '/', and how to start.
    void messageIntrouvable()
    {
        const QStringList regardes = dossiersContenuPossibles(QStringLiteral("/home/a"), QStringLiteral("/opt/k/bin"));
        QCOMPARE(regardes, (QStringList{"/home/a", "/opt/k/bin/data", "/opt/k/share/kimbalo", "/opt/share/kimbalo"}));
        const QString m = messageContenuIntrouvable(regardes);
        for (const QString& d : regardes) QVERIFY2(m.contains("\n    " + d), qPrintable(m));
        QVERIFY(m.contains(QStringLiteral("./run.sh")));
        QVERIFY(!m.contains(QLatin1Char('\\')));
    }

    void secondDemarrage()
    {
        QTemporaryDir d;
        const QString chemin = d.filePath(QStringLiteral("kimbalo.sock"));
        InstanceUnique premier(chemin);
        QVERIFY(premier.prendre());
        int demandes = 0;
        premier.surDemande([&demandes] { ++demandes; });
        {
            InstanceUnique second(chemin);
            QVERIFY(!second.prendre());
        }
        QTRY_COMPARE(demandes, 1);
        InstanceUnique troisieme(chemin);
        QVERIFY(!troisieme.prendre());
        QTRY_COMPARE(demandes, 2);
    }

    // A socket file that nobody listens on (its program was killed): the next
    // start takes its place, and a later one knocks on the new one.
    void socketAbandonne()
    {
        QTemporaryDir d;
        const QString chemin = d.filePath(QStringLiteral("kimbalo.sock"));
        {
            const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un a{};
            a.sun_family = AF_UNIX;
            const QByteArray c = QFile::encodeName(chemin);
            std::memcpy(a.sun_path, c.constData(), size_t(c.size()));
            QCOMPARE(::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
            ::close(s);  // bound, never listening, never removed
        }
        QVERIFY(QFile::exists(chemin));
        InstanceUnique nouveau(chemin);
        QVERIFY(nouveau.prendre());
        InstanceUnique apres(chemin);
        QVERIFY(!apres.prendre());
    }

    // The program's end removes its socket: the next start runs at once.
    void finPropre()
    {
        QTemporaryDir d;
        const QString chemin = d.filePath(QStringLiteral("kimbalo.sock"));
        {
            InstanceUnique premier(chemin);
            QVERIFY(premier.prendre());
        }
        QVERIFY(!QFile::exists(chemin));
        InstanceUnique suivant(chemin);
        QVERIFY(suivant.prendre());
    }
};

QTEST_GUILESS_MAIN(TestLancement)
#include "test_lancement.moc"
