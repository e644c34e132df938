// SPDX-License-Identifier: GPL-3.0-or-later
#include "carnet/carnet.h"

#include <QAtomicInt>
#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QStringList>
#include <QVariant>
#include <algorithm>

namespace {
// The closing remarks from worst to best: their index is their rank.
const char* const k_remarques[3] = {"faute", "cbien", "tbien"};

QString erreursEnTexte(const QList<int>& erreurs)
{
    QStringList l;
    for (int e : erreurs) l << QString::number(e);
    return l.join(QLatin1Char(' '));
}

// Each schema step takes the notebook from version (index) to version (index + 1).
// A later version adds a step here, never edits an old one.
const QList<QStringList>& etapes()
{
    static const QList<QStringList> e{
        {
            QStringLiteral("CREATE TABLE enfants (id INTEGER PRIMARY KEY, nom TEXT NOT NULL,"
                           " manuelle INTEGER, bruitage INTEGER)"),
            QStringLiteral("CREATE TABLE exercices (id INTEGER PRIMARY KEY,"
                           " enfant INTEGER NOT NULL REFERENCES enfants(id) ON DELETE CASCADE,"
                           " categorie INTEGER NOT NULL, exercice INTEGER NOT NULL,"
                           " debut INTEGER NOT NULL, fin INTEGER NOT NULL,"
                           " erreurs TEXT NOT NULL, fautes INTEGER NOT NULL,"
                           " remarque TEXT NOT NULL CHECK (remarque IN ('tbien', 'cbien', 'faute')))"),
            QStringLiteral("CREATE INDEX exercices_enfant ON exercices (enfant, categorie, exercice)"),
        },
        {
            // How the child plays without a mouse: 0 keys, 1 one switch; the
            // switch's step in ms. NULL: nothing chosen yet.
            QStringLiteral("ALTER TABLE enfants ADD COLUMN contacteur INTEGER"),
            QStringLiteral("ALTER TABLE enfants ADD COLUMN defilement INTEGER"),
        },
    };
    return e;
}
}

QString nomAffiche(const Enfant& e) { return e.nom.isEmpty() ? QStringLiteral("Enfant 1") : e.nom; }

int rangRemarque(const QString& remarque)
{
    for (int r = 0; r < 3; ++r)
        if (remarque == QLatin1String(k_remarques[r])) return r;
    return 0;
}

namespace {
// The whole file read and checked, or (quick) only its header and schema.
bool sain(QSqlDatabase& db, bool complet)
{
    QSqlQuery q(db);
    if (!complet) return q.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master")) && q.next();
    return q.exec(QStringLiteral("PRAGMA integrity_check")) && q.next() && q.value(0).toString() == QLatin1String("ok");
}

QString pasGarde(const QString& dossier)
{
    return QStringLiteral("Le dossier « %1 » ne peut pas être écrit (dossier protégé en écriture ou disque plein) : "
                          "les exercices de cette séance sont gardés en mémoire et y seront écrits dès que possible.")
        .arg(QDir::toNativeSeparators(dossier));
}

const QString k_avisPasGarde =
    QStringLiteral("Le carnet de progrès ne peut pas être écrit pour l'instant. Les exercices de cette séance sont "
                   "gardés en mémoire et seront écrits dès que possible. Le détail est dans la fenêtre du carnet "
                   "de progrès (clic droit, « Carnet de progrès… »).");
}

QString Carnet::avisPasEcrit() { return k_avisPasGarde; }

Carnet::Carnet(const QString& dossier, Verification v)
{
    static QAtomicInt compteur;
    m_connexion = QStringLiteral("carnet-%1").arg(compteur.fetchAndAddRelaxed(1));
    QString d = dossier.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) : dossier;
    if (!d.isEmpty()) m_chemin = QDir(d).filePath(QLatin1String(nomFichier));
    const QFileInfo dir(d), fichier(m_chemin);
    if (d.isEmpty() || !QDir().mkpath(d) || !dir.isWritable() || (fichier.exists() && !fichier.isWritable())) {
        m_avertissement = pasGarde(d);
        m_avis = k_avisPasGarde;
        return;
    }
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE"))) {
        m_avertissement = m_avis = QStringLiteral("Le module SQLite de Qt est absent : les progrès de cette séance ne "
                                                  "seront pas gardés.");
        return;
    }
    m_ouvert = ouvrir(true, v == Verification::complete);
    if (!m_ouvert && m_avertissement.isEmpty()) {
        m_avertissement = pasGarde(d);
        m_avis = k_avisPasGarde;
    }
}

Carnet::~Carnet()
{
    // Quitting is the last chance for the exercises kept in memory.
    ecrireEnAttente();
    fermer();
}

void Carnet::fermer()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_connexion, false);
        if (db.isValid()) db.close();
    }
    if (QSqlDatabase::contains(m_connexion)) QSqlDatabase::removeDatabase(m_connexion);
}

void Carnet::verifier()
{
    if (!m_ouvert || m_verifie) return;
    m_verifie = true;
    QSqlDatabase db = QSqlDatabase::database(m_connexion, false);
    if (sain(db, true)) {
        // One small write now makes the write-ahead log, which would cost the first
        // finished exercise some milliseconds.
        QSqlQuery q(db);
        q.exec(QStringLiteral("PRAGMA user_version = %1").arg(versionSchema));
        return;
    }
    db = QSqlDatabase();
    fermer();
    m_ouvert = mettreDeCote() && ouvrir(false, true);
    if (!m_ouvert && m_avertissement.isEmpty()) {
        m_avertissement = pasGarde(QFileInfo(m_chemin).path());
        m_avis = k_avisPasGarde;
    }
}

bool Carnet::ouvrir(bool premierEssai, bool complete)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connexion);
        db.setDatabaseName(m_chemin);
        // A file that is not a database fails either check; a damaged one fails the full one.
        if (db.open() && sain(db, complete)) {
            m_verifie = complete;
            QSqlQuery q(db);
            // A notebook of a later version is left exactly as it is, journal mode included.
            if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next()) return false;
            if (q.value(0).toInt() > versionSchema) {
                m_avertissement = QStringLiteral("Le carnet de progrès « %1 » vient d'une version plus récente de "
                                                 "Kimbalo : les progrès de cette séance ne seront pas gardés.")
                                      .arg(QDir::toNativeSeparators(m_chemin));
                m_avis = QStringLiteral("Le carnet de progrès vient d'une version plus récente de Kimbalo : les "
                                        "progrès de cette séance ne seront pas gardés.");
                return false;
            }
            q.finish();
            // WAL with synchronous=NORMAL: a commit is in the log, handed to the system, when it
            // returns, so a killed program (kill -9 included) keeps every finished exercise, and a write
            // cut short is rolled back at the next open, never half-read. Only a power cut can lose the
            // exercises since the last checkpoint (which syncs), never the file. FULL would sync the log
            // at every commit: 10 to 20 ms on this kind of disk, over the 5 ms a recording may take.
            // A rollback journal would need several syncs per commit.
            const bool wal = q.exec(QStringLiteral("PRAGMA journal_mode=WAL")) && q.next() &&
                             q.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0;
            if (!wal || !q.exec(QStringLiteral("PRAGMA synchronous=NORMAL")) ||
                !q.exec(QStringLiteral("PRAGMA foreign_keys=ON")))
                return false;
            return migrer();
        }
    }
    fermer();
    return premierEssai && mettreDeCote() && ouvrir(false, true);
}

bool Carnet::mettreDeCote()
{
    // Moved aside, never deleted: the adult may want it back.
    const QString abime =
        m_chemin + QStringLiteral(".abime-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    if (!QFile::rename(m_chemin, abime)) return false;
    for (const char* s : {"-wal", "-shm"})
        if (QFile::exists(m_chemin + QLatin1String(s)))
            QFile::rename(m_chemin + QLatin1String(s), abime + QLatin1String(s));
    m_abime = abime;
    m_avertissement = QStringLiteral("Le carnet de progrès était abîmé : il a été mis de côté sous « %1 » et un "
                                     "carnet neuf a été commencé.")
                          .arg(QDir::toNativeSeparators(abime));
    m_avis = QStringLiteral("Le carnet de progrès était abîmé : il a été mis de côté et un carnet neuf a été "
                            "commencé. Le détail est dans la fenêtre du carnet de progrès.");
    return true;
}

bool Carnet::migrer()
{
    QSqlDatabase db = QSqlDatabase::database(m_connexion, false);
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next()) return false;
    const int version = q.value(0).toInt();
    if (version == versionSchema) return true;
    if (!db.transaction()) return false;
    bool ok = true;
    for (int v = version; ok && v < versionSchema; ++v)
        for (const QString& s : etapes()[v]) ok = ok && q.exec(s);
    if (ok && version == 0) {
        q.prepare(QStringLiteral("INSERT INTO enfants (nom) VALUES (?)"));
        q.addBindValue(QString(QLatin1String("")));
        ok = q.exec();
    }
    // PRAGMA takes no bound value; the version is the program's own constant.
    ok = ok && q.exec(QStringLiteral("PRAGMA user_version = %1").arg(versionSchema));
    if (ok) return db.commit();
    db.rollback();
    return false;
}

bool Carnet::enregistrer(qint64 enfant, const ExerciceFini& e)
{
    // A child that does not exist gets nothing written, now or later.
    if (m_ouvert && enfant != 0) {
        bool present = false;
        for (const Enfant& p : enfants()) present = present || p.id == enfant;
        if (!present) return false;
    }
    m_enAttente.append({enfant, e});
    return ecrireEnAttente();
}

bool Carnet::ecrireEnAttente()
{
    if (m_enAttente.isEmpty()) return true;
    if (!m_ouvert && !m_chemin.isEmpty()) {
        // Not opened at the start (a folder that could not be written): it may be now.
        const QFileInfo dir(QFileInfo(m_chemin).path()), fichier(m_chemin);
        if (QDir().mkpath(dir.filePath()) && dir.isWritable() && (!fichier.exists() || fichier.isWritable()) &&
            QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE"))) {
            fermer();
            m_ouvert = ouvrir(false, true);
            if (m_ouvert) m_avertissement = m_avis = QString();
        }
    }
    if (!m_ouvert || !ecrire(m_enAttente)) return false;
    m_enAttente.clear();
    return true;
}

bool Carnet::ecrire(const QList<std::pair<qint64, ExerciceFini>>& exercices)
{
    QSqlDatabase db = QSqlDatabase::database(m_connexion, false);
    // An exercise played before the notebook could be opened (no child known
    // then) goes to the default child; one of a child removed since is dropped.
    const QList<Enfant> presents = enfants();
    if (presents.isEmpty() || !db.transaction()) return false;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO exercices (enfant, categorie, exercice, debut, fin, erreurs, fautes, "
                             "remarque) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    bool ok = true;
    for (const auto& [enfant, e] : exercices) {
        qint64 qui = enfant == 0 ? presents.first().id : 0;
        for (const Enfant& p : presents)
            if (p.id == enfant) qui = enfant;
        if (qui == 0) continue;
        int fautes = 0;
        for (int n : e.erreurs) fautes += n;
        q.addBindValue(qui);
        q.addBindValue(e.categorie);
        q.addBindValue(e.exercice);
        q.addBindValue(e.debut.toMSecsSinceEpoch());
        q.addBindValue(e.fin.toMSecsSinceEpoch());
        q.addBindValue(erreursEnTexte(e.erreurs));
        q.addBindValue(fautes);
        q.addBindValue(e.remarque);
        ok = ok && q.exec();
        if (!ok) break;
    }
    if (ok && db.commit()) return true;
    db.rollback();
    return false;
}

QList<CaseCarnet> Carnet::grille(qint64 enfant) const
{
    QList<CaseCarnet> r;
    if (!m_ouvert) return r;
    QSqlQuery q(QSqlDatabase::database(m_connexion, false));
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT categorie, exercice,"
                             " MAX(CASE remarque WHEN 'tbien' THEN 2 WHEN 'cbien' THEN 1 ELSE 0 END),"
                             " COUNT(*), MAX(fin),"
                             " (SELECT d.remarque FROM exercices d WHERE d.enfant = e.enfant"
                             "  AND d.categorie = e.categorie AND d.exercice = e.exercice"
                             "  ORDER BY d.fin DESC, d.id DESC LIMIT 1)"
                             " FROM exercices e WHERE enfant = ?"
                             " GROUP BY categorie, exercice ORDER BY categorie, exercice"));
    q.addBindValue(enfant);
    if (!q.exec()) return r;
    while (q.next()) {
        CaseCarnet c;
        c.categorie = q.value(0).toInt();
        c.exercice = q.value(1).toInt();
        c.meilleure = QLatin1String(k_remarques[qBound(0, q.value(2).toInt(), 2)]);
        c.fois = q.value(3).toInt();
        c.derniere = QDateTime::fromMSecsSinceEpoch(q.value(4).toLongLong());
        c.dernier = q.value(5).toString();
        r << c;
    }
    return r;
}

QList<int> Carnet::fautesRecentes(qint64 enfant, int categorie, int exercice, int n) const
{
    QList<int> r;
    for (const ExerciceJoue& e : derniers(enfant, categorie, exercice, n)) r << e.fautes;
    return r;
}

QList<ExerciceJoue> Carnet::derniers(qint64 enfant, int categorie, int exercice, int n) const
{
    QList<ExerciceJoue> r;
    if (!m_ouvert) return r;
    QSqlQuery q(QSqlDatabase::database(m_connexion, false));
    q.setForwardOnly(true);
    const QString champs = QStringLiteral("SELECT categorie, exercice, fautes, fin FROM exercices WHERE enfant = ?");
    if (categorie >= 0) {
        q.prepare(champs + QStringLiteral(" AND categorie = ? AND exercice = ? ORDER BY id DESC LIMIT ?"));
        q.addBindValue(enfant);
        q.addBindValue(categorie);
        q.addBindValue(exercice);
    } else {
        q.prepare(champs + QStringLiteral(" ORDER BY id DESC LIMIT ?"));
        q.addBindValue(enfant);
    }
    q.addBindValue(n);
    if (!q.exec()) return r;
    while (q.next())
        r.prepend({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(),
                   QDateTime::fromMSecsSinceEpoch(q.value(3).toLongLong())});
    return r;
}

int Carnet::nombreExercices() const
{
    if (!m_ouvert) return 0;
    QSqlQuery q(QSqlDatabase::database(m_connexion, false));
    return q.exec(QStringLiteral("SELECT COUNT(*) FROM exercices")) && q.next() ? q.value(0).toInt() : 0;
}

QList<Enfant> Carnet::enfants() const
{
    QList<Enfant> r;
    if (!m_ouvert) return r;
    QSqlQuery q(QSqlDatabase::database(m_connexion, false));
    if (!q.exec(QStringLiteral("SELECT id, nom, manuelle, bruitage, contacteur, defilement FROM enfants ORDER BY id")))
        return r;
    while (q.next()) {
        Enfant e;
        e.id = q.value(0).toLongLong();
        e.nom = q.value(1).toString();
        e.manuelle = q.value(2).isNull() ? -1 : q.value(2).toInt();
        e.bruitage = q.value(3).isNull() ? -1 : q.value(3).toInt();
        e.contacteur = q.value(4).isNull() ? -1 : q.value(4).toInt();
        e.defilement = q.value(5).isNull() ? -1 : q.value(5).toInt();
        r << e;
    }
    // As a French list is sorted (Églantine among the E, Léo before Louise), not by
    // code point; the default child, not named yet, first.
    QCollator francais{QLocale(QLocale::French, QLocale::France)};
    francais.setCaseSensitivity(Qt::CaseInsensitive);
    francais.setNumericMode(true);
    std::stable_sort(r.begin(), r.end(), [&francais](const Enfant& a, const Enfant& b) {
        if (a.nom.isEmpty() != b.nom.isEmpty()) return a.nom.isEmpty();
        return francais.compare(a.nom, b.nom) < 0;
    });
    return r;
}

qint64 Carnet::ajouterEnfant(const QString& nom)
{
    if (!m_ouvert || nom.trimmed().isEmpty()) return 0;
    QSqlQuery q(QSqlDatabase::database(m_connexion, false));
    q.prepare(QStringLiteral("INSERT INTO enfants (nom) VALUES (?)"));
    q.addBindValue(nom.trimmed());
    return q.exec() ? q.lastInsertId().toLongLong() : 0;
}

bool Carnet::renommerEnfant(qint64 id, const QString& nom)
{
    if (!m_ouvert || nom.trimmed().isEmpty()) return false;
    QSqlQuery q(QSqlDatabase::database(m_connexion, false));
    q.prepare(QStringLiteral("UPDATE enfants SET nom = ? WHERE id = ?"));
    q.addBindValue(nom.trimmed());
    q.addBindValue(id);
    return q.exec() && q.numRowsAffected() == 1;
}

bool Carnet::supprimerEnfant(qint64 id)
{
    if (!m_ouvert) return false;
    QSqlDatabase db = QSqlDatabase::database(m_connexion, false);
    if (!db.transaction()) return false;
    QSqlQuery q(db);
    bool ok = q.exec(QStringLiteral("SELECT COUNT(*) FROM enfants")) && q.next() && q.value(0).toInt() > 1;
    if (ok) {
        q.prepare(QStringLiteral("DELETE FROM enfants WHERE id = ?"));
        q.addBindValue(id);
        ok = q.exec() && q.numRowsAffected() == 1;
    }
    if (ok && db.commit()) return true;
    db.rollback();
    return false;
}

bool Carnet::reglerEnfant(qint64 id, bool manuelle, bool bruitage)
{
    if (!m_ouvert) return false;
    QSqlQuery q(QSqlDatabase::database(m_connexion, false));
    q.prepare(QStringLiteral("UPDATE enfants SET manuelle = ?, bruitage = ? WHERE id = ?"));
    q.addBindValue(manuelle ? 1 : 0);
    q.addBindValue(bruitage ? 1 : 0);
    q.addBindValue(id);
    return q.exec() && q.numRowsAffected() == 1;
}

bool Carnet::reglerContacteur(qint64 id, bool contacteur, int defilement)
{
    if (!m_ouvert) return false;
    QSqlQuery q(QSqlDatabase::database(m_connexion, false));
    q.prepare(QStringLiteral("UPDATE enfants SET contacteur = ?, defilement = ? WHERE id = ?"));
    q.addBindValue(contacteur ? 1 : 0);
    q.addBindValue(defilement);
    q.addBindValue(id);
    return q.exec() && q.numRowsAffected() == 1;
}
