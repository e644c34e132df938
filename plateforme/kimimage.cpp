// SPDX-License-Identifier: GPL-3.0-or-later
#include "kimimage.h"

#include "cadre.h"
#include "chemin.h"
#include "echelle.h"
#include "erreur.h"

#include <QDateTime>
#include <cmath>

#include <QFileInfo>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>

namespace {
FichierImage examiner(const QString& chemin)
{
    FichierImage f;
    const QFileInfo info(chemin);
    f.existe = info.exists();
    if (!f.existe) return f;
    f.taille = QImageReader(chemin).size();
    f.modifie = info.lastModified().toSecsSinceEpoch();
    return f;
}
}

KimImage::KimImage(QWidget* parent, const QRect& boite, bool autoTaille) : QWidget(parent), m_autoTaille(autoTaille)
{
    setGeometry(boite);
    setAttribute(Qt::WA_NoSystemBackground);
    hide();
}

void KimImage::charger(const QByteArray& programme)
{
    installer(cheminHote(programme), cheminAffiche(programme), true, echelleAffichage(this));
}

void KimImage::chargerRessource(const QString& ressource)
{
    installer(ressource, ressource, false, echelleAffichage(this));
}

void KimImage::installer(const QString& hote, const QString& affiche, bool lever, double echelle)
{
    // The finer drawing when one suits; if it cannot be read, the picture itself.
    ChoixImage choix = choisirImage(hote, echelle, examiner);
    QImageReader lecteur(choix.chemin);
    lecteur.setDecideFormatFromContent(true);
    if (choix.resolution != 1 && !lecteur.canRead()) {
        choix = ChoixImage{hote, 1};
        lecteur.setFileName(hote);
    }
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
    m_image.setDevicePixelRatio(choix.resolution);
    m_resolution = choix.resolution;
    m_echelleVue = echelle;
    m_hote = hote;
    if (plusieurs) {
        m_film = std::make_unique<QMovie>(choix.chemin);
        m_film->setCacheMode(QMovie::CacheAll);
        connect(m_film.get(), &QMovie::frameChanged, this, [this] { update(); });
        if (isVisible()) m_film->start();
    }
    m_source = affiche;
    if (m_autoTaille) resize(tailleAffichee());
    update();
}

QSize KimImage::tailleAffichee() const { return m_image.size() / m_resolution; }

void KimImage::adapter(double echelle)
{
    if (m_hote.isEmpty() || std::abs(echelle - m_echelleVue) < 1e-6) return;
    m_echelleVue = echelle;
    if (choisirImage(m_hote, echelle, examiner).resolution == m_resolution) return;
    const bool enMarche = m_film && m_film->state() == QMovie::Running;
    const int image = m_film ? m_film->currentFrameNumber() : 0;
    try {
        installer(m_hote, m_source, true, echelle);
    } catch (const KimErreur&) {
        return;  // the drawing already shown stays
    }
    if (m_film) {
        m_film->jumpToFrame(std::max(image, 0));
        if (!enMarche) m_film->stop();
    }
}

void KimImage::copier(const KimImage& autre)
{
    m_film.reset();
    m_image = autre.image();
    m_source = autre.m_source;
    m_hote = autre.m_hote;
    m_resolution = autre.m_resolution;
    m_echelleVue = autre.m_echelleVue;
    if (m_autoTaille) resize(tailleAffichee());
    update();
}

QPixmap KimImage::image() const
{
    if (!m_film) return m_image;
    QPixmap pm = m_film->currentPixmap();
    pm.setDevicePixelRatio(m_resolution);
    return pm;
}

void KimImage::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QTransform t = p.deviceTransform();
    adapter(std::hypot(t.m11(), t.m12()));
    const QPixmap pm = m_film && m_film->state() != QMovie::NotRunning ? m_film->currentPixmap() : m_image;
    // A drawing finer or coarser than the screen is scaled smoothly to the control's size.
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawPixmap(QRectF(QPointF(0, 0), QSizeF(pm.size()) / m_resolution), pm, QRectF(pm.rect()));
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
