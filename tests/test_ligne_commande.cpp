// SPDX-License-Identifier: GPL-3.0-or-later
// The command line: each option's status and message, a notebook carried from
// one folder to another by the two actions with paths relative to the caller's
// folder, and the program itself answering before it needs a display.
#include "app/lignecommande.h"
#include "carnet/carnet.h"
#include "echange/echange.h"
#include "engine/marques.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Runs command lines through executerLigne and compares the returned status, output text and error
// text with what is expected. The table in statuts covers single calls on a fresh notebook, while
// the export and import tests chain calls through a file in a shared temporary folder. The last
// test starts the built program as a separate process. Tests that need relative paths change the
// process's current folder around the calls and put it back before checking, since a failed check
// leaves the method at once.
class TestLigneCommande : public QObject
{
    Q_OBJECT
private slots:
    void statuts_data()
    {
        // Columns sortie and erreurs hold a fragment to look for. An empty one means that the text
        // must be empty, as statuts compares emptiness as well.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("statut");
        QTest::addColumn<QString>("sortie");   // a piece of the standard output
        QTest::addColumn<QString>("erreurs");  // a piece of the standard error
        QTest::newRow("rien") << QStringList{} << k_statutLancer << ""
                              << "";
        QTest::newRow("plein écran") << QStringList{"--plein-ecran"} << k_statutLancer << ""
                                     << "";
        // Arguments meant for Qt must not be taken for unknown options, nor the value "offscreen"
        // for a stray argument.
        QTest::newRow("option de Qt") << QStringList{"-platform", "offscreen", "--plein-ecran"} << k_statutLancer << ""
                                      << "";
        QTest::newRow("aide") << QStringList{"--help"} << 0 << "--importer-carnet FICHIER"
                              << "";
        QTest::newRow("aide courte") << QStringList{"-h"} << 0 << "--exporter-carnet FICHIER [ENFANT…]"
                                     << "";
        QTest::newRow("aide après une option") << QStringList{"--plein-ecran", "--help"} << 0 << "--plein-ecran"
                                               << "";
        QTest::newRow("version") << QStringList{"--version"} << 0 << "Kimbalo 2."
                                 << "";
        QTest::newRow("option inconnue") << QStringList{"--pleinecran"} << k_statutUsage << ""
                                         << "Option inconnue : « --pleinecran ».";
        // A fragment of the help is sought in the error text here, so a usage error prints the
        // options there and leaves the standard output empty.
        QTest::newRow("option inconnue : l'aide suit") << QStringList{"-x"} << k_statutUsage << ""
                                                       << "--importer-voix";
        QTest::newRow("argument seul") << QStringList{"carnet.carnet-kimbalo"} << k_statutUsage << ""
                                       << "Argument inattendu : « carnet.carnet-kimbalo ».";
        QTest::newRow("importer sans fichier") << QStringList{"--importer-carnet"} << k_statutUsage << ""
                                               << "« --importer-carnet » attend un fichier.";
        QTest::newRow("importer deux fichiers") << QStringList{"--importer-carnet", "a", "b"} << k_statutUsage << ""
                                                << "attend un seul fichier";
        QTest::newRow("exporter sans fichier") << QStringList{"--exporter-carnet"} << k_statutUsage << ""
                                               << "« --exporter-carnet » attend un fichier.";
        // The line is well formed and the work itself fails, hence k_statutEchec and not
        // k_statutUsage. The relative name is looked up in the empty folder that statuts makes
        // current.
        QTest::newRow("importer un fichier absent")
            << QStringList{"--importer-carnet", "absent.carnet-kimbalo"} << k_statutEchec << ""
            << "absent.carnet-kimbalo » est introuvable";
        // The notebook folder is new, yet the message lists « Enfant 1 »: a fresh notebook already
        // has one child.
        QTest::newRow("exporter un enfant inconnu")
            << QStringList{"--exporter-carnet", "x", "Personne"} << k_statutEchec << ""
            << "Aucun enfant ne s'appelle « Personne » dans le carnet de progrès ; "
               "ses enfants : « Enfant 1 ».";
        // The voice's actions are its own (their messages are tested with them): here, only that they run.
        QTest::newRow("voix sans dossier") << QStringList{"--importer-voix"} << k_statutUsage << ""
                                           << "";
    }
    void statuts()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, sortie);
        QFETCH(QString, erreurs);
        // Two separate folders, so that whatever the notebook writes in its own does not disturb
        // the check that the caller's folder stays empty.
        QTemporaryDir carnet, ici;
        const QString avant = QDir::currentPath();
        QDir::setCurrent(ici.path());
        const ResultatLigne r = executerLigne(arguments, carnet.path());
        // Restored before the first check: a failing macro returns from the method, and later rows
        // would then start in a temporary folder already removed.
        QDir::setCurrent(avant);
        // QTEST fetches the expected value from the named column itself, which is why statut has
        // no QFETCH above.
        QTEST(r.statut, "statut");
        QVERIFY2(r.sortie.contains(sortie), qPrintable(r.sortie));
        QVERIFY2(r.erreurs.contains(erreurs), qPrintable(r.erreurs));
        // contains("") is true for any text, so a row expecting nothing would pass with unwanted
        // output if emptiness were not compared too.
        QCOMPARE(r.sortie.isEmpty(), sortie.isEmpty());
        QCOMPARE(r.erreurs.isEmpty(), erreurs.isEmpty());
        if (r.statut == k_statutLancer) QVERIFY(r.sortie.isEmpty() && r.erreurs.isEmpty());
        // A failed export leaves no file behind.
        QCOMPARE(QDir(ici.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{});
    }

    // Every option in the one table of the help, each on its line.
    void aide_complete()
    {
        const QString aide = texteAide();
        // The line break and two spaces before the name tie the match to the start of a line; an
        // option merely mentioned in another's description does not count.
        for (const char* o : {"--plein-ecran", "--exporter-carnet", "--importer-carnet", "--exporter-voix",
                              "--importer-voix", "--version", "--help"})
            QVERIFY2(aide.contains(QStringLiteral("\n  %1").arg(QLatin1String(o))), o);
        QVERIFY(aide.contains(QStringLiteral("Statut de sortie")));
    }

    // Home exports Léo with a path relative to its folder, school imports it the same way.
    void exporter_puis_importer()
    {
        QTemporaryDir maison, ecole, cle;
        {
            // The inner block destroys this Carnet before executerLigne is given the same folder,
            // so the export works from what was stored.
            Carnet c(maison.path());
            const qint64 leo = c.enfants().first().id;
            QVERIFY(c.renommerEnfant(leo, QStringLiteral("Léo")));
            // Zoé is there to be left out: the export names one child and must report « 1
            // enfant(s) » although the notebook holds two.
            c.ajouterEnfant(QStringLiteral("Zoé"));
            ExerciceFini e;
            e.categorie = 2;
            e.exercice = 4;
            e.fin = QDateTime::currentDateTime();
            e.debut = e.fin.addSecs(-60);
            e.erreurs = QList<int>(10, 0);
            e.remarque = QStringLiteral("tbien");
            QVERIFY(c.enregistrer(leo, e));
        }
        const QString avant = QDir::currentPath();
        QDir::setCurrent(cle.path());
        // The name given is « léo » for a child called « Léo », so the case is ignored, and the
        // file « leo » gets its extension added.
        const ResultatLigne x = executerLigne(
            {QStringLiteral("--exporter-carnet"), QStringLiteral("leo"), QStringLiteral("léo")}, maison.path());
        const ResultatLigne y =
            executerLigne({QStringLiteral("--importer-carnet"), QStringLiteral("leo.carnet-kimbalo")}, ecole.path());
        // The same file a second time: the child is recognised and the exercise counted as already
        // present, so importing again adds nothing.
        const ResultatLigne z =
            executerLigne({QStringLiteral("--importer-carnet"), QStringLiteral("leo.carnet-kimbalo")}, ecole.path());
        QDir::setCurrent(avant);
        QCOMPARE(x.statut, 0);
        QVERIFY2(x.sortie.contains(QStringLiteral("1 enfant(s) et 1 exercice(s)")), qPrintable(x.sortie));
        QVERIFY(x.sortie.contains(QDir::toNativeSeparators(cle.filePath(QStringLiteral("leo.carnet-kimbalo")))));
        QCOMPARE(y.statut, 0);
        QVERIFY2(y.sortie.contains(QStringLiteral("dont 1 nouveau(x) ; 1 exercice(s) ajouté(s)")),
                 qPrintable(y.sortie));
        QCOMPARE(z.statut, 0);
        QVERIFY2(z.sortie.contains(QStringLiteral("dont 0 nouveau(x) ; 0 exercice(s) ajouté(s), 1 déjà")),
                 qPrintable(z.sortie));
        Carnet c(ecole.path());
        // The child a new notebook starts with, then Léo. A third entry would mean that the second
        // import had created him again.
        QCOMPARE(c.enfants().size(), 2);
        QCOMPARE(c.enfants()[1].nom, QStringLiteral("Léo"));
        QCOMPARE(c.nombreExercices(), 1);
    }

    // From the command line a namesake from elsewhere is kept apart, and said.
    void homonyme_garde_a_part()
    {
        QTemporaryDir maison, ecole, cle;
        // Each notebook renames its own first child, so the two share a name without being the
        // same child. In exporter_puis_importer the second import meets the child that came from
        // the file and merges instead.
        for (const QTemporaryDir* d : {&maison, &ecole}) {
            Carnet c(d->path());
            QVERIFY(c.renommerEnfant(c.enfants().first().id, QStringLiteral("Léo")));
        }
        // An absolute path, so the current folder plays no part here.
        const QString f = cle.filePath(QStringLiteral("x.carnet-kimbalo"));
        QCOMPARE(executerLigne({QStringLiteral("--exporter-carnet"), f}, maison.path()).statut, 0);
        const ResultatLigne r = executerLigne({QStringLiteral("--importer-carnet"), f}, ecole.path());
        QCOMPARE(r.statut, 0);
        QVERIFY2(r.sortie.contains(QStringLiteral("« Léo » du fichier a été gardé à part")), qPrintable(r.sortie));
        QCOMPARE(Carnet(ecole.path()).enfants().size(), 2);
    }

    // The program answers before it opens a display or looks for its content.
    void programme_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("statut");
        QTest::addColumn<QString>("texte");
        QTest::newRow("aide") << QStringList{"--help"} << 0 << "--importer-carnet";
        QTest::newRow("version") << QStringList{"--version"} << 0 << "Kimbalo";
        // The literals 2 and 1 pin the exit codes a calling script sees; statuts compares with the
        // named constants and would not notice a change in their values.
        QTest::newRow("option inconnue") << QStringList{"--nimporte"} << 2 << "Option inconnue";
        QTest::newRow("fichier absent") << QStringList{"--importer-carnet", "absent"} << 1 << "introuvable";
    }
    void programme()
    {
        QFETCH(QStringList, arguments);
        const QString programme = QStringLiteral(KIMBALO_BUILD "/kimbalo");
        // A build without the program skips these rows instead of failing them.
        if (!QFile::exists(programme)) QSKIP("programme kimbalo absent");
        QTemporaryDir donnees, ici;
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Sends the program's data to a temporary folder, away from the notebook of the person
        // running the tests.
        env.insert(QStringLiteral("XDG_DATA_HOME"), donnees.path());
        // With neither display variable nor a platform chosen by the environment, a program that
        // opened its window system first would fail before answering.
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(ici.path());
        p.start(programme, arguments);
        // Also false when the program could not be started; the limit is twenty seconds.
        QVERIFY(p.waitForFinished(20000));
        // Checked first because the exit code means nothing after a crash.
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QTEST(p.exitCode(), "statut");
        QFETCH(QString, texte);
        // Both streams are joined as the table does not say which one carries the text; statuts
        // checks that separation.
        const QString tout = QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError());
        QVERIFY2(tout.contains(texte), qPrintable(tout));
    }
};

// No graphical application is created, so executerLigne has to work without one.
QTEST_GUILESS_MAIN(TestLigneCommande)
#include "test_ligne_commande.moc"
