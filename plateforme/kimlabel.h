// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A transparent label that sizes itself to its text and reports left clicks. A
// fixed caption of the layouts comes drawn ahead (polices.h): no font is read.
#include "polices.h"

#include <QLabel>
#include <optional>

class KimLabel : public QLabel
{
    Q_OBJECT
public:
    KimLabel(QWidget* parent, QPoint position, const QString& texte, const QFont& police, const QColor& couleur);
    void setCaption(const QString& texte);
    QString caption() const { return text(); }
    // Draws the letters with a thin outline of that colour, so that a light text
    // reads over a light part of the background.
    void setContour(const QColor& couleur);

signals:
    void clic();

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    QColor m_contour;
    std::optional<LegendeDessinee> m_dessinee;  // the caption drawn ahead, or outlined once
};

// Centres a control across its window: left := (window width - width) / 2.
void centrer(QWidget* controle);
