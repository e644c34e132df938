// SPDX-License-Identifier: GPL-3.0-or-later
#include "garde.h"

#include <QApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <utility>
#include <QWidget>

namespace {
Rapporteur& courant()
{
    static Rapporteur r = [](const QString& message) {
        // Plain text: a message may quote a name taken from a lesson file.
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Kimbalo"), message, QMessageBox::Ok,
                        QApplication::activeWindow());
        box.setTextFormat(Qt::PlainText);
        AttenteModale modale;
        box.exec();
    };
    return r;
}

bool g_sonEntendu = false;  // a sound ended in the handler in progress
bool g_retenus = false;     // the input now delivered was held during a handler's sounds
// Longest the held input takes to come: it is all queued already, and more
// than this would only be animation frames.
constexpr int k_delivrance_ms = 100;

// Drops held clicks: the press, the double-click and the release, and the
// release of a press that was held though the button came up later.
class FiltreRetenus : public QObject
{
public:
    using QObject::QObject;
    QPointer<QObject> presseEcartee;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: presseEcartee = g_retenus ? o : nullptr; return g_retenus;
        case QEvent::MouseButtonRelease:
            if (g_retenus || presseEcartee == o) {
                presseEcartee = nullptr;
                return true;
            }
            return false;
        default: return false;
        }
    }
};

FiltreRetenus* filtre()
{
    static QPointer<FiltreRetenus> f;
    if (!f) f = new FiltreRetenus(QCoreApplication::instance());
    return f;
}
}  // namespace

Rapporteur installerRapporteur(Rapporteur r)
{
    Rapporteur ancien = std::move(courant());
    courant() = std::move(r);
    return ancien;
}

void rapporter(const QString& message) { courant()(message); }

void ecarterClicsRetenus(QWidget* controle) { controle->installEventFilter(filtre()); }

void sonEntendu()
{
    if (HandlerEnCours::actif()) g_sonEntendu = true;
}

void delivrerRetenus()
{
    if (HandlerEnCours::actif() || !std::exchange(g_sonEntendu, false)) return;
    // Everything queued now was made while the sounds played; what the filter
    // does not drop runs here, each handler in its own garde().
    const bool avant = std::exchange(g_retenus, true);
    QCoreApplication::processEvents(QEventLoop::AllEvents, k_delivrance_ms);
    g_retenus = avant;
}
