// SPDX-License-Identifier: GPL-3.0-or-later
// The progress notebook on a full notebook of 10 000 exercises: opening it (as at
// start: the full integrity check is left to the reveal, measured apart) and
// recording one finished exercise (one transaction). Goals: opening <= 10 ms, recording <= 5 ms. An empty
// notebook, measured in the same go, is the reference the ratios are taken to.
// Then a child of 10 000 items (1 000 exercises kept item by item): what the
// board reads when it shows the child, each exercise's results (goal <= 10 ms
// with the opening), the suggestion and the stars' mastery derived from them
// (goal <= 5 ms); and, measured without a goal, a category's list (its items
// read whole for its « Révision ») and the notebook window's read of every item.
// The notebook is made in the current folder (a real disk, not /tmp's memory).
// Run: cmake --build build --target bench_carnet && (cd build && ./bench_carnet)
#include "carnet/carnet.h"
#include "engine/catalogue.h"
#include "engine/marques.h"
#include "parcours/maitrise.h"
#include "parcours/revision.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
double mediane(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

ExerciceFini exercice(int k)
{
    ExerciceFini e;
    e.categorie = k % 6;
    e.exercice = 1 + k % 5;
    e.fin = QDateTime::currentDateTime();
    e.debut = e.fin.addSecs(-100);
    e.erreurs = {k % 3, 0, 1, 0, 0, 2, 0, 0, k % 2, 0};
    e.remarque = QLatin1String(remarqueFinale(quint16(k % 3 + 3 + k % 2)));
    return e;
}

// Fills the notebook in one transaction, through a connection of its own.
void remplir(const QString& fichier, int n)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("remplir"));
        db.setDatabaseName(fichier);
        db.open();
        db.transaction();
        QSqlQuery q(db);
        q.prepare(QStringLiteral("INSERT INTO exercices (enfant, categorie, exercice, debut, fin, erreurs, fautes, "
                                 "remarque) VALUES (1, ?, ?, ?, ?, ?, ?, ?)"));
        for (int k = 0; k < n; ++k) {
            const ExerciceFini e = exercice(k);
            q.addBindValue(e.categorie);
            q.addBindValue(e.exercice);
            q.addBindValue(e.debut.toMSecsSinceEpoch() - qint64(n - k) * 120000);
            q.addBindValue(e.fin.toMSecsSinceEpoch() - qint64(n - k) * 120000);
            q.addBindValue(QStringLiteral("0 1 0 0 2 0 0 0 1 0"));
            q.addBindValue(4);
            q.addBindValue(e.remarque);
            q.exec();
        }
        db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("remplir"));
}

struct Mesure
{
    double ouvrir, verifier, premier, enregistrer;
};

// Each round opens the notebook as the program does (full check left for later),
// runs the full check, then records five exercises: the first one after opening
// also creates the write-ahead log.
Mesure mesurer(const QString& dossier, int tours)
{
    std::vector<double> o, v, p, e;
    for (int t = 0; t < tours; ++t) {
        QElapsedTimer h;
        h.start();
        Carnet c(dossier, Carnet::Verification::differee);
        o.push_back(double(h.nsecsElapsed()) / 1e6);
        if (!c.ouvert()) qFatal("carnet non ouvert : %s", qPrintable(c.avertissement()));
        h.restart();
        c.verifier();
        v.push_back(double(h.nsecsElapsed()) / 1e6);
        for (int k = 0; k < 5; ++k) {
            const ExerciceFini ex = exercice(t * 5 + k);
            h.restart();
            if (!c.enregistrer(1, ex)) qFatal("enregistrement impossible");
            (k ? e : p).push_back(double(h.nsecsElapsed()) / 1e6);
        }
    }
    return {mediane(o), mediane(v), mediane(p), mediane(e)};
}

// A child's path: 1 000 exercises through the catalogue, each of ten items, one
// in four of them missed once, a review every tenth exercise.
void remplirItems(const QString& dossier, int exercices)
{
    Carnet c(dossier);
    const qint64 enfant = c.enfants().value(0).id;
    const QDateTime debut = QDateTime::currentDateTime().addDays(-exercices / 8);
    for (int k = 0; k < exercices; ++k) {
        ExerciceFini e;
        e.categorie = (k / 40) % k_nombreCategories;
        e.exercice = k % 10 == 9 ? k_exerciceRevision : 1 + (k / 4) % categorie(e.categorie).exercices;
        e.fin = debut.addSecs(qint64(k) * 900);
        e.debut = e.fin.addSecs(-150);
        for (int i = 0; i < k_elementsParExercice; ++i) {
            const int n = e.exercice == k_exerciceRevision ? 1 + i % 5 : e.exercice;
            ItemJoue it{e.categorie, n, QStringLiteral("m%1-%2").arg(n).arg(i), {}, {}, 900 + (k * 37 + i * 11) % 2500};
            it.images = QStringList{it.texte, QStringLiteral("m%1-%2").arg(n).arg((i + 1) % 10),
                                    QStringLiteral("m%1-%2").arg(n).arg((i + 3) % 10)};
            if ((k + i) % 4 == 0) it.fautes << it.images[1];
            e.erreurs << int(it.fautes.size());
            e.items << it;
        }
        e.remarque = QStringLiteral("cbien");
        if (!c.enregistrer(enfant, e)) qFatal("exercice %d non enregistré", k);
    }
}

struct MesureParcours
{
    double ouvrir, resultats, suggestion, liste, items;
    qsizetype nombre;
};

MesureParcours mesurerParcours(const QString& dossier, int tours)
{
    std::vector<double> o, r, s, l, t;
    qsizetype nombre = 0;
    for (int k = 0; k < tours; ++k) {
        QElapsedTimer m;
        m.start();
        Carnet c(dossier, Carnet::Verification::differee);
        o.push_back(double(m.nsecsElapsed()) / 1e6);
        const qint64 enfant = c.enfants().value(0).id;
        // What the board reads when it shows the child: each exercise's results.
        m.restart();
        const Historique resultats = c.historique(enfant, Carnet::Lecture::resultats);
        r.push_back(double(m.nsecsElapsed()) / 1e6);
        // From them, the suggestion and every exercise's mastery (the stars).
        m.restart();
        const auto sug = suggestion(resultats);
        const auto maitres = maitrises(resultats);
        s.push_back(double(m.nsecsElapsed()) / 1e6);
        // A category's list: its items read whole, whether its « Révision » is offered.
        m.restart();
        const int cat = k % k_nombreCategories;
        const bool revision =
            revisionProposee(c.historique(enfant, Carnet::Lecture::items, cat), cat, QDateTime::currentDateTime());
        l.push_back(double(m.nsecsElapsed()) / 1e6);
        // The notebook window: every item of the child.
        m.restart();
        const Historique tout = c.historique(enfant);
        t.push_back(double(m.nsecsElapsed()) / 1e6);
        nombre = 0;
        for (const ExerciceJoue& e : tout) nombre += e.items.size();
        if (!sug && maitres.isEmpty() && revision) qFatal("rien");
    }
    return {mediane(o), mediane(r), mediane(s), mediane(l), mediane(t), nombre};
}
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir vide(QDir::current().filePath(QStringLiteral("bench-carnet-XXXXXX")));
    QTemporaryDir plein(QDir::current().filePath(QStringLiteral("bench-carnet-XXXXXX")));
    {
        Carnet c(vide.path());
    }
    {
        Carnet c(plein.path());
    }
    remplir(QDir(plein.path()).filePath(QStringLiteral("carnet.sqlite")), 10000);
    const int tours = 30;
    const Mesure m0 = mesurer(vide.path(), tours);
    const Mesure m1 = mesurer(plein.path(), tours);
    {
        Carnet c(plein.path());
        std::printf("carnet de %d exercices\n", c.nombreExercices());
    }
    std::printf("ouverture            : %.2f ms (carnet vide %.2f ms, rapport %.1f)  objectif <= 10 ms\n", m1.ouvrir,
                m0.ouvrir, m1.ouvrir / m0.ouvrir);
    std::printf("vérification (révél.): %.2f ms (carnet vide %.2f ms, rapport %.1f)\n", m1.verifier, m0.verifier,
                m1.verifier / m0.verifier);
    std::printf("enregistrement       : %.2f ms (carnet vide %.2f ms, rapport %.1f)  objectif <= 5 ms\n",
                m1.enregistrer, m0.enregistrer, m1.enregistrer / m0.enregistrer);
    std::printf("premier enregistrement après l'ouverture : %.2f ms (carnet vide %.2f ms)\n", m1.premier, m0.premier);
    QTemporaryDir items(QDir::current().filePath(QStringLiteral("bench-carnet-XXXXXX")));
    remplirItems(items.path(), 1000);
    const MesureParcours p = mesurerParcours(items.path(), tours);
    std::printf("enfant de %lld items : ouverture %.2f ms + résultats %.2f ms = %.2f ms  objectif <= 10 ms\n",
                qlonglong(p.nombre), p.ouvrir, p.resultats, p.ouvrir + p.resultats);
    std::printf("suggestion et étoiles sur ces résultats : %.2f ms  objectif <= 5 ms\n", p.suggestion);
    std::printf("liste d'une catégorie (ses items lus, « Révision » proposée ou non) : %.2f ms\n", p.liste);
    std::printf("tous les items (fenêtre du carnet) : %.2f ms\n", p.items);
    return m1.ouvrir <= 10 && m1.enregistrer <= 5 && p.ouvrir + p.resultats <= 10 && p.suggestion <= 5 ? 0 : 1;
}
