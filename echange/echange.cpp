// SPDX-License-Identifier: GPL-3.0-or-later
#include "echange/echange.h"

#include "acces/acces.h"
#include "carnet/carnet.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <cmath>
#include <csignal>
#include <cstdlib>

namespace {
// Carries children and their results between notebooks through a SQLite file. exporterCarnet fills
// a new database beside the target, then gives it the target's name. importerCarnet builds an
// ImportCarnet, which checks a copy of the file and lists the namesakes, then calls fusionner,
// which adds the rows to the local notebook in one transaction. Both directions walk the tables in
// the order of tablesDesEnfants, parents first. Row ids are local to a notebook, so the import
// recognises rows by uuid or alias and translates links through a map. This counter keeps
// connection names distinct.
QAtomicInt g_connexions;

// Qt finds database connections by name, and adding one under a name in use replaces the earlier
// one. The counter gives import-0, then export-1, and so on; relaxed order is enough, since only
// uniqueness counts.
QString nouvelleConnexion(const char* role)
{
    return QStringLiteral("%1-%2").arg(QLatin1String(role)).arg(g_connexions.fetchAndAddRelaxed(1));
}

// Quoting lets a column name stand in the SQL text even if it is a keyword. A quote inside the
// name is not doubled, so pass names of the notebook's own schema, as the callers do.
QString guillemets(const QString& nom) { return QLatin1Char('"') + nom + QLatin1Char('"'); }

struct Colonne
{
    QString nom;
    QString type;
    bool nonNul = false;
};

// A foreign key: this table's column refers to the id of `parent`.
struct Lien
{
    int colonne = 0;
    QString parent;
};

// id, uuid and each link's colonne are positions in colonnes, so that list must keep its order
// once they are set; -1 means the table has no such single column.
struct Table
{
    QString nom;
    QList<Colonne> colonnes;
    QList<Lien> liens;
    int id = -1;    // the INTEGER PRIMARY KEY, local to each notebook
    int uuid = -1;  // the id shared by every machine
    QStringList noms() const
    {
        QStringList l;
        for (const Colonne& c : colonnes) l << guillemets(c.nom);
        return l;
    }
};

// The children's table first, then each table whose foreign keys all point to
// tables already listed: the order rows are exported and merged in. A table that
// does not belong to a child is not carried.
QList<Table> tablesDesEnfants(const QSqlDatabase& db)
{
    QList<Table> toutes;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT name FROM main.sqlite_master WHERE type = 'table'"
                               " AND name NOT LIKE 'sqlite%' ORDER BY name")))
        return {};
    while (q.next()) toutes.append({q.value(0).toString(), {}, {}});
    for (Table& t : toutes) {
        QSqlQuery c(db);
        c.prepare(QStringLiteral("SELECT name, type, \"notnull\", pk FROM pragma_table_info(?, 'main') ORDER BY cid"));
        c.addBindValue(t.nom);
        if (!c.exec()) return {};
        int cles = 0;
        while (c.next()) {
            t.colonnes.append({c.value(0).toString(), c.value(1).toString().toUpper(), c.value(2).toBool()});
            // pk is the column's place in the primary key, 0 when it has none. Only a single
            // INTEGER key stands for SQLite's rowid, the number an insertion assigns; a key of
            // several columns therefore puts id back to -1 below.
            if (c.value(3).toInt() > 0) {
                ++cles;
                if (t.colonnes.last().type == QLatin1String("INTEGER")) t.id = int(t.colonnes.size() - 1);
            }
            if (t.colonnes.last().nom == QLatin1String("uuid")) t.uuid = int(t.colonnes.size() - 1);
        }
        if (cles != 1) t.id = -1;
        QSqlQuery f(db);
        f.prepare(QStringLiteral("SELECT \"table\", \"from\", \"to\" FROM pragma_foreign_key_list(?, 'main')"));
        f.addBindValue(t.nom);
        if (!f.exec()) return {};
        while (f.next())
            for (int i = 0; i < t.colonnes.size(); ++i)
                if (t.colonnes[i].nom == f.value(1).toString()) t.liens.append({i, f.value(0).toString()});
    }
    QList<Table> ordre;
    QSet<QString> vus;
    for (const Table& t : toutes)
        if (t.nom == QLatin1String("enfants")) {
            ordre << t;
            vus << t.nom;
        }
    // Each pass adds the tables whose parents are all listed, until a pass adds none. If a refers
    // to b and b to enfants, a comes first by name and must wait: the first pass takes b, the
    // second a. Tables in a cycle, or pointing to a table left out, never become ready and stay
    // out.
    for (bool encore = true; encore;) {
        encore = false;
        for (const Table& t : toutes) {
            if (vus.contains(t.nom) || t.liens.isEmpty()) continue;
            bool pret = true;
            for (const Lien& l : t.liens) pret = pret && vus.contains(l.parent);
            if (!pret) continue;
            ordre << t;
            vus << t.nom;
            encore = true;
        }
    }
    return ordre;
}

constexpr qint64 k_tempsMax = 7258118400000;  // 2200-01-01, in ms: no clock says later
constexpr qint64 k_entierMax = qint64(1) << 53;
constexpr int k_texteMax = 1000;

// Capitals are refused because uuids are later matched as plain strings: the same id in another
// case would pass for another child.
bool estUuid(const QString& s)
{
    static const QRegularExpression forme(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"));
    return forme.match(s).hasMatch();
}

// Why a value of an imported file cannot be taken; empty when it can. The known
// columns have their own bounds; any other takes what its type may hold.
QString refus(const QString& table, const Colonne& c, const QVariant& v)
{
    // The table is part of the key because most bounds belong to one table, as with
    // exercices.categorie; the rules for uuid, debut, fin and the _modifie endings go by column
    // name in any table.
    const QString cle = table + QLatin1Char('.') + c.nom;
    const bool uuid = c.nom == QLatin1String("uuid");
    // A uuid must be present even where the schema allows NULL, since the merge recognises rows by
    // it.
    if (v.isNull()) return c.nonNul || uuid ? QStringLiteral("valeur absente") : QString();
    const int t = v.typeId();
    // SQLite can store text in an INTEGER column, so the declared type proves nothing: the type of
    // the value itself is checked before its range.
    if (c.type.contains(QLatin1String("INT"))) {
        if (t != QMetaType::LongLong && t != QMetaType::Int) return QStringLiteral("nombre attendu");
        const qint64 n = v.toLongLong();
        qint64 min = -k_entierMax, max = k_entierMax;
        // Known columns narrow the default range: a categorie of 5 is taken, 6 is refused. A range
        // widened elsewhere in the program must be widened here too, or its own exports are
        // refused.
        if (cle == QLatin1String("exercices.categorie")) min = 0, max = 5;
        else if (cle == QLatin1String("exercices.exercice")) min = 0, max = 10;
        else if (cle == QLatin1String("exercices.fautes")) min = 0, max = 10000;
        else if (cle == QLatin1String("enfants.manuelle") || cle == QLatin1String("enfants.bruitage") ||
                 cle == QLatin1String("enfants.contacteur"))
            min = 0, max = 1;
        else if (cle == QLatin1String("enfants.defilement"))
            min = Balayage::k_intervalleMin, max = Balayage::k_intervalleMax;
        else if (c.nom == QLatin1String("debut") || c.nom == QLatin1String("fin") ||
                 c.nom.endsWith(QLatin1String("_modifie")) || c.nom.endsWith(QLatin1String("_modifies")))
            min = 0, max = k_tempsMax;
        return n < min || n > max ? QStringLiteral("nombre hors des bornes") : QString();
    }
    if (c.type == QLatin1String("TEXT")) {
        if (t != QMetaType::QString) return QStringLiteral("texte attendu");
        const QString s = v.toString();
        if (uuid) return estUuid(s) ? QString() : QStringLiteral("identifiant mal formé");
        if (cle == QLatin1String("enfants.nom")) {
            if (s.size() > 60) return QStringLiteral("prénom trop long");
            // Format characters are refused with the control ones: being invisible, they could
            // make two different names look alike.
            for (QChar ch : s)
                if (ch.category() == QChar::Other_Control || ch.category() == QChar::Other_Format)
                    return QStringLiteral("caractère de contrôle dans un prénom");
            return QString();
        }
        if (cle == QLatin1String("exercices.erreurs")) {
            static const QRegularExpression chiffres(QStringLiteral("^[0-9 ]{0,200}$"));
            return chiffres.match(s).hasMatch() ? QString() : QStringLiteral("liste de fautes mal formée");
        }
        return s.size() > k_texteMax ? QStringLiteral("texte trop long") : QString();
    }
    if (c.type == QLatin1String("REAL")) {
        if (t != QMetaType::Double && t != QMetaType::LongLong) return QStringLiteral("nombre attendu");
        const double d = v.toDouble();
        return std::isfinite(d) && std::abs(d) <= double(k_entierMax) ? QString()
                                                                      : QStringLiteral("nombre hors des bornes");
    }
    // A filled column of any other type, BLOB for instance, is refused. Adding one to a child's
    // table calls for a branch here, or its rows stop the import.
    return QStringLiteral("type de colonne inattendu");
}

// The test hook that stands for a program killed in the middle of an import:
// the process ends at once after that many rows, before its commit.
void arretEssai(int lignes)
{
    static const int apres = qEnvironmentVariableIntValue("KIMBALO_ESSAI_ARRET_IMPORT");
    if (apres <= 0 || lignes != apres) return;
#ifdef SIGKILL
    std::raise(SIGKILL);
#endif
    // Where SIGKILL is missing, _Exit ends the process without destructors or exit handlers, so no
    // rollback runs and the transaction is left as a crash would leave it.
    std::_Exit(137);
}

// A child here: its own uuid and the others it was joined with.
struct EnfantIci
{
    qint64 id = 0;
    QString nom;  // as shown
    qint64 nomModifie = 0, choixModifies = 0;
};

// A snapshot of the local children, filled by lireIci. During a merge it must follow the writes,
// since later rows of the file are matched against it and not against the database.
struct Ici
{
    QHash<QString, qint64> parUuid;  // own uuids and aliases
    // Kept apart from the aliases so that retenirAlias can tell a child's own uuid and not store
    // it as an alias.
    QSet<QString> propres;           // own uuids only
    QList<EnfantIci> enfants;
};

// Own uuids and aliases go into one map, both leading to the child's id, so a single lookup
// answers for either. Names are stored as nomAffiche gives them, so namesakes are compared on what
// the adult sees.
bool lireIci(const QSqlDatabase& db, Ici& ici)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT id, uuid, nom, nom_modifie, choix_modifies FROM enfants ORDER BY id")))
        return false;
    while (q.next()) {
        Enfant e;
        e.nom = q.value(2).toString();
        ici.enfants.append({q.value(0).toLongLong(), nomAffiche(e), q.value(3).toLongLong(), q.value(4).toLongLong()});
        ici.parUuid.insert(q.value(1).toString(), q.value(0).toLongLong());
        ici.propres.insert(q.value(1).toString());
    }
    if (!q.exec(QStringLiteral("SELECT uuid, enfant FROM alias"))) return false;
    while (q.next()) ici.parUuid.insert(q.value(0).toString(), q.value(1).toLongLong());
    return true;
}

// The child here that a child of the file is, by its id or an alias of either side; 0 if none.
qint64 correspondant(const Ici& ici, const QString& uuid, const QStringList& alias)
{
    // If child u1 here was joined with u2, a file holding u2 leads to u1 through the local alias;
    // a file holding u3 with the alias u2 leads there too. 0 can mean « none » because SQLite
    // numbers rows from 1.
    if (const qint64 id = ici.parUuid.value(uuid)) return id;
    for (const QString& a : alias)
        if (const qint64 id = ici.parUuid.value(a)) return id;
    return 0;
}

// Ignores case and outer spaces but not accents: « Léa » matches « léa », not « Lea ». With
// several namesakes the first of the list is returned.
qint64 homonymeIci(const Ici& ici, const QString& nom)
{
    for (const EnfantIci& e : ici.enfants)
        if (e.nom.trimmed().compare(nom.trimmed(), Qt::CaseInsensitive) == 0) return e.id;
    return 0;
}

QHash<qint64, QStringList> aliasDuFichier(const QSqlDatabase& db, QString* refuse)
{
    QHash<qint64, QStringList> r;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT uuid, enfant FROM alias"))) return r;
    while (q.next()) {
        // The alias table does not go through refus, as fusionner skips it, so types and uuid form
        // are checked here. One bad row empties the result and fills refuse, on which both callers
        // give up.
        if (q.value(0).typeId() != QMetaType::QString || !estUuid(q.value(0).toString()) ||
            q.value(1).typeId() != QMetaType::LongLong) {
            *refuse = QStringLiteral("table alias : identifiant mal formé");
            return {};
        }
        r[q.value(1).toLongLong()] << q.value(0).toString();
    }
    return r;
}

QString natif(const QString& f) { return QDir::toNativeSeparators(f); }
}

QString nomFichierEchange(const QStringList& enfants)
{
    QString nom = enfants.size() == 1 ? enfants.first().simplified() : QStringLiteral("Classe");
    // Characters that file systems refuse become dashes: « Léa/Tom » gives « Léa-Tom ». An empty
    // name, or one starting with a dot, which some systems hide, gets « Carnet » in front.
    for (QChar& c : nom)
        if (QStringLiteral("/\\:*?\"<>|").contains(c) || c.category() == QChar::Other_Control) c = QLatin1Char('-');
    if (nom.isEmpty() || nom.startsWith(QLatin1Char('.'))) nom.prepend(QStringLiteral("Carnet"));
    return nom + extensionEchange();
}

QString BilanEchange::resume(const QString& fichier) const
{
    if (!ok) return erreur;
    QStringList l;
    // The values go to a single arg call, which replaces the markers in one pass; with chained
    // calls, a %2 in the file's path would be taken for a marker.
    l << QStringLiteral("Carnet « %1 » importé : %2 enfant(s), dont %3 nouveau(x) ; %4 exercice(s) ajouté(s), %5 déjà "
                        "présent(s).")
             .arg(natif(fichier), QString::number(enfants), QString::number(enfantsNouveaux),
                  QString::number(exercices), QString::number(exercicesConnus));
    for (const QString& r : renommes) l << QStringLiteral("Renommé d'après le carnet importé : %1.").arg(r);
    for (const QString& j : joints) l << QStringLiteral("« %1 » a été réuni avec l'enfant du même nom.").arg(j);
    for (const QString& g : gardesAPart)
        l << QStringLiteral("« %1 » du fichier a été gardé à part de l'enfant du même nom de cet ordinateur : ce ne "
                            "sont peut-être pas les mêmes. Pour les réunir, importez le fichier depuis la fenêtre du "
                            "carnet de progrès.")
                 .arg(g);
    l << QStringLiteral("Un enfant supprimé sur un ordinateur ne l'est pas sur les autres : un import ne supprime "
                        "jamais rien.");
    return l.join(QLatin1Char('\n'));
}

// Copies the chosen children and the rows that depend on them into a fresh database; an empty
// choisis means all the children. It is written under a .partiel name and takes the target's name
// only after its commit, so an interrupted export leaves no half-written file under that name. The
// flag ok carries a failure down to the cleanup at the end.
BilanEchange exporterCarnet(const Carnet& carnet, const QString& fichier, const QList<qint64>& choisis)
{
    BilanEchange b;
    const QString cible = QFileInfo(fichier).absoluteFilePath();
    if (!carnet.ouvert()) {
        b.erreur = QStringLiteral("Le carnet de progrès de cet ordinateur ne peut pas être lu : « %1 » n'a pas été "
                                  "écrit.\n%2")
                       .arg(natif(cible), carnet.avertissement());
        return b;
    }
    QList<qint64> ids = choisis;
    if (ids.isEmpty())
        for (const Enfant& e : carnet.enfants()) ids << e.id;
    const QString partiel = cible + QStringLiteral(".partiel");
    QFile::remove(partiel);
    const QString connexion = nouvelleConnexion("export");
    bool ok = false;
    {
        // The handle and its queries live in this block because removeDatabase must run once none
        // of them is left.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connexion);
        db.setDatabaseName(partiel);
        ok = db.open();
        QSqlQuery q(db);
        if (ok) {
            q.prepare(QStringLiteral("ATTACH DATABASE ? AS carnet"));
            q.addBindValue(carnet.chemin());
            // The order matters: SQLite refuses ATTACH inside a transaction, and the tables must
            // exist before tablesDesEnfants can list them. The version is written in the same
            // transaction, as the import reads it to know which schema to expect.
            ok = q.exec() && db.transaction() && Carnet::appliquerEtapes(db, 0, Carnet::versionSchema) &&
                 q.exec(QStringLiteral("PRAGMA main.user_version = %1").arg(Carnet::versionSchema)) &&
                 q.exec(QStringLiteral("CREATE TEMP TABLE choisis (id INTEGER PRIMARY KEY)"));
        }
        if (ok) {
            q.prepare(QStringLiteral("INSERT OR IGNORE INTO temp.choisis (id) VALUES (?)"));
            for (qint64 id : ids) {
                q.addBindValue(id);
                ok = ok && q.exec();
            }
        }
        const QList<Table> tables = ok ? tablesDesEnfants(db) : QList<Table>{};
        ok = ok && !tables.isEmpty();
        for (const Table& t : tables) {
            if (!ok) break;
            // The same schema on both sides: the columns come in the same order.
            QStringList conditions;
            // Children are filtered by the choice, the other tables by the parents already copied
            // into main: an exercise goes along only if its child did. This relies on parents
            // coming first in the list.
            if (t.nom == QLatin1String("enfants")) conditions << QStringLiteral("id IN (SELECT id FROM temp.choisis)");
            for (const Lien& l : t.liens)
                conditions << QStringLiteral("%1 IN (SELECT id FROM main.%2)")
                                  .arg(guillemets(t.colonnes[l.colonne].nom), guillemets(l.parent));
            // Row ids are copied unchanged, unlike in an import, so the links between the copied
            // rows stay valid without translation.
            ok = q.exec(QStringLiteral("INSERT INTO main.%1 SELECT * FROM carnet.%1 WHERE %2")
                            .arg(guillemets(t.nom), conditions.join(QStringLiteral(" AND "))));
        }
        ok = ok &&
             q.exec(QStringLiteral("SELECT (SELECT COUNT(*) FROM main.enfants), "
                                   "(SELECT COUNT(*) FROM main.exercices)")) &&
             q.next();
        if (ok) {
            b.enfants = q.value(0).toInt();
            b.exercices = q.value(1).toInt();
        }
        q.finish();
        // The children copied must be as many as the distinct ids asked for: with 4, 4 and 7 two
        // are expected, and if child 7 no longer exists the export fails instead of silently
        // leaving it out.
        ok = ok && b.enfants == int(QSet<qint64>(ids.begin(), ids.end()).size()) && db.commit();
        if (!ok && db.isOpen()) db.rollback();
        // SQLite cannot detach a database in use by a transaction, so this comes after the commit
        // or rollback.
        if (db.isOpen()) q.exec(QStringLiteral("DETACH DATABASE carnet"));
        db.close();
    }
    QSqlDatabase::removeDatabase(connexion);
    // QFile::rename does not replace an existing file, so the old target has to go first, and only
    // once the new content is committed.
    if (ok && QFile::exists(cible)) ok = QFile::remove(cible);
    ok = ok && QFile::rename(partiel, cible);
    if (!ok) {
        QFile::remove(partiel);
        QFile::remove(partiel + QStringLiteral("-journal"));
        b.erreur = QStringLiteral("Le fichier « %1 » n'a pas pu être écrit (dossier protégé en écriture, clé "
                                  "retirée ou disque plein) : rien n'a été exporté.")
                       .arg(natif(cible));
        return b;
    }
    b.ok = true;
    return b;
}

// Stops at the first check that fails, with a message in m_erreur, which fusionner looks at before
// anything else. On success a checked copy is open read-only under m_connexion and m_homonymes
// lists the namesakes to ask about. The local notebook is only read here.
ImportCarnet::ImportCarnet(Carnet& carnet, const QString& fichier)
    : m_carnet(carnet), m_fichier(QFileInfo(fichier).absoluteFilePath()), m_connexion(nouvelleConnexion("import"))
{
    const auto refuser = [this](const QString& pourquoi) {
        m_erreur = QStringLiteral("Le fichier « %1 » %2 : le carnet de progrès de cet ordinateur n'a pas été changé.")
                       .arg(natif(m_fichier), pourquoi);
    };
    const QString pasUnCarnet = QStringLiteral("n'est pas un carnet de progrès de Kimbalo");
    if (!carnet.ouvert()) {
        m_erreur = QStringLiteral("Le carnet de progrès de cet ordinateur ne peut pas être écrit : « %1 » n'a pas été "
                                  "importé.\n%2")
                       .arg(natif(m_fichier), carnet.avertissement());
        return;
    }
    const QFileInfo info(m_fichier);
    if (!info.exists()) {
        refuser(QStringLiteral("est introuvable"));
        return;
    }
    if (!info.isFile() || !info.isReadable()) {
        refuser(QStringLiteral("ne peut pas être lu"));
        return;
    }
    if (info.size() == 0) {
        refuser(QStringLiteral("est vide"));
        return;
    }
    if (info.size() > k_tailleMaxEchange) {
        refuser(QStringLiteral("est trop grand pour être un carnet"));
        return;
    }
    {
        QFile f(m_fichier);
        if (!f.open(QIODevice::ReadOnly)) {
            refuser(QStringLiteral("ne peut pas être lu"));
            return;
        }
        // The header is 16 bytes long, 15 characters and a closing zero, which the explicit length
        // takes from the literal.
        if (f.read(16) != QByteArray("SQLite format 3", 16)) {
            refuser(pasUnCarnet);
            return;
        }
    }
    // Read from a copy: a stick pulled out, or the file changed meanwhile, cannot
    // reach the merge; an older version is migrated there, never in the file.
    m_copie = m_dossier.filePath(QStringLiteral("import.sqlite"));
    if (!m_dossier.isValid() || !QFile::copy(m_fichier, m_copie)) {
        refuser(QStringLiteral("n'a pas pu être copié pour être lu (clé retirée ou disque plein ?)"));
        return;
    }
    // A database in write-ahead mode can hold its latest commits in the -wal file beside it;
    // SQLite finds it only under the copy's own name.
    if (QFile::exists(m_fichier + QStringLiteral("-wal")))
        QFile::copy(m_fichier + QStringLiteral("-wal"), m_copie + QStringLiteral("-wal"));
    // QFile::copy carries the source's permissions over, so a write-protected file would give a
    // copy that cannot be migrated.
    QFile(m_copie).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!ouvrirCopie(true)) {
        refuser(pasUnCarnet);
        return;
    }
    int version = 0;
    {
        // The query must be gone before ouvrirCopie is called again below, since that removes the
        // connection; hence the block, with the version kept outside it.
        QSqlQuery q(QSqlDatabase::database(m_connexion, false));
        if (!q.exec(QStringLiteral("PRAGMA integrity_check")) || !q.next() ||
            q.value(0).toString() != QLatin1String("ok")) {
            refuser(QStringLiteral("est abîmé"));
            return;
        }
        if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next()) {
            refuser(pasUnCarnet);
            return;
        }
        version = q.value(0).toInt();
    }
    // Tested before the schema, because this program has no steps to build a newer schema for
    // comparison, and the adult should hear that an update is needed.
    if (version > Carnet::versionSchema) {
        refuser(QStringLiteral("vient d'une version plus récente de Kimbalo : mettez Kimbalo à jour sur cet "
                               "ordinateur, puis importez-le de nouveau"));
        return;
    }
    if (version < 1 || !verifierSchema(version)) {
        refuser(pasUnCarnet);
        return;
    }
    // The schema is compared before the migration, so the steps run only on the tables they were
    // written for, and again after it, to confirm the result. The copy is open for writing just
    // for this transaction.
    if (version < Carnet::versionSchema) {
        bool ok = ouvrirCopie(false);
        if (ok) {
            QSqlDatabase db = QSqlDatabase::database(m_connexion, false);
            QSqlQuery q(db);
            ok = db.transaction() && Carnet::appliquerEtapes(db, version, Carnet::versionSchema) &&
                 q.exec(QStringLiteral("PRAGMA user_version = %1").arg(Carnet::versionSchema)) && db.commit();
        }
        if (!ok || !ouvrirCopie(true) || !verifierSchema(Carnet::versionSchema)) {
            refuser(QStringLiteral("n'a pas pu être mis à la version de ce Kimbalo"));
            return;
        }
    }
    preparer();
    if (!m_erreur.isEmpty())
        m_erreur = QStringLiteral("Le fichier « %1 » %2 : le carnet de progrès de cet ordinateur "
                                  "n'a pas été changé.")
                       .arg(natif(m_fichier), m_erreur);
}

ImportCarnet::~ImportCarnet()
{
    {
        // The handle goes out of scope before removeDatabase, as Qt requires; the false keeps
        // database() from opening a connection only to close it.
        QSqlDatabase db = QSqlDatabase::database(m_connexion, false);
        if (db.isValid()) db.close();
    }
    if (QSqlDatabase::contains(m_connexion)) QSqlDatabase::removeDatabase(m_connexion);
}

bool ImportCarnet::ouvrirCopie(bool lectureSeule)
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_connexion, false);
        if (db.isValid()) db.close();
    }
    if (QSqlDatabase::contains(m_connexion)) QSqlDatabase::removeDatabase(m_connexion);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connexion);
    db.setDatabaseName(m_copie);
    if (lectureSeule) db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (!db.open()) return false;
    QSqlQuery q(db);
    // Nothing the file's schema holds (a trigger, a view) may call a function
    // with side effects; its pages are checked as they are read.
    if (!q.exec(QStringLiteral("PRAGMA trusted_schema = OFF")) ||
        !q.exec(QStringLiteral("PRAGMA cell_size_check = ON")) || !q.exec(QStringLiteral("PRAGMA trusted_schema")) ||
        !q.next() || q.value(0).toInt() != 0)
        return false;
    return true;
}

// Builds the schema of that version in memory with the notebook's own steps and compares the two
// sqlite_master listings entry by entry. An extra table, trigger or index, or SQL worded
// differently, makes the file fail.
bool ImportCarnet::verifierSchema(int version)
{
    const auto schema = [](const QSqlDatabase& db) {
        QStringList l;
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY type, name")))
            return QStringList{QStringLiteral("illisible")};
        // A null character between the parts keeps neighbouring texts from running together into a
        // false match. Automatic indexes have no SQL and are noted with a dash.
        while (q.next())
            l << q.value(0).toString() + QChar(0) + q.value(1).toString() + QChar(0) + q.value(2).toString() +
                     QChar(0) + (q.value(3).isNull() ? QStringLiteral("-") : q.value(3).toString());
        return l;
    };
    const QString nom = nouvelleConnexion("reference");
    QStringList attendu;
    {
        QSqlDatabase ref = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nom);
        ref.setDatabaseName(QStringLiteral(":memory:"));
        if (ref.open() && Carnet::appliquerEtapes(ref, 0, version)) attendu = schema(ref);
        ref.close();
    }
    QSqlDatabase::removeDatabase(nom);
    // An empty listing means the reference could not be built; the file is then refused.
    return !attendu.isEmpty() && schema(QSqlDatabase::database(m_connexion, false)) == attendu;
}

// Lists the children of the file that match no local child by uuid or alias but bear the name of
// one, for the caller to decide. It writes nothing and checks only the values it reads; fusionner
// checks the rest.
void ImportCarnet::preparer()
{
    const QSqlDatabase db = QSqlDatabase::database(m_connexion, false);
    Ici ici;
    if (!lireIci(m_carnet.base(), ici)) {
        m_erreur = QStringLiteral("ne peut pas être comparé au carnet de cet ordinateur");
        return;
    }
    QString pourquoi;
    const QHash<qint64, QStringList> alias = aliasDuFichier(db, &pourquoi);
    if (!pourquoi.isEmpty()) {
        m_erreur = QStringLiteral("a une valeur refusée (%1)").arg(pourquoi);
        return;
    }
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT id, uuid, nom, (SELECT COUNT(*) FROM enfants) FROM enfants ORDER BY id"))) {
        m_erreur = QStringLiteral("n'est pas un carnet de progrès de Kimbalo");
        return;
    }
    while (q.next()) {
        if (q.value(3).toLongLong() > k_enfantsMaxEchange) {
            m_erreur = QStringLiteral("compte trop d'enfants pour être un carnet");
            return;
        }
        const Colonne u{QStringLiteral("uuid"), QStringLiteral("TEXT"), true};
        const Colonne n{QStringLiteral("nom"), QStringLiteral("TEXT"), true};
        pourquoi = refus(QStringLiteral("enfants"), u, q.value(1)) + refus(QStringLiteral("enfants"), n, q.value(2));
        if (!pourquoi.isEmpty()) {
            m_erreur = QStringLiteral("a une valeur refusée (table enfants : %1)").arg(pourquoi);
            return;
        }
        const QString uuid = q.value(1).toString();
        if (correspondant(ici, uuid, alias.value(q.value(0).toLongLong()))) continue;
        Enfant e;
        e.nom = q.value(2).toString();
        if (const qint64 local = homonymeIci(ici, nomAffiche(e))) m_homonymes.append({uuid, nomAffiche(e), local});
    }
}

// Adds the file's rows in one transaction: a refused value or a failed write undoes them all.
// joindre holds the uuids, as in the file, of the namesakes to unite with the local child; the
// others become children of their own. The table list comes from the local schema, which
// verifierSchema found the file to share.
BilanEchange ImportCarnet::fusionner(const QSet<QString>& joindre)
{
    BilanEchange b;
    if (!m_erreur.isEmpty()) {
        b.erreur = m_erreur;
        return b;
    }
    const QString nom = natif(m_fichier);
    const QSqlDatabase fichier = QSqlDatabase::database(m_connexion, false);
    QSqlDatabase local = m_carnet.base();
    const QList<Table> tables = tablesDesEnfants(local);
    QString pourquoi;  // a value of the file refused
    bool ok = !tables.isEmpty() && local.transaction();
    // Each table's ids in the file → the same rows here; 0: already here, skipped.
    QHash<QString, QHash<qint64, qint64>> ids;
    // Read again inside the transaction, as the notebook may have changed since preparer compared
    // it.
    Ici ici;
    ok = ok && lireIci(local, ici);
    const QHash<qint64, QStringList> aliasFichier =
        ok ? aliasDuFichier(fichier, &pourquoi) : QHash<qint64, QStringList>{};
    ok = ok && pourquoi.isEmpty();
    QSqlQuery alias(local);
    alias.prepare(QStringLiteral("INSERT OR IGNORE INTO alias (uuid, enfant) VALUES (?, ?)"));
    // Records that this uuid means that child, so the next import recognises it without asking. An
    // alias already stored is ignored by the INSERT and not counted in lignes.
    const auto retenirAlias = [&](const QString& uuid, qint64 enfant) {
        if (ici.propres.contains(uuid)) return true;  // a child's own id is no alias
        alias.addBindValue(uuid);
        alias.addBindValue(enfant);
        if (!alias.exec()) return false;
        if (alias.numRowsAffected() > 0) ++b.lignes;
        ici.parUuid.insert(uuid, enfant);
        return true;
    };

    for (const Table& t : tables) {
        if (!ok) break;
        if (t.nom == QLatin1String("alias")) continue;  // with the children
        const bool enfants = t.nom == QLatin1String("enfants");
        QSqlQuery lire(fichier);
        lire.setForwardOnly(true);
        ok = lire.exec(QStringLiteral("SELECT %1 FROM %2").arg(t.noms().join(QLatin1Char(',')), guillemets(t.nom)));
        QStringList ecrites, marques;
        // The file's row id is not written: the notebook assigns its own, and correspondance
        // remembers the pair.
        for (int i = 0; i < t.colonnes.size(); ++i)
            if (i != t.id) {
                ecrites << guillemets(t.colonnes[i].nom);
                marques << QStringLiteral("?");
            }
        QSqlQuery inserer(local), connu(local);
        inserer.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(guillemets(t.nom), ecrites.join(QLatin1Char(',')), marques.join(QLatin1Char(','))));
        if (t.uuid >= 0) connu.prepare(QStringLiteral("SELECT 1 FROM %1 WHERE uuid = ?").arg(guillemets(t.nom)));
        QHash<qint64, qint64>& correspondance = ids[t.nom];
        while (ok && lire.next()) {
            QList<QVariant> ligne;
            for (int i = 0; i < t.colonnes.size(); ++i) {
                ligne << lire.value(i);
                if (const QString r = refus(t.nom, t.colonnes[i], ligne.last()); !r.isEmpty()) {
                    pourquoi = QStringLiteral("table %1, colonne %2 : %3").arg(t.nom, t.colonnes[i].nom, r);
                    ok = false;
                }
            }
            if (!ok) break;
            if (t.id >= 0 && correspondance.contains(ligne[t.id].toLongLong())) {
                pourquoi = QStringLiteral("table %1 : identifiant en double").arg(t.nom);
                ok = false;
                break;
            }
            const qint64 idFichier = t.id >= 0 ? ligne[t.id].toLongLong() : 0;
            bool passer = false;
            // Translates the links: if child 3 of the file is child 8 here, an exercise pointing
            // to 3 is written with 8. A NULL link stays NULL, an id not met earlier refuses the
            // whole file, and a parent mapped to 0 makes its row skipped as well.
            for (const Lien& l : t.liens) {
                const QVariant v = ligne[l.colonne];
                if (v.isNull()) continue;
                const auto parent = ids.constFind(l.parent);
                // Without a map for the parent table the iterator stays a default one; the test
                // below looks at that case first, so it is not compared or read.
                const auto p = parent == ids.constEnd() ? QHash<qint64, qint64>::const_iterator{}
                                                        : parent->constFind(v.toLongLong());
                if (parent == ids.constEnd() || p == parent->constEnd()) {
                    pourquoi = QStringLiteral("table %1 : une ligne renvoie à une ligne absente").arg(t.nom);
                    ok = false;
                } else if (*p == 0) {
                    passer = true;  // belongs to a row already here
                } else {
                    ligne[l.colonne] = *p;
                }
            }
            if (!ok) break;
            // A row whose uuid is already here is skipped and left as it is, so importing the same
            // file a second time adds no such row twice.
            if (!passer && t.uuid >= 0 && !enfants) {
                connu.addBindValue(ligne[t.uuid]);
                ok = connu.exec();
                passer = ok && connu.next();
                connu.finish();
                if (passer && t.nom == QLatin1String("exercices")) ++b.exercicesConnus;
            }
            if (!ok) break;
            if (passer) {
                // The 0 passes the skip on to the rows that refer to this one: what belongs to a
                // known exercise is not added again.
                if (t.id >= 0) correspondance.insert(idFichier, 0);
                continue;
            }
            if (enfants) {
                ++b.enfants;
                auto colonne = [&t](const char* n) {
                    for (int i = 0; i < t.colonnes.size(); ++i)
                        if (t.colonnes[i].nom == QLatin1String(n)) return i;
                    return -1;
                };
                const int cNom = colonne("nom"), cNomModifie = colonne("nom_modifie"),
                          cChoix = colonne("choix_modifies");
                const QString uuid = ligne[t.uuid].toString();
                const QStringList siens = aliasFichier.value(idFichier);
                Enfant e;
                e.nom = ligne[cNom].toString();
                // A uuid or alias settles who the child is. Failing that, a namesake is joined
                // only if the file's uuid is in joindre; otherwise it is noted in gardesAPart and
                // added as a new child.
                qint64 cible = correspondant(ici, uuid, siens);
                if (!cible) {
                    if (const qint64 h = homonymeIci(ici, nomAffiche(e))) {
                        if (joindre.contains(uuid)) {
                            cible = h;
                            b.joints << nomAffiche(e);
                        } else {
                            b.gardesAPart << nomAffiche(e);
                        }
                    }
                }
                if (cible) {
                    // Points into ici.enfants, which gets no new element in this branch, so the
                    // pointer stays valid.
                    EnfantIci* moi = nullptr;
                    for (EnfantIci& x : ici.enfants)
                        if (x.id == cible) moi = &x;
                    // The latest rename, and the latest choices, win.
                    if (moi && ligne[cNomModifie].toLongLong() > moi->nomModifie && !e.nom.trimmed().isEmpty()) {
                        QSqlQuery r(local);
                        r.prepare(QStringLiteral("UPDATE enfants SET nom = ?, nom_modifie = ? WHERE id = ?"));
                        r.addBindValue(e.nom.trimmed());
                        r.addBindValue(ligne[cNomModifie]);
                        r.addBindValue(cible);
                        ok = r.exec();
                        if (moi->nom != nomAffiche(e))
                            b.renommes << QStringLiteral("« %1 » devenu « %2 »").arg(moi->nom, nomAffiche(e));
                        // The snapshot must follow the write, or another child of the file leading
                        // to the same local one would be compared with the old name and time.
                        moi->nom = nomAffiche(e);
                        moi->nomModifie = ligne[cNomModifie].toLongLong();
                        ++b.lignes;
                    }
                    // Only a strictly later time wins: with 500 here and 800 in the file the
                    // file's choices are taken, with 800 on both sides the local ones stay.
                    if (ok && moi && ligne[cChoix].toLongLong() > moi->choixModifies) {
                        QStringList champs;
                        QList<QVariant> valeurs;
                        // The choices are taken as one set, not mixed column by column.
                        // choix_modifies is among them, so the time travels with the choices and
                        // the same file does not win again.
                        for (int i = 0; i < t.colonnes.size(); ++i) {
                            if (i == t.id || i == t.uuid || i == cNom || i == cNomModifie) continue;
                            champs << guillemets(t.colonnes[i].nom) + QStringLiteral(" = ?");
                            valeurs << ligne[i];
                        }
                        QSqlQuery r(local);
                        r.prepare(
                            QStringLiteral("UPDATE enfants SET %1 WHERE id = ?").arg(champs.join(QLatin1Char(','))));
                        for (const QVariant& v : valeurs) r.addBindValue(v);
                        r.addBindValue(cible);
                        ok = r.exec();
                        moi->choixModifies = ligne[cChoix].toLongLong();
                        ++b.lignes;
                    }
                    ok = ok && retenirAlias(uuid, cible);
                } else {
                    // A new child keeps the file's uuid, by which later imports recognise it; only
                    // the row id is new.
                    for (int i = 0; i < t.colonnes.size(); ++i)
                        if (i != t.id) inserer.addBindValue(ligne[i]);
                    ok = inserer.exec();
                    cible = inserer.lastInsertId().toLongLong();
                    ++b.lignes;
                    ++b.enfantsNouveaux;
                    // Entered in the snapshot at once, so a later row of the file can match this
                    // child through an alias.
                    ici.parUuid.insert(uuid, cible);
                    ici.propres.insert(uuid);
                    ici.enfants.append(
                        {cible, nomAffiche(e), ligne[cNomModifie].toLongLong(), ligne[cChoix].toLongLong()});
                }
                // The aliases the file knows are taken over for the local child, so a file from a
                // third machine can be recognised here too.
                for (const QString& a : siens) ok = ok && retenirAlias(a, cible);
                correspondance.insert(idFichier, cible);
            } else {
                for (int i = 0; i < t.colonnes.size(); ++i)
                    if (i != t.id) inserer.addBindValue(ligne[i]);
                ok = inserer.exec();
                if (t.id >= 0) correspondance.insert(idFichier, inserer.lastInsertId().toLongLong());
                ++b.lignes;
                if (t.nom == QLatin1String("exercices")) ++b.exercices;
            }
            arretEssai(b.lignes);
        }
        // b.enfants counts the children already known along with the new ones, so the limit is on
        // what the file holds, not on what is added.
        if (ok && enfants && b.enfants > k_enfantsMaxEchange) {
            pourquoi = QStringLiteral("trop d'enfants");
            ok = false;
        }
    }
    if (ok && local.commit()) {
        b.ok = true;
        return b;
    }
    local.rollback();
    // After the rollback none of the counts holds, so the result starts over and carries only the
    // error.
    b = BilanEchange{};
    // pourquoi tells two failures apart: filled when a value or row of the file was refused, empty
    // when a read or a write failed.
    if (!pourquoi.isEmpty())
        b.erreur =
            QStringLiteral("Le fichier « %1 » a une valeur refusée (%2) : le carnet de progrès de cet ordinateur "
                           "n'a pas été changé.")
                .arg(nom, pourquoi);
    else
        b.erreur = QStringLiteral("Le fichier « %1 » n'a pas pu être ajouté au carnet de progrès « %2 » (disque plein, "
                                  "carnet protégé en écriture ou fichier incohérent) : le carnet n'a pas été changé.")
                       .arg(nom, natif(m_carnet.chemin()));
    return b;
}

BilanEchange importerCarnet(Carnet& carnet, const QString& fichier,
                            const std::function<bool(const ImportCarnet::Homonyme&)>& joindre)
{
    ImportCarnet import(carnet, fichier);
    if (!import.valide()) {
        BilanEchange b;
        b.erreur = import.erreur();
        return b;
    }
    QSet<QString> joints;
    // The questions are put before fusionner opens its transaction, so the notebook is not held
    // while the adult answers. Without a callback no namesake is joined, and each becomes a
    // separate child.
    if (joindre)
        for (const ImportCarnet::Homonyme& h : import.homonymes())
            if (joindre(h)) joints << h.uuid;
    return import.fusionner(joints);
}
