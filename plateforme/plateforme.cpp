// SPDX-License-Identifier: GPL-3.0-or-later
#include "plateforme.h"

#include "cadre.h"

#include <QAbstractEventDispatcher>
#include <QEvent>
#include <QPointer>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <memory>
#include <utility>

QSize tailleEcran()
{
    // In device pixels: a desktop scaled x2 still has the pixels the board needs
    // (the board is then shown at the largest factor that fits, plateforme/cadre.h).
    const QScreen* ecran = QGuiApplication::primaryScreen();
    if (!ecran) return QSize();
    const double r = ecran->devicePixelRatio();
    return QSize(int(ecran->size().width() * r + 0.5), int(ecran->size().height() * r + 0.5));
}

int profondeurCouleurs()
{
    const QScreen* ecran = QGuiApplication::primaryScreen();
    return ecran ? ecran->depth() : 32;
}

QPoint placerDans(QPoint point, QSize taille, const QRect& disponible)
{
    auto axe = [](int p, int t, int debut, int fin) {  // fin: one past the last pixel
        if (p + t <= fin) return std::max(p, debut);
        if (p - t >= debut) return p - t;
        return std::max(debut, fin - t);
    };
    return {axe(point.x(), taille.width(), disponible.left(), disponible.left() + disponible.width()),
            axe(point.y(), taille.height(), disponible.top(), disponible.top() + disponible.height())};
}

QPoint placerSurEcran(QPoint point, QSize taille)
{
    const QScreen* ecran = QGuiApplication::screenAt(point);
    if (!ecran) ecran = QGuiApplication::primaryScreen();
    return ecran ? placerDans(point, taille, ecran->availableGeometry()) : point;
}

void ouvrirSurEcran(QWidget* fenetre)
{
    const QWidget* hote = fenetre->parentWidget() ? fenetre->parentWidget()->window() : nullptr;
    const QScreen* ecran = hote ? hote->screen() : QGuiApplication::primaryScreen();
    if (!ecran) return;
    const QRect dispo = ecran->availableGeometry();
    // What the window manager adds around a window, as another window of the
    // program shows it; a title bar's worth until one is known.
    QMargins bord(10, 40, 10, 10);
    for (const QWindow* w : QGuiApplication::topLevelWindows()) {
        if (w->isVisible() && !w->frameMargins().isNull()) {
            bord = w->frameMargins();
            break;
        }
    }
    const QSize voulue = fenetre->testAttribute(Qt::WA_Resized) ? fenetre->size() : fenetre->sizeHint();
    const QSize taille = voulue.boundedTo(dispo.size().shrunkBy(bord)).expandedTo(fenetre->minimumSize());
    const QSize exterieur = taille.grownBy(bord);
    const QPoint centre = hote ? hote->frameGeometry().center() : dispo.center();
    QPoint coin = centre - QPoint(exterieur.width() / 2, exterieur.height() / 2);
    coin.setX(
        std::clamp(coin.x(), dispo.left(), std::max(dispo.left(), dispo.left() + dispo.width() - exterieur.width())));
    coin.setY(
        std::clamp(coin.y(), dispo.top(), std::max(dispo.top(), dispo.top() + dispo.height() - exterieur.height())));
    fenetre->resize(taille);
    fenetre->move(coin);  // a window's place is its frame's
}

void ramenerDevant(QWidget* fenetre, bool pleinEcran)
{
    Qt::WindowStates etat = fenetre->windowState() & ~Qt::WindowMinimized;
    if (pleinEcran) etat |= Qt::WindowFullScreen;
    // The state first, shown after: shown while still minimised, it would stay an icon.
    fenetre->setWindowState(etat | Qt::WindowActive);
    fenetre->show();
    fenetre->raise();
    fenetre->activateWindow();
    if (QWindow* w = fenetre->windowHandle()) w->requestActivate();
}

void rendreDessus(QWidget* fenetre)
{
    fenetre = fenetreHote(fenetre);
    // On the window handle: setWindowFlag() on the widget would hide and recreate it.
    if (QWindow* w = fenetre->windowHandle()) w->setFlag(Qt::WindowStaysOnTopHint, true);
    else fenetre->setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

void Update(QWidget* fenetre)
{
    if (!fenetre->isVisible()) return;
    // A board shown scaled is painted by its frame's view.
    if (Cadre* c = Cadre::de(fenetre)) c->viewport()->repaint();
    else {
        // The repaint the window has asked for since its last one, done now: what
        // changed and nothing else (a whole window costs its pixels to the X server).
        QCoreApplication::sendPostedEvents(fenetre->window(), QEvent::UpdateRequest);
    }
}

void auPremierRepos(QObject* contexte, std::function<void()> f)
{
    auto fait = std::make_shared<QMetaObject::Connection>();
    auto appel = std::make_shared<std::function<void()>>(std::move(f));
    // aboutToBlock: the loop has handled everything and is about to wait. The
    // call itself is posted, so that it runs from the loop and may play sounds.
    // Both go with the context: a window destroyed before its idle pass gets none.
    *fait = QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, contexte,
                             [fait, appel, contexte] {
                                 QObject::disconnect(*fait);
                                 QTimer::singleShot(0, contexte, *appel);
                             });
}

namespace {
// Watches a native window for its first expose.
class Guetteur : public QObject
{
public:
    Guetteur(QWindow* w, std::function<void()> f) : QObject(w), m_f(std::move(f)) { w->installEventFilter(this); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Expose && static_cast<QWindow*>(o)->isExposed()) {
            // Posted: the expose is painted first, by the window's own handling.
            QTimer::singleShot(0, o, m_f);
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> m_f;
};
}

void apresPremiereImage(QWidget* fenetre, std::function<void()> f)
{
    auto appel = std::make_shared<std::function<void()>>(std::move(f));
    auto une_fois = [appel] {
        if (!*appel) return;
        const auto g = std::exchange(*appel, {});
        g();
    };
    if (QWindow* w = fenetre->windowHandle()) new Guetteur(w, une_fois);
    QTimer::singleShot(250, fenetre, une_fois);
}
