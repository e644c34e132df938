/*
 * Builds a see-through label whose size follows its caption and turns a left-button release over
 * it into clic. centrer uses the control's current width, so it must be called again after a
 * caption changes.
 */
#include "klabel.h"

#include <QMouseEvent>

KLabel::KLabel(QWidget* parent, QPoint position, const QString& texte, const QFont& police, const QColor& couleur)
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
    // After the font and margins, because adjustSize measures with them.
    setCaption(texte);
    hide();
}

void KLabel::setCaption(const QString& texte)
{
    setText(texte);
    adjustSize();
}

void KLabel::mouseReleaseEvent(QMouseEvent* e)
{
    // Dragging off the label before releasing cancels the click.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit clic();
}

void centrer(QWidget* controle)
{
    // Integer division truncates toward zero, as the layout expects.
    controle->move((controle->window()->width() - controle->width()) / 2, controle->y());
}
