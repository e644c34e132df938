// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The notebook window, for the adult: one child at a time, the grid of
// categories × exercises coloured by best result with a dot of the last one, the
// chart of wrong clicks of the last exercises (each bar named by its exercise
// and date), printing and PDF, the children's list, and what could not be
// written yet. A thin window over the store.
#include "carnet/carnet.h"

#include <QDialog>

class QComboBox;
class QInputDialog;
class QDate;
class QLabel;
class QPainter;
class QTableWidget;
class QPushButton;

// The wrong clicks of the last exercises as bars, oldest left, each with its
// exercise and date under it; an exercise without a fault shows a mark.
void dessinerCourbe(QPainter& p, const QRectF& cadre, const QList<ExerciceJoue>& exercices);
// What a bar says: "Les syllabes 3, 12/03".
QString etiquetteBarre(const ExerciceJoue& e);
// The PDF's proposed name: the child and the day, nothing a file name refuses.
QString nomPdf(const QString& enfant, const QDate& jour);

// The box that asks a child's first name, wide enough for its whole title.
QInputDialog* dialoguePrenom(QWidget* parent, const QString& titre, const QString& prenom);

class FenetreCarnet : public QDialog
{
    Q_OBJECT
public:
    FenetreCarnet(Carnet& carnet, qint64 enfant, QWidget* parent = nullptr);

    qint64 enfant() const { return m_enfant; }
    void choisirEnfant(qint64 id);
    // The chart shows one exercise (categorie >= 0) or the whole notebook.
    void choisirExercice(int categorie, int exercice);
    QTableWidget* grille() const { return m_grille; }
    QList<int> fautesAffichees() const;
    // The line about the notebook's trouble and what waits to be written; hidden when all is well.
    QLabel* etat() const { return m_etat; }
    QString nomEnfant() const;

    // The page as printed: child, grid and chart.
    void dessinerPage(QPainter& p, const QRect& page) const;
    bool enregistrerPdf(const QString& fichier) const;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void remplir();
    void ajouter();
    void renommer();
    void supprimer();
    void imprimer();
    void pdf();

    Carnet& m_carnet;
    qint64 m_enfant;
    int m_categorie = -1;
    int m_exercice = 0;
    QList<CaseCarnet> m_cases;
    QList<ExerciceJoue> m_derniers;
    QComboBox* m_enfants;
    QTableWidget* m_grille;
    QLabel* m_titreCourbe;
    QLabel* m_etat;
    QWidget* m_courbe;
};
