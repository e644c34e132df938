// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The notebook window, for the adult: one child at a time, the grid of
// categories × exercises coloured by best result with a dot of the last one, the
// chart of wrong clicks of the last exercises (each bar named by its exercise
// and date), the child's path (what to review and what it was confused with,
// the exercises acquired, the average answer time), printing and PDF, the
// children's list, and what could not be written yet. A thin window over the store.
#include "carnet/carnet.h"
#include "echange/echange.h"

#include <QDateTime>
#include <QDialog>
#include <functional>

class QComboBox;
class QInputDialog;
class QDate;
class QLabel;
class QPainter;
class QTableWidget;
class QPushButton;

// The wrong clicks of the last exercises as bars, oldest left, each with its
// exercise and date under it; an exercise without a fault shows a mark.
void dessinerCourbe(QPainter& p, const QRectF& cadre, const QList<ExerciceCourbe>& exercices);
// What a bar says: "Les syllabes 3, 12/03".
QString etiquetteBarre(const ExerciceCourbe& e);
// The child's path in words, line by line, at `maintenant`: « À revoir » (each
// item in a review box, « ou ← on (3 fois) », with the day it comes back when it
// is not due yet), the exercises acquired in each category, the average time
// from the end of a prompt to the right click.
QStringList texteParcours(const Historique& h, const QDateTime& maintenant);

// The PDF's proposed name: the child and the day, nothing a file name refuses.
QString nomPdf(const QString& enfant, const QDate& jour);

// The box that asks a child's first name, wide enough for its whole title.
QInputDialog* dialoguePrenom(QWidget* parent, const QString& titre, const QString& prenom);

class FenetreCarnet : public QDialog
{
    Q_OBJECT
public:
    // `horloge`: the clock the items due are reckoned by (the board gives its own).
    FenetreCarnet(
        Carnet& carnet, qint64 enfant, QWidget* parent = nullptr,
        std::function<QDateTime()> horloge = [] { return QDateTime::currentDateTime(); });

    qint64 enfant() const { return m_enfant; }
    void choisirEnfant(qint64 id);
    // The chart shows one exercise (categorie >= 0) or the whole notebook.
    void choisirExercice(int categorie, int exercice);
    QTableWidget* grille() const { return m_grille; }
    QList<int> fautesAffichees() const;
    // The line about the notebook's trouble and what waits to be written; hidden when all is well.
    QLabel* etat() const { return m_etat; }
    QString nomEnfant() const;
    // The path's lines as shown (texteParcours).
    QStringList parcoursAffiche() const { return m_lignesParcours; }

    // The page as printed: child, grid and chart.
    void dessinerPage(QPainter& p, const QRect& page) const;
    bool enregistrerPdf(const QString& fichier) const;

    // Imports a notebook file, each namesake put to `joindre`, then says how it went.
    BilanEchange importerFichier(const QString& fichier,
                                 const std::function<bool(const ImportCarnet::Homonyme&)>& joindre);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void remplir();
    void ajouter();
    void renommer();
    void supprimer();
    void imprimer();
    void pdf();
    void exporter();
    void importer();
    bool demanderJonction(const QString& nom);
    void classe();

    Carnet& m_carnet;
    qint64 m_enfant;
    int m_categorie = -1;
    int m_exercice = 0;
    QList<CaseCarnet> m_cases;
    QList<ExerciceCourbe> m_derniers;
    std::function<QDateTime()> m_horloge;
    QStringList m_lignesParcours;
    QLabel* m_parcours;
    QComboBox* m_enfants;
    QTableWidget* m_grille;
    QLabel* m_titreCourbe;
    QLabel* m_etat;
    QWidget* m_courbe;
};
