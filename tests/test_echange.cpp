// SPDX-License-Identifier: GPL-3.0-or-later
// The notebook between machines: the ids given by the migration, export and
// import with the merge rules, files that must change nothing, a program
// killed in the middle of an import, and the class grid with its view and CSV.
#include "carnet/carnet.h"
#include "carnet/fenetrecarnet.h"
#include "contenu_base.h"
#include "echange/classe.h"
#include "echange/echange.h"
#include "echange/fenetreclasse.h"
#include "engine/marques.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <tuple>

namespace {
// Kept in 64 bits because tests multiply it by day numbers: 100 days come to 8,640,000,000 ms,
// past what an int holds.
const qint64 k_jour = 24LL * 3600 * 1000;
// A fixed morning in local time. The plays written by jouer and the evaluation times given to
// grilleClasse are offsets from it, so they do not move with the day the tests run.
const qint64 k_debut = QDateTime(QDate(2026, 9, 7), QTime(9, 0)).toMSecsSinceEpoch();

// Builds a finished exercise from one error count per item, so the length of `erreurs` is the
// number of items. With category 0 and {1, 0, ...}, item 0 asks "c0m0" with the images c0m0, c0m1
// and c0m2, holds one wrong answer "c0m1", and the total passed to remarqueFinale is 1. The texts
// depend on the category and the position, not on the exercise number.
ExerciceFini exercice(int cat, int exe, const QList<int>& erreurs, qint64 finMs)
{
    ExerciceFini e;
    e.categorie = cat;
    e.exercice = exe;
    e.fin = QDateTime::fromMSecsSinceEpoch(finMs);
    // The start is derived from the end, so the duration is 90 seconds whatever end time the test
    // asks for.
    e.debut = e.fin.addSecs(-90);
    e.erreurs = erreurs;
    int f = 0;
    for (int n : erreurs) f += n;
    // Each item with its texts, as the notebook keeps them: item k asks "c<cat>m<k>".
    for (int k = 0; k < int(erreurs.size()); ++k) {
        ItemJoue i;
        i.categorie = cat;
        i.exercice = exe;
        i.texte = QStringLiteral("c%1m%2").arg(cat).arg(k);
        // The asked text comes first, so images[1] differs from it and can stand as the wrong
        // answer repeated below, once per error.
        i.images = {i.texte, QStringLiteral("c%1m%2").arg(cat).arg(k + 1),
                    QStringLiteral("c%1m%2").arg(cat).arg(k + 2)};
        for (int n = 0; n < erreurs[k]; ++n) i.fautes << i.images[1];
        i.delaiMs = 1500;
        e.items << i;
    }
    e.remarque = QLatin1String(remarqueFinale(quint16(f)));
    return e;
}

// Ten items with no error. The parentheses matter: braces would make a list of the two numbers 10
// and 0.
const QList<int> k_sansFaute(10, 0);

// The child of that name, made if need be: the default child is renamed first.
qint64 enfant(Carnet& c, const QString& nom)
{
    // The match is on the exact name and the first one wins, so with two namesakes in a notebook
    // this gives the one listed first.
    for (const Enfant& e : c.enfants())
        if (e.nom == nom) return e.id;
    const QList<Enfant> l = c.enfants();
    // Only a lone child without a name is taken over. Once an import has added a second child, the
    // unnamed one stays: this is where the "Enfant 1:0" of the overlapping case in fusion_data
    // comes from.
    if (l.size() == 1 && l.first().nom.isEmpty()) {
        c.renommerEnfant(l.first().id, nom);
        return l.first().id;
    }
    return c.ajouterEnfant(nom);
}

// `n` exercises for a child, a day apart from `jour` on.
void jouer(Carnet& c, const QString& nom, int n, int jour)
{
    // Looked up once before the loop. The call may rename the default child or add one, so even
    // jouer with n = 0 would leave the child in the notebook.
    const qint64 id = enfant(c, nom);
    // Categories cycle through 0 to 5 and exercises through 1 to 5, so the first 30 plays are all
    // different pairs: n = 3 gives (0,1), (1,2), (2,3). The extra k milliseconds make the offset
    // within the day differ too. A failed QVERIFY leaves this helper only; the calling test goes
    // on.
    for (int k = 0; k < n; ++k)
        QVERIFY(c.enregistrer(id, exercice(k % 6, 1 + k % 5, k_sansFaute, k_debut + (jour + k) * k_jour + k)));
}

// Each child as "name:exercises", in the notebook's order.
QStringList sommes(const Carnet& c)
{
    // The total comes from the grid's play counts, not from a count of rows, and nomAffiche
    // supplies a label for a child without a name. Tests compare the whole list, so a child too
    // many or an order changed also fails.
    QStringList l;
    for (const Enfant& e : c.enfants()) {
        int n = 0;
        for (const CaseCarnet& k : c.grille(e.id)) n += k.fois;
        l << QStringLiteral("%1:%2").arg(nomAffiche(e)).arg(n);
    }
    return l;
}

// Runs SQL on a file through a connection of its own.
void executer(const QString& fichier, const QStringList& sql)
{
    {
        // The inner block destroys the query and the database handle before removeDatabase, which
        // Qt requires: removing a connection still in use leaves its queries invalid. Opening
        // creates the file when it does not exist, which version_plus_ancienne counts on.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("main-test"));
        db.setDatabaseName(fichier);
        QVERIFY(db.open());
        QSqlQuery q(db);
        for (const QString& s : sql) QVERIFY2(q.exec(s), qPrintable(s));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("main-test"));
}

// Returns the path of the file written, named `nom` plus the exchange extension. Tests exporting
// several times into one folder pass different names to keep each stage's file apart.
QString exporter(const Carnet& c, const QTemporaryDir& d, const QString& nom = QStringLiteral("export"))
{
    const QString f = d.filePath(nom + extensionEchange());
    const BilanEchange b = exporterCarnet(c, f);
    // QVERIFY2 contains a bare return, which does not compile in a function returning a QString,
    // hence the lambda. A failure is recorded but the path is still returned.
    [&] { QVERIFY2(b.ok, qPrintable(b.erreur)); }();
    return f;
}
}

// Most tests use two notebooks in temporary folders, `a` for home and `b` for school, and a third
// folder `cle` that carries the files between them. Results are checked at two levels: sommes for
// who has how many exercises, and contenu taken before and after for an import that must change
// nothing.
class TestEchange : public QObject
{
    Q_OBJECT
private slots:
    // Rows kept before ids existed get one each, all different; the notebook
    // keeps its version at the program's.
    void migration_donne_des_ids()
    {
        // The old notebook is built by hand under the name Carnet looks for in its folder, so that
        // the plain constructor further down finds it and migrates it.
        QTemporaryDir d;
        const QString f = d.filePath(QLatin1String(Carnet::nomFichier));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("ancien"));
            db.setDatabaseName(f);
            QVERIFY(db.open());
            QVERIFY(Carnet::appliquerEtapes(db, 0, 1));
            QSqlQuery q(db);
            // Marks the file as being at version 1, so opening it still has the later steps to
            // apply.
            QVERIFY(q.exec(QStringLiteral("PRAGMA user_version = 1")));
            QVERIFY(q.exec(QStringLiteral("INSERT INTO enfants (nom) VALUES (''), ('Léo')")));
            // The owner alternates between children 1 and 2, so each gets 25 exercises and the
            // migration has rows of both to fill.
            for (int k = 0; k < 50; ++k)
                QVERIFY(q.exec(QStringLiteral("INSERT INTO exercices (enfant, categorie, exercice, debut, fin, "
                                              "erreurs, fautes, remarque) VALUES (%1, 0, 1, 0, %2, '0', 0, 'tbien')")
                                   .arg(1 + k % 2)
                                   .arg(k)));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("ancien"));
        Carnet c(d.path());
        QVERIFY(c.ouvert());
        QCOMPARE(c.nombreExercices(), 50);
        QSqlQuery q(c.base());
        QVERIFY(q.exec(QStringLiteral("PRAGMA user_version")) && q.next());
        QCOMPARE(q.value(0).toInt(), Carnet::versionSchema);
        // The form of a random UUID, version 4: the third group starts with 4 and the fourth with
        // 8, 9, a or b. Braces and capitals are refused, and fichier_refuse expects an import to
        // reject a malformed id.
        static const QRegularExpression forme(
            QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
        // One set for both tables: a repeated id would shrink it. The 52 expected are 2 children
        // and 50 exercises, so no id may be shared even between a child and an exercise.
        QSet<QString> vus;
        for (const char* t : {"enfants", "exercices"}) {
            QVERIFY(q.exec(QStringLiteral("SELECT uuid FROM %1").arg(QLatin1String(t))));
            while (q.next()) {
                QVERIFY2(forme.match(q.value(0).toString()).hasMatch(), qPrintable(q.value(0).toString()));
                vus << q.value(0).toString();
            }
        }
        QCOMPARE(vus.size(), 52);
        // A child or an exercise written afterwards gets its own at once.
        const qint64 zoe = c.ajouterEnfant(QStringLiteral("Zoé"));
        QVERIFY(c.enregistrer(zoe, exercice(1, 2, k_sansFaute, k_debut)));
        // The 50 migrated exercises and the new one make 51 distinct ids. A row without an id, or
        // with a copied one, would give less.
        QVERIFY(q.exec(QStringLiteral("SELECT COUNT(DISTINCT uuid) FROM exercices WHERE uuid IS NOT NULL")) &&
                q.next());
        QCOMPARE(q.value(0).toInt(), 51);
        for (const Enfant& e : c.enfants()) QVERIFY(forme.match(e.uuid).hasMatch());
    }

    void fusion_data()
    {
        // `cas` is the key fusion tests to prepare the two notebooks; the row name is only a
        // label. In every row `a` starts with three exercises of one child, and the counts
        // describe the last import into `b`.
        QTest::addColumn<QString>("cas");
        QTest::addColumn<QStringList>("apres");  // the notebook here after the import
        QTest::addColumn<int>("nouveaux");
        QTest::addColumn<int>("ajoutes");
        QTest::addColumn<int>("connus");
        QTest::addColumn<QStringList>("gardes");
        const QStringList aucun;
        QTest::newRow("disjoints") << "disjoints" << QStringList{"Léo:3", "Zoé:2"} << 1 << 3 << 0 << aucun;
        QTest::newRow("chevauchants") << "chevauchants" << QStringList{"Enfant 1:0", "Léo:6"} << 0 << 2 << 3 << aucun;
        QTest::newRow("même fichier deux fois") << "deux fois" << QStringList{"Léo:3", "Zoé:2"} << 0 << 0 << 3 << aucun;
        QTest::newRow("même nom, autre id : à part")
            << "homonyme" << QStringList{"Léo:2", "Léo:3"} << 1 << 3 << 0 << QStringList{"Léo"};
        QTest::newRow("même nom, autre id : réunis") << "réunis" << QStringList{"Léo:5"} << 0 << 3 << 0 << aucun;
        QTest::newRow("réunis, la fois suivante") << "réunis ensuite" << QStringList{"Léo:7"} << 0 << 2 << 3 << aucun;
    }
    void fusion()
    {
        QFETCH(QString, cas);
        QFETCH(QStringList, apres);
        QTemporaryDir maison, ecole, cle;
        Carnet a(maison.path()), b(ecole.path());
        jouer(a, QStringLiteral("Léo"), 3, 0);
        // Left empty unless the case sets it, and importerCarnet then has nobody to ask about a
        // namesake. The "homonyme" row expects both children to be kept and the name to be listed
        // in gardesAPart.
        std::function<bool(const ImportCarnet::Homonyme&)> joindre;
        if (cas == "disjoints" || cas == "deux fois") jouer(b, QStringLiteral("Zoé"), 2, 0);
        if (cas == "homonyme" || cas == "réunis" || cas == "réunis ensuite") jouer(b, QStringLiteral("Léo"), 2, 10);
        if (cas == "réunis" || cas == "réunis ensuite")
            joindre = [](const ImportCarnet::Homonyme& h) { return h.nom == QStringLiteral("Léo"); };
        // Traced: b receives 3 exercises, then a plays 2 more (5 in its file) and b plays 1 (4 in
        // all). The next import meets 3 it knows and adds 2, which makes the 6 of the row.
        if (cas == "chevauchants") {
            // School got Léo from home once, then each played on.
            QVERIFY(importerCarnet(b, exporter(a, cle, QStringLiteral("premier"))).ok);
            jouer(a, QStringLiteral("Léo"), 2, 5);
            jouer(b, QStringLiteral("Léo"), 1, 6);
        }
        // The first of the two imports. Nothing is played in between, so the second finds its 3
        // exercises already known and must leave the notebook identical.
        if (cas == "deux fois") QVERIFY(importerCarnet(b, exporter(a, cle, QStringLiteral("premier"))).ok);
        if (cas == "réunis ensuite") {
            QVERIFY(importerCarnet(b, exporter(a, cle, QStringLiteral("premier")), joindre).ok);
            jouer(a, QStringLiteral("Léo"), 2, 20);
            // Remembered: nobody is asked again.
            joindre = [](const ImportCarnet::Homonyme&) -> bool {
                // The inner lambda gives QFAIL a void function to return from; the outer one must
                // return a bool. Being called at all is the failure here.
                [] { QFAIL("la question est posée de nouveau"); }();
                return false;
            };
        }
        const QString f = exporter(a, cle);
        // Taken after every preparation step and just before the import under test; earlier, it
        // would also record changes made by the preparation.
        const QString avant = contenu(b.base());
        const BilanEchange r = importerCarnet(b, f, joindre);
        QVERIFY2(r.ok, qPrintable(r.erreur));
        QCOMPARE(sommes(b), apres);
        QTEST(r.enfantsNouveaux, "nouveaux");
        QTEST(r.exercices, "ajoutes");
        QTEST(r.exercicesConnus, "connus");
        QTEST(r.gardesAPart, "gardes");
        if (cas == "deux fois") QCOMPARE(contenu(b.base()), avant);  // nothing at all changed
        QVERIFY(r.resume(f).contains(QDir::toNativeSeparators(f)));
        if (!r.gardesAPart.isEmpty()) QVERIFY(r.resume(f).contains(QStringLiteral("gardé à part")));
    }

    // A join is remembered both ways: the other machine, given this one's
    // notebook back, finds its child by the alias and asks nothing.
    void alias_voyage()
    {
        // Traced: b joins its 2 exercises with the 3 from home and has 5; its file then brings a
        // the 2 it lacks. The second callback answers false, so a question asked by mistake would
        // also keep the children apart and break the expected sums.
        QTemporaryDir maison, ecole, cle;
        Carnet a(maison.path()), b(ecole.path());
        jouer(a, QStringLiteral("Léo"), 3, 0);
        jouer(b, QStringLiteral("Léo"), 2, 10);
        QVERIFY(importerCarnet(b, exporter(a, cle, QStringLiteral("1")), [](auto&) { return true; }).ok);
        bool demande = false;
        const BilanEchange r = importerCarnet(a, exporter(b, cle, QStringLiteral("2")), [&demande](auto&) {
            demande = true;
            return false;
        });
        QVERIFY2(r.ok, qPrintable(r.erreur));
        QVERIFY(!demande);
        QCOMPARE(sommes(a), QStringList{"Léo:5"});
        QCOMPARE(sommes(b), QStringList{"Léo:5"});
    }

    // The latest rename and the latest choices win, whichever side they are on.
    void le_plus_recent_gagne_data()
    {
        // The four numbers are milliseconds added to k_debut. "Ici" is the importing notebook b,
        // "La" the file coming from a. Name and choices carry separate dates, so each can come
        // from a different side, and on equal dates the importing side stays.
        QTest::addColumn<qint64>("nomIci");
        QTest::addColumn<qint64>("nomLa");
        QTest::addColumn<qint64>("choixIci");
        QTest::addColumn<qint64>("choixLa");
        QTest::addColumn<QString>("nom");
        QTest::addColumn<int>("manuelle");
        QTest::newRow("tout vient du fichier") << 1LL << 2LL << 1LL << 2LL << "Léonard" << 1;
        QTest::newRow("tout reste ici") << 2LL << 1LL << 2LL << 1LL << "Léo" << 0;
        QTest::newRow("le nom du fichier, les choix d'ici") << 1LL << 2LL << 2LL << 1LL << "Léonard" << 0;
        QTest::newRow("même moment : ici reste") << 2LL << 2LL << 2LL << 2LL << "Léo" << 0;
    }
    void le_plus_recent_gagne()
    {
        QFETCH(qint64, nomIci);
        QFETCH(qint64, nomLa);
        QFETCH(qint64, choixIci);
        QFETCH(qint64, choixLa);
        QTemporaryDir maison, ecole, cle;
        Carnet a(maison.path()), b(ecole.path());
        jouer(a, QStringLiteral("Léo"), 1, 0);
        // The child must first be known on both sides under one id; otherwise the second import
        // would add a new child instead of settling two versions of the same one.
        QVERIFY(importerCarnet(b, exporter(a, cle, QStringLiteral("1"))).ok);
        // Row ids belong to each notebook, so the same child is looked up on both sides. This must
        // come before the rename: afterwards enfant would not find the old name in a and would add
        // another child.
        const qint64 la = enfant(a, QStringLiteral("Léo")), ici = enfant(b, QStringLiteral("Léo"));
        // The two sides get different values for `manuelle`, so the result tells which one won,
        // but the same for `bruitage`, which must be 1 either way. Only a sets the contacteur, so
        // b keeps -1 for it and for its speed.
        QVERIFY(a.renommerEnfant(la, QStringLiteral("Léonard")));
        QVERIFY(a.reglerEnfant(la, true, true));
        QVERIFY(a.reglerContacteur(la, true, 2500));
        QVERIFY(b.reglerEnfant(ici, false, true));
        // Replaces the dates left by the calls above with those of the row. Without this the
        // winner would depend on the order and speed of the calls, and a tie could not be tested.
        for (auto [c, id, n, ch] : {std::tuple(&a, la, nomLa, choixLa), std::tuple(&b, ici, nomIci, choixIci)}) {
            QSqlQuery q(c->base());
            QVERIFY(q.exec(QStringLiteral("UPDATE enfants SET nom_modifie = %1, choix_modifies = %2 WHERE id = %3")
                               .arg(k_debut + n)
                               .arg(k_debut + ch)
                               .arg(id)));
        }
        const BilanEchange r = importerCarnet(b, exporter(a, cle, QStringLiteral("2")));
        QVERIFY2(r.ok, qPrintable(r.erreur));
        QCOMPARE(b.enfants().size(), 2);  // with the default child, never named here
        // Found again by row id, since its name may just have changed.
        Enfant leo;
        for (const Enfant& e : b.enfants())
            if (e.id == ici) leo = e;
        QTEST(leo.nom, "nom");
        QTEST(leo.manuelle, "manuelle");
        QCOMPARE(leo.bruitage, 1);
        // The way the child plays travels with the other choices.
        QCOMPARE(leo.contacteur, leo.manuelle == 1 ? 1 : -1);
        QCOMPARE(leo.defilement, leo.manuelle == 1 ? 2500 : -1);
        // An import reports a rename only when the name here really changed: the list is empty
        // exactly when the old name stays.
        QCOMPARE(r.renommes.isEmpty(), leo.nom == QStringLiteral("Léo"));
    }

    // Choosing a child again, its options unchanged, dates no change: it would
    // win over a real change made on the other machine.
    void choix_inchanges_non_dates()
    {
        QTemporaryDir d;
        Carnet c(d.path());
        const qint64 id = enfant(c, QStringLiteral("Léo"));
        QVERIFY(c.reglerEnfant(id, true, false));
        QSqlQuery q(c.base());
        // Five milliseconds after the epoch is a date no current clock would write, so any new
        // dating by the calls below shows up as a value other than 5.
        QVERIFY(q.exec(QStringLiteral("UPDATE enfants SET choix_modifies = 5, nom_modifie = 5")));
        QVERIFY(c.reglerEnfant(id, true, false));
        // The contacteur has never been set, so the first of these calls is a real change and may
        // date it. The mark is therefore put back to 5 before the third, identical call, the one
        // being judged.
        QVERIFY(c.reglerContacteur(id, false, 1500) && c.reglerContacteur(id, false, 1500));
        QVERIFY(q.exec(QStringLiteral("UPDATE enfants SET choix_modifies = 5")));
        QVERIFY(c.reglerContacteur(id, false, 1500));
        QVERIFY(c.renommerEnfant(id, QStringLiteral("Léo")));
        QVERIFY(q.exec(QStringLiteral("SELECT choix_modifies, nom_modifie FROM enfants")) && q.next());
        QCOMPARE(q.value(0).toLongLong(), 5LL);
        QCOMPARE(q.value(1).toLongLong(), 5LL);
        // "Nothing to change" and "no such child" must stay distinct: the repeated calls above
        // return true, while an unknown id returns false.
        QVERIFY(!c.reglerEnfant(id + 100, true, false));
        QVERIFY(!c.renommerEnfant(id + 100, QStringLiteral("Léo")));
        QVERIFY(!c.reglerContacteur(id + 100, false, 1500));
    }

    // Home and school each play, the notebook goes both ways: both end the same.
    void aller_retour()
    {
        // Traced: b takes 4 exercises and has 4 and 3; then b plays 2 and a plays 1. Import 2
        // gives a those 2 and the other child's 3, so 7 and 3; import 3 gives b the one it lacked.
        // Each default child was renamed by jouer, so neither notebook holds an unnamed one.
        QTemporaryDir maison, ecole, cle;
        Carnet a(maison.path()), b(ecole.path());
        jouer(a, QStringLiteral("Léo"), 4, 0);
        jouer(b, QStringLiteral("Zoé"), 3, 0);
        QVERIFY(importerCarnet(b, exporter(a, cle, QStringLiteral("1"))).ok);
        jouer(b, QStringLiteral("Léo"), 2, 30);
        jouer(a, QStringLiteral("Léo"), 1, 40);
        QVERIFY(importerCarnet(a, exporter(b, cle, QStringLiteral("2"))).ok);
        QVERIFY(importerCarnet(b, exporter(a, cle, QStringLiteral("3"))).ok);
        const QStringList attendu{"Léo:7", "Zoé:3"};
        QCOMPARE(sommes(a), attendu);
        QCOMPARE(sommes(b), attendu);
        // Day 100 is later than every play, and both grids get the same moment: what is due for
        // review depends on the time given, so two clock readings could differ.
        const QDateTime t = QDateTime::fromMSecsSinceEpoch(k_debut + 100 * k_jour);
        const QList<LigneClasse> ga = grilleClasse(a, t), gb = grilleClasse(b, t);
        QCOMPARE(ga.size(), 2);
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(ga[i].nom, gb[i].nom);
            for (int c = 0; c < 6; ++c) QCOMPARE(texteCase(ga[i].categories[c]), texteCase(gb[i].categories[c]));
        }
        // The chart runs by time, not by when rows came: Léo's last is from home, day 40.
        const QList<ExerciceCourbe> d = b.derniers(enfant(b, QStringLiteral("Léo")));
        // The exact comparison on the next line works because jouer adds k milliseconds and a
        // single play has k = 0.
        QCOMPARE(d.size(), 7);
        QCOMPARE(d.last().fin.toMSecsSinceEpoch(), k_debut + 40 * k_jour);
        // Only the chosen children travel.
        const QString seul = cle.filePath(QStringLiteral("seul") + extensionEchange());
        // The optional list takes row ids of the exporting notebook, so the child is looked up in
        // a. The counts reported cover what was written, not the whole notebook.
        const BilanEchange e = exporterCarnet(a, seul, {enfant(a, QStringLiteral("Zoé"))});
        QVERIFY(e.ok);
        QCOMPARE(e.enfants, 1);
        QCOMPARE(e.exercices, 3);
    }

    // A bad file: a message naming it, and the notebook here exactly as it was.
    void fichier_refuse_data()
    {
        // `cas` selects how the file is made or damaged, and `message` is the fragment the error
        // must contain. Some fragments name the table and column, so refusing for another reason
        // does not pass.
        QTest::addColumn<QString>("cas");
        QTest::addColumn<QString>("message");
        QTest::newRow("absent") << "absent"
                                << "introuvable";
        QTest::newRow("vide") << "vide"
                              << "vide";
        QTest::newRow("texte") << "texte"
                               << "n'est pas un carnet";
        QTest::newRow("autre base") << "autre base"
                                    << "n'est pas un carnet";
        QTest::newRow("table en plus") << "table en plus"
                                       << "n'est pas un carnet";
        QTest::newRow("déclencheur en plus") << "déclencheur"
                                             << "n'est pas un carnet";
        QTest::newRow("version plus récente") << "futur"
                                              << "version plus récente";
        QTest::newRow("catégorie hors bornes") << "catégorie"
                                               << "exercices, colonne categorie";
        QTest::newRow("id mal formé") << "uuid"
                                      << "identifiant mal formé";
        QTest::newRow("prénom trop long") << "prénom"
                                          << "prénom trop long";
        QTest::newRow("texte au lieu d'un nombre") << "type"
                                                   << "nombre attendu";
        QTest::newRow("renvoi à un enfant absent") << "orphelin"
                                                   << "ligne absente";
        QTest::newRow("abîmé") << "abîmé"
                               << "abîmé";
    }
    void fichier_refuse()
    {
        QFETCH(QString, cas);
        QFETCH(QString, message);
        QTemporaryDir maison, ecole, cle;
        Carnet a(maison.path()), b(ecole.path());
        jouer(a, QStringLiteral("Léo"), 3, 0);
        jouer(b, QStringLiteral("Zoé"), 2, 0);
        QString f = cle.filePath(QStringLiteral("x") + extensionEchange());
        // Captures `f` by reference, so it writes to whatever path `f` holds when called.
        const auto ecrire = [&f](const QByteArray& octets) {
            QFile w(f);
            QVERIFY(w.open(QIODevice::WriteOnly));
            w.write(octets);
        };
        // The first three cases make a file from nothing and "absent" makes none. The rest start
        // from a valid export that is then spoiled, so that a single defect is what gets it
        // refused.
        if (cas == "vide") ecrire({});
        else if (cas == "texte") ecrire(QByteArray("pas un carnet\n").repeated(100));
        else if (cas == "autre base") executer(f, {QStringLiteral("CREATE TABLE t (x)"), "PRAGMA user_version = 2"});
        else if (cas != "absent") f = exporter(a, cle);
        // One defect per case. The "type" case works because SQLite keeps text it cannot convert
        // even in a numeric column; "orphelin" switches foreign keys off first, so that the UPDATE
        // is not itself refused.
        const QStringList sql =
            cas == "table en plus" ? QStringList{"CREATE TABLE items2 (x)"}
            : cas == "déclencheur" ? QStringList{"CREATE TRIGGER t AFTER INSERT ON enfants BEGIN SELECT 1; END"}
            : cas == "futur" ? QStringList{QStringLiteral("PRAGMA user_version = %1").arg(Carnet::versionSchema + 1)}
            : cas == "catégorie" ? QStringList{"UPDATE exercices SET categorie = 9 WHERE id = 2"}
            : cas == "uuid"      ? QStringList{"UPDATE exercices SET uuid = 'x' WHERE id = 2"}
            : cas == "prénom"    ? QStringList{QStringLiteral("UPDATE enfants SET nom = '%1'").arg(QString(200, 'a'))}
            : cas == "type"      ? QStringList{"UPDATE exercices SET fautes = 'beaucoup' WHERE id = 3"}
            : cas == "orphelin"
                ? QStringList{"PRAGMA foreign_keys = OFF", "UPDATE exercices SET enfant = 99 WHERE id = 3"}
                : QStringList{};
        if (!sql.isEmpty()) executer(f, sql);
        // The 300 extra plays make the file large enough to be damaged in its middle. Bytes 12288
        // to 20479 are overwritten while the header at the start stays intact, so the file still
        // looks like a database and the damage has to be found further in. ReadWrite keeps the
        // existing content, where WriteOnly would truncate it.
        if (cas == "abîmé") {
            jouer(a, QStringLiteral("Léo"), 300, 10);
            f = exporter(a, cle, QStringLiteral("gros"));
            QFile w(f);
            QVERIFY(w.open(QIODevice::ReadWrite));
            QVERIFY(w.size() > 6 * 4096);
            w.seek(3 * 4096);
            w.write(QByteArray(2 * 4096, '\x5a'));
        }
        // Read once all the damage is done and the writing QFile is closed. A file that cannot be
        // opened counts as empty, which lets the "absent" case go through the same comparison at
        // the end.
        const QByteArray octets = [&f] {
            QFile r(f);
            return r.open(QIODevice::ReadOnly) ? r.readAll() : QByteArray();
        }();
        const QString avant = contenu(b.base());
        const BilanEchange r = importerCarnet(b, f);
        QVERIFY(!r.ok);
        QVERIFY2(r.erreur.contains(message), qPrintable(r.erreur));
        // The error gives the absolute path with the system's separators, so the expected text is
        // built the same way.
        QVERIFY2(r.erreur.contains(QDir::toNativeSeparators(QFileInfo(f).absoluteFilePath())), qPrintable(r.erreur));
        QCOMPARE(contenu(b.base()), avant);
        QCOMPARE(sommes(b), QStringList{"Zoé:2"});
        // The file itself is left as it came.
        QFile r2(f);
        QCOMPARE(r2.open(QIODevice::ReadOnly) ? r2.readAll() : QByteArray(), octets);
    }

    // A notebook file of an older version (here a whole notebook copied from a
    // machine not yet updated) is migrated in a copy and merged; the file stays as it was.
    void version_plus_ancienne()
    {
        QTemporaryDir ecole, cle;
        const QString f = cle.filePath(QStringLiteral("ancien") + extensionEchange());
        // Creates the file and marks it version 1 before its tables exist. The rows come last, as
        // they need the tables built by appliquerEtapes.
        executer(f, {"PRAGMA user_version = 1"});
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("v1"));
            db.setDatabaseName(f);
            QVERIFY(db.open());
            QVERIFY(Carnet::appliquerEtapes(db, 0, 1));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("v1"));
        // `erreurs` holds one count per item separated by spaces, and `fautes` their sum: '1 0'
        // goes with 1. These rows have no ids, which the migration of the copy has to supply
        // before the merge.
        executer(f, {"INSERT INTO enfants (nom) VALUES ('Léo')",
                     "INSERT INTO exercices (enfant, categorie, exercice, debut, fin, erreurs, fautes, remarque)"
                     " VALUES (1, 0, 1, 0, 1000, '0 0', 0, 'tbien'), (1, 2, 3, 0, 2000, '1 0', 1, 'tbien')"});
        QFile lu(f);
        QVERIFY(lu.open(QIODevice::ReadOnly));
        const QByteArray octets = lu.readAll();
        // Closed before the import so that no handle is held on the file meanwhile; the same
        // object is opened again afterwards to compare the bytes.
        lu.close();
        Carnet b(ecole.path());
        enfant(b, QStringLiteral("Zoé"));
        const BilanEchange r = importerCarnet(b, f);
        QVERIFY2(r.ok, qPrintable(r.erreur));
        // The imported child comes first although it was added last: the list follows the names,
        // not the order of creation.
        QCOMPARE(sommes(b), (QStringList{"Léo:2", "Zoé:0"}));
        QVERIFY(lu.open(QIODevice::ReadOnly));
        QCOMPARE(lu.readAll(), octets);
    }

    // A program killed after some rows of an import, before its commit, leaves
    // the notebook as it was; the same import run to its end changes it.
    void arret_brutal_pendant_import_data()
    {
        // Number of rows after which the program stops itself, passed through the environment; 0
        // sets no variable and lets the import finish. Both stopping points are below the 60
        // exercises in the file.
        QTest::addColumn<int>("apres");
        QTest::newRow("tué après 5 lignes") << 5;
        QTest::newRow("tué après 40 lignes") << 40;
        QTest::newRow("jusqu'au bout") << 0;
    }
    void arret_brutal_pendant_import()
    {
        QFETCH(int, apres);
        const QString programme = QStringLiteral(KIMBALO_BUILD "/kimbalo");
        if (!QFile::exists(programme)) QSKIP("programme kimbalo absent");
        QTemporaryDir maison, donnees, cle;
        Carnet a(maison.path());
        jouer(a, QStringLiteral("Léo"), 60, 0);
        const QString f = exporter(a, cle);
        // The program is expected to keep its notebook in "kimbalo" under XDG_DATA_HOME, so
        // preparing this folder and setting that variable makes both work on the same one, away
        // from the user's own.
        const QString dossier = donnees.filePath(QStringLiteral("kimbalo"));
        QString avant;
        {
            // The block closes this notebook before the program starts, so the two never have it
            // open together. The snapshot outlives it for the comparison.
            Carnet b(dossier);
            jouer(b, QStringLiteral("Zoé"), 2, 0);
            avant = contenu(b.base());
        }
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), donnees.path());
        // With neither display variable set, the import has to work from the command line without
        // a desktop session.
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        if (apres) env.insert(QStringLiteral("KIMBALO_ESSAI_ARRET_IMPORT"), QString::number(apres));
        p.setProcessEnvironment(env);
        p.start(programme, {QStringLiteral("--importer-carnet"), f});
        QVERIFY(p.waitForFinished(30000));
        // Opened again only after the process has ended. Rows written without a commit are
        // discarded by SQLite, so what is read here is what a user would find on the next start.
        Carnet b(dossier);
        if (apres) {
            // CrashExit shows that the program really was cut short: a refusal with an error code
            // would also leave the notebook unchanged, but as a normal exit.
            QCOMPARE(p.exitStatus(), QProcess::CrashExit);
            QCOMPARE(contenu(b.base()), avant);
        } else {
            QCOMPARE(p.exitStatus(), QProcess::NormalExit);
            QCOMPARE(p.exitCode(), 0);
            QCOMPARE(sommes(b), (QStringList{"Léo:60", "Zoé:2"}));
        }
    }

    // The class at a glance: mastery from the history, as the path's rules say.
    void grille_de_la_classe()
    {
        QTemporaryDir d;
        Carnet c(d.path());
        // The second name holds a separator, quotes and an equals sign, to exercise the CSV
        // quoting below. Its equals sign is not the first character, so no apostrophe is expected.
        const qint64 leo = enfant(c, QStringLiteral("Léo")), zoe = enfant(c, QStringLiteral("Zoé; \"=1+1\""));
        // Two good plays in a row: acquired; one poor play: in progress.
        QVERIFY(c.enregistrer(leo, exercice(0, 1, k_sansFaute, k_debut)));
        QVERIFY(c.enregistrer(leo, exercice(0, 1, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, k_debut + 1000)));
        // Six errors in ten is a poor play, while the single error above still counts as good.
        // Item "c0m0" is missed in exercises 1 and 2 under the same text, and the review count
        // expected below is 6, not 7.
        QVERIFY(c.enregistrer(leo, exercice(0, 2, {1, 1, 1, 1, 1, 1, 0, 0, 0, 0}, k_debut + 2000)));
        QVERIFY(c.enregistrer(zoe, exercice(5, 3, k_sansFaute, k_debut)));
        // The moment is two days after the plays, late enough for items due one day after a
        // mistake to count.
        const QList<LigneClasse> g = grilleClasse(c, QDateTime::fromMSecsSinceEpoch(k_debut + 2 * k_jour));
        QCOMPARE(g.size(), 2);
        QCOMPARE(g[0].nom, QStringLiteral("Léo"));
        QCOMPARE(g[0].categories[0].acquis, 1);
        QCOMPARE(g[0].categories[0].enCours, 1);
        // Category 0 has ten exercises: one acquired and one in progress leave 8. Category 5 has
        // five, so one started leaves 4, and a single perfect play is not enough to be acquired.
        QCOMPARE(g[0].categories[0].nouveaux, 8);
        QCOMPARE(g[0].categories[1].nouveaux, 10);
        QCOMPARE(g[1].categories[5].enCours, 1);
        QCOMPARE(g[1].categories[5].nouveaux, 4);
        // The six items of the letters missed, due a day later; none elsewhere.
        QCOMPARE(g[0].categories[0].aRevoir, 6);
        QCOMPARE(g[0].categories[1].aRevoir, 0);
        QCOMPARE(g[1].categories[5].aRevoir, 0);

        const QByteArray csv = csvClasse(g);
        // The UTF-8 mark lets spreadsheets recognise the encoding. It takes three bytes, which
        // mid(3) removes before the lines are split.
        QVERIFY(csv.startsWith("\xEF\xBB\xBF"));
        const QStringList lignes = QString::fromUtf8(csv.mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(lignes.size(), 3);
        // One column for the name, then four for each of the six categories: 25 in all. Their
        // order is acquired, in progress, new, to review, as in the 1;1;8;6 checked for the first
        // child.
        QCOMPARE(lignes[0].split(QLatin1Char(';')).size(), 1 + 6 * 4);
        QVERIFY(lignes[0].startsWith(QStringLiteral("Enfant;")));
        QVERIFY(lignes[0].endsWith(QStringLiteral(" : à revoir")));
        QVERIFY2(lignes[1].startsWith(QStringLiteral("Léo;1;1;8;6;0;0;10;0;")), qPrintable(lignes[1]));
        // A « ; » or a quote in a name stays in its field; a formula stays text.
        QVERIFY2(lignes[2].startsWith(QStringLiteral("\"Zoé; \"\"=1+1\"\"\";")), qPrintable(lignes[2]));
        QCOMPARE(csvClasse({LigneClasse{1, QStringLiteral("=SOMME(A1)"), {}}}).mid(3).split('\n').value(1).left(11),
                 QByteArray("'=SOMME(A1)"));
    }

    void vue_classe()
    {
        QTemporaryDir d, sortie;
        Carnet c(d.path());
        jouer(c, QStringLiteral("Léo"), 3, 0);
        jouer(c, QStringLiteral("Zoé"), 1, 0);
        enfant(c, QStringLiteral("Anna"));
        FenetreClasse f(c);
        // One row per child, including the one who has played nothing, and one column per
        // category. Rows follow the names, so the child added last comes first.
        QCOMPARE(f.grille()->rowCount(), 3);
        QCOMPARE(f.grille()->columnCount(), 6);
        QCOMPARE(f.grille()->verticalHeaderItem(0)->text(), QStringLiteral("Anna"));
        QCOMPARE(f.grille()->item(0, 0)->text(), QStringLiteral("0 / 0 / 10"));
        // Of the three plays only the first, k = 0, falls in category 0: nothing acquired, one in
        // progress, nine new.
        QCOMPARE(f.grille()->item(1, 0)->text(), QStringLiteral("0 / 1 / 9"));
        const QString csv = sortie.filePath(QStringLiteral("classe.csv"));
        QVERIFY(f.enregistrerCsv(csv));
        QFile lu(csv);
        QVERIFY(lu.open(QIODevice::ReadOnly));
        // The saved file must match csvClasse byte for byte, its mark and line ends included; a
        // file opened in text mode could alter them on some systems.
        QCOMPARE(lu.readAll(), csvClasse(f.lignes()));
        // The printed page shows every child's name.
        QImage page(1200, 1700, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter p(&page);
        f.dessinerPage(p, page.rect().adjusted(40, 40, -40, -40));
        // The painter must be finished before the image is read.
        p.end();
        int sombres = 0;
        // Every second pixel in both directions gives 600 × 850 samples, enough to tell a drawn
        // page from a blank one.
        for (int y = 0; y < page.height(); y += 2)
            for (int x = 0; x < page.width(); x += 2) sombres += qGray(page.pixel(x, y)) < 128;
        QVERIFY(sombres > 1000);
        // The folder does not exist, so the failure has to come back as false.
        QVERIFY(!f.enregistrerCsv(sortie.filePath(QStringLiteral("absent/classe.csv"))));
    }

    // From the notebook window: the namesake question, and the window shows the
    // merged notebook at once.
    void fenetre_du_carnet()
    {
        QTemporaryDir maison, ecole, cle;
        Carnet a(maison.path()), b(ecole.path());
        jouer(a, QStringLiteral("Léo"), 1, 0);
        jouer(b, QStringLiteral("Léo"), 1, 10);
        FenetreCarnet f(b, enfant(b, QStringLiteral("Léo")));
        // The buttons are found by object name, so renaming one breaks this test even if its label
        // stays the same.
        for (const char* n : {"exporter", "importer", "classe"}) QVERIFY2(f.findChild<QPushButton*>(n), n);
        // Both notebooks hold one play of category 0, exercise 1, the first pair jouer makes. They
        // share this cell, which goes from 1 to 2 once the children are joined.
        QCOMPARE(f.grille()->item(0, 0)->text(), QStringLiteral("1"));
        // The summary box is closed as the adult would.
        QTimer fermer;
        // The box blocks importerFichier, so nothing after that call could close it. The timer
        // fires inside the box's own event loop and tries again every 20 ms until a modal window
        // is there; it must be started before the import.
        connect(&fermer, &QTimer::timeout, [] {
            if (QWidget* w = QApplication::activeModalWidget()) w->close();
        });
        fermer.start(20);
        QStringList demandes;
        const BilanEchange r = f.importerFichier(exporter(a, cle), [&demandes](const ImportCarnet::Homonyme& h) {
            demandes << h.nom;
            return true;
        });
        QVERIFY2(r.ok, qPrintable(r.erreur));
        QCOMPARE(demandes, QStringList{"Léo"});
        QCOMPARE(f.grille()->item(0, 0)->text(), QStringLiteral("2"));
        // The join leaves one child: a second would mean that the answer given was ignored.
        QCOMPARE(b.enfants().size(), 1);
    }

    void nom_du_fichier_data()
    {
        // One child gives its own name to the file, several give "Classe". Characters that cannot
        // stand in a file name become dashes, so "a/b:c" gives "a-b-c", and a leading dot gets
        // "Carnet" before it so that the file is not hidden.
        QTest::addColumn<QStringList>("enfants");
        QTest::addColumn<QString>("nom");
        QTest::newRow("un enfant") << QStringList{"Léo"} << "Léo.carnet-kimbalo";
        QTest::newRow("plusieurs") << QStringList{"Léo", "Zoé"} << "Classe.carnet-kimbalo";
        QTest::newRow("caractères refusés") << QStringList{"a/b:c"} << "a-b-c.carnet-kimbalo";
        QTest::newRow("caché") << QStringList{".x"} << "Carnet.x.carnet-kimbalo";
    }
    void nom_du_fichier()
    {
        QFETCH(QStringList, enfants);
        QTEST(nomFichierEchange(enfants), "nom");
    }

    // An export to a folder that cannot be written leaves nothing there.
    void export_impossible()
    {
        QTemporaryDir d, cle;
        Carnet c(d.path());
        // The folder "absent" is never made, so the file cannot be created there. The final
        // listing also checks that the export did not create the folder itself.
        const QString f = cle.filePath(QStringLiteral("absent/x") + extensionEchange());
        const BilanEchange b = exporterCarnet(c, f);
        QVERIFY(!b.ok);
        QVERIFY(b.erreur.contains(QDir::toNativeSeparators(f)));
        QVERIFY(QDir(cle.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    }
};

// This main creates a full application, which the two windows tested here need: widgets cannot
// exist without one.
QTEST_MAIN(TestEchange)
#include "test_echange.moc"
