// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The progress notebook: what each child has done, kept in one SQLite file on
// this machine. Widget-free; the main window records finished exercises through
// it and the notebook window reads it. Every statement binds its values.
#include "engine/exercice.h"
#include "parcours/historique.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <utility>

struct Enfant
{
    qint64 id = 0;
    QString nom;        // empty for the default child
    int manuelle = -1;  // -1: nothing saved (the start value holds), else 0 or 1
    int bruitage = -1;
    int contacteur = -1;  // one switch: -1 nothing saved (keys), else 0 or 1
    int defilement = -1;  // the switch's step in ms, -1: nothing saved
    QString uuid;         // the same on every machine the child's notebook has travelled to
};

// The name shown and printed: the default child, not named yet, is « Enfant 1 »
// until the adult renames it.
QString nomAffiche(const Enfant& e);

// One played exercise of the grid: its best result and how often and when.
struct CaseCarnet
{
    int categorie = 0;
    int exercice = 1;
    QString meilleure;  // "tbien", "cbien" or "faute"
    QString dernier;    // the result of the last time it was played
    int fois = 0;
    QDateTime derniere;
};

// One played exercise, as the chart shows it.
struct ExerciceCourbe
{
    int categorie = 0;
    int exercice = 1;
    int fautes = 0;
    QDateTime fin;
};

// Best of two closing remarks ("tbien" > "cbien" > "faute"); rank 0 for anything else.
int rangRemarque(const QString& remarque);

class Carnet
{
public:
    static constexpr int versionSchema = 4;
    static constexpr const char* nomFichier = "carnet.sqlite";

    // A file that is not a database is always found at opening. The full check
    // (PRAGMA integrity_check) reads the whole file: the program leaves it to
    // verifier(), called when the board is revealed, so that starting stays quick.
    enum class Verification { complete, differee };

    // Opens (or creates) the notebook in `dossier`, or in the user's data folder
    // when empty. Never throws: a notebook that cannot be kept leaves ouvert() false.
    explicit Carnet(const QString& dossier = QString(), Verification v = Verification::complete);
    // The full check, once; a damaged notebook is moved aside and a fresh one begun.
    void verifier();
    ~Carnet();
    Carnet(const Carnet&) = delete;
    Carnet& operator=(const Carnet&) = delete;

    bool ouvert() const { return m_ouvert; }
    // Its window has something to show: the notebook, or why it cannot be written.
    bool consultable() const { return m_ouvert || !m_avertissement.isEmpty() || !m_enAttente.isEmpty(); }
    // What the adult is told, once, when an exercise could not be written.
    static QString avisPasEcrit();
    QString chemin() const { return m_chemin; }
    // What the adult must be told once (a damaged file moved aside, a folder that
    // cannot be written); empty when all went well.
    // With the file's path: the notebook window shows it.
    QString avertissement() const { return m_avertissement; }
    // The same in plain words, without a path: what the board tells the adult.
    QString avis() const { return m_avis; }
    // Where a damaged file was moved, if one was.
    QString cheminAbime() const { return m_abime; }

    // One transaction, after the exercises still waiting; false if it could not
    // be written (a full disk, a folder that cannot be written): it is then kept
    // in memory and written at the next chance.
    bool enregistrer(qint64 enfant, const ExerciceFini& e);
    // The next chance: the exercises kept in memory written now (the notebook
    // reopened first if it could not be opened); true when none waits any more.
    // The notebook window calls it when it opens, the destructor when the program ends.
    bool ecrireEnAttente();
    int enAttente() const { return int(m_enAttente.size()); }

    // Played exercises of a child, each with its best result (reviews are in no cell).
    QList<CaseCarnet> grille(qint64 enfant) const;
    // Total wrong clicks of the last `n` exercises of a child, oldest first; for
    // one exercise only when categorie >= 0.
    QList<int> fautesRecentes(qint64 enfant, int categorie = -1, int exercice = 0, int n = 20) const;
    // The same exercises, each with what it was and when it ended.
    QList<ExerciceCourbe> derniers(qint64 enfant, int categorie = -1, int exercice = 0, int n = 20) const;
    int nombreExercices() const;
    // What to read of each played exercise: its items' wrong clicks only (one
    // row an exercise: all that mastery and the suggestion need, read when the
    // board shows a child), or each item whole (the review boxes, the notebook).
    enum class Lecture { resultats, items };
    // Everything a child played (of one category when categorie >= 0), as the
    // path's rules read it (mastery, review boxes, suggestion are derived from it,
    // never stored). A damaged item row is skipped and the rest read; an exercise
    // kept before items were, or read for its results only, has items without
    // text, one per item, with as many wrong clicks as it had.
    Historique historique(qint64 enfant, Lecture lecture = Lecture::items, int categorie = -1) const;

    QList<Enfant> enfants() const;             // the default child first, then by name in French order
    qint64 ajouterEnfant(const QString& nom);  // 0 on failure
    bool renommerEnfant(qint64 id, const QString& nom);
    // Removes a child and everything it did; the last child is never removed.
    bool supprimerEnfant(qint64 id);
    bool reglerEnfant(qint64 id, bool manuelle, bool bruitage);
    bool reglerContacteur(qint64 id, bool contacteur, int defilement);

    // For the exchange of notebooks between machines (echange/): the open
    // database, and the schema steps from version `depuis` to `jusqua` applied to
    // any database (a file to export, a copy of an older one to import).
    QSqlDatabase base() const;
    static bool appliquerEtapes(QSqlDatabase& db, int depuis, int jusqua);

private:
    bool ouvrir(bool premierEssai, bool complete);
    bool mettreDeCote();
    bool migrer();
    void fermer();
    bool ecrire(const QList<std::pair<qint64, ExerciceFini>>& exercices);
    bool existe(qint64 id) const;

    QList<std::pair<qint64, ExerciceFini>> m_enAttente;  // child, exercise

    QString m_connexion;
    QString m_chemin;
    QString m_avertissement;
    QString m_avis;
    QString m_abime;
    bool m_ouvert = false;
    bool m_verifie = false;
};
