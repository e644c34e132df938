// SPDX-License-Identifier: GPL-3.0-or-later
#include "curseuranime.h"

#include "plateforme/echelle.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QPixmap>
#include <algorithm>
#include <cmath>

CurseurAnime::CurseurAnime(AniCurseur curseur, QObject* parent, Chargeur finer)
    : QObject(parent), m_curseur(std::move(curseur)), m_finer(std::move(finer))
{
    if (m_curseur.images.isEmpty() || m_curseur.sequence.isEmpty()) return;
    construirePointeurs(m_curseur, 1);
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
    m_mouvement.start();
    etatChange(QGuiApplication::applicationState());
}

CurseurAnime::~CurseurAnime()
{
    m_minuterie.stop();
    // Only our own pointer is taken off: one pushed over it later stays.
    if (m_installe && estEnHaut()) QGuiApplication::restoreOverrideCursor();
}

void CurseurAnime::construirePointeurs(const AniCurseur& source, double agrandir)
{
    m_pointeurs.clear();
    for (const ImageCurseur& i : source.images) {
        QImage image = i.image;
        QPoint chaud = i.pointChaud;
        if (std::abs(agrandir - 1) > 0.01) {
            image = i.image.scaled(QSize(qRound(i.image.width() * agrandir), qRound(i.image.height() * agrandir)),
                                   Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            chaud = QPoint(std::min(qRound(chaud.x() * agrandir), image.width() - 1),
                           std::min(qRound(chaud.y() * agrandir), image.height() - 1));
        }
        // Device pixels and a hot spot in them: the windowing system shows them as they are.
        m_pointeurs.append(QCursor(QPixmap::fromImage(image), chaud.x(), chaud.y()));
    }
}

void CurseurAnime::mettreAEchelle(double pixelsParPoint)
{
    if (m_pointeurs.isEmpty() || pixelsParPoint <= 0 || std::abs(pixelsParPoint - m_echelle) < 1e-6) return;
    m_echelle = pixelsParPoint;
    // The finer drawings that exist and match the pointer frame for frame.
    QList<int> disponibles{1};
    for (int n : k_resolutions) {
        if (n == 1 || !m_finer || pixelsParPoint <= 1.01) continue;
        if (!m_finers.count(n)) {
            std::optional<AniCurseur> f = m_finer(n);
            bool accorde = f && f->images.size() == m_curseur.images.size();
            for (int k = 0; accorde && k < f->images.size(); ++k)
                accorde = f->images[k].image.size() == m_curseur.images[k].image.size() * n;
            if (!accorde) f.reset();
            m_finers[n] = std::move(f);
        }
        if (m_finers[n]) disponibles << n;
    }
    const int r = resolutionPour(pixelsParPoint, disponibles);
    const bool enHaut = estEnHaut();
    construirePointeurs(r == 1 ? m_curseur : *m_finers[r], pixelsParPoint / r);
    if (enHaut) QGuiApplication::changeOverrideCursor(m_pointeurs[m_curseur.sequence[m_pas]]);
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
    // Back at the start of the cycle with a still pointer: rest there.
    m_immobile = m_pas == 0 && m_mouvement.hasExpired(m_reposMs);
    relancer();
}

void CurseurAnime::etatChange(Qt::ApplicationState etat)
{
    m_actif = etat == Qt::ApplicationActive;
    relancer();
}

// Only the windows' own crossings count: entering a control stays inside. Only
// the user's moves wake a resting pointer, not a control shown under it.
bool CurseurAnime::eventFilter(QObject* objet, QEvent* evenement)
{
    const QEvent::Type t = evenement->type();
    const bool fenetre = objet->isWidgetType() && static_cast<QWidget*>(objet)->isWindow();
    if ((t == QEvent::MouseMove && evenement->spontaneous()) || (t == QEvent::Enter && fenetre)) {
        m_mouvement.restart();
        m_immobile = false;
    }
    if ((t == QEvent::Enter || t == QEvent::Leave) && fenetre) m_dedans = t == QEvent::Enter;
    if (t == QEvent::MouseMove || t == QEvent::Enter || t == QEvent::Leave) relancer();
    return false;
}

void CurseurAnime::relancer()
{
    if (!m_actif || !m_dedans || m_immobile) m_minuterie.stop();
    else if (!m_minuterie.isActive()) m_minuterie.start(m_curseur.delaisMs[m_pas]);
}
