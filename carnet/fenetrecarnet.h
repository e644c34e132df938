// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The notebook window, for the adult: one child at a time, the grid of
// categories × exercises coloured by best result, the chart of wrong clicks of
// the last exercises, printing and PDF, and the children's list. A thin window
// over the store.
#include "carnet/carnet.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPainter;
class QTableWidget;
class QPushButton;

// The wrong clicks of the last exercises as bars, oldest left.
void dessinerCourbe(QPainter& p, const QRectF& cadre, const QList<int>& fautes);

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
    QList<int> fautesAffichees() const { return m_fautes; }

    // The page as printed: child, grid and chart.
    void dessinerPage(QPainter& p, const QRect& page) const;
    bool enregistrerPdf(const QString& fichier) const;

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
    QList<int> m_fautes;
    QComboBox* m_enfants;
    QTableWidget* m_grille;
    QLabel* m_titreCourbe;
    QWidget* m_courbe;
};
