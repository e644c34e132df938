// SPDX-License-Identifier: GPL-3.0-or-later
// A class's notebook carried from one machine to another: 25 children × 200
// exercises × 10 items, exported, then imported into a notebook of the same
// size (another machine's class: every row is new). Goal: the import <= 2 s.
// The reference measured in the same run is the floor of any merge: the same
// rows written straight into a copy of the notebook, in one transaction.
// The items are each exercise's ten wrong-click counts; a table that refers to
// the exercises (each item kept apart) is filled too, ten rows per exercise.
// The notebooks are made in the current folder (a real disk, not /tmp's memory).
// Run: cmake --build build --target bench_echange && (cd build && ./bench_echange)
#include "carnet/carnet.h"
#include "echange/echange.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
constexpr int k_enfants = 25, k_exercices = 200, k_items = 10;

double mediane(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Tables that refer to the exercises, with their columns: the items, once kept apart.
struct TableItems
{
    QString nom, lien;
    QStringList colonnes, types;
};

QList<TableItems> tablesItems(const QSqlDatabase& db)
{
    QList<TableItems> r;
    QSqlQuery t(db);
    t.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
    while (t.next()) {
        QSqlQuery f(db);
        f.prepare(QStringLiteral("SELECT \"from\" FROM pragma_foreign_key_list(?) WHERE \"table\" = 'exercices'"));
        f.addBindValue(t.value(0).toString());
        if (!f.exec() || !f.next()) continue;
        TableItems x{t.value(0).toString(), f.value(0).toString(), {}, {}};
        QSqlQuery c(db);
        c.prepare(QStringLiteral("SELECT name, type, pk FROM pragma_table_info(?)"));
        c.addBindValue(x.nom);
        c.exec();
        while (c.next())
            if (c.value(2).toInt() == 0) {
                x.colonnes << c.value(0).toString();
                x.types << c.value(1).toString().toUpper();
            }
        r << x;
    }
    return r;
}

// 200 exercises × 10 items for each child of the notebook, in one transaction.
bool remplir(const QString& fichier, int graine)
{
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("remplir"));
        db.setDatabaseName(fichier);
        ok = db.open() && db.transaction();
        QSqlQuery e(db), enfants(db);
        e.prepare(QStringLiteral("INSERT INTO exercices (enfant, categorie, exercice, debut, fin, erreurs, fautes, "
                                 "remarque) VALUES (?, ?, ?, ?, ?, '0 1 0 0 2 0 0 0 1 0', 4, 'cbien')"));
        const QList<TableItems> items = tablesItems(db);
        QList<QSqlQuery> inserer;
        for (const TableItems& t : items) {
            QSqlQuery q(db);
            QStringList marques(t.colonnes.size(), QStringLiteral("?"));
            q.prepare(QStringLiteral("INSERT INTO \"%1\" (\"%2\") VALUES (%3)")
                          .arg(t.nom, t.colonnes.join(QStringLiteral("\",\"")), marques.join(QLatin1Char(','))));
            inserer << q;
        }
        ok = ok && enfants.exec(QStringLiteral("SELECT id FROM enfants"));
        const qint64 t0 = 1757235600000 + graine * 1000;
        while (ok && enfants.next()) {
            for (int k = 0; ok && k < k_exercices; ++k) {
                e.addBindValue(enfants.value(0));
                e.addBindValue(k % 6);
                e.addBindValue(1 + k % 5);
                e.addBindValue(t0 + k * 3600000LL);
                e.addBindValue(t0 + k * 3600000LL + 90000);
                ok = e.exec();
                const QVariant id = e.lastInsertId();
                for (int i = 0; ok && i < items.size(); ++i)
                    for (int n = 0; ok && n < k_items; ++n) {
                        for (int c = 0; c < items[i].colonnes.size(); ++c)
                            inserer[i].addBindValue(items[i].colonnes[c] == items[i].lien ? id
                                                    : items[i].types[c] == QLatin1String("TEXT")
                                                        ? QVariant(QStringLiteral("ou"))
                                                        : QVariant(n % 3));
                        ok = inserer[i].exec();
                    }
            }
        }
        ok = ok && db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("remplir"));
    return ok;
}

bool copier(const QString& de, const QString& vers)
{
    QDir(vers).removeRecursively();
    QDir().mkpath(vers);
    return QFile::copy(QDir(de).filePath(QLatin1String(Carnet::nomFichier)),
                       QDir(vers).filePath(QLatin1String(Carnet::nomFichier)));
}

// A class of 25 children, 200 exercises each, in a notebook of its own.
void classe(const QString& dossier, int graine)
{
    {
        Carnet c(dossier);
        c.renommerEnfant(c.enfants().first().id, QStringLiteral("Enfant %1-0").arg(graine));
        for (int k = 1; k < k_enfants; ++k) c.ajouterEnfant(QStringLiteral("Enfant %1-%2").arg(graine).arg(k));
    }
    if (!remplir(QDir(dossier).filePath(QLatin1String(Carnet::nomFichier)), graine)) qFatal("remplissage impossible");
}
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir ici(QDir::current().filePath(QStringLiteral("bench-echange-XXXXXX")));
    QTemporaryDir ailleurs(QDir::current().filePath(QStringLiteral("bench-echange-XXXXXX")));
    QTemporaryDir travail(QDir::current().filePath(QStringLiteral("bench-echange-XXXXXX")));
    classe(ici.path(), 1);
    classe(ailleurs.path(), 2);
    const QString fichier = travail.filePath(QStringLiteral("classe") + extensionEchange());
    const QString copie = travail.filePath(QStringLiteral("ici"));
    const int tours = 5;
    std::vector<double> exporter, importer, reference;
    int lignes = 0, exercices = 0, items = 0;
    for (int t = 0; t < tours; ++t) {
        {
            Carnet a(ailleurs.path());
            QElapsedTimer h;
            h.start();
            const BilanEchange b = exporterCarnet(a, fichier);
            exporter.push_back(double(h.nsecsElapsed()) / 1e6);
            if (!b.ok) qFatal("%s", qPrintable(b.erreur));
        }
        if (!copier(ici.path(), copie)) qFatal("copie impossible");
        {
            Carnet c(copie);
            QElapsedTimer h;
            h.start();
            const BilanEchange b = importerCarnet(c, fichier);
            importer.push_back(double(h.nsecsElapsed()) / 1e6);
            if (!b.ok) qFatal("%s", qPrintable(b.erreur));
            lignes = b.lignes;
            exercices = b.exercices;
            items = int(tablesItems(c.base()).size());
        }
        // The floor: the same class written straight into a copy of the notebook.
        if (!copier(ici.path(), copie)) qFatal("copie impossible");
        {
            Carnet c(copie);
            for (int k = 0; k < k_enfants; ++k) c.ajouterEnfant(QStringLiteral("Autre %1").arg(k));
        }
        QElapsedTimer h;
        h.start();
        // Onto every child, twice as many rows as the import writes: its reference is half.
        if (!remplir(QDir(copie).filePath(QLatin1String(Carnet::nomFichier)), 3)) qFatal("remplissage impossible");
        reference.push_back(double(h.nsecsElapsed()) / 1e6 / 2);
    }
    const double i = mediane(importer), r = mediane(reference);
    std::printf("%d enfants × %d exercices × %d items importés dans un carnet de même taille : %d lignes, %d "
                "exercices%s\n",
                k_enfants, k_exercices, k_items, lignes, exercices,
                items ? "" : " (les items sont les fautes de chaque exercice : pas de table d'items)");
    std::printf(
        "import      : %.0f ms (les mêmes lignes écrites directement : %.0f ms, rapport %.1f)  objectif <= 2000 "
        "ms\n",
        i, r, i / r);
    std::printf("export      : %.0f ms\n", mediane(exporter));
    return i <= 2000 ? 0 : 1;
}
