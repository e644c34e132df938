// SPDX-License-Identifier: GPL-3.0-or-later
#include "kimimage.h"

#include "bmpbandes.h"
#include "cadre.h"
#include "chemin.h"
#include "echelle.h"
#include "erreur.h"
#include "filmx11.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QResource>
#include <QTimerEvent>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>
#ifdef Q_OS_UNIX
#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

struct KimImage::Film
{
    // Images rather than pixmaps: the cache may outlive the application object.
    std::vector<QImage> trames;
    std::vector<int> delais;  // ms each frame stays
    // Where each frame differs from the one before it (the first from the last),
    // in picture pixels: a frame change repaints that and nothing else.
    std::vector<QRect> changements;
};

QByteArray formatImage(const QByteArray& debut)
{
    if (debut.startsWith("GIF87a") || debut.startsWith("GIF89a")) return QByteArrayLiteral("gif");
    if (debut.startsWith("BM")) return QByteArrayLiteral("bmp");
    if (debut.startsWith("\x89PNG\r\n\x1a\n")) return QByteArrayLiteral("png");
    return {};
}

namespace {
// A reader of `chemin` in the format its first bytes tell: asked to find the
// format itself, the toolkit loads every picture plugin to ask each in turn.
// Anything else is left to the toolkit to recognise.
void preparer(QImageReader& lecteur, const QString& chemin)
{
    // The reader's own file, opened once: it reads on from where the peek left it.
    lecteur.setFileName(chemin);
    QIODevice* f = lecteur.device();
    const QByteArray format = formatImage(f && f->open(QIODevice::ReadOnly) ? f->peek(8) : QByteArray());
    lecteur.setFormat(format);
    lecteur.setAutoDetectImageFormat(format.isEmpty());
    lecteur.setDecideFormatFromContent(format.isEmpty());
}

}  // namespace

namespace {
// The picture that the bytes of a whole BMP file describe, seen in place, when it
// is one of 24 bits a pixel stored from its top line, with lines starting on
// 4-byte boundaries; else null.
QImage vueBmp(const uchar* octets, qint64 taille)
{
    if (!octets) return {};
    const auto e = lireEnteteBmp24(
        QByteArray::fromRawData(reinterpret_cast<const char*>(octets), int(std::min<qint64>(taille, 54))), taille);
    if (!e || !e->duHaut || quintptr(octets + e->debut) % 4 != 0) return {};
    return QImage(octets + e->debut, e->largeur, e->hauteur, e->ligne, QImage::Format_BGR888);
}

// Whether `octets` lie in the program or one of its libraries, as a resource
// compiled in does, rather than in memory of its own.
bool dansLeProgramme(const void* octets)
{
#ifdef Q_OS_UNIX
    Dl_info info;
    return dladdr(octets, &info) != 0;
#else
    Q_UNUSED(octets);
    return false;
#endif
}
}  // namespace

QImage projeterBmp(const QString& chemin)
{
    if (!chemin.startsWith(QLatin1Char(':'))) return {};
    const QResource r(chemin);
    if (!r.isValid() || r.compressionAlgorithm() != QResource::NoCompression || !dansLeProgramme(r.data())) return {};
    return vueBmp(r.data(), r.size());  // there as long as the program
}

void rendrePages(const QImage& image)
{
#ifdef Q_OS_UNIX
    if (image.isNull()) return;
    // Only the pages wholly inside the picture's lines: around them may lie other
    // things, such as the program's other resources.
    static const quintptr page = quintptr(sysconf(_SC_PAGESIZE));
    const quintptr debut = (quintptr(image.constBits()) + page - 1) & ~(page - 1);
    const quintptr fin = (quintptr(image.constBits()) + quintptr(image.sizeInBytes())) & ~(page - 1);
    if (fin > debut) madvise(reinterpret_cast<void*>(debut), fin - debut, MADV_DONTNEED);
#else
    Q_UNUSED(image);
#endif
}

QImage lireImage(const QString& chemin)
{
    QImageReader lecteur;
    preparer(lecteur, chemin);
    return lecteur.read();
}

// The board's pictures are drawn from where they are kept at every frame of a
// dancing letter and every change of screen: the toolkit reads each of these
// forms a line at a time, so only the place drawn is ever widened to four bytes.
QImage compacter(const QImage& image)
{
    if (image.isNull()) return image;
    // Read as 0xAARRGGBB words with straight alpha: as it is when it holds them,
    // else through a copy of a band of lines at a time, never of the whole.
    const bool direct = image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32;
    auto parBandes = [&](auto&& ligne) {
        for (int y0 = 0; y0 < image.height(); y0 += k_lignesParBande) {
            const int n = std::min(k_lignesParBande, image.height() - y0);
            const QImage bande =
                direct ? QImage() : image.copy(0, y0, image.width(), n).convertToFormat(QImage::Format_ARGB32);
            for (int y = y0; y < y0 + n; ++y)
                if (!ligne(y, reinterpret_cast<const QRgb*>(direct ? image.constScanLine(y)
                                                                   : bande.constScanLine(y - y0))))
                    return;
        }
    };
    QList<QRgb> table;
    QHash<QRgb, uchar> indices;
    bool opaque = true, tranche = true;  // every alpha 255; every alpha 0 or 255
    parBandes([&](int, const QRgb* ligne) {
        for (int x = 0; x < image.width(); ++x) {
            QRgb c = ligne[x];
            const int a = qAlpha(c);
            opaque = opaque && a == 255;
            tranche = tranche && (a == 0 || a == 255);
            if (a == 0) c = 0;  // a clear pixel has no colour of its own
            if (table.size() <= 256 && !indices.contains(c)) {
                if (table.size() < 256) indices.insert(c, uchar(table.size()));
                table.append(c);
            }
        }
        // On while the answer may still change: partly clear ends it; so do many
        // colours in a picture without alpha.
        return tranche && (table.size() <= 256 || image.hasAlphaChannel());
    });
    QImage compacte;
    if (tranche && table.size() <= 256) {
        compacte = QImage(image.size(), QImage::Format_Indexed8);
        compacte.setColorTable(table);
        parBandes([&](int y, const QRgb* ligne) {
            uchar* sortie = compacte.scanLine(y);
            for (int x = 0; x < image.width(); ++x) sortie[x] = indices.value(qAlpha(ligne[x]) ? ligne[x] : 0);
            return true;
        });
    } else {
        compacte = image.convertToFormat(opaque ? QImage::Format_RGB888 : QImage::Format_ARGB32_Premultiplied);
    }
    compacte.setDevicePixelRatio(image.devicePixelRatio());
    return compacte;
}

namespace {
// A frame delay of 0 or 10 ms in a GIF means "as fast as the viewer likes"; such
// files are drawn at 10 frames a second, as common viewers do.
int delaiAffiche(int ms) { return ms <= 10 ? 100 : ms; }

// The smallest rectangle holding every pixel that differs between two frames of
// one size and format; the whole frame where they cannot be compared.
QRect difference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.format() != b.format() || a.depth() != 32) return a.rect();
    int gauche = a.width(), droite = -1, haut = a.height(), bas = -1;
    for (int y = 0; y < a.height(); ++y) {
        const auto* la = reinterpret_cast<const quint32*>(a.constScanLine(y));
        const auto* lb = reinterpret_cast<const quint32*>(b.constScanLine(y));
        int x0 = 0;
        while (x0 < a.width() && la[x0] == lb[x0]) ++x0;
        if (x0 == a.width()) continue;
        int x1 = a.width() - 1;
        while (la[x1] == lb[x1]) --x1;
        gauche = std::min(gauche, x0);
        droite = std::max(droite, x1);
        haut = std::min(haut, y);
        bas = y;
    }
    return droite < 0 ? QRect() : QRect(QPoint(gauche, haut), QPoint(droite, bas));
}

// Every frame of an animated picture, read when it first changes frame (not at
// load: most pictures are loaded hidden, and the first frame is all a start
// needs). Kept per file (name, size and date), so that reloading a dancing letter
// before a prompt decodes nothing.
std::shared_ptr<const KimImage::Film> lireFilm(const QString& hote)
{
    using Film = KimImage::Film;
    static QHash<QString, std::shared_ptr<const Film>> cache;
    const QFileInfo info(hote);
    const QString cle = hote + QLatin1Char('|') + QString::number(info.size()) + QLatin1Char('|') +
                        QString::number(info.lastModified().toMSecsSinceEpoch());
    if (auto trouve = cache.value(cle)) return trouve;
    auto film = std::make_shared<Film>();
    QImageReader lecteur;
    preparer(lecteur, hote);
    // A bounded count: a damaged file must not make the control decode forever.
    for (int i = 0; i < 1000 && lecteur.canRead(); ++i) {
        const QImage trame = lecteur.read();
        if (trame.isNull()) break;
        film->trames.push_back(trame.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        film->delais.push_back(delaiAffiche(lecteur.nextImageDelay()));
    }
    if (film->trames.size() < 2) return nullptr;
    for (size_t i = 0; i < film->trames.size(); ++i)
        film->changements.push_back(
            difference(film->trames[i], film->trames[(i + film->trames.size() - 1) % film->trames.size()]));
    for (QImage& trame : film->trames) trame = compacter(trame);  // once compared with each other
    cache.insert(cle, film);
    return film;
}
}  // namespace

namespace {
FichierImage examiner(const QString& chemin)
{
    FichierImage f;
    const QFileInfo info(chemin);
    f.existe = info.exists();
    if (!f.existe) return f;
    QImageReader lecteur;
    preparer(lecteur, chemin);
    f.taille = lecteur.size();
    // The toolkit tells a BMP stored from its top line as of negative height.
    f.taille.setHeight(std::abs(f.taille.height()));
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

KimImage::~KimImage() = default;

void KimImage::charger(const QByteArray& programme)
{
    installer(cheminHote(programme), cheminAffiche(programme), true, echelleAffichage(this));
    m_source = depuisCp1252(programme);  // as stored: what was loaded, not how it is shown
}

void KimImage::chargerRessource(const QString& ressource)
{
    installer(ressource, ressource, false, echelleAffichage(this));
}

void KimImage::installer(const QString& hote, const QString& affiche, bool lever, double echelle)
{
    // The finer drawing when one suits; if it cannot be read, the picture itself.
    ChoixImage choix = choisirImage(hote, echelle, examiner);
    std::shared_ptr<BmpEnBandes> bandes =
        BmpEnBandes::vautLaPeine(QFileInfo(choix.chemin).size()) ? BmpEnBandes::ouvrir(choix.chemin) : nullptr;
    QImage premiere = bandes ? QImage() : projeterBmp(choix.chemin);
    const bool projetee = !premiere.isNull();
    bool plusieurs = false;
    int delai = 0;
    if (!bandes && !projetee) {
        QImageReader lecteur;
        preparer(lecteur, choix.chemin);
        if (choix.resolution != 1 && !lecteur.canRead()) {
            choix = ChoixImage{hote, 1};
            preparer(lecteur, hote);
        }
        plusieurs = lecteur.supportsAnimation() && lecteur.imageCount() > 1;
        premiere = lecteur.read();
        if (premiere.isNull()) {
            if (!lever) return;
            const QString raison =
                QFileInfo::exists(hote)
                    ? QStringLiteral("ce n'est pas une image lisible (%1)").arg(lecteur.errorString())
                    : QStringLiteral("fichier introuvable");
            throw KimErreur(QStringLiteral("Impossible de charger l'image « %1 » : %2.").arg(affiche, raison));
        }
        delai = lecteur.nextImageDelay();
    }
    m_minuterie.stop();
    oublierX11();
    m_film.reset();
    m_hoteFilm = plusieurs ? choix.chemin : QString();
    m_delaiPremiere = delaiAffiche(delai);
    m_trame = 0;
    premiere.setDevicePixelRatio(choix.resolution);
    m_bandes = std::move(bandes);
    m_image = projetee || m_bandes ? premiere : compacter(premiere);
    m_pixelsProjetes = projetee ? m_image.constBits() : nullptr;
    m_resolution = choix.resolution;
    m_echelleVue = echelle;
    m_hote = hote;
    if (isVisible()) demarrer();
    m_source = affiche;
    if (m_autoTaille) resize(tailleAffichee());
    update();
}

QSize KimImage::taillePixels() const { return m_bandes ? m_bandes->taille() : m_image.size(); }

QSize KimImage::tailleAffichee() const { return taillePixels() / m_resolution; }

void KimImage::adapter(double echelle)
{
    if (m_hote.isEmpty() || std::abs(echelle - m_echelleVue) < 1e-6) return;
    m_echelleVue = echelle;
    if (choisirImage(m_hote, echelle, examiner).resolution == m_resolution) return;
    const QString source = m_source;
    try {
        installer(m_hote, m_source, true, echelle);
    } catch (const KimErreur&) {
        return;  // the drawing already shown stays
    }
    m_source = source;
}

void KimImage::copier(const KimImage& autre)
{
    m_minuterie.stop();
    oublierX11();
    m_image = autre.m_image;  // the first frame
    m_pixelsProjetes = autre.m_pixelsProjetes;
    m_bandes = autre.m_bandes;
    m_film.reset();
    m_hoteFilm.clear();
    m_source = autre.m_source;
    m_hote = autre.m_hote;
    m_resolution = autre.m_resolution;
    m_echelleVue = autre.m_echelleVue;
    if (m_autoTaille) resize(tailleAffichee());
    update();
}

QImage KimImage::image() const
{
    if (m_bandes) {
        QImage tout = m_bandes->tout();
        tout.setDevicePixelRatio(m_resolution);
        return tout;
    }
    if (!m_film) return m_image;
    QImage trame = m_film->trames[size_t(m_trame)];
    trame.setDevicePixelRatio(m_resolution);
    return trame;
}

namespace {
// Draws `image` pixel for pixel from the painter's origin, where `zone` (in the
// picture's pixels) asks. The toolkit blends four-byte pixels line by line on
// this thread; a picture kept in another form it widens as it blends, and
// spreads that work over its thread pool from 96 lines up, waking those threads
// at each frame of a dancing letter shown large. So such a picture is drawn in
// bands (k_lignesParBande), where it is asked for only. The pages of a picture
// seen in place in the program are given back after each band: read again from
// the program's file at the next paint, they never all stay in memory at once.
void dessiner(QPainter& p, const QImage& image, const QRect& zone, bool projetee = false)
{
    const QImage::Format f = image.format();
    if (f == QImage::Format_RGB32 || f == QImage::Format_ARGB32_Premultiplied)
        return p.drawImage(QRectF(image.rect()), image, QRectF(image.rect()));
    const QRect r = zone.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); y += k_lignesParBande) {
        const QRectF bande(r.left(), y, r.width(), std::min(k_lignesParBande, r.bottom() + 1 - y));
        p.drawImage(bande, image, bande);
        // All of them: reading a page maps those around it too.
        if (projetee) rendrePages(image);
    }
}
}  // namespace

// The raster engine blits a picture drawn at its own size in device pixels on the
// calling thread; a smooth scale at each paint is spread over the toolkit's
// thread pool instead, waking its threads at every frame of an animation. So the
// picture is drawn unscaled: as it is where the control is shown at its
// drawing's scale, else from a copy made once at the size it covers on the
// device, placed on whole device pixels.
void KimImage::paintEvent(QPaintEvent* e)
{
    // Painted by the toolkit for another reason than its frames: what lies behind
    // or over it may have changed, and its frames are drawn again at the next one.
    if (m_x11 && !m_enPreparation) oublierX11();
    QPainter p(this);
    peindre(p, e->region());
}

void KimImage::peindre(QPainter& p, const QRegion& region)
{
    const QRect ici = region.boundingRect();
    const QTransform t = p.deviceTransform();
    adapter(std::hypot(t.m11(), t.m12()));
    const QRectF controle(QPointF(0, 0), QSizeF(tailleAffichee()));
    if (t.type() > QTransform::TxScale) {  // turned or sheared: never on the board, drawn smoothly
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const QImage tout = m_film ? m_film->trames[size_t(m_trame)] : m_bandes ? m_bandes->tout() : m_image;
        p.drawImage(controle, tout, QRectF(tout.rect()));
        return;
    }
    const QRectF d = t.mapRect(controle);
    const QPoint coin(qRound(d.left()), qRound(d.top()));
    const QSize taille(qRound(d.right()) - coin.x(), qRound(d.bottom()) - coin.y());
    if (taille.isEmpty()) return;
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.setWorldTransform(QTransform::fromTranslate(coin.x(), coin.y()) * t.inverted() * p.worldTransform());
    const QRect zone = t.mapRect(QRectF(ici)).toAlignedRect().translated(-coin);  // in device pixels
    if (m_film) {
        const QImage& trame = m_film->trames[size_t(m_trame)];
        dessiner(p, trame.size() == taille ? trame : ajustee(size_t(m_trame), taille), zone);
    } else {
        if (taillePixels() != taille) dessiner(p, ajustee(0, taille), zone);
        // Each place asked for by itself: the places an item changes on the wall
        // are small enough to be kept, the box around them all is not.
        else if (m_bandes)
            for (const QRect& r : region) m_bandes->dessiner(p, t.mapRect(QRectF(r)).toAlignedRect().translated(-coin));
        else dessiner(p, m_image, zone, projetee());
    }
}

const QImage& KimImage::ajustee(size_t trame, QSize taille)
{
    Ajustees& a = m_ajustees;
    const qint64 image = m_bandes ? qint64(quintptr(m_bandes.get())) : m_image.cacheKey();
    if (a.film != m_film.get() || a.image != image || a.taille != taille) {
        a = Ajustees{m_film.get(), image, taille, {}};
        a.images.resize(m_film ? m_film->trames.size() : 1);
    }
    QImage& copie = a.images[trame];
    if (copie.isNull()) {
        // Not from one byte a pixel: the toolkit smooth-scales such a picture by
        // painting into another of one byte a pixel, which it cannot.
        const QImage source = m_film ? m_film->trames[trame] : m_bandes ? m_bandes->tout() : m_image;
        copie = compacter((source.format() == QImage::Format_Indexed8
                               ? source.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                               : source)
                              .scaled(taille, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        copie.setDevicePixelRatio(1);
        if (!m_film && projetee()) rendrePages(m_image);
    }
    return copie;
}

void KimImage::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit clic();
}

// An animation plays only while it can be seen: hidden pictures cost nothing.
void KimImage::showEvent(QShowEvent*)
{
    oublierX11();
    demarrer();
}

void KimImage::hideEvent(QHideEvent*)
{
    oublierX11();
    m_minuterie.stop();
}

void KimImage::moveEvent(QMoveEvent*) { oublierX11(); }

void KimImage::resizeEvent(QResizeEvent*) { oublierX11(); }

void KimImage::oublierX11()
{
    m_x11.reset();
    m_x11Essaye = false;
}

void KimImage::demarrer()
{
    const int delai = m_film ? m_film->delais[size_t(m_trame)] : m_hoteFilm.isEmpty() ? 0 : m_delaiPremiere;
    if (delai <= 0) return;
    // The timer repeats: a frame that stays as long as the one before leaves it
    // running, on its cadence, rather than registering it again.
    if (m_minuterie.isActive() && delai == m_delaiMinuterie) return;
    m_delaiMinuterie = delai;
    m_minuterie.start(delai, Qt::CoarseTimer, this);
}

void KimImage::timerEvent(QTimerEvent* e)
{
    if (e->timerId() != m_minuterie.timerId()) return QWidget::timerEvent(e);
    if (!m_film) {
        m_film = lireFilm(std::exchange(m_hoteFilm, QString()));
        m_trame = 0;
        if (!m_film) {  // unreadable since its first frame: it stays still
            m_minuterie.stop();
            return;
        }
    }
    m_trame = (m_trame + 1) % int(m_film->trames.size());
    demarrer();
    const QRect change = m_film->changements[size_t(m_trame)];
    if (change.isEmpty()) return;  // the same picture again: nothing to draw
    if (!m_x11 && !m_x11Essaye) {
        m_x11Essaye = true;
        const int courante = m_trame;
        m_enPreparation = true;
        m_x11 = FilmX11::preparer(this, int(m_film->trames.size()), [this](int k) { m_trame = k; });
        m_enPreparation = false;
        m_trame = courante;
    }
    if (m_x11 && m_x11->montrer(this, m_trame)) return;
    oublierX11();
    // In control pixels, widened by the reach of a smooth scaling and of the
    // rounding to whole device pixels where the board is shown scaled.
    const QRect zone = QRectF(QRectF(change).topLeft() / m_resolution, QRectF(change).size() / m_resolution)
                           .toAlignedRect()
                           .adjusted(-2, -2, 2, 2);
    // Painted now, from this tick: a later repaint is one more turn of the event
    // loop and one more wake-up of it. Inside the scaled board the frame's scene
    // gathers the changes itself.
    if (window()->graphicsProxyWidget()) update(zone);
    else repaint(zone);
}
