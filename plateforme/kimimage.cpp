// SPDX-License-Identifier: GPL-3.0-or-later
#include "kimimage.h"

#include "chemin.h"
#include "erreur.h"

#include <QFileInfo>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>

KimImage::KimImage(QWidget* parent, const QRect& boite, bool autoTaille) : QWidget(parent), m_autoTaille(autoTaille)
{
    setGeometry(boite);
    setAttribute(Qt::WA_NoSystemBackground);
    hide();
}

void KimImage::charger(const QByteArray& programme)
{
    installer(cheminHote(programme), cheminAffiche(programme), true);
}

void KimImage::chargerRessource(const QString& ressource) { installer(ressource, ressource, false); }

void KimImage::installer(const QString& hote, const QString& affiche, bool lever)
{
    QImageReader lecteur(hote);
    lecteur.setDecideFormatFromContent(true);
    const bool plusieurs = lecteur.supportsAnimation() && lecteur.imageCount() > 1;
    QImage premiere = lecteur.read();
    if (premiere.isNull()) {
        if (!lever) return;
        const QString raison = QFileInfo::exists(hote)
                                   ? QStringLiteral("ce n'est pas une image lisible (%1)").arg(lecteur.errorString())
                                   : QStringLiteral("fichier introuvable");
        throw KimErreur(QStringLiteral("Impossible de charger l'image « %1 » : %2.").arg(affiche, raison));
    }
    m_film.reset();
    m_image = QPixmap::fromImage(premiere);
    if (plusieurs) {
        m_film = std::make_unique<QMovie>(hote);
        m_film->setCacheMode(QMovie::CacheAll);
        connect(m_film.get(), &QMovie::frameChanged, this, [this] { update(); });
        if (isVisible()) m_film->start();
    }
    m_source = affiche;
    if (m_autoTaille) resize(m_image.size());
    update();
}

void KimImage::copier(const KimImage& autre)
{
    m_film.reset();
    m_image = autre.image();
    m_source = autre.m_source;
    if (m_autoTaille) resize(m_image.size());
    update();
}

QPixmap KimImage::image() const { return m_film ? m_film->currentPixmap() : m_image; }

void KimImage::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPixmap pm = m_film && m_film->state() != QMovie::NotRunning ? m_film->currentPixmap() : m_image;
    p.drawPixmap(0, 0, pm);
}

void KimImage::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit clic();
}

// An animation plays only while it can be seen: hidden pictures cost nothing.
void KimImage::showEvent(QShowEvent*)
{
    if (m_film) m_film->start();
}

void KimImage::hideEvent(QHideEvent*)
{
    if (m_film) m_film->stop();
}
