// SPDX-License-Identifier: GPL-3.0-or-later
// The board's side of the adult's voice: the « Voix… » entry, and the board
// silent and paused while its window is open, so that nothing it says is recorded.
#include "principa/tprincipale.h"

#include <QDialog>
#include <QPointer>

#include <coroutine>

namespace {
// Awaits the window's close. The handler goes on from the event loop, after the
// window's own close has run to its end (it is freed then).
struct Fermeture
{
    QDialog* fenetre;
    QObject* contexte;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> suite)
    {
        QObject::connect(
            fenetre, &QDialog::finished, contexte, [suite] { suite.resume(); },
            Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    }
    void await_resume() const noexcept {}
};
}  // namespace

void Tprincipale::brancherVoix(std::function<QDialog*(QWidget*)> fenetre)
{
    m_fenetreVoix = std::move(fenetre);
    if (!m_fenetreVoix || !PopupMenu1 || Voix1) return;
    Voix1 = new QAction(QStringLiteral("&Voix…"), this);
    PopupMenu1->insertAction(N11, Voix1);
    // A menu entry waits for what the voice is saying; its sequence then holds
    // every other handler (ticks included) until the window closes.
    connect(Voix1, &QAction::triggered, this,
            [this] { m_parole.demander(Entree::menu, [this] { return Voix1Click(); }); });
}

QCoro::Task<> Tprincipale::Voix1Click()
{
    if (!m_fenetreVoix) co_return;
    taire();
    QPointer<QDialog> f = m_fenetreVoix(this);
    if (!f) co_return;
    f->setAttribute(Qt::WA_DeleteOnClose);
    f->setWindowModality(Qt::ApplicationModal);
    f->show();
    co_await Fermeture{f.data(), this};
}
