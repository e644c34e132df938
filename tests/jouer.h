// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// For the player's tests and benches: a recording started and waited for with
// the event loop turning, as the window's handlers await it.
#include "sound/lecteur.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

inline void attendreEntendu(Lecteur& lecteur, quint64 n)
{
    QDeadlineTimer limite(60000);
    while (!lecteur.estEntendu(n) && !limite.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

inline void jouerJusquAuBout(Lecteur& lecteur, const QByteArray& programme)
{
    attendreEntendu(lecteur, lecteur.commencer(programme));
}
