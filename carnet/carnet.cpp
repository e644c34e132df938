// SPDX-License-Identifier: GPL-3.0-or-later
#include "carnet/carnet.h"

#include "engine/catalogue.h"

#include <QAtomicInt>
#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QStringList>
#include <QStringTokenizer>
#include <QVariant>
#include <algorithm>
#include <optional>

namespace {
constexpr QChar k_separateur = QLatin1Char('\n');

// A list of record texts in one column; never NULL, an empty list is "".
QString enTexte(const QStringList& l)
{
    const QString t = l.join(k_separateur);
    return t.isNull() ? QStringLiteral("") : t;
}

// The closing remarks from worst to best: their index is their rank.
const char* const k_remarques[3] = {"faute", "cbien", "tbien"};

QString erreursEnTexte(const QList<int>& erreurs)
{
    QStringList l;
    for (int e : erreurs) l << QString::number(e);
    return l.join(QLatin1Char(' '));
}

// A random (version 4) UUID in its usual text form, made by SQLite itself so
// that the schema steps and triggers stay plain SQL.
const QString k_uuidSql = QStringLiteral(
    "lower(hex(randomblob(4)) || '-' || hex(randomblob(2)) || '-4' || substr(hex(randomblob(2)), 2) || '-' ||"
    " substr('89ab', 1 + (random() & 3), 1) || substr(hex(randomblob(2)), 2) || '-' || hex(randomblob(6)))");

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
            // Each item of a finished exercise: `partie` is the exercise row it
            // belongs to, `exercice` the list that holds the item (in a review too).
            // Texts are the records' own; a list of them is joined by line feeds,
            // which no record shown as a picture can hold.
            QStringLiteral("CREATE TABLE items (id INTEGER PRIMARY KEY,"
                           " partie INTEGER NOT NULL REFERENCES exercices(id) ON DELETE CASCADE,"
                           " rang INTEGER NOT NULL, categorie INTEGER NOT NULL, exercice INTEGER NOT NULL,"
                           " texte TEXT NOT NULL, images TEXT NOT NULL, fautes TEXT NOT NULL,"
                           " delai INTEGER NOT NULL)"),
            QStringLiteral("CREATE INDEX items_partie ON items (partie, rang)"),
        },
        // Notebooks travel between machines: a child and a finished exercise are
        // known everywhere by a UUID, given to the rows already kept and, by the
        // triggers, to every row written without one; a child joined with another
        // machine's keeps that one's id as an alias; a rename and the child's choices
        // carry when they were made (ms since the epoch, 0: never), the latest wins.
        {
            QStringLiteral("ALTER TABLE enfants ADD COLUMN uuid TEXT"),
            QStringLiteral("ALTER TABLE enfants ADD COLUMN nom_modifie INTEGER NOT NULL DEFAULT 0"),
            QStringLiteral("ALTER TABLE enfants ADD COLUMN choix_modifies INTEGER NOT NULL DEFAULT 0"),
            QStringLiteral("ALTER TABLE exercices ADD COLUMN uuid TEXT"),
            QStringLiteral("UPDATE enfants SET uuid = ") + k_uuidSql,
            QStringLiteral("UPDATE exercices SET uuid = ") + k_uuidSql,
            QStringLiteral("CREATE UNIQUE INDEX enfants_uuid ON enfants (uuid)"),
            QStringLiteral("CREATE UNIQUE INDEX exercices_uuid ON exercices (uuid)"),
            QStringLiteral("CREATE TABLE alias (uuid TEXT PRIMARY KEY,"
                           " enfant INTEGER NOT NULL REFERENCES enfants(id) ON DELETE CASCADE)"),
            QStringLiteral("CREATE TRIGGER enfants_uuid_neuf AFTER INSERT ON enfants WHEN NEW.uuid IS NULL BEGIN"
                           " UPDATE enfants SET uuid = ") +
                k_uuidSql + QStringLiteral(" WHERE id = NEW.id; END"),
            QStringLiteral("CREATE TRIGGER exercices_uuid_neuf AFTER INSERT ON exercices WHEN NEW.uuid IS NULL BEGIN"
                           " UPDATE exercices SET uuid = ") +
                k_uuidSql + QStringLiteral(" WHERE id = NEW.id; END"),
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
        // An import from the command line may be writing while the program runs:
        // each waits for the other's transaction rather than failing at once.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=3000"));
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
    bool ok = appliquerEtapes(db, version, versionSchema);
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

bool Carnet::appliquerEtapes(QSqlDatabase& db, int depuis, int jusqua)
{
    if (depuis < 0 || jusqua > versionSchema) return false;
    QSqlQuery q(db);
    for (int v = depuis; v < jusqua; ++v)
        for (const QString& s : etapes()[v])
            if (!q.exec(s)) return false;
    return true;
}

QSqlDatabase Carnet::base() const { return QSqlDatabase::database(m_connexion, false); }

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
    QSqlQuery q(db), qi(db);
    q.prepare(QStringLiteral("INSERT INTO exercices (enfant, categorie, exercice, debut, fin, erreurs, fautes, "
                             "remarque) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    qi.prepare(QStringLiteral("INSERT INTO items (partie, rang, categorie, exercice, texte, images, fautes, delai)"
                              " VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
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
        // In the same transaction: an exercise is never kept without its items.
        const QVariant partie = q.lastInsertId();
        for (qsizetype r = 0; ok && r < e.items.size(); ++r) {
            const ItemJoue& i = e.items[r];
            qi.addBindValue(partie);
            qi.addBindValue(int(r));
            qi.addBindValue(i.categorie);
            qi.addBindValue(i.exercice);
            qi.addBindValue(i.texte);
            qi.addBindValue(enTexte(i.images));
            qi.addBindValue(enTexte(i.fautes));
            qi.addBindValue(i.delaiMs);
            ok = qi.exec();
        }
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
                             " FROM exercices e WHERE enfant = ? AND exercice >= 1"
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
    for (const ExerciceCourbe& e : derniers(enfant, categorie, exercice, n)) r << e.fautes;
    return r;
}

QList<ExerciceCourbe> Carnet::derniers(qint64 enfant, int categorie, int exercice, int n) const
{
    QList<ExerciceCourbe> r;
    if (!m_ouvert) return r;
    QSqlQuery q(QSqlDatabase::database(m_connexion, false));
    q.setForwardOnly(true);
    // By when they ended: exercises merged from another machine's notebook have
    // later ids than those played here meanwhile.
    const QString champs = QStringLiteral("SELECT categorie, exercice, fautes, fin FROM exercices WHERE enfant = ?");
    if (categorie >= 0) {
        q.prepare(champs + QStringLiteral(" AND categorie = ? AND exercice = ? ORDER BY fin DESC, id DESC LIMIT ?"));
        q.addBindValue(enfant);
        q.addBindValue(categorie);
        q.addBindValue(exercice);
    } else {
        q.prepare(champs + QStringLiteral(" ORDER BY fin DESC, id DESC LIMIT ?"));
        q.addBindValue(enfant);
    }
    q.addBindValue(n);
    if (!q.exec()) return r;
    while (q.next())
        r.prepend({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(),
                   QDateTime::fromMSecsSinceEpoch(q.value(3).toLongLong())});
    return r;
}

namespace {
QStringList liste(const QString& texte) { return texte.isEmpty() ? QStringList() : texte.split(k_separateur); }

// An item row as written, or nothing: a row damaged by hand or by another
// program is skipped, the rest of the history read.
std::optional<ItemJoue> lireItem(const QSqlQuery& q, int c)
{
    bool okC = false, okE = false, okD = false;
    ItemJoue i;
    i.categorie = q.value(c).toInt(&okC);
    i.exercice = q.value(c + 1).toInt(&okE);
    i.texte = q.value(c + 2).toString();
    i.images = liste(q.value(c + 3).toString());
    i.fautes = liste(q.value(c + 4).toString());
    i.delaiMs = q.value(c + 5).toLongLong(&okD);
    const auto vide = [](const QString& t) { return t.isEmpty(); };
    if (!okC || !okE || !okD || i.categorie < 0 || i.categorie >= int(categories().size()) || i.exercice < 1 ||
        i.exercice > categorie(i.categorie).exercices || i.texte.isEmpty() || i.images.size() != 3 || i.delaiMs < 0 ||
        std::any_of(i.images.begin(), i.images.end(), vide) || std::any_of(i.fautes.begin(), i.fautes.end(), vide))
        return std::nullopt;
    return i;
}

// An exercise kept before items were: only how many wrong clicks each item took,
// enough for mastery; no text, so nothing to review.
QList<ItemJoue> itemsAnciens(const ExerciceJoue& e, const QList<int>& erreurs)
{
    QList<ItemJoue> items;
    for (int n : erreurs) {
        ItemJoue i{e.categorie, e.exercice, QString(), {}, {}, 0};
        i.fautes.fill(QString(), std::clamp(n, 0, 1000));
        items << i;
    }
    return items;
}
}

Historique Carnet::historique(qint64 enfant, Lecture lecture, int categorie) const
{
    Historique h;
    if (!m_ouvert) return h;
    QSqlDatabase db = QSqlDatabase::database(m_connexion, false);
    const QString filtre = categorie >= 0 ? QStringLiteral(" AND categorie = ?") : QString();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT id, categorie, exercice, debut, fin, erreurs FROM exercices"
                             " WHERE enfant = ?%1 ORDER BY id")
                  .arg(filtre));
    q.addBindValue(enfant);
    if (categorie >= 0) q.addBindValue(categorie);
    if (!q.exec()) return h;
    QHash<qint64, qsizetype> places;
    QList<QList<int>> erreurs;
    while (q.next()) {
        ExerciceJoue e;
        e.categorie = q.value(1).toInt();
        e.exercice = q.value(2).toInt();
        // In UTC: the rules only order them, and a local time costs a look into
        // the time zone each (half of reading a long history); the review boxes
        // take the local day of the few they date.
        e.debut = QDateTime::fromMSecsSinceEpoch(q.value(3).toLongLong(), Qt::UTC);
        e.fin = QDateTime::fromMSecsSinceEpoch(q.value(4).toLongLong(), Qt::UTC);
        QList<int> n;
        const QString texte = q.value(5).toString();
        for (const QStringView x : QStringTokenizer(texte, QLatin1Char(' '), Qt::SkipEmptyParts)) n << x.toInt();
        if (lecture == Lecture::items) places.insert(q.value(0).toLongLong(), h.size());
        erreurs << n;
        h << e;
    }
    QList<bool> avecItems(h.size(), false);  // rows in the items table, even damaged ones
    if (lecture == Lecture::items) {
        // Apart, in the index's order (no sort): each item row to its exercise.
        QSqlQuery qi(db);
        qi.setForwardOnly(true);
        qi.prepare(QStringLiteral("SELECT partie, categorie, exercice, texte, images, fautes, delai FROM items"
                                  " WHERE partie IN (SELECT id FROM exercices WHERE enfant = ?%1)"
                                  " ORDER BY partie, rang")
                       .arg(filtre));
        qi.addBindValue(enfant);
        if (categorie >= 0) qi.addBindValue(categorie);
        if (!qi.exec()) return Historique();
        while (qi.next()) {
            const auto p = places.constFind(qi.value(0).toLongLong());
            if (p == places.cend()) continue;
            avecItems[*p] = true;
            if (std::optional<ItemJoue> i = lireItem(qi, 1)) h[*p].items << *i;
        }
    }
    for (qsizetype k = 0; k < h.size(); ++k)
        if (!avecItems[k]) h[k].items = itemsAnciens(h[k], erreurs[k]);
    return h;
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
    if (!q.exec(QStringLiteral(
            "SELECT id, nom, manuelle, bruitage, uuid, contacteur, defilement FROM enfants ORDER BY id")))
        return r;
    while (q.next()) {
        Enfant e;
        e.id = q.value(0).toLongLong();
        e.nom = q.value(1).toString();
        e.manuelle = q.value(2).isNull() ? -1 : q.value(2).toInt();
        e.bruitage = q.value(3).isNull() ? -1 : q.value(3).toInt();
        e.uuid = q.value(4).toString();
        e.contacteur = q.value(5).isNull() ? -1 : q.value(5).toInt();
        e.defilement = q.value(6).isNull() ? -1 : q.value(6).toInt();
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
    // Only a real change is dated: the latest rename wins when notebooks merge.
    q.prepare(QStringLiteral("UPDATE enfants SET nom = ?, nom_modifie = ? WHERE id = ? AND nom IS NOT ?"));
    q.addBindValue(nom.trimmed());
    q.addBindValue(QDateTime::currentMSecsSinceEpoch());
    q.addBindValue(id);
    q.addBindValue(nom.trimmed());
    return q.exec() && (q.numRowsAffected() == 1 || existe(id));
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
    // Choosing a child applies its options again: only a real change is dated,
    // or the machine where the child was last chosen would win every merge.
    q.prepare(QStringLiteral("UPDATE enfants SET manuelle = ?, bruitage = ?, choix_modifies = ?"
                             " WHERE id = ? AND (manuelle IS NOT ? OR bruitage IS NOT ?)"));
    q.addBindValue(manuelle ? 1 : 0);
    q.addBindValue(bruitage ? 1 : 0);
    q.addBindValue(QDateTime::currentMSecsSinceEpoch());
    q.addBindValue(id);
    q.addBindValue(manuelle ? 1 : 0);
    q.addBindValue(bruitage ? 1 : 0);
    return q.exec() && (q.numRowsAffected() == 1 || existe(id));
}

bool Carnet::existe(qint64 id) const
{
    QSqlQuery q(QSqlDatabase::database(m_connexion, false));
    q.prepare(QStringLiteral("SELECT 1 FROM enfants WHERE id = ?"));
    q.addBindValue(id);
    return q.exec() && q.next();
}

bool Carnet::reglerContacteur(qint64 id, bool contacteur, int defilement)
{
    if (!m_ouvert) return false;
    QSqlQuery q(QSqlDatabase::database(m_connexion, false));
    // Dated only when it changes, as reglerEnfant's choices are.
    q.prepare(QStringLiteral("UPDATE enfants SET contacteur = ?, defilement = ?, choix_modifies = ?"
                             " WHERE id = ? AND (contacteur IS NOT ? OR defilement IS NOT ?)"));
    q.addBindValue(contacteur ? 1 : 0);
    q.addBindValue(defilement);
    q.addBindValue(QDateTime::currentMSecsSinceEpoch());
    q.addBindValue(id);
    q.addBindValue(contacteur ? 1 : 0);
    q.addBindValue(defilement);
    return q.exec() && (q.numRowsAffected() == 1 || existe(id));
}
