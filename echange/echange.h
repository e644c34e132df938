// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The notebook travels between machines on a file ("NOM.carnet-kimbalo"): an
// SQLite database of the notebook's schema holding only the children exported,
// and everything kept of them. Importing one merges it into this machine's
// notebook in one transaction. Widget-free: the notebook window, the command
// line, the tests and the fuzzer use it.
//
// What is carried is found from the schema itself: every table that refers to
// the children (or to a table that does, and so on) by a foreign key, so that a
// table or a column added by a later schema step travels without a change here.
// Rows with a `uuid` column are known by it: a row already here is skipped, and
// so are the rows that belong to it. A child's choices are every column of
// `enfants` but its identity (id, uuid, name and the two times of change).
#include <QList>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>

class Carnet;

// The name a file gets, and what the file dialogs look for.
inline QString extensionEchange() { return QStringLiteral(".carnet-kimbalo"); }
// "Léo.carnet-kimbalo": the children's names, "Classe" for several, nothing a file name refuses.
QString nomFichierEchange(const QStringList& enfants);

struct BilanEchange
{
    bool ok = false;
    QString erreur;           // in French, naming the file; the local notebook is then as it was
    int enfants = 0;          // exported, or found in the file
    int enfantsNouveaux = 0;  // added here by the import
    int exercices = 0;        // exported, or added here
    int exercicesConnus = 0;  // already here: skipped
    int lignes = 0;           // rows written here, all tables together
    QStringList renommes;     // « Léo » devenu « Léonard »
    QStringList gardesAPart;  // names of children kept apart from a namesake here
    QStringList joints;       // names of children joined with a namesake here
    // What the adult reads: a few lines, in French.
    QString resume(const QString& fichier) const;
};

// Writes the given children (all when empty) and everything kept of them to
// `fichier`, through a file beside it renamed at the end: a full disk leaves no
// half file under the name.
BilanEchange exporterCarnet(const Carnet& carnet, const QString& fichier, const QList<qint64>& enfants = {});

// An import under way: the file copied to a temporary folder, opened read-only
// with trusted_schema off, its schema checked exactly against the notebook's
// at the file's version (an older one is then migrated in the copy), its
// contents checked; then merged by fusionner().
class ImportCarnet
{
public:
    ImportCarnet(Carnet& carnet, const QString& fichier);
    ~ImportCarnet();
    ImportCarnet(const ImportCarnet&) = delete;
    ImportCarnet& operator=(const ImportCarnet&) = delete;

    bool valide() const { return m_erreur.isEmpty(); }
    QString erreur() const { return m_erreur; }

    // A child of the file with the name of a child here but another id, never
    // joined before: the adult chooses to join them or keep them apart.
    struct Homonyme
    {
        QString uuid;  // of the child in the file
        QString nom;   // as shown
        qint64 local = 0;
    };
    QList<Homonyme> homonymes() const { return m_homonymes; }

    // Merges the file in one transaction. The children of `joindre` (uuids of
    // homonymes) are joined with their namesake here and the join remembered;
    // the other homonymes are kept apart. Nothing is ever removed here.
    BilanEchange fusionner(const QSet<QString>& joindre = {});

private:
    bool ouvrirCopie(bool lectureSeule);
    bool verifierSchema(int version);
    void preparer();

    Carnet& m_carnet;
    QString m_fichier;
    QString m_erreur;
    QTemporaryDir m_dossier;
    QString m_copie;
    QString m_connexion;
    QList<Homonyme> m_homonymes;
};

// The whole import: the file checked, each namesake put to `joindre` (true:
// the same child, joined; kept apart when it is empty, as from the command
// line), then merged.
BilanEchange importerCarnet(Carnet& carnet, const QString& fichier,
                            const std::function<bool(const ImportCarnet::Homonyme&)>& joindre = {});

// Bounds of an imported file.
constexpr qint64 k_tailleMaxEchange = 256LL * 1024 * 1024;
constexpr int k_enfantsMaxEchange = 10000;
