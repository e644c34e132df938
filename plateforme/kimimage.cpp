// SPDX-License-Identifier: GPL-3.0-or-later
#include "kimimage.h"

#include "cadre.h"
#include "chemin.h"
#include "echelle.h"
#include "erreur.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QMouseEvent>
#include <QPainter>
#include <QTimerEvent>
#include <cmath>

struct KimImage::Trames
{
    std::vector<QImage> images;  // at the size they are drawn, of pixel ratio `echelle`
    std::vector<int> delais;     // ms each frame stays
    QSize taille;                // in control pixels
    double echelle = 1;          // device pixels per control pixel
    bool premiere = false;       // only the first frame of an animation, the rest read when it first moves
};

namespace {
FichierImage examiner(const QString& chemin)
{
    FichierImage f;
    const QFileInfo info(chemin);
    f.existe = info.exists();
    if (!f.existe) return f;
    f.taille = tailleImage(chemin);
    f.modifie = info.lastModified().toSecsSinceEpoch();
    return f;
}

// The frames of a picture file drawn at `resolution` times its size, made for
// `echelle`: kept while a control shows them, so that a dancing letter reloaded
// before each prompt, or a picture shown by several controls, is decoded once.
// An animation is read whole only once it plays (`premiere` false): those of
// screens not yet shown hold one frame.
std::shared_ptr<const KimImage::Trames> preparer(const QString& chemin, int resolution, double echelle, bool premiere,
                                                 QString& erreur)
{
    using Trames = KimImage::Trames;
    using Gardees = QHash<QString, std::weak_ptr<const Trames>>;
    static Gardees gardees;
    const QFileInfo info(chemin);
    const QString cle = QStringLiteral("%1|%2|%3|%4|%5")
                            .arg(chemin)
                            .arg(info.size())
                            .arg(info.lastModified().toMSecsSinceEpoch())
                            .arg(echelle)
                            .arg(premiere);
    if (auto t = gardees.value(cle).lock()) return t;
    ImageLue lue = lireTrames(chemin, premiere ? 1 : k_tramesMax);
    if (lue.trames.empty()) {
        erreur = lue.erreur;
        return nullptr;
    }
    auto t = std::make_shared<Trames>();
    t->taille = lue.trames.front().size() / resolution;
    t->echelle = echelle;
    t->premiere = lue.suite;
    t->delais = std::move(lue.delais);
    // Scaled once here: a smooth scale at each paint is spread over the toolkit's
    // threads, waking them at every frame of an animation. Made larger, an opaque
    // picture takes the screen's own pixels: the wall under a dancing letter is
    // copied at each frame, and in three bytes a pixel each copy converts it.
    const QSize taille = (QSizeF(t->taille) * echelle).toSize();
    for (QImage& i : lue.trames) {
        if (i.size() != taille)
            i = i.scaled(taille, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                    .convertToFormat(i.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
        i.setDevicePixelRatio(echelle);
        t->images.push_back(std::move(i));
    }
    gardees.removeIf([](Gardees::iterator it) { return it.value().expired(); });
    gardees.insert(cle, t);
    return t;
}

// The picture `hote` made for `echelle`: from its finer drawing when one suits;
// if that cannot be read, from the picture itself.
std::shared_ptr<const KimImage::Trames> lire(const QString& hote, double echelle, QString& erreur, bool premiere = true)
{
    const ChoixImage choix = choisirImage(hote, echelle, examiner);
    auto t = preparer(choix.chemin, choix.resolution, echelle, premiere, erreur);
    if (!t && choix.resolution != 1) t = preparer(hote, 1, echelle, premiere, erreur);
    return t;
}
}  // namespace

KimImage::KimImage(QWidget* parent, const QRect& boite, bool autoTaille) : QWidget(parent), m_autoTaille(autoTaille)
{
    setGeometry(boite);
    setAttribute(Qt::WA_NoSystemBackground);
    hide();
}

KimImage::~KimImage() = default;

void KimImage::charger(const QByteArray& programme)
{
    const QString hote = cheminHote(programme);
    QString erreur;
    auto t = lire(hote, echelleAffichage(this), erreur);
    if (!t) {
        const QString raison = QFileInfo::exists(hote)
                                   ? QStringLiteral("ce n'est pas une image lisible (%1)").arg(erreur)
                                   : QStringLiteral("fichier introuvable");
        throw KimErreur(
            QStringLiteral("Impossible de charger l'image « %1 » : %2.").arg(cheminAffiche(programme), raison));
    }
    m_hote = hote;
    m_source = depuisCp1252(programme);  // as stored: what was loaded, not how it is shown
    montrer(std::move(t));
}

void KimImage::chargerRessource(const QString& ressource)
{
    QString erreur;
    auto t = lire(ressource, echelleAffichage(this), erreur);
    if (!t) return;
    m_hote = m_source = ressource;
    montrer(std::move(t));
}

void KimImage::copier(const KimImage& autre)
{
    m_hote = autre.m_hote;
    m_source = autre.m_source;
    auto t = autre.m_trames;
    if (t && (t->images.size() > 1 || t->premiere)) {  // the first frame, still
        auto premiere = std::make_shared<Trames>(*t);
        premiere->images.resize(1);
        premiere->delais.resize(1);
        premiere->premiere = false;
        t = std::move(premiere);
    }
    montrer(std::move(t));
}

void KimImage::montrer(std::shared_ptr<const Trames> trames)
{
    m_minuterie.stop();
    m_trames = std::move(trames);
    m_trame = 0;
    if (m_autoTaille && m_trames) resize(m_trames->taille);
    if (isVisible()) demarrer();
    update();
}

QImage KimImage::image() const { return m_trames ? m_trames->images[size_t(m_trame)] : QImage(); }

void KimImage::paintEvent(QPaintEvent* e)
{
    if (!m_trames) return;
    QPainter p(this);
    const QTransform t = p.deviceTransform();
    const double echelle = std::hypot(t.m11(), t.m12());
    if (std::abs(echelle - m_trames->echelle) > 1e-6 && !m_hote.isEmpty()) {
        // Shown at another scale than its frames were made for: made again once.
        QString erreur;
        if (auto autres = lire(m_hote, echelle, erreur, m_trames->premiere);
            autres && autres->images.size() == m_trames->images.size())
            m_trames = std::move(autres);
    }
    const QImage& image = m_trames->images[size_t(m_trame)];
    const QRectF ici = t.mapRect(QRectF(QPointF(0, 0), QSizeF(m_trames->taille)));
    if (t.type() <= QTransform::TxScale && std::abs(ici.width() - image.width()) < 1 &&
        std::abs(ici.height() - image.height()) < 1) {
        // Copied as it is, on whole device pixels, where the paint asks. In bands
        // of at most 95 lines: from 96 lines up the toolkit spreads a drawing over
        // its thread pool, waking its threads at every frame of an animation; each
        // band is one more call, so no narrower.
        constexpr int k_lignes = 95;
        const QPoint coin(qRound(ici.left()), qRound(ici.top()));
        p.setWorldTransform(QTransform::fromTranslate(coin.x(), coin.y()) * t.inverted() * p.worldTransform());
        const QRect zone = t.mapRect(QRectF(e->rect())).toAlignedRect().translated(-coin) & image.rect();
        for (int y = zone.top(); y <= zone.bottom(); y += k_lignes) {
            const QRectF bande(zone.left(), y, zone.width(), std::min(k_lignes, zone.bottom() + 1 - y));
            p.drawImage(bande, image, bande);
        }
    } else {  // turned, or at a scale it could not be made for
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRectF(QPointF(0, 0), QSizeF(m_trames->taille)), image);
    }
}

void KimImage::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit clic();
}

// An animation plays only while it can be seen: hidden pictures cost nothing.
void KimImage::showEvent(QShowEvent*) { demarrer(); }

void KimImage::hideEvent(QHideEvent*) { m_minuterie.stop(); }

void KimImage::demarrer()
{
    if (m_trames && (m_trames->images.size() > 1 || m_trames->premiere))
        m_minuterie.start(m_trames->delais[size_t(m_trame)], Qt::CoarseTimer, this);
}

void KimImage::timerEvent(QTimerEvent* e)
{
    if (e->timerId() != m_minuterie.timerId()) return QWidget::timerEvent(e);
    if (m_trames->premiere) {  // it moves: now the other frames
        QString erreur;
        if (auto toutes = lire(m_hote, m_trames->echelle, erreur, false)) m_trames = std::move(toutes);
        if (m_trames->images.size() < 2) return m_minuterie.stop();
    }
    m_trame = (m_trame + 1) % int(m_trames->images.size());
    demarrer();
    // Painted now, from this tick: a later repaint is one more turn of the event
    // loop, and inside the scaled board two more (its scene, then its view).
    if (Cadre* c = Cadre::de(this)) c->repeindre(this);
    else repaint();
}
