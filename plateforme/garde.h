// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the event loop calls into the program (clicks, menu items, ticks, the idle
// pass), the handler runs inside garde(): a KimErreur abandons the handler and is
// shown in the standard error box; the program goes on with the state reached.
#include "erreur.h"
#include "kimtimer.h"

#include <functional>

using Rapporteur = std::function<void(const QString&)>;

// Replaces the error box (tests record the messages instead). Returns the old one.
Rapporteur installerRapporteur(Rapporteur r);
void rapporter(const QString& message);

template <class F>
void garde(F&& f)
{
    HandlerEnCours enCours;
    try {
        f();
    } catch (const KimErreur& e) {
        rapporter(e.message());
    }
}
