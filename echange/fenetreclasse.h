// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The « Classe » view of the notebook window: every child × the six
// categories, printable and saved as CSV. A view over echange/classe.h.
#include "echange/classe.h"

#include <QDialog>

class Carnet;
class QLabel;
class QPainter;
class QTableWidget;

class FenetreClasse : public QDialog
{
    Q_OBJECT
public:
    FenetreClasse(const Carnet& carnet, QWidget* parent = nullptr);

    QTableWidget* grille() const { return m_grille; }
    const QList<LigneClasse>& lignes() const { return m_lignes; }
    // The page as printed: the title, the grid and what its numbers mean.
    void dessinerPage(QPainter& p, const QRect& page) const;
    bool enregistrerCsv(const QString& fichier) const;

private:
    void imprimer();
    void csv();

    QList<LigneClasse> m_lignes;
    QTableWidget* m_grille;
    QLabel* m_legende;
};
