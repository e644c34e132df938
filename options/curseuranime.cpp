// SPDX-License-Identifier: GPL-3.0-or-later
#include "curseuranime.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QPixmap>

CurseurAnime::CurseurAnime(AniCurseur curseur, QObject* parent) : QObject(parent), m_curseur(std::move(curseur))
{
    if (m_curseur.images.isEmpty() || m_curseur.sequence.isEmpty()) return;
    for (const ImageCurseur& i : std::as_const(m_curseur.images))
        m_pointeurs.append(QCursor(QPixmap::fromImage(i.image), i.pointChaud.x(), i.pointChaud.y()));
    // The reader guarantees valid indices; a hand-made value is not trusted.
    for (int& k : m_curseur.sequence)
        if (k < 0 || k >= m_pointeurs.size()) k = 0;
    while (m_curseur.delaisMs.size() < m_curseur.sequence.size()) m_curseur.delaisMs.append(100);

    QGuiApplication::setOverrideCursor(m_pointeurs[m_curseur.sequence[0]]);
    m_installe = true;

    bool plusieurs = false;
    for (int k : std::as_const(m_curseur.sequence)) plusieurs = plusieurs || k != m_curseur.sequence[0];
    if (!plusieurs) return;  // a still pointer: nothing to play

    m_minuterie.setSingleShot(true);
    m_minuterie.setTimerType(Qt::CoarseTimer);
    connect(&m_minuterie, &QTimer::timeout, this, &CurseurAnime::avancer);
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, &CurseurAnime::etatChange);
    qGuiApp->installEventFilter(this);
    etatChange(QGuiApplication::applicationState());
}

CurseurAnime::~CurseurAnime()
{
    m_minuterie.stop();
    // Only our own pointer is taken off: one pushed over it later stays.
    if (m_installe && estEnHaut()) QGuiApplication::restoreOverrideCursor();
}

bool CurseurAnime::estEnHaut() const
{
    const QCursor* c = QGuiApplication::overrideCursor();
    if (!c || c->shape() != Qt::BitmapCursor) return false;
    const qint64 cle = c->pixmap().cacheKey();
    for (const QCursor& p : m_pointeurs)
        if (p.pixmap().cacheKey() == cle) return true;
    return false;
}

void CurseurAnime::avancer()
{
    m_pas = (m_pas + 1) % m_curseur.sequence.size();
    // A pointer pushed over ours (a wait cursor, say) is left alone.
    if (estEnHaut()) QGuiApplication::changeOverrideCursor(m_pointeurs[m_curseur.sequence[m_pas]]);
    m_minuterie.start(m_curseur.delaisMs[m_pas]);
}

void CurseurAnime::etatChange(Qt::ApplicationState etat)
{
    m_actif = etat == Qt::ApplicationActive;
    relancer();
}

// Only the windows' own crossings count: entering a control stays inside.
bool CurseurAnime::eventFilter(QObject* objet, QEvent* evenement)
{
    const QEvent::Type t = evenement->type();
    if ((t == QEvent::Enter || t == QEvent::Leave) && objet->isWidgetType() &&
        static_cast<QWidget*>(objet)->isWindow()) {
        m_dedans = t == QEvent::Enter;
        relancer();
    }
    return false;
}

void CurseurAnime::relancer()
{
    if (!m_actif || !m_dedans) m_minuterie.stop();
    else if (!m_minuterie.isActive()) m_minuterie.start(m_curseur.delaisMs[m_pas]);
}
