// SPDX-License-Identifier: GPL-3.0-or-later
#include "plateforme/erreur.h"

#include "plateforme/journal.h"

#include <utility>

namespace {
// A function-local static is built on first use, so the reporter exists even during another file's
// static initialisation.
Rapporteur& courant()
{
    static Rapporteur r = [](const QString& message) { qCWarning(lcKimbalo).noquote() << message; };
    return r;
}
}

Rapporteur installerRapporteur(Rapporteur r) { return std::exchange(courant(), std::move(r)); }

// An empty Rapporteur would throw std::bad_function_call here.
void rapporter(const QString& message) { courant()(message); }
