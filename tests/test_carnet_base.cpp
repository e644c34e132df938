// SPDX-License-Identifier: GPL-3.0-or-later
// The progress notebook: the store on a temporary folder (record and read back,
// the best result, schema creation, damaged files, folders that cannot be
// written, children), and the main window's side (the finished exercise
// recorded once, the stars, « Qui joue ? »).
#include "carnet/carnet.h"
#include "engine/marques.h"
#include "carnet/etoile.h"
#include "carnet/fenetrecarnet.h"
#include "commun.h"
#include "parcours/maitrise.h"
#include "parcours/revision.h"

#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSignalSpy>
#include <QPaintEngine>
#include <climits>
#include <random>

Q_DECLARE_METATYPE(Maitrise)

namespace {
ExerciceFini exercice(int cat, int exe, const QList<int>& erreurs, qint64 finMs = 0)
{
    ExerciceFini e;
    e.categorie = cat;
    e.exercice = exe;
    e.fin = finMs ? QDateTime::fromMSecsSinceEpoch(finMs) : QDateTime::currentDateTime();
    e.debut = e.fin.addSecs(-90);
    e.erreurs = erreurs;
    int f = 0;
    for (int n : erreurs) f += n;
    e.remarque = QLatin1String(remarqueFinale(quint16(f)));
    return e;
}

QList<int> erreursPour(const QString& remarque)
{
    QList<int> e(10, 0);
    if (remarque == "cbien") e[2] = 4;
    if (remarque == "faute") e[9] = 7;
    return e;
}

QString fichier(const QTemporaryDir& d) { return d.filePath(QStringLiteral("carnet.sqlite")); }

QByteArray lire(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

qint64 defaut(const Carnet& c) { return c.enfants().value(0).id; }

// Statements run on the file by another connection, as another program would.
bool executer(const QTemporaryDir& d, const QStringList& instructions)
{
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("dehors"));
        db.setDatabaseName(fichier(d));
        ok = db.open();
        QSqlQuery q(db);
        for (const QString& i : instructions) ok = ok && q.exec(i);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("dehors"));
    return ok;
}

int compter(const QTemporaryDir& d, const QString& requete)
{
    int n = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("compte"));
        db.setDatabaseName(fichier(d));
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(requete) && q.next()) n = q.value(0).toInt();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("compte"));
    return n;
}

// An exercise with its items: item k asks "mot<k>" beside "a<k>" and "b<k>",
// missed once (for "a<k>") when k is in `rates`.
ExerciceFini exerciceAvecItems(int cat, int exe, const QList<int>& rates, qint64 finMs)
{
    QList<int> erreurs(10, 0);
    for (int k : rates) erreurs[k] = 1;
    ExerciceFini e = exercice(cat, exe, erreurs, finMs);
    for (int k = 0; k < 10; ++k) {
        ItemJoue i{cat, exe, QStringLiteral("mot%1").arg(k), {}, {}, 800 + k};
        i.images =
            QStringList{QStringLiteral("a%1").arg(k), QStringLiteral("mot%1").arg(k), QStringLiteral("b%1").arg(k)};
        if (rates.contains(k)) i.fautes << QStringLiteral("a%1").arg(k);
        e.items << i;
    }
    return e;
}

// What a page says: every piece of text painted on it, in order.
class PageLue : public QPaintDevice
{
public:
    QString texte() const { return m_moteur.texte; }
    QPaintEngine* paintEngine() const override { return &m_moteur; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return 1600;
        case PdmHeight: return 2260;
        case PdmWidthMM: return 210;
        case PdmHeightMM: return 297;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 190;
        case PdmDepth: return 32;
        case PdmNumColors: return INT_MAX;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    struct Moteur : QPaintEngine
    {
        QString texte;
        Moteur() : QPaintEngine(QPaintEngine::AllFeatures) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF&, const QTextItem& t) override { texte += t.text(); }
        Type type() const override { return QPaintEngine::User; }
    };
    mutable Moteur m_moteur;
};

// « ou » of the syllables taken for « on » on two days running, the other nine
// right at the first click, each 1.5 s after its prompt (one item without a time).
QList<ExerciceFini> ouPourOn(const QDateTime& premier)
{
    QList<ExerciceFini> l;
    for (int jour = 0; jour < 2; ++jour) {
        ExerciceFini e = exercice(1, 1, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, premier.addDays(jour).toMSecsSinceEpoch());
        for (int k = 0; k < 10; ++k) {
            const QString t = QStringList{"ou", "on", "eau", "an", "or", "en", "ur", "am", "eu", "au"}[k];
            ItemJoue i{1, 1, t, {t, "on", "eau"}, {}, k == 9 ? 0 : 1500};
            if (k == 0) i = ItemJoue{1, 1, "ou", {"on", "ou", "an"}, {"on"}, 1500};
            e.items << i;
        }
        l << e;
    }
    return l;
}

// What the notebook gives back of what was written: the same, to the millisecond.
ExerciceJoue joue(const ExerciceFini& e) { return {e.categorie, e.exercice, e.debut, e.fin, e.items}; }

// A damaged notebook in d: text instead of a database, or a real one with pages overwritten.
void abimer(const QTemporaryDir& d, const QString& cas)
{
    if (cas == "texte") {
        QFile f(fichier(d));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("ceci n'est pas un carnet\n").repeated(200));
        return;
    }
    {
        Carnet c(d.path());
        for (int k = 0; k < 300; ++k) QVERIFY(c.enregistrer(defaut(c), exercice(k % 6, 1 + k % 5, {k, 1, 2})));
    }
    QFile f(fichier(d));
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.size() > 4 * 4096);
    f.seek(2 * 4096);
    f.write(QByteArray(2 * 4096, '\x5a'));
}

// The board revealed, with the notebook behind it.
Tprincipale& revele(Banc& b, Carnet& carnet)
{
    Tprincipale& w = b.creer();
    w.brancherCarnet(&carnet);
    w.show();
    w.premier = false;
    w.Timer1Timer();
    return w;
}

// One whole exercise of the small words, without a wrong click.
void jouerExercice(Tprincipale& w)
{
    Banc::cliquer(w.elev2);
    Banc::cliquer(w.exe1);
    for (int item = 0; item < 10; ++item) Banc::cliquer(w.mots()[w.exercice().bonne()]);
}

// A full disk, for the notebook's own connection only: every new exercise refused.
void remplirDisque(const Carnet& c, bool plein)
{
    for (const QString& n : QSqlDatabase::connectionNames()) {
        QSqlDatabase db = QSqlDatabase::database(n, false);
        if (db.databaseName() != c.chemin()) continue;
        QSqlQuery q(db);
        QVERIFY(q.exec(plein ? QStringLiteral("CREATE TEMP TRIGGER plein BEFORE INSERT ON exercices BEGIN"
                                              " SELECT RAISE(ABORT, 'database or disk is full'); END")
                             : QStringLiteral("DROP TRIGGER plein")));
        return;
    }
    QFAIL("connexion du carnet introuvable");
}

// The buttons of « Qui joue ? » in reading order: rows top to bottom, left to right.
QList<QPushButton*> boutonsQuiJoue(Tprincipale& w)
{
    QList<QPushButton*> l = w.quijoue->findChildren<QPushButton*>();
    std::sort(l.begin(), l.end(),
              [](QPushButton* a, QPushButton* b) { return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x()); });
    return l;
}
}

class TestCarnet : public QObject
{
    Q_OBJECT
private slots:
    void enregistrer_et_relire()
    {
        QTemporaryDir d;
        const qint64 t0 = QDateTime(QDate(2026, 3, 2), QTime(9, 30)).toMSecsSinceEpoch();
        {
            Carnet c(d.path());
            QVERIFY(c.ouvert());
            QVERIFY2(c.avertissement().isEmpty(), qPrintable(c.avertissement()));
            const qint64 moi = defaut(c);
            QVERIFY(moi > 0);
            QVERIFY(c.enregistrer(moi, exercice(2, 4, {0, 1, 0, 0, 2, 0, 0, 0, 0, 0}, t0)));
            QVERIFY(c.enregistrer(moi, exercice(2, 4, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, t0 + 60000)));
            QVERIFY(c.enregistrer(moi, exercice(5, 1, {3, 3, 1, 0, 0, 0, 0, 0, 0, 0}, t0 + 120000)));
            // A child that does not exist gets nothing written.
            QVERIFY(!c.enregistrer(moi + 100, exercice(0, 1, {0}, t0)));
        }
        // Everything is there again after a new start.
        Carnet c(d.path());
        QVERIFY(c.ouvert());
        const qint64 moi = defaut(c);
        QCOMPARE(c.nombreExercices(), 3);
        const QList<CaseCarnet> g = c.grille(moi);
        QCOMPARE(g.size(), 2);
        QCOMPARE(g[0].categorie, 2);
        QCOMPARE(g[0].exercice, 4);
        QCOMPARE(g[0].fois, 2);
        QCOMPARE(g[0].meilleure, QStringLiteral("tbien"));
        QCOMPARE(g[0].derniere.toMSecsSinceEpoch(), t0 + 60000);
        QCOMPARE(g[1].meilleure, QStringLiteral("faute"));
        // Oldest first; one exercise or the whole notebook.
        QCOMPARE(c.fautesRecentes(moi), (QList<int>{3, 0, 7}));
        QCOMPARE(c.fautesRecentes(moi, 2, 4), (QList<int>{3, 0}));
        QCOMPARE(c.fautesRecentes(moi, 2, 5), QList<int>{});
        // The wrong clicks of each item are kept as they came.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("lecture"));
        db.setDatabaseName(fichier(d));
        QVERIFY(db.open());
        {
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("SELECT erreurs, remarque, fin - debut FROM exercices ORDER BY id")));
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toString(), QStringLiteral("0 1 0 0 2 0 0 0 0 0"));
            QCOMPARE(q.value(1).toString(), QStringLiteral("cbien"));
            QCOMPARE(q.value(2).toLongLong(), 90000);
        }
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("lecture"));
    }

    void derniers_vingt()
    {
        QTemporaryDir d;
        Carnet c(d.path());
        const qint64 moi = defaut(c);
        for (int k = 0; k < 25; ++k) QVERIFY(c.enregistrer(moi, exercice(1, 1 + k % 3, {k}, 1000 + k)));
        QList<int> attendu;
        for (int k = 5; k < 25; ++k) attendu << k;
        QCOMPARE(c.fautesRecentes(moi), attendu);
    }

    void meilleur_resultat_data()
    {
        QTest::addColumn<QStringList>("remarques");
        QTest::addColumn<QString>("meilleure");
        QTest::addColumn<QString>("dernier");
        QTest::newRow("une seule faute") << QStringList{"faute"} << "faute"
                                         << "faute";
        QTest::newRow("mieux ensuite") << QStringList{"faute", "cbien"} << "cbien"
                                       << "cbien";
        QTest::newRow("moins bien ensuite") << QStringList{"tbien", "faute", "cbien"} << "tbien"
                                            << "cbien";
        QTest::newRow("très bien au milieu") << QStringList{"cbien", "tbien", "faute"} << "tbien"
                                             << "faute";
        QTest::newRow("cbien contre faute") << QStringList{"cbien", "faute", "faute"} << "cbien"
                                            << "faute";
    }
    // The best result and the last one: a cell can be green while the child fails now.
    void meilleur_resultat()
    {
        QFETCH(QStringList, remarques);
        QFETCH(QString, meilleure);
        QFETCH(QString, dernier);
        QTemporaryDir d;
        Carnet c(d.path());
        const qint64 moi = defaut(c), autre = c.ajouterEnfant(QStringLiteral("Léa"));
        // Another child's better result does not count.
        QVERIFY(c.enregistrer(autre, exercice(3, 7, erreursPour("tbien"))));
        for (const QString& r : remarques) QVERIFY(c.enregistrer(moi, exercice(3, 7, erreursPour(r))));
        const QList<CaseCarnet> g = c.grille(moi);
        QCOMPARE(g.size(), 1);
        QCOMPARE(g[0].meilleure, meilleure);
        QCOMPARE(g[0].dernier, dernier);
        QCOMPARE(g[0].fois, remarques.size());
        // The window shows both: the cell's colour, its dot and its tooltip.
        FenetreCarnet f(c, moi);
        QTableWidgetItem* it = f.grille()->item(3, 6);
        QCOMPARE(it->background().color(), couleurRemarque(meilleure));
        QVERIFY(!it->icon().isNull());
        const QImage pastille = it->icon().pixmap(14, 14).toImage();
        QCOMPARE(QColor(pastille.pixel(7, 7)), couleurRemarque(dernier));
        QVERIFY2(it->toolTip().contains(QStringLiteral("Dernier résultat")), qPrintable(it->toolTip()));
    }

    void remarque_par_fautes_data()
    {
        QTest::addColumn<unsigned>("fautes");
        QTest::addColumn<QString>("remarque");
        for (unsigned f : {0u, 2u}) QTest::addRow("%u", f) << f << "tbien";
        for (unsigned f : {3u, 5u}) QTest::addRow("%u", f) << f << "cbien";
        for (unsigned f : {6u, 400u}) QTest::addRow("%u", f) << f << "faute";
    }
    void remarque_par_fautes()
    {
        QFETCH(unsigned, fautes);
        QFETCH(QString, remarque);
        QCOMPARE(QString::fromLatin1(remarqueFinale(quint16(fautes))), remarque);
    }

    // An empty file, or a database of an older version, is brought to the current schema.
    void migration_data()
    {
        QTest::addColumn<bool>("base");
        QTest::newRow("fichier vide") << false;
        QTest::newRow("base sans schéma") << true;
    }
    void migration()
    {
        QFETCH(bool, base);
        QTemporaryDir d;
        if (base) {
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("ancien"));
                db.setDatabaseName(fichier(d));
                QVERIFY(db.open());
                QSqlQuery q(db);
                QVERIFY(q.exec(QStringLiteral("CREATE TABLE autre (x)")));
                db.close();
            }
            QSqlDatabase::removeDatabase(QStringLiteral("ancien"));
        } else {
            QFile f(fichier(d));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        {
            Carnet c(d.path());
            QVERIFY(c.ouvert());
            QVERIFY2(c.avertissement().isEmpty(), qPrintable(c.avertissement()));
            QCOMPARE(c.enfants().size(), 1);
            QCOMPARE(c.enfants()[0].nom, QString());
            QCOMPARE(c.enfants()[0].manuelle, -1);
            QVERIFY(c.enregistrer(defaut(c), exercice(0, 1, {0})));
        }
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("version"));
            db.setDatabaseName(fichier(d));
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("PRAGMA user_version")) && q.next());
            QCOMPARE(q.value(0).toInt(), Carnet::versionSchema);
            QVERIFY(q.exec(QStringLiteral("PRAGMA journal_mode")) && q.next());
            QCOMPARE(q.value(0).toString(), QStringLiteral("wal"));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("version"));
        // Opening again migrates nothing and keeps the one child.
        Carnet c(d.path());
        QCOMPARE(c.enfants().size(), 1);
        QCOMPARE(c.nombreExercices(), 1);
    }

    // A notebook of the first version (children with their script and click
    // sounds, exercises) keeps all of it and gains the switch and its speed,
    // unset until chosen.
    void migration_depuis_version_1()
    {
        QTemporaryDir d;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("v1"));
            db.setDatabaseName(fichier(d));
            QVERIFY(db.open());
            QSqlQuery q(db);
            for (const char* s :
                 {"CREATE TABLE enfants (id INTEGER PRIMARY KEY, nom TEXT NOT NULL, manuelle INTEGER, bruitage "
                  "INTEGER)",
                  "CREATE TABLE exercices (id INTEGER PRIMARY KEY, enfant INTEGER NOT NULL REFERENCES enfants(id) ON "
                  "DELETE CASCADE, categorie INTEGER NOT NULL, exercice INTEGER NOT NULL, debut INTEGER NOT NULL, fin "
                  "INTEGER NOT NULL, erreurs TEXT NOT NULL, fautes INTEGER NOT NULL, remarque TEXT NOT NULL CHECK "
                  "(remarque IN ('tbien', 'cbien', 'faute')))",
                  "CREATE INDEX exercices_enfant ON exercices (enfant, categorie, exercice)",
                  "INSERT INTO enfants (nom, manuelle, bruitage) VALUES ('', NULL, NULL)",
                  "INSERT INTO enfants (nom, manuelle, bruitage) VALUES ('Zoé', 1, 0)",
                  "INSERT INTO exercices (enfant, categorie, exercice, debut, fin, erreurs, fautes, remarque) "
                  "VALUES (2, 3, 4, 0, 60, '0 0 0 0 0 0 0 0 0 0', 0, 'tbien')",
                  "PRAGMA user_version = 1"})
                QVERIFY2(q.exec(QString::fromUtf8(s)), s);
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("v1"));
        Carnet c(d.path());
        QVERIFY(c.ouvert());
        QVERIFY2(c.avertissement().isEmpty(), qPrintable(c.avertissement()));
        const QList<Enfant> e = c.enfants();
        QCOMPARE(e.size(), 2);
        QCOMPARE(e[1].nom, QStringLiteral("Zoé"));
        QCOMPARE(e[1].manuelle, 1);
        QCOMPARE(e[1].bruitage, 0);
        for (const Enfant& x : e) {
            QCOMPARE(x.contacteur, -1);
            QCOMPARE(x.defilement, -1);
        }
        QCOMPARE(c.nombreExercices(), 1);
        QCOMPARE(c.grille(e[1].id).size(), 1);
        // Each child its own choice; the other children's stay unset.
        QVERIFY(c.reglerContacteur(e[1].id, true, 2500));
        QCOMPARE(c.enfants()[1].contacteur, 1);
        QCOMPARE(c.enfants()[1].defilement, 2500);
        QCOMPARE(c.enfants()[1].manuelle, 1);
        QCOMPARE(c.enfants()[0].contacteur, -1);
        QVERIFY(!c.reglerContacteur(999, true, 1000));
    }

    // A notebook from a later version is left as it is.
    void version_future()
    {
        QTemporaryDir d;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("futur"));
            db.setDatabaseName(fichier(d));
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("PRAGMA user_version = 99")));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("futur"));
        const QByteArray avant = lire(fichier(d));
        Carnet c(d.path());
        QVERIFY(!c.ouvert());
        QVERIFY(c.avertissement().contains(QDir::toNativeSeparators(fichier(d))));
        QVERIFY(!c.enregistrer(1, exercice(0, 1, {0})));
        QCOMPARE(lire(fichier(d)), avant);
    }

    // Each item of a finished exercise comes back as it was written, in the
    // order asked, reviews (kept as exercise 0) with them; a review shows in no
    // cell of the grid. Removing a child removes its items.
    void items_enregistres_et_relus()
    {
        QTemporaryDir d;
        const qint64 t0 = QDateTime(QDate(2026, 3, 2), QTime(9, 30)).toMSecsSinceEpoch();
        const ExerciceFini a = exerciceAvecItems(1, 1, {2, 7}, t0);
        ExerciceFini revision = exerciceAvecItems(1, 0, {}, t0 + 60000);
        revision.items.resize(3);
        for (ItemJoue& i : revision.items) i.exercice = 1;
        revision.items[1].fautes = QStringList{QStringLiteral("b1"), QStringLiteral("a1"), QStringLiteral("b1")};
        qint64 leo = 0;
        {
            Carnet c(d.path());
            leo = c.ajouterEnfant(QStringLiteral("Léo"));
            QVERIFY(c.enregistrer(defaut(c), a));
            QVERIFY(c.enregistrer(defaut(c), revision));
            QVERIFY(c.enregistrer(leo, exerciceAvecItems(2, 3, {0}, t0)));
        }
        Carnet c(d.path());
        QCOMPARE(c.historique(defaut(c)), (Historique{joue(a), joue(revision)}));
        QCOMPARE(c.grille(defaut(c)).size(), 1);
        QCOMPARE(c.historique(leo).size(), 1);
        QVERIFY(c.supprimerEnfant(leo));
        QVERIFY(c.historique(leo).isEmpty());
        QCOMPARE(compter(d, QStringLiteral("SELECT COUNT(*) FROM items")), 13);
    }

    // What the path's rules answer from the history read back is what they answer
    // from the history written: stars, the suggestion, the items due with their
    // confusions and each category's review. Texts come back from a small pool,
    // in several categories and as pictures of other items, so that texts shared
    // between rows stay each row's own.
    void parcours_relu_data()
    {
        QTest::addColumn<int>("exercices");
        QTest::addColumn<int>("textes");  // size of the pool the items' texts are drawn from
        QTest::addColumn<int>("jours");   // days the exercises are spread over
        QTest::newRow("une séance") << 4 << 12 << 1;
        QTest::newRow("trois semaines, révisions dues") << 60 << 25 << 21;
        QTest::newRow("peu de textes, beaucoup de jeux") << 90 << 4 << 30;
    }
    void parcours_relu()
    {
        QFETCH(int, exercices);
        QFETCH(int, textes);
        QFETCH(int, jours);
        QTemporaryDir d;
        const QDateTime t0(QDate(2026, 3, 2), QTime(8, 15));
        std::mt19937 gen(unsigned(exercices * 31 + textes));
        auto tirer = [&gen](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(gen)); };
        auto texte = [&](int k) { return QStringLiteral("é%1").arg(k % textes); };
        Historique ecrit;
        {
            Carnet c(d.path());
            for (int n = 0; n < exercices; ++n) {
                const int cat = n % 3 == 2 ? 1 : 2, exe = n % 7 == 6 ? k_exerciceRevision : 1 + tirer(4);
                ExerciceFini e =
                    exercice(cat, exe, {}, t0.addSecs(qint64(n) * jours * 86400 / exercices).toMSecsSinceEpoch());
                for (int k = 0; k < 10; ++k) {
                    const int t = tirer(textes);
                    ItemJoue i{cat,      exe == k_exerciceRevision ? 1 + tirer(4) : exe,
                               texte(t), {texte(t + 1), texte(t), texte(t + 2)},
                               {},       700 + tirer(900)};
                    for (int f = tirer(8) - 5; f > 0; --f) i.fautes << i.images[tirer(2) * 2];
                    e.erreurs << int(i.fautes.size());
                    e.items << i;
                }
                QVERIFY(c.enregistrer(defaut(c), e));
                ecrit << joue(e);
            }
        }
        Carnet c(d.path());
        const Historique lu = c.historique(defaut(c));
        QCOMPARE(lu, ecrit);
        // The board reads each exercise's results only: the same stars and suggestion.
        const Historique resultats = c.historique(defaut(c), Carnet::Lecture::resultats);
        QCOMPARE(resultats.size(), ecrit.size());
        QCOMPARE(maitrises(resultats), maitrises(ecrit));
        QCOMPARE(suggestion(resultats), suggestion(ecrit));
        const QDateTime fin = t0.addDays(jours + 1);
        const QList<ItemARevoir> dus = itemsDus(lu, fin);
        QCOMPARE(dus, itemsDus(ecrit, fin));
        QVERIFY(!dus.isEmpty());
        for (int cat : {1, 2}) {
            // And a category's list, its own items only.
            const Historique categorie = c.historique(defaut(c), Carnet::Lecture::items, cat);
            Historique attendu = ecrit;
            attendu.removeIf([cat](const ExerciceJoue& e) { return e.categorie != cat; });
            QCOMPARE(categorie, attendu);
            QCOMPARE(revisionProposee(categorie, cat, fin), revisionProposee(ecrit, cat, fin));
            QCOMPARE(exerciceRevision(categorie, cat, fin), exerciceRevision(ecrit, cat, fin));
        }
    }

    // A notebook kept by the version before items were (made by that version's
    // own code): opened, its children, options and exercises are all there, each
    // old exercise with one item per item played and its wrong clicks (no text);
    // a new exercise keeps its items beside them.
    void migration_depuis_la_version_1()
    {
        QTemporaryDir d;
        QVERIFY(QFile::copy(QStringLiteral(KIMBALO_SOURCE "/tests/carnet-v1/carnet.sqlite"), fichier(d)));
        QFile::setPermissions(fichier(d), QFile::ReadOwner | QFile::WriteOwner);
        const qint64 t0 = QDateTime(QDate(2026, 3, 2), QTime(9, 0)).toMSecsSinceEpoch();
        ExerciceFini nouveau = exerciceAvecItems(1, 2, {4}, t0 + 3600000);
        {
            Carnet c(d.path());
            QVERIFY(c.ouvert());
            QVERIFY2(c.avertissement().isEmpty(), qPrintable(c.avertissement()));
            QCOMPARE(c.enfants().size(), 2);
            QCOMPARE(c.enfants()[1].nom, QStringLiteral("Léa"));
            QCOMPARE(c.enfants()[1].manuelle, 1);
            QCOMPARE(c.nombreExercices(), 4);
            QCOMPARE(c.fautesRecentes(defaut(c)), (QList<int>{0, 1, 7}));
            const Historique h = c.historique(defaut(c));
            QCOMPARE(h.size(), 3);
            QCOMPARE(h[2].categorie, 1);
            QCOMPARE(h[2].exercice, 2);
            QCOMPARE(h[2].fin.toMSecsSinceEpoch(), t0 + 600000);
            QCOMPARE(h[2].items.size(), 10);
            QList<int> erreurs;
            for (const ItemJoue& i : h[2].items) {
                QVERIFY(i.texte.isEmpty());
                erreurs << int(i.fautes.size());
            }
            QCOMPARE(erreurs, (QList<int>{2, 0, 1, 0, 0, 3, 0, 0, 0, 1}));
            QCOMPARE(h[0].justesDuPremierCoup(), 10);
            QCOMPARE(h[1].justesDuPremierCoup(), 9);
            QVERIFY(c.enregistrer(defaut(c), nouveau));
        }
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("version"));
            db.setDatabaseName(fichier(d));
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("PRAGMA user_version")) && q.next());
            QCOMPARE(q.value(0).toInt(), Carnet::versionSchema);
        }
        QSqlDatabase::removeDatabase(QStringLiteral("version"));
        Carnet c(d.path());
        const Historique h = c.historique(defaut(c));
        QCOMPARE(h.size(), 4);
        QCOMPARE(h.last(), joue(nouveau));
        QCOMPARE(c.historique(c.enfants()[1].id).size(), 1);
    }

    // A damaged item row (written by hand or by another program) is skipped and
    // the rest of the history read.
    void item_abime_data()
    {
        QTest::addColumn<QString>("changement");
        QTest::newRow("catégorie en texte") << "categorie = 'deux'";
        QTest::newRow("catégorie hors du catalogue") << "categorie = 6";
        QTest::newRow("exercice hors de la liste") << "exercice = 11";
        QTest::newRow("sans texte") << "texte = ''";
        QTest::newRow("deux images") << "images = 'a3' || char(10) || 'mot3'";
        QTest::newRow("image vide") << "images = 'a3' || char(10) || char(10) || 'b3'";
        QTest::newRow("délai négatif") << "delai = -5";
        QTest::newRow("délai en texte") << "delai = 'vite'";
    }
    void item_abime()
    {
        QFETCH(QString, changement);
        QTemporaryDir d;
        const qint64 t0 = QDateTime(QDate(2026, 3, 2), QTime(9, 30)).toMSecsSinceEpoch();
        const ExerciceFini a = exerciceAvecItems(2, 5, {3, 6}, t0), b = exerciceAvecItems(2, 6, {1}, t0 + 60000);
        {
            Carnet c(d.path());
            QVERIFY(c.enregistrer(defaut(c), a));
            QVERIFY(c.enregistrer(defaut(c), b));
        }
        QVERIFY(
            executer(d, {QStringLiteral("UPDATE items SET %1 WHERE texte = 'mot3' AND exercice = 5").arg(changement)}));
        Carnet c(d.path());
        QVERIFY(c.ouvert());
        ExerciceJoue sansLui = joue(a);
        sansLui.items.removeAt(3);
        QCOMPARE(c.historique(defaut(c)), (Historique{sansLui, joue(b)}));
    }

    // The items go in the exercise's own transaction: if they cannot be written,
    // neither is the exercise, which waits in memory and goes with them later.
    void items_dans_la_transaction()
    {
        QTemporaryDir d;
        const ExerciceFini a =
            exerciceAvecItems(3, 2, {1}, QDateTime(QDate(2026, 3, 2), QTime(9, 30)).toMSecsSinceEpoch());
        Carnet c(d.path());
        QVERIFY(executer(d, {QStringLiteral("CREATE TRIGGER refus BEFORE INSERT ON items WHEN NEW.rang = 9"
                                            " BEGIN SELECT RAISE(ABORT, 'refus'); END")}));
        QVERIFY(!c.enregistrer(defaut(c), a));
        QCOMPARE(c.nombreExercices(), 0);
        QVERIFY(c.historique(defaut(c)).isEmpty());
        QCOMPARE(c.enAttente(), 1);
        QVERIFY(executer(d, {QStringLiteral("DROP TRIGGER refus")}));
        QVERIFY(c.ecrireEnAttente());
        QCOMPARE(c.historique(defaut(c)), Historique{joue(a)});
    }

    // The stars' fill shows mastery: none for a new exercise, the lower half in
    // progress, all of it acquired; the colour stays the best result.
    void etoile_remplie_data()
    {
        QTest::addColumn<Maitrise>("maitrise");
        QTest::addColumn<bool>("haut");
        QTest::addColumn<bool>("bas");
        QTest::newRow("nouveau") << Maitrise::nouveau << false << false;
        QTest::newRow("en cours") << Maitrise::enCours << false << true;
        QTest::newRow("acquis") << Maitrise::acquis << true << true;
    }
    void etoile_remplie()
    {
        QFETCH(Maitrise, maitrise);
        QFETCH(bool, haut);
        QFETCH(bool, bas);
        const QColor vert = couleurRemarque("tbien");
        const QImage img = etoile(36, vert, remplissage(maitrise)).toImage();
        // The top arm and the lower middle of the star.
        const QColor h = img.pixelColor(18, 9), b = img.pixelColor(18, 24);
        QCOMPARE(h, haut ? vert : QColor(Qt::white));
        QCOMPARE(b, bas ? vert : QColor(Qt::white));
    }

    // The path in words: what is due with its confusion, what is acquired, the
    // average answer time over the items that have one.
    void texte_du_parcours()
    {
        const QDateTime jour0(QDate(2026, 3, 2), QTime(17, 0));
        Historique h;
        for (const ExerciceFini& e : ouPourOn(jour0)) h << joue(e);
        ExerciceJoue ancien{2, 4, jour0.addSecs(-100), jour0.addSecs(-10), {}};
        ancien.items << ItemJoue{2, 4, QString(), {}, {QString()}, 0};  // kept before items were
        h << ancien;
        QCOMPARE(texteParcours(h, jour0.addDays(2)),
                 (QStringList{"À revoir", "    Les syllabes : ou ← on (2 fois)", "Exercices acquis",
                              "    Les syllabes : 1", "Temps moyen de réponse : 1,5 s"}));
        QCOMPARE(texteParcours(h, jour0.addDays(1)).value(1),
                 QStringLiteral("    Les syllabes : ou ← on (2 fois), le 04/03"));
        QCOMPARE(texteParcours({}, jour0),
                 (QStringList{"À revoir", "    Rien à revoir pour l'instant.", "Exercices acquis",
                              "    Aucun pour l'instant.", "Temps moyen de réponse : pas encore mesuré"}));
    }

    // The notebook window shows the path of the child chosen, by the clock it is
    // given, and the printed page carries it under the chart.
    void fenetre_parcours()
    {
        QTemporaryDir d;
        Carnet carnet(d.path());
        const qint64 moi = defaut(carnet);
        const QDateTime jour0(QDate(2026, 3, 2), QTime(17, 0));
        for (const ExerciceFini& e : ouPourOn(jour0)) QVERIFY(carnet.enregistrer(moi, e));
        FenetreCarnet f(carnet, moi, nullptr, [&] { return jour0.addDays(2); });
        QVERIFY(f.parcoursAffiche().contains(QStringLiteral("    Les syllabes : ou ← on (2 fois)")));
        PageLue page;
        QPainter p(&page);
        f.dessinerPage(p, QRect(0, 0, page.width(), page.height()));
        p.end();
        for (const char* attendu :
             {"À revoir", "ou ← on (2 fois)", "Exercices acquis", "Temps moyen de réponse : 1,5 s"})
            QVERIFY2(page.texte().contains(QString::fromUtf8(attendu)), qPrintable(page.texte()));
        const qint64 autre = carnet.ajouterEnfant(QStringLiteral("Nour"));
        f.choisirEnfant(autre);
        QVERIFY(f.parcoursAffiche().contains(QStringLiteral("    Rien à revoir pour l'instant.")));
    }

    void fichier_abime_data()
    {
        QTest::addColumn<QString>("cas");
        QTest::addColumn<bool>("differee");
        QTest::newRow("pas une base") << "texte" << false;
        QTest::newRow("pages écrasées") << "pages" << false;
        // Even with the full check left for later, a file that is not a database is found at once.
        QTest::newRow("pas une base, vérification différée") << "texte" << true;
        QTest::newRow("pages écrasées, vérification différée") << "pages" << true;
    }
    void fichier_abime()
    {
        QFETCH(QString, cas);
        QFETCH(bool, differee);
        QTemporaryDir d;
        abimer(d, cas);
        if (QTest::currentTestFailed()) return;
        const QByteArray avant = lire(fichier(d));
        {
            Carnet c(d.path(), differee ? Carnet::Verification::differee : Carnet::Verification::complete);
            QCOMPARE(c.cheminAbime().isEmpty(), differee && cas == "pages");
            c.verifier();
            QVERIFY(c.ouvert());
            QCOMPARE(c.nombreExercices(), 0);
            QVERIFY(!c.cheminAbime().isEmpty());
            QVERIFY2(QRegularExpression(QStringLiteral("/carnet\\.sqlite\\.abime-\\d{8}-\\d{6}$"))
                         .match(c.cheminAbime())
                         .hasMatch(),
                     qPrintable(c.cheminAbime()));
            // Moved aside untouched, and the adult is told where.
            QCOMPARE(lire(c.cheminAbime()), avant);
            QVERIFY(c.avertissement().contains(QDir::toNativeSeparators(c.cheminAbime())));
            QVERIFY(c.enregistrer(defaut(c), exercice(0, 1, {0})));
        }
        // Told once: the fresh notebook opens quietly.
        Carnet c(d.path());
        QVERIFY(c.avertissement().isEmpty());
        QCOMPARE(c.nombreExercices(), 1);
    }

    void dossier_non_inscriptible_data()
    {
        QTest::addColumn<QString>("cas");
        QTest::newRow("un fichier à la place du dossier") << "fichier";
        QTest::newRow("dossier en lecture seule") << "lecture";
    }
    void dossier_non_inscriptible()
    {
        QFETCH(QString, cas);
        QTemporaryDir d;
        QString dossier = d.filePath(QStringLiteral("donnees"));
        if (cas == "fichier") {
            QFile f(dossier);
            QVERIFY(f.open(QIODevice::WriteOnly));
            dossier += QStringLiteral("/kimbalo");
        } else {
            QVERIFY(QDir().mkpath(dossier));
            QFile::setPermissions(dossier, QFile::ReadOwner | QFile::ExeOwner);
            if (QFileInfo(dossier).isWritable()) QSKIP("le compte peut écrire partout");
        }
        Carnet c(dossier);
        QVERIFY(!c.ouvert());
        // Kept in memory, to be written when the folder can be.
        QVERIFY2(c.avertissement().contains(QStringLiteral("gardés en mémoire")), qPrintable(c.avertissement()));
        QVERIFY(!c.avis().contains(QLatin1Char('/')));
        QVERIFY(!c.enregistrer(1, exercice(0, 1, {0})));
        QCOMPARE(c.enAttente(), 1);
        QVERIFY(c.grille(1).isEmpty());
        QVERIFY(c.enfants().isEmpty());
        QVERIFY(!QFile::exists(dossier + QStringLiteral("/carnet.sqlite")));
        QFile::setPermissions(dossier, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void enfants()
    {
        QTemporaryDir d;
        Carnet c(d.path());
        const qint64 moi = defaut(c);
        const qint64 zoe = c.ajouterEnfant(QStringLiteral(" Zoé ")), adam = c.ajouterEnfant(QStringLiteral("Adam"));
        QVERIFY(zoe > 0 && adam > 0);
        QCOMPARE(c.ajouterEnfant(QStringLiteral("  ")), 0);
        // The default child first, then by name.
        QList<QString> noms;
        for (const Enfant& e : c.enfants()) noms << e.nom;
        QCOMPARE(noms, (QList<QString>{"", "Adam", "Zoé"}));
        QVERIFY(c.renommerEnfant(moi, QStringLiteral("Bob")));
        QCOMPARE(c.enfants()[1].nom, QStringLiteral("Bob"));
        QVERIFY(c.reglerEnfant(zoe, true, false));
        for (const Enfant& e : c.enfants())
            if (e.id == zoe) QCOMPARE(QList<int>({e.manuelle, e.bruitage}), QList<int>({1, 0}));
        // Removing a child removes what it did, and only that.
        QVERIFY(c.enregistrer(zoe, exercice(0, 1, {0})));
        QVERIFY(c.enregistrer(adam, exercice(0, 2, {0})));
        QVERIFY(c.supprimerEnfant(zoe));
        QCOMPARE(c.nombreExercices(), 1);
        QVERIFY(c.supprimerEnfant(moi));
        // The last child stays.
        QVERIFY(!c.supprimerEnfant(adam));
        QCOMPARE(c.enfants().size(), 1);
        QCOMPARE(c.grille(adam).size(), 1);
    }

    // The window: a whole exercise is recorded once, at its end, and its star shows.
    void exercice_joue_puis_etoile()
    {
        QTemporaryDir d;
        Carnet carnet(d.path());
        Banc b;
        Tprincipale& w = b.eleves();
        w.brancherCarnet(&carnet);
        QList<ExerciceFini> recus;
        connect(&w.exercice(), &Exercice::exerciceFini, this, [&](const ExerciceFini& e) { recus << e; });
        Banc::cliquer(w.elev2);
        for (QLabel* l : w.findChildren<QLabel*>())
            if (l->pixmap().width() == 18) QVERIFY(l->isHidden());
        Banc::cliquer(w.exe4);
        const QList<int> fautes{0, 2, 0, 0, 1, 0, 0, 0, 0, 1};
        for (int item = 0; item < 10; ++item) {
            QCOMPARE(carnet.nombreExercices(), 0);  // nothing during the items
            for (int k = 0; k < fautes[item]; ++k) Banc::cliquer(w.mots()[size_t((w.exercice().bonne() + 1) % 3)]);
            Banc::cliquer(w.mots()[w.exercice().bonne()]);
        }
        QCOMPARE(recus.size(), 1);
        QCOMPARE(recus[0].erreurs, fautes);
        QCOMPARE(recus[0].categorie, 2);
        QCOMPARE(recus[0].exercice, 4);
        QCOMPARE(recus[0].remarque, QStringLiteral("cbien"));
        QVERIFY(b.lecteur.joues.contains("sons\\cbien.mp3"));
        QCOMPARE(carnet.nombreExercices(), 1);
        QCOMPARE(carnet.grille(w.enfant()).value(0).meilleure, QStringLiteral("cbien"));

        // Back on the list of that category: one star, after caption 4, yellow.
        const QPoint avant = w.exe4->pos();
        Banc::cliquer(w.elev2);
        QList<QLabel*> etoiles;
        for (QLabel* l : w.findChildren<QLabel*>())
            if (!l->isHidden() && l->pixmap().width() == 18) etoiles << l;
        QCOMPARE(etoiles.size(), 1);
        QCOMPARE(w.exe4->pos(), avant);
        QCOMPARE(etoiles[0]->x(), w.exe4->x() + w.exe4->width() + 1);
        QVERIFY(!etoiles[0]->geometry().intersects(w.exe5->geometry()));
        const QImage img = etoiles[0]->pixmap().toImage();
        QCOMPARE(QColor(img.pixel(9, 10)), QColor(245, 200, 0));
        // Another category shows none; leaving the list hides it.
        Banc::cliquer(w.fleche);
        QVERIFY(etoiles[0]->isHidden());
        Banc::cliquer(w.elev3);
        QVERIFY(etoiles[0]->isHidden());
        QVERIFY2(b.erreurs.isEmpty(), qPrintable(b.erreurs.join('\n')));
    }

    // A program killed as soon as an exercise ends keeps it: a notebook opened
    // beside the first one, never closed, finds it, and the next board shows its
    // star beside the exercise's caption with nothing else of the list moved;
    // after a clean stop (flag, stop sign) the star is still there.
    void etoile_apres_arret_brutal()
    {
        QTemporaryDir d;
        auto etoiles = [](Tprincipale& w) {
            QList<QLabel*> v;
            for (QLabel* l : w.findChildren<QLabel*>())
                if (!l->isHidden() && l->pixmap().width() == 18) v << l;
            return v;
        };
        auto liste = [](Tprincipale& w) {
            QList<QRect> v;
            for (KimLabel* e : w.exercices()) v << (e->isVisible() ? e->geometry() : QRect());
            return v;
        };
        Carnet premier(d.path());
        Banc b;
        Tprincipale& w = b.eleves();
        w.brancherCarnet(&premier);
        Banc::cliquer(w.elev0);
        const QList<QRect> avant = liste(w);
        QVERIFY(etoiles(w).isEmpty());
        Banc::cliquer(w.exe1);
        for (int item = 0; item < 10; ++item) {
            if (item % 3 == 1) Banc::cliquer(w.mots()[size_t((w.exercice().bonne() + 1) % 3)]);
            Banc::cliquer(w.mots()[w.exercice().bonne()]);
        }
        QVERIFY(w.elev0->isVisible());

        // The first program is gone without closing anything.
        for (int depart = 0; depart < 2; ++depart) {
            Carnet suivant(d.path());
            QCOMPARE(suivant.nombreExercices(), 1);
            LecteurEnregistreur lecteur;
            Tprincipale w2(lecteur, b.hasard);
            w2.brancherCarnet(&suivant);
            w2.show();
            w2.premier = false;
            w2.Timer1Timer();
            Banc::cliquer(w2.elev0);
            const QList<QLabel*> e = etoiles(w2);
            QCOMPARE(e.size(), 1);
            QCOMPARE(e[0]->x(), w2.exe1->x() + w2.exe1->width() + 1);
            QCOMPARE(liste(w2), avant);
            const QImage img = e[0]->pixmap().toImage();
            QCOMPARE(QColor(img.pixel(9, 10)), QColor(245, 200, 0));  // three wrong clicks: « cbien »
            if (depart == 0) {
                // A clean stop this time.
                Banc::cliquer(w2.fleche);
                Banc::cliquer(w2.drap);
                QSignalSpy fermee(&w2, &Tprincipale::fermee);
                Banc::cliquer(w2.stop);
                QCOMPARE(fermee.count(), 1);
            }
        }
        QVERIFY2(b.erreurs.isEmpty(), qPrintable(b.erreurs.join('\n')));
    }

    // Two children: the names come before the pupils, and each child's options come back.
    void qui_joue()
    {
        QTemporaryDir d;
        Carnet carnet(d.path());
        const qint64 lea = carnet.ajouterEnfant(QStringLiteral("Léa"));
        carnet.reglerEnfant(lea, true, true);
        Banc b;
        Tprincipale& w = b.creer();
        w.brancherCarnet(&carnet);
        w.show();
        w.premier = false;
        w.Timer1Timer();
        QVERIFY(w.quijoue && w.quijoue->isVisible());
        for (KimImage* e : w.eleves()) QVERIFY(e->isHidden());
        QVERIFY(w.Label1->isHidden());
        QCOMPARE(w.manuelle, false);
        auto* bouton = w.quijoue->findChild<QPushButton*>(QStringLiteral("enfant-%1").arg(lea));
        QVERIFY(bouton);
        QCOMPARE(bouton->text(), QStringLiteral("Léa"));
        QTest::mouseClick(bouton, Qt::LeftButton);
        QCOMPARE(w.enfant(), lea);
        QVERIFY(!w.quijoue || w.quijoue->isHidden());
        for (KimImage* e : w.eleves()) QVERIFY(e->isVisible());
        QCOMPARE(w.Label1->caption(), QStringLiteral("Clique sur une élève"));
        QCOMPARE(b.lecteur.dernier(), QByteArray("sons\\eleve.mp3"));
        QCOMPARE(QList<bool>({w.manuelle, w.bruitage}), QList<bool>({true, true}));
        // A change is kept for that child only.
        Banc::cliquer(w.imglet);
        for (const Enfant& e : carnet.enfants()) QCOMPARE(e.manuelle, e.id == lea ? 0 : -1);
        // Chosen again from the menu: the default child, nothing saved, gets the start values.
        QVERIFY(w.Quijoue1->isEnabled());
        w.Quijoue1->trigger();
        QVERIFY(w.quijoue && w.quijoue->isVisible());
        QTest::mouseClick(w.quijoue->findChild<QPushButton*>(QStringLiteral("enfant-%1").arg(carnet.enfants()[0].id)),
                          Qt::LeftButton);
        QCOMPARE(QList<bool>({w.manuelle, w.bruitage}), QList<bool>({false, false}));
    }

    // The notebook is opened when first needed, once: not when the window is built,
    // but at the reveal or when the menu opens, whichever comes first.
    void ouvert_au_besoin_data()
    {
        QTest::addColumn<bool>("parMenu");
        QTest::newRow("révélation") << false;
        QTest::newRow("menu") << true;
    }
    void ouvert_au_besoin()
    {
        QFETCH(bool, parMenu);
        QTemporaryDir d;
        Carnet carnet(d.path());
        carnet.reglerEnfant(carnet.enfants()[0].id, true, false);
        Banc b;
        Tprincipale& w = b.creer();
        int ouvertures = 0;
        w.brancherCarnet([&] {
            ++ouvertures;
            return &carnet;
        });
        QCOMPARE(ouvertures, 0);
        QCOMPARE(w.manuelle, false);
        w.show();
        w.premier = false;
        if (parMenu) emit w.PopupMenu1->aboutToShow();
        else w.Timer1Timer();
        QCOMPARE(ouvertures, 1);
        // The child's options came with it.
        QCOMPARE(w.manuelle, true);
        QVERIFY(!w.Quijoue1->isEnabled());
        if (parMenu) w.Timer1Timer();
        else emit w.PopupMenu1->aboutToShow();
        QVERIFY(w.Carnetdeprogres1->isEnabled());
        QCOMPARE(ouvertures, 1);
        QCOMPARE(w.enfant(), carnet.enfants()[0].id);
    }

    // A damaged notebook is told about once, when the board appears; the program goes on.
    void avis_une_fois_data()
    {
        QTest::addColumn<QString>("cas");
        QTest::newRow("pas une base") << "texte";
        QTest::newRow("pages écrasées") << "pages";
    }
    void avis_une_fois()
    {
        QFETCH(QString, cas);
        QTemporaryDir d;
        abimer(d, cas);
        if (QTest::currentTestFailed()) return;
        Carnet carnet(d.path(), Carnet::Verification::differee);
        Banc b;
        Tprincipale& w = b.creer();
        w.brancherCarnet(&carnet);
        QVERIFY(b.erreurs.isEmpty());
        w.show();
        w.premier = false;
        w.Timer1Timer();
        QCOMPARE(b.erreurs.size(), 1);
        // In plain words on the board; the path in the notebook window.
        QVERIFY2(!b.erreurs[0].contains(QLatin1Char('/')), qPrintable(b.erreurs[0]));
        {
            FenetreCarnet f(carnet, w.enfant());
            QVERIFY(!f.etat()->isHidden());
            QVERIFY2(f.etat()->text().contains(QDir::toNativeSeparators(carnet.cheminAbime())),
                     qPrintable(f.etat()->text()));
        }
        QVERIFY(w.elev0->isVisible());
        w.montrerQuiJoue();
        QCOMPARE(b.erreurs.size(), 1);
        // The fresh notebook takes the next exercise.
        QVERIFY(carnet.ouvert());
        QCOMPARE(w.enfant(), carnet.enfants().value(0).id);
        QVERIFY(w.Carnetdeprogres1->isEnabled());
    }

    // One child: the start is unchanged.
    void un_seul_enfant()
    {
        QTemporaryDir d;
        Carnet carnet(d.path());
        Banc b;
        Tprincipale& w = b.creer();
        w.brancherCarnet(&carnet);
        w.show();
        w.premier = false;
        w.Timer1Timer();
        QVERIFY(!w.quijoue);
        for (KimImage* e : w.eleves()) QVERIFY(e->isVisible());
        QVERIFY(!w.Quijoue1->isEnabled());
        QCOMPARE(w.enfant(), carnet.enfants()[0].id);
    }

    // The menu: the two entries after the dancing letters, before the about entry.
    void menu()
    {
        QTemporaryDir d;
        Carnet carnet(d.path());
        Banc b;
        Tprincipale& w = b.creer();
        w.brancherCarnet(&carnet);
        const QList<QAction*> a = w.PopupMenu1->actions();
        const qsizetype i = a.indexOf(w.Carnetdeprogres1);
        QVERIFY(i > a.indexOf(w.Aveclettresdansantes1));
        QVERIFY(a.indexOf(w.Quijoue1) > i);
        QVERIFY(a.indexOf(w.Apropos1) > a.indexOf(w.Quijoue1));
        QCOMPARE(w.Carnetdeprogres1->text(), QStringLiteral("Carnet de pro&grès…"));
    }

    // A full disk: the adult is told once, in plain words, after the exercise; the
    // exercises wait in memory, the notebook window shows how many and where,
    // and they are written at the next chance.
    void disque_plein_data()
    {
        QTest::addColumn<QString>("chance");
        QTest::newRow("l'exercice suivant") << "exercice";
        QTest::newRow("la fenêtre du carnet") << "fenetre";
        QTest::newRow("en quittant") << "quitter";
    }
    void disque_plein()
    {
        QFETCH(QString, chance);
        QTemporaryDir d;
        auto carnet = std::make_unique<Carnet>(d.path());
        Banc b;
        Tprincipale& w = revele(b, *carnet);
        remplirDisque(*carnet, true);
        jouerExercice(w);
        QCOMPARE(b.erreurs.size(), 1);
        QVERIFY2(!b.erreurs[0].contains(QLatin1Char('/')), qPrintable(b.erreurs[0]));
        // The closing words were said in full, before the box.
        QVERIFY(b.lecteur.joues.contains("sons\\finexe.mp3"));
        QCOMPARE(b.lecteur.dernier(), QByteArray("sons\\eleve.mp3"));
        jouerExercice(w);
        QCOMPARE(b.erreurs.size(), 1);  // once
        QCOMPARE(carnet->enAttente(), 2);
        QCOMPARE(carnet->nombreExercices(), 0);
        QVERIFY(w.Carnetdeprogres1->isEnabled());
        {
            FenetreCarnet f(*carnet, w.enfant());
            QVERIFY(!f.etat()->isHidden());
            QVERIFY2(f.etat()->text().contains(QStringLiteral("2 exercices attendent")), qPrintable(f.etat()->text()));
            QVERIFY(f.etat()->text().contains(QDir::toNativeSeparators(carnet->chemin())));
        }
        remplirDisque(*carnet, false);
        if (chance == "exercice") {
            jouerExercice(w);
            QCOMPARE(carnet->nombreExercices(), 3);
        } else if (chance == "fenetre") {
            FenetreCarnet f(*carnet, w.enfant());
            QVERIFY(f.etat()->isHidden());
            QCOMPARE(f.fautesAffichees(), (QList<int>{0, 0}));
        } else {
            b.p.reset();
            carnet.reset();
            carnet = std::make_unique<Carnet>(d.path());
            QCOMPARE(carnet->nombreExercices(), 2);
            return;
        }
        QCOMPARE(carnet->enAttente(), 0);
        QCOMPARE(carnet->grille(w.enfant()).value(0).fois, chance == "exercice" ? 3 : 2);
        QCOMPARE(b.erreurs.size(), 1);
    }

    // A notebook folder that cannot be made at the start (a file in its way): told
    // once after the board, in plain words; the exercises wait, and are written
    // once the folder can be made, for the default child.
    void dossier_repare()
    {
        QTemporaryDir d;
        const QString bouchon = d.filePath(QStringLiteral("donnees"));
        {
            QFile f(bouchon);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        Carnet carnet(bouchon + QStringLiteral("/kimbalo"), Carnet::Verification::differee);
        Banc b;
        Tprincipale& w = b.creer();
        w.brancherCarnet(&carnet);
        w.show();
        QVERIFY(b.erreurs.isEmpty());  // nothing over the welcome
        w.premier = false;
        w.Timer1Timer();
        QCOMPARE(b.erreurs.size(), 1);
        QVERIFY2(!b.erreurs[0].contains(QLatin1Char('/')), qPrintable(b.erreurs[0]));
        QVERIFY(w.Carnetdeprogres1->isEnabled());
        jouerExercice(w);
        QCOMPARE(b.erreurs.size(), 1);
        QCOMPARE(carnet.enAttente(), 1);
        QVERIFY(QFile::remove(bouchon));
        jouerExercice(w);
        QVERIFY(carnet.ouvert());
        QCOMPARE(carnet.enAttente(), 0);
        QCOMPARE(carnet.nombreExercices(), 2);
        QCOMPARE(carnet.grille(carnet.enfants().value(0).id).value(0).fois, 2);
    }

    // What the adult must know waits for the board, then for the voice; each once.
    void avis_apres_le_tableau()
    {
        Banc b;
        Tprincipale& w = b.creer();
        w.show();
        w.avertir(QStringLiteral("Avant"));
        QVERIFY(b.erreurs.isEmpty());
        w.premier = false;
        w.Timer1Timer();
        QCOMPARE(b.erreurs, QStringList{QStringLiteral("Avant")});
        w.avertir(QStringLiteral("Avant"));
        QCOMPARE(b.erreurs.size(), 1);
        b.lecteur.retenir = true;
        Banc::cliquer(w.elev1);
        QVERIFY(b.lecteur.parle());
        w.avertir(QStringLiteral("Pendant la voix"));
        QCOMPARE(b.erreurs.size(), 1);
        b.lecteur.retenir = false;
        b.lecteur.liberer();
        QTRY_COMPARE(b.erreurs.size(), 2);
        QCOMPARE(b.erreurs[1], QStringLiteral("Pendant la voix"));
    }

    // Children's names in French order (accents and case do not put a name
    // apart), the default child first.
    void ordre_des_noms_data()
    {
        QTest::addColumn<QStringList>("noms");
        QTest::addColumn<QStringList>("attendu");
        QTest::newRow("accents") << QStringList{"Louise", "Léo", "Églantine", "Emma", "Zoé"}
                                 << QStringList{"", "Églantine", "Emma", "Léo", "Louise", "Zoé"};
        QTest::newRow("majuscules") << QStringList{"bob", "Alice", "ANNE", "Éric"}
                                    << QStringList{"", "Alice", "ANNE", "bob", "Éric"};
        QTest::newRow("nombres") << QStringList{"Enfant 10", "Enfant 2", "Œdipe", "Océane"}
                                 << QStringList{"", "Enfant 2", "Enfant 10", "Océane", "Œdipe"};
    }
    void ordre_des_noms()
    {
        QFETCH(QStringList, noms);
        QFETCH(QStringList, attendu);
        QTemporaryDir d;
        Carnet c(d.path());
        for (const QString& n : noms) QVERIFY(c.ajouterEnfant(n));
        QStringList lu;
        for (const Enfant& e : c.enfants()) lu << e.nom;
        QCOMPARE(lu, attendu);
    }

    // « Qui joue ? » shows every name whole, in French order, however many and long.
    void qui_joue_noms_entiers_data()
    {
        QTest::addColumn<QStringList>("noms");
        QTest::newRow("quatre longs") << QStringList{"Anne-Sophie", "Marie-Charlotte", "Jean-Baptiste"};
        QTest::newRow("huit") << QStringList{"Louise", "Léo", "Églantine", "Emma", "Zoé", "Maximilien", "Noé"};
        QTest::newRow("dix longs") << QStringList{"Anne-Sophie",     "Marie-Charlotte", "Jean-Baptiste",
                                                  "Maximilien",      "Marie-Églantine", "Pierre-Antoine",
                                                  "Louis-Ferdinand", "Anne-Gabrielle",  "Charles-Henri"};
        QTest::newRow("deux courts") << QStringList{"Léa"};
    }
    void qui_joue_noms_entiers()
    {
        QFETCH(QStringList, noms);
        QTemporaryDir d;
        Carnet carnet(d.path());
        for (const QString& n : noms) QVERIFY(carnet.ajouterEnfant(n));
        Banc b;
        Tprincipale& w = revele(b, carnet);
        QVERIFY(w.quijoue && w.quijoue->isVisible());
        w.quijoue->layout()->activate();
        const QList<QPushButton*> boutons = boutonsQuiJoue(w);
        QStringList textes, attendus;
        for (const Enfant& e : carnet.enfants()) attendus << nomAffiche(e);
        for (QPushButton* bouton : boutons) {
            textes << bouton->text();
            const QString ou = QStringLiteral("%1 : %2 pour %3")
                                   .arg(bouton->text())
                                   .arg(bouton->sizeHint().width())
                                   .arg(bouton->width());
            QVERIFY2(bouton->sizeHint().width() <= bouton->width(), qPrintable(ou));
            QVERIFY2(w.quijoue->rect().contains(bouton->geometry()), qPrintable(ou));
            for (QPushButton* autre : boutons)
                if (autre != bouton) QVERIFY(!autre->geometry().intersects(bouton->geometry()));
        }
        QCOMPARE(textes, attendus);
        QCOMPARE(textes.first(), QStringLiteral("Enfant 1"));
    }

    // With two children or more the board shows who plays, small, in the free
    // band at the top; alone, a child is not named.
    void qui_joue_affiche()
    {
        QTemporaryDir d;
        Carnet carnet(d.path());
        Banc b;
        {
            Tprincipale& w = revele(b, carnet);
            QVERIFY(!w.joueur || w.joueur->isHidden());
        }
        const qint64 lea = carnet.ajouterEnfant(QStringLiteral("Léa"));
        Banc b2;
        Tprincipale& w = revele(b2, carnet);
        QVERIFY(!w.joueur || w.joueur->isHidden());  // not while the child chooses
        QTest::mouseClick(w.quijoue->findChild<QPushButton*>(QStringLiteral("enfant-%1").arg(lea)), Qt::LeftButton);
        QVERIFY(w.joueur && w.joueur->isVisible());
        QCOMPARE(w.joueur->text(), QStringLiteral("Léa"));
        QVERIFY(w.joueur->geometry().bottom() < w.Label1->y());
        QVERIFY(!w.joueur->geometry().intersects(w.imgbruit->geometry()));
        QVERIFY(!w.joueur->geometry().intersects(w.imglet->geometry()));
        QVERIFY(w.joueur->font().pixelSize() < w.Label1->font().pixelSize() || w.joueur->height() < w.Label1->height());
        // Still there through an exercise.
        Banc::cliquer(w.elev1);
        Banc::cliquer(w.exe1);
        QVERIFY(w.joueur->isVisible());
        // Back to the choice: hidden again.
        w.Quijoue1->trigger();
        QVERIFY(w.joueur->isHidden());
    }

    // The notebook names each category as the exercise list's title does.
    void titres_des_categories()
    {
        QTemporaryDir d;
        Carnet carnet(d.path());
        FenetreCarnet f(carnet, defaut(carnet));
        Banc b;
        Tprincipale& w = b.eleves();
        for (int k = 0; k < 6; ++k) {
            Banc::cliquer(w.eleves()[size_t(k)]);
            QCOMPARE(f.grille()->verticalHeaderItem(k)->text(), w.choix->caption());
            Banc::cliquer(w.fleche);
        }
    }

    // The chart: each bar says its exercise and date; an exercise without a fault
    // shows a star where there is no bar; with nothing played, no line crosses the words.
    void courbe_data()
    {
        QTest::addColumn<QList<int>>("fautes");
        QTest::addColumn<bool>("gris");
        QTest::addColumn<bool>("vert");  // something of the colour of "tbien" is drawn
        QTest::newRow("rien") << QList<int>{} << false << false;
        QTest::newRow("sans faute") << QList<int>{0} << true << true;
        QTest::newRow("deux fautes") << QList<int>{2} << true << true;
        QTest::newRow("sept fautes") << QList<int>{7} << true << false;
    }
    void courbe()
    {
        QFETCH(QList<int>, fautes);
        QFETCH(bool, gris);
        QFETCH(bool, vert);
        QList<ExerciceCourbe> l;
        for (int f : fautes) l.append({2, 3, f, QDateTime(QDate(2026, 3, 12), QTime(10, 0))});
        QImage img(640, 300, QImage::Format_RGB32);
        img.fill(Qt::white);
        {
            QPainter p(&img);
            dessinerCourbe(p, QRectF(4, 4, 632, 292), l);
        }
        int nGris = 0, nVert = 0;
        const QColor v = couleurRemarque(QStringLiteral("tbien"));
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QColor c = img.pixelColor(x, y);
                nGris += c == QColor(Qt::gray);
                nVert += qAbs(c.red() - v.red()) + qAbs(c.green() - v.green()) + qAbs(c.blue() - v.blue()) < 30;
            }
        QCOMPARE(nGris > 0, gris);
        QCOMPARE(nVert > 10, vert);
        QCOMPARE(etiquetteBarre({2, 3, 0, QDateTime(QDate(2026, 3, 12), QTime(10, 0))}),
                 QStringLiteral("Les petits mots 3, 12/03"));
    }

    // The PDF is proposed under the child's name and the day.
    void nom_du_pdf_data()
    {
        QTest::addColumn<QString>("enfant");
        QTest::addColumn<QString>("attendu");
        QTest::newRow("prénom") << "Léa"
                                << "Carnet de progrès - Léa - 2026-03-12.pdf";
        QTest::newRow("enfant par défaut") << "Enfant 1"
                                           << "Carnet de progrès - Enfant 1 - 2026-03-12.pdf";
        QTest::newRow("barre oblique") << "Léa/Tom"
                                       << "Carnet de progrès - Léa-Tom - 2026-03-12.pdf";
        QTest::newRow("vide") << ""
                              << "Carnet de progrès - Enfant - 2026-03-12.pdf";
    }
    void nom_du_pdf()
    {
        QFETCH(QString, enfant);
        QFETCH(QString, attendu);
        QCOMPARE(nomPdf(enfant, QDate(2026, 3, 12)), attendu);
    }

    // The notebook window: grid colours and tooltips, the chart's data, the PDF.
    void fenetre()
    {
        QTemporaryDir d;
        Carnet carnet(d.path());
        const qint64 moi = defaut(carnet);
        carnet.enregistrer(moi, exercice(1, 3, erreursPour("faute"), 1000));
        carnet.enregistrer(moi, exercice(1, 3, erreursPour("tbien"), 2000));
        carnet.enregistrer(moi, exercice(4, 10, erreursPour("cbien"), 3000));
        FenetreCarnet f(carnet, moi);
        QCOMPARE(f.grille()->item(1, 2)->background().color(), couleurRemarque("tbien"));
        QCOMPARE(f.grille()->item(4, 9)->background().color(), couleurRemarque("cbien"));
        QVERIFY(f.grille()->item(1, 2)->toolTip().contains("2 fois"));
        QCOMPARE(f.grille()->item(0, 0)->toolTip(), QStringLiteral("Pas encore joué"));
        QVERIFY(!(f.grille()->item(5, 7)->flags() & Qt::ItemIsEnabled));
        // The default child has a name on paper, and the PDF entry opens a dialog.
        QCOMPARE(f.nomEnfant(), QStringLiteral("Enfant 1"));
        QStringList boutons;
        for (QPushButton* b : f.findChildren<QPushButton*>()) boutons << b->text();
        QVERIFY2(boutons.contains(QStringLiteral("Enregistrer en PDF…")), qPrintable(boutons.join('|')));
        QCOMPARE(f.fautesAffichees(), (QList<int>{7, 0, 4}));
        f.choisirExercice(1, 3);
        QCOMPARE(f.fautesAffichees(), (QList<int>{7, 0}));
        const QString pdf = d.filePath(QStringLiteral("carnet.pdf"));
        QVERIFY(f.enregistrerPdf(pdf));
        QVERIFY(lire(pdf).startsWith("%PDF"));
        // Another child: an empty grid.
        const qint64 autre = carnet.ajouterEnfant(QStringLiteral("Nour"));
        f.choisirEnfant(autre);
        QCOMPARE(f.grille()->item(1, 2)->toolTip(), QStringLiteral("Pas encore joué"));
        QCOMPARE(f.fautesAffichees(), QList<int>{});
        // KIMBALO_CAPTURE_FENETRE=FILE.png: the window as the README shows it, on a fuller notebook.
        if (const QString capture = qEnvironmentVariable("KIMBALO_CAPTURE_FENETRE"); !capture.isEmpty()) {
            carnet.renommerEnfant(moi, QStringLiteral("Camille"));
            std::mt19937 g(4);
            qint64 t = QDateTime::currentMSecsSinceEpoch() - 40LL * 86400000;
            for (int k = 0; k < 60; ++k) {
                const int cat = std::array{0, 0, 1, 1, 2, 3}[g() % 6];
                QList<int> e;
                for (int i = 0; i < 10; ++i) e << std::array{0, 0, 0, 0, 1, 2}[g() % 6];
                t += qint64(1 + g() % 14) * 3600000;
                carnet.enregistrer(moi, exercice(cat, 1 + int(g() % (cat < 2 ? 6 : 3)), e, t));
            }
            f.choisirEnfant(moi);
            f.choisirExercice(-1, 0);
            f.resize(720, 560);
            f.show();
            QVERIFY(f.grab().save(capture));
        }
    }
};

QTEST_MAIN(TestCarnet)
#include "test_carnet_base.moc"
