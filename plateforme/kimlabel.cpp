// SPDX-License-Identifier: GPL-3.0-or-later
#include "kimlabel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

KimLabel::KimLabel(QWidget* parent, QPoint position, const QString& texte, const QFont& police, const QColor& couleur)
    : QLabel(parent)
{
    setFont(police);
    setTextFormat(Qt::PlainText);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, couleur);
    setPalette(pal);
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
    setContentsMargins(0, 0, 0, 0);
    setMargin(0);
    move(position);
    setCaption(texte);
    hide();
}

void KimLabel::setCaption(const QString& texte)
{
    setText(texte);
    adjustSize();
}

void KimLabel::setContour(const QColor& couleur)
{
    m_contour = couleur;
    update();
}

void KimLabel::paintEvent(QPaintEvent* e)
{
    if (!m_contour.isValid()) {
        QLabel::paintEvent(e);
        return;
    }
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath chemin;
    chemin.addText(0, QFontMetrics(font()).ascent(), font(), text());
    p.strokePath(chemin, QPen(m_contour, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.fillPath(chemin, palette().color(QPalette::WindowText));
}

void KimLabel::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit clic();
}

void centrer(QWidget* controle)
{
    // Integer division truncates toward zero, as the layout expects.
    controle->move((controle->window()->width() - controle->width()) / 2, controle->y());
}
