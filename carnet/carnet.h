// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The progress notebook: what each child has done, kept in one SQLite file on
// this machine. Widget-free; the main window records finished exercises through
// it and the notebook window reads it. Every statement binds its values.
#include "engine/exercice.h"

#include <QDateTime>
#include <QList>
#include <QString>

struct Enfant
{
    qint64 id = 0;
    QString nom;        // empty for the default child
    int manuelle = -1;  // -1: nothing saved (the start value holds), else 0 or 1
    int bruitage = -1;
};

// One played exercise of the grid: its best result and how often and when.
struct CaseCarnet
{
    int categorie = 0;
    int exercice = 1;
    QString meilleure;  // "tbien", "cbien" or "faute"
    int fois = 0;
    QDateTime derniere;
};

// Best of two closing remarks ("tbien" > "cbien" > "faute"); rank 0 for anything else.
int rangRemarque(const QString& remarque);

class Carnet
{
public:
    static constexpr int versionSchema = 1;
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
    QString chemin() const { return m_chemin; }
    // What the adult must be told once (a damaged file moved aside, a folder that
    // cannot be written); empty when all went well.
    QString avertissement() const { return m_avertissement; }
    // Where a damaged file was moved, if one was.
    QString cheminAbime() const { return m_abime; }

    // One transaction; false if it could not be written.
    bool enregistrer(qint64 enfant, const ExerciceFini& e);

    // Played exercises of a child, each with its best result.
    QList<CaseCarnet> grille(qint64 enfant) const;
    // Total wrong clicks of the last `n` exercises of a child, oldest first; for
    // one exercise only when categorie >= 0.
    QList<int> fautesRecentes(qint64 enfant, int categorie = -1, int exercice = 0, int n = 20) const;
    int nombreExercices() const;

    QList<Enfant> enfants() const;             // the default child first, then by name
    qint64 ajouterEnfant(const QString& nom);  // 0 on failure
    bool renommerEnfant(qint64 id, const QString& nom);
    // Removes a child and everything it did; the last child is never removed.
    bool supprimerEnfant(qint64 id);
    bool reglerEnfant(qint64 id, bool manuelle, bool bruitage);

private:
    bool ouvrir(bool premierEssai, bool complete);
    bool mettreDeCote();
    bool migrer();
    void fermer();

    QString m_connexion;
    QString m_chemin;
    QString m_avertissement;
    QString m_abime;
    bool m_ouvert = false;
    bool m_verifie = false;
};
