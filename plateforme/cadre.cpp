// SPDX-License-Identifier: GPL-3.0-or-later
#include "cadre.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsProxyWidget>
#include <QGraphicsSceneMouseEvent>
#include <QApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <cmath>

namespace {
// The board's controls act on the release of a click they did not take the press
// of; a scene gives the release only to the item that took the press: the proxy
// takes every press, and the release reaches the control pressed, as in a window.
class Porteur : public QGraphicsProxyWidget
{
protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* e) override
    {
        QGraphicsProxyWidget::mousePressEvent(e);
        e->accept();
    }
    // The proxy passes a context menu on only while it has the focus, which a
    // window not yet active has not given it: the right click that opens the
    // board's menu reaches the control under it, as in a window.
    void contextMenuEvent(QGraphicsSceneContextMenuEvent* e) override
    {
        QWidget* planche = widget();
        if (!planche || !planche->isVisible()) return;
        const QPoint point = e->pos().toPoint();
        QWidget* cible = planche->childAt(point);
        if (!cible) cible = planche;
        QContextMenuEvent menu(QContextMenuEvent::Reason(e->reason()), cible->mapFrom(planche, point), e->screenPos(),
                               e->modifiers());
        QCoreApplication::sendEvent(cible, &menu);
        e->setAccepted(menu.isAccepted());
    }
};
}

Cadre::Cadre(QWidget* planche, std::function<QImage()> mur) : m_planche(planche), m_mur(std::move(mur))
{
    setWindowTitle(planche->windowTitle());
    setWindowIcon(planche->windowIcon());
    setWindowFlags(planche->windowFlags());
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAlignment(Qt::AlignCenter);
    // Pictures and text of the board are drawn once per paint, smoothly when scaled.
    setRenderHints(QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    setViewportUpdateMode(QGraphicsView::MinimalViewportUpdate);
    // One item, drawn at each frame of a dancing letter: no index of items to
    // keep, no painter state saved around it.
    setOptimizationFlags(QGraphicsView::DontAdjustForAntialiasing | QGraphicsView::DontSavePainterState);
    m_scene.setItemIndexMethod(QGraphicsScene::NoIndex);
    // The board and the margins cover the whole view: nothing to fill beneath
    // them at each frame of a dancing letter.
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setScene(&m_scene);
    m_proxy = new Porteur;
    m_proxy->setWidget(planche);
    m_scene.addItem(m_proxy);
    m_proxy->setPos(0, 0);
    m_scene.setSceneRect(QRectF(QPointF(0, 0), planche->size()));
    fenetre();
}

Cadre::~Cadre()
{
    // The board belongs to its owner, not to the scene.
    if (m_proxy) m_proxy->setWidget(nullptr);
}

std::unique_ptr<Cadre> encadrer(QWidget* planche, std::function<QImage()> mur)
{
    const bool visible = planche->isVisible();
    const QWindow* natif = planche->windowHandle();
    const bool dessus = natif && (natif->flags() & Qt::WindowStaysOnTopHint);
    if (visible) planche->hide();  // its own window goes; the frame's takes its place
    auto cadre = std::make_unique<Cadre>(planche, std::move(mur));
    if (dessus) cadre->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (visible) {
        planche->show();
        cadre->show();
    }
    return cadre;
}

Cadre* Cadre::de(const QWidget* w)
{
    const QGraphicsProxyWidget* p = w ? w->window()->graphicsProxyWidget() : nullptr;
    if (!p || !p->scene()) return nullptr;
    for (QGraphicsView* v : p->scene()->views())
        if (auto* c = qobject_cast<Cadre*>(v)) return c;
    return nullptr;
}

void Cadre::repeindre(const QWidget* controle)
{
    // The board lies at the scene's origin: its points are the scene's.
    const QRect place(controle->mapTo(m_planche, QPoint(0, 0)), controle->size());
    viewport()->repaint(mapFromScene(QRectF(place)).boundingRect().adjusted(-1, -1, 1, 1));
}

void Cadre::accueillir(QWidget* fenetre)
{
    // A plain item, not a window of the scene (a panel), which would take the
    // scene's activation and leave the board's first right click unanswered.
    // Hidden until its owner shows it, as a window of its own would be; one
    // already shown (full screen chosen while it shows) leaves the screen for the
    // scene, shown there.
    if (fenetre->graphicsProxyWidget()) return;
    if (!fenetre->isVisible()) fenetre->hide();
    QGraphicsProxyWidget* p = m_scene.addWidget(fenetre);
    p->setZValue(1);
    p->setPos(QPointF(m_planche->width() - fenetre->width(), m_planche->height() - fenetre->height()) / 2);
}

void Cadre::murChange() { viewport()->update(); }

double echelleAffichage(const QWidget* w)
{
    if (const Cadre* c = Cadre::de(w)) return c->echelle().facteur * c->devicePixelRatioF();
    return w->devicePixelRatioF();
}

QWidget* fenetreHote(QWidget* w)
{
    if (Cadre* c = Cadre::de(w)) return c;
    return w->window();
}

void Cadre::fenetre()
{
    // The board as it is, unless a scaled desktop leaves fewer (logical) pixels
    // than it needs: then the largest factor that fits the screen.
    QSize taille = m_planche->size();
    if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) {
        const Echelle e = echellePour(s->geometry().size(), taille);
        if (e.facteur < 1) taille = QSize(int(taille.width() * e.facteur), int(taille.height() * e.facteur));
        setFixedSize(taille);
        move(s->geometry().center() - rect().center());
    } else {
        setFixedSize(taille);
    }
}

void Cadre::setPleinEcran(bool oui)
{
    if (oui == m_plein) return;
    m_plein = oui;
    if (oui) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        // Without a window manager to do it, the window takes the screen itself
        // (first: a later move would drop the full-screen state).
        if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) setGeometry(s->geometry());
        if (isVisible()) showFullScreen();
        else setWindowState(windowState() | Qt::WindowFullScreen);
    } else {
        if (isVisible()) showNormal();
        else setWindowState(windowState() & ~Qt::WindowFullScreen);
        fenetre();
    }
    emit pleinEcranChange(oui);
}

void Cadre::resizeEvent(QResizeEvent* e)
{
    QGraphicsView::resizeEvent(e);
    appliquer();
}

bool Cadre::event(QEvent* e)
{
    switch (e->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        // The keys are the board's, whichever item of the scene has the focus:
        // Tab too, which the view would otherwise spend on moving the focus.
        // Not while a menu is open: they are the menu's.
        if (QApplication::activePopupWidget()) break;
        QCoreApplication::sendEvent(m_planche, e);
        return true;
    default: break;
    }
    const bool r = QGraphicsView::event(e);
    if (e->type() == QEvent::ScreenChangeInternal) appliquer();  // another screen, maybe another pixel ratio
    return r;
}

void Cadre::appliquer()
{
    m_echelle = echellePour(viewport()->size(), m_planche->size());
    setTransform(QTransform::fromScale(m_echelle.facteur, m_echelle.facteur));
    const double p = m_echelle.facteur * devicePixelRatioF();
    if (p != m_pixelsParPoint) {
        m_pixelsParPoint = p;
        emit echelleChangee(p);
    }
}

void Cadre::drawBackground(QPainter* p, const QRectF& zone)
{
    // The margins continue the board's wall: its outer rows and columns drawn
    // outwards, so that gradients, rails and floor run on to the screen's edges.
    const QRectF planche(QPointF(0, 0), m_planche->size());
    if (planche.contains(zone)) return;
    const QImage mur = m_mur ? m_mur() : QImage();
    if (mur.isNull()) {
        // Before the wall is read (the first frame), the board's own colour,
        // which the board shows meanwhile.
        p->fillRect(zone, m_planche->palette().color(QPalette::Window));
        return;
    }
    const QRectF visible = mapToScene(viewport()->rect()).boundingRect().united(zone);
    const double w = mur.width(), h = mur.height();
    p->save();
    p->setRenderHint(QPainter::SmoothPixmapTransform, false);
    auto bande = [&](const QRectF& cible, const QRectF& source) {
        if (cible.width() > 0 && cible.height() > 0 && cible.intersects(zone)) p->drawImage(cible, mur, source);
    };
    const double g = planche.left(), d = planche.right(), hh = planche.top(), b = planche.bottom();
    bande(QRectF(visible.left(), hh, g - visible.left(), b - hh), QRectF(0, 0, 1, h));
    bande(QRectF(d, hh, visible.right() - d, b - hh), QRectF(w - 1, 0, 1, h));
    bande(QRectF(g, visible.top(), d - g, hh - visible.top()), QRectF(0, 0, w, 1));
    bande(QRectF(g, b, d - g, visible.bottom() - b), QRectF(0, h - 1, w, 1));
    bande(QRectF(visible.left(), visible.top(), g - visible.left(), hh - visible.top()), QRectF(0, 0, 1, 1));
    bande(QRectF(d, visible.top(), visible.right() - d, hh - visible.top()), QRectF(w - 1, 0, 1, 1));
    bande(QRectF(visible.left(), b, g - visible.left(), visible.bottom() - b), QRectF(0, h - 1, 1, 1));
    bande(QRectF(d, b, visible.right() - d, visible.bottom() - b), QRectF(w - 1, h - 1, 1, 1));
    p->restore();
}

void Cadre::closeEvent(QCloseEvent* e)
{
    // Closed from outside (the window manager): the board closes as its stop sign would.
    if (m_planche->isVisible()) m_planche->close();
    e->accept();
}
