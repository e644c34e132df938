// SPDX-License-Identifier: GPL-3.0-or-later
#include "kimlabel.h"

#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
// The fixed captions drawn ahead by the content builder, read once.
const QHash<QString, LegendeDessinee>& dessineesDAvance()
{
    static const QHash<QString, LegendeDessinee> legendes = [] {
        QFile f(QStringLiteral(":/art/legendes.dat"));
        return f.open(QIODevice::ReadOnly) ? lireLegendes(f.readAll()) : QHash<QString, LegendeDessinee>();
    }();
    return legendes;
}
}  // namespace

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
    // A caption drawn ahead takes its size and letters from there: no font is read.
    const auto d = dessineesDAvance().constFind(cleLegende(font(), texte));
    m_dessinee = d != dessineesDAvance().constEnd() ? std::optional<LegendeDessinee>(*d) : std::nullopt;
    if (m_dessinee) resize(m_dessinee->taille);
    else adjustSize();
}

void KimLabel::setContour(const QColor& couleur)
{
    m_contour = couleur;
    update();
}

void KimLabel::paintEvent(QPaintEvent* e)
{
    if (!m_contour.isValid() && !m_dessinee) {
        QLabel::paintEvent(e);
        return;
    }
    // An outlined caption not drawn ahead is outlined from its font once, not at
    // each paint (a dancing letter passing over it repaints it at every frame).
    if (!m_dessinee) m_dessinee = dessinerLegende(font(), text());
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath& chemin = m_dessinee->chemin;
    if (m_contour.isValid()) p.strokePath(chemin, QPen(m_contour, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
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
