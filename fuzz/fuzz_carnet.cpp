// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer entry for the import of a notebook written on another machine, a
// file from outside. The input is that file, any bytes; or, when it starts with
// "SQL\n", the rest is run as SQL statements on a real export made at start, so
// that valid SQLite files with odd schemas and odd values are met as often as
// broken ones. The import either refuses, with a message naming the file, and
// leaves the notebook here row for row as it was; or merges, leaving a sound
// notebook (integrity and foreign keys checked) that a second import of the
// same file does not change.
#include "brouillon.h"
#include "carnet/carnet.h"
#include "echange/echange.h"
#include "engine/marques.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cstddef>
#include <cstdint>

namespace {
QString g_dossier;
QString g_modeleIci;  // the notebook here before each input
QString g_modeleExport;

ExerciceFini exercice(int k)
{
    ExerciceFini e;
    e.categorie = k % 6;
    e.exercice = 1 + k % 5;
    e.fin = QDateTime::fromMSecsSinceEpoch(1757235600000 + k * 3600000LL);
    e.debut = e.fin.addSecs(-90);
    e.erreurs = {k % 3, 0, 1, 0, 0, 0, 0, 0, 0, 0};
    e.remarque = QLatin1String(remarqueFinale(quint16(k % 3 + 1)));
    return e;
}

// A notebook with Léo and another child, `n` exercises each.
void remplir(Carnet& c, const QString& autre, int n)
{
    c.renommerEnfant(c.enfants().first().id, QStringLiteral("Léo"));
    const qint64 deux = c.ajouterEnfant(autre);
    for (int k = 0; k < n; ++k) {
        c.enregistrer(c.enfants().first().id, exercice(k));
        c.enregistrer(deux, exercice(k + 7));
    }
}

QString contenu(const QSqlDatabase& db)
{
    QString r;
    QSqlQuery t(db);
    t.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
    while (t.next()) {
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT * FROM \"%1\" ORDER BY 1").arg(t.value(0).toString()));
        r += t.value(0).toString() + QLatin1Char('\n');
        while (q.next()) {
            for (int i = 0; i < q.record().count(); ++i) r += q.value(i).toString() + QLatin1Char('|');
            r += QLatin1Char('\n');
        }
    }
    return r;
}

void preparer()
{
    static int argc = 1;
    static char nom[] = "fuzz_carnet";
    static char* argv[] = {nom, nullptr};
    static QCoreApplication app(argc, argv);
    g_dossier = dossierBrouillon();
    {
        Carnet ici(g_dossier + QStringLiteral("/modele-ici"));
        remplir(ici, QStringLiteral("Zoé"), 5);
    }
    g_modeleIci = g_dossier + QStringLiteral("/modele-ici/") + QLatin1String(Carnet::nomFichier);
    g_modeleExport = g_dossier + QStringLiteral("/modele") + extensionEchange();
    Carnet ailleurs(g_dossier + QStringLiteral("/ailleurs"));
    remplir(ailleurs, QStringLiteral("Anna"), 4);
    if (!exporterCarnet(ailleurs, g_modeleExport).ok) __builtin_trap();
}

// SQL from the input, on a copy of the real export. Nothing that reaches a
// file other than that one: no attaching, no vacuum into, no extension.
void modifier(const QString& fichier, const QByteArray& sql)
{
    const QString nom = QStringLiteral("fuzz-modifier");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nom);
        db.setDatabaseName(fichier);
        if (db.open()) {
            QSqlQuery q(db);
            int n = 0;
            for (const QByteArray& s : sql.split(';')) {
                const QByteArray m = s.toLower();
                if (++n > 16 || m.contains("attach") || m.contains("vacuum") || m.contains("extension") ||
                    m.contains("temp_store") || m.contains("directory"))
                    continue;
                q.exec(QString::fromUtf8(s));
            }
            q.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(nom);
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille)
{
    if (g_dossier.isEmpty()) preparer();
    if (taille > 1 << 20) return 0;
    const QByteArray entree(reinterpret_cast<const char*>(donnees), qsizetype(taille));
    const QString ici = g_dossier + QStringLiteral("/ici");
    const QString fichierIci = ici + QLatin1Char('/') + QLatin1String(Carnet::nomFichier);
    const QString fichier = g_dossier + QStringLiteral("/entree") + extensionEchange();
    QDir(ici).removeRecursively();
    QDir().mkpath(ici);
    if (!QFile::copy(g_modeleIci, fichierIci)) __builtin_trap();
    QFile::remove(fichier);
    if (entree.startsWith("SQL\n")) {
        if (!QFile::copy(g_modeleExport, fichier)) __builtin_trap();
        modifier(fichier, entree.mid(4));
    } else {
        QFile f(fichier);
        if (!f.open(QIODevice::WriteOnly) || f.write(entree) != entree.size()) __builtin_trap();
    }

    Carnet carnet(ici, Carnet::Verification::differee);
    if (!carnet.ouvert()) __builtin_trap();
    const QString avant = contenu(carnet.base());
    const bool joindre = !entree.isEmpty() && (entree.back() & 1);
    const BilanEchange r =
        importerCarnet(carnet, fichier, [joindre](const ImportCarnet::Homonyme&) { return joindre; });
    if (!r.ok) {
        if (r.erreur.isEmpty() || !r.erreur.contains(QDir::toNativeSeparators(fichier))) __builtin_trap();
        if (contenu(carnet.base()) != avant) __builtin_trap();
        return 0;
    }
    QSqlQuery q(carnet.base());
    if (!q.exec(QStringLiteral("PRAGMA integrity_check")) || !q.next() || q.value(0).toString() != QLatin1String("ok"))
        __builtin_trap();
    if (!q.exec(QStringLiteral("PRAGMA foreign_key_check")) || q.next()) __builtin_trap();
    const QString apres = contenu(carnet.base());
    const BilanEchange deuxieme = importerCarnet(carnet, fichier, [](const ImportCarnet::Homonyme&) {
        __builtin_trap();  // every child was met by the first import
        return false;
    });
    if (!deuxieme.ok || deuxieme.enfantsNouveaux || deuxieme.exercices || contenu(carnet.base()) != apres)
        __builtin_trap();
    return 0;
}
