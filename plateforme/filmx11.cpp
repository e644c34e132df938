// SPDX-License-Identifier: GPL-3.0-or-later
#include "filmx11.h"

#include "kimimage.h"

#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <optional>

#ifdef KIMBALO_X11
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#endif

struct FilmX11::Serveur
{
#ifdef KIMBALO_X11
    xcb_connection_t* connexion = nullptr;
    xcb_window_t fenetre = 0;
    xcb_gcontext_t gc = 0;
#endif
};

#ifdef KIMBALO_X11
namespace {
// Where the pictures can go as they are: a window of 24 bits in pixels of 32,
// little-endian, with the toolkit's order of red, green and blue.
bool formatCommeQt(xcb_connection_t* c, xcb_window_t fenetre)
{
    const xcb_setup_t* setup = xcb_get_setup(c);
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) return false;
    bool bpp32 = false;
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
        if (f.data->depth == 24) bpp32 = f.data->bits_per_pixel == 32;
    if (!bpp32) return false;
    auto* attributs = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, fenetre), nullptr);
    if (!attributs) return false;
    const xcb_visualid_t visuel = attributs->visual;
    free(attributs);
    for (auto ecran = xcb_setup_roots_iterator(setup); ecran.rem; xcb_screen_next(&ecran))
        for (auto p = xcb_screen_allowed_depths_iterator(ecran.data); p.rem; xcb_depth_next(&p))
            for (auto v = xcb_depth_visuals_iterator(p.data); v.rem; xcb_visualtype_next(&v))
                if (v.data->visual_id == visuel)
                    return p.data->depth == 24 && v.data->red_mask == 0xff0000 && v.data->green_mask == 0xff00 &&
                           v.data->blue_mask == 0xff;
    return false;
}
// Where a board is shown: the native window that holds it, and how the board's
// points map onto that window's pixels. The board is a window of its own, shown
// as it is, or hosted scaled in the one view of a frame (plateforme/cadre.h).
struct Montre
{
    QWidget* natif = nullptr;
    QTransform versNatif;  // board points to native pixels: a scale and a shift
    QRect visible;         // where the board can show in the native window
};
std::optional<Montre> ouEstMontre(QWidget* fenetre)
{
    Montre m;
    QWidget* hote = fenetre;
    if (QGraphicsProxyWidget* proxy = fenetre->graphicsProxyWidget()) {
        QGraphicsView* vue = nullptr;
        for (QGraphicsView* v : proxy->scene() ? proxy->scene()->views() : QList<QGraphicsView*>())
            if (v->isVisible()) {
                if (vue) return std::nullopt;  // seen twice: one copy cannot show both
                vue = v;
            }
        if (!vue) return std::nullopt;
        hote = vue->viewport();
        m.versNatif = proxy->sceneTransform() * vue->viewportTransform();
    }
    m.natif = hote->internalWinId() ? hote : hote->nativeParentWidget();
    if (!m.natif || m.natif->devicePixelRatioF() != 1 || m.versNatif.type() > QTransform::TxScale) return std::nullopt;
    const QPoint decalage = hote->mapTo(m.natif, QPoint(0, 0));
    m.versNatif *= QTransform::fromTranslate(decalage.x(), decalage.y());
    m.visible = QRect(decalage, hote->size());
    return m;
}
// The pixels of `controle` in its native window: every pixel it touches.
QRect placeDe(QWidget* controle, const Montre& m)
{
    const QRectF ici(controle->mapTo(controle->window(), QPoint(0, 0)), controle->size());
    return m.versNatif.mapRect(ici).toAlignedRect().intersected(m.visible);
}
// What the board shows in `image`, drawn through `versImage` (board points to the
// image's pixels) as the toolkit draws it: its colour, then each control there
// in the order they stack. A picture paints itself straight into the frame: a
// widget's render() first lays out every widget of its window with a pending
// size, the popup menu included, and so reads their fonts, which a start does
// without.
void dessinerPlace(QImage& image, QWidget* fenetre, const QTransform& versImage)
{
    image.fill(fenetre->palette().color(QPalette::Window));
    QPainter p(&image);
    // As the frame's view paints the scaled board.
    if (versImage.type() == QTransform::TxScale)
        p.setRenderHints(QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    const QRect place = versImage.inverted().mapRect(QRectF(image.rect())).toAlignedRect();
    for (QObject* o : fenetre->children()) {
        auto* c = qobject_cast<QWidget*>(o);
        if (!c || c->isWindow() || !c->isVisible() || !c->geometry().intersects(place)) continue;
        const QRect ici = place.translated(-c->pos()).intersected(c->rect());
        if (auto* image = qobject_cast<KimImage*>(c)) {
            p.save();
            p.setWorldTransform(QTransform::fromTranslate(c->x(), c->y()) * versImage);
            image->peindre(p, ici);
            p.restore();
        } else {
            p.setWorldTransform(versImage);
            c->render(&p, c->pos(), QRegion(ici), QWidget::RenderFlags());
        }
    }
}
}  // namespace
#endif

std::unique_ptr<FilmX11> FilmX11::preparer(QWidget* controle, int trames, const std::function<void(int)>& trame)
{
#ifdef KIMBALO_X11
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    QWidget* fenetre = controle->window();
    if (!x11 || !x11->connection() || trames < 1 || !controle->isVisible() || controle->parentWidget() != fenetre ||
        controle->devicePixelRatioF() != 1)
        return nullptr;
    const std::optional<Montre> montre = ouEstMontre(fenetre);
    if (!montre || !montre->natif->testAttribute(Qt::WA_WState_Created)) return nullptr;
    xcb_connection_t* c = x11->connection();
    const auto idFenetre = xcb_window_t(montre->natif->winId());
    if (!formatCommeQt(c, idFenetre)) return nullptr;
    std::unique_ptr<FilmX11> film(new FilmX11);
    film->m_serveur = std::make_unique<Serveur>();
    film->m_serveur->connexion = c;
    film->m_serveur->fenetre = idFenetre;
    film->m_place = placeDe(controle, *montre);
    if (film->m_place.isEmpty()) return nullptr;
    const QTransform versImage = montre->versNatif * QTransform::fromTranslate(-film->m_place.x(), -film->m_place.y());
    // No exposure event for a copy: nothing wakes the toolkit's reader.
    const uint32_t valeurs[] = {0};
    film->m_serveur->gc = xcb_generate_id(c);
    xcb_create_gc(c, film->m_serveur->gc, idFenetre, XCB_GC_GRAPHICS_EXPOSURES, valeurs);
    QImage image(film->m_place.size(), QImage::Format_RGB32);
    for (int k = 0; k < trames; ++k) {
        trame(k);
        dessinerPlace(image, fenetre, versImage);
        const xcb_pixmap_t p = xcb_generate_id(c);
        xcb_create_pixmap(c, 24, p, idFenetre, quint16(image.width()), quint16(image.height()));
        xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, p, film->m_serveur->gc, quint16(image.width()),
                      quint16(image.height()), 0, 0, 0, 24, quint32(image.sizeInBytes()), image.constBits());
        film->m_images.push_back(p);
    }
    xcb_flush(c);
    return film;
#else
    Q_UNUSED(controle);
    Q_UNUSED(trames);
    Q_UNUSED(trame);
    return nullptr;
#endif
}

FilmX11::~FilmX11()
{
#ifdef KIMBALO_X11
    if (!m_serveur) return;
    for (quint32 p : m_images) xcb_free_pixmap(m_serveur->connexion, p);
    if (m_serveur->gc) xcb_free_gc(m_serveur->connexion, m_serveur->gc);
    xcb_flush(m_serveur->connexion);
#endif
}

bool FilmX11::montrer(QWidget* controle, int k) const
{
#ifdef KIMBALO_X11
    if (k < 0 || size_t(k) >= m_images.size()) return false;
    const std::optional<Montre> montre = ouEstMontre(controle->window());
    if (!montre || xcb_window_t(montre->natif->winId()) != m_serveur->fenetre || placeDe(controle, *montre) != m_place)
        return false;
    xcb_copy_area(m_serveur->connexion, m_images[size_t(k)], m_serveur->fenetre, m_serveur->gc, 0, 0,
                  qint16(m_place.x()), qint16(m_place.y()), quint16(m_place.width()), quint16(m_place.height()));
    xcb_flush(m_serveur->connexion);
    return true;
#else
    Q_UNUSED(controle);
    Q_UNUSED(k);
    return false;
#endif
}
