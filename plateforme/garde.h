// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the event loop calls into the program (clicks, menu items, ticks, the idle
// pass), the handler runs inside garde(): a KimErreur abandons the handler and is
// shown in the standard error box; the program goes on with the state reached.
//
// Clicks made while a handler's sounds play wait in the queue and come once it has
// returned. On the controls that answer what the screen shows (the answer
// pictures, the parrot), such a click was made before the child saw or heard what
// it would now answer: garde() delivers the held input right after the handler
// and those controls drop it. A click made after the last sound ended counts.
#include "erreur.h"
#include "kimtimer.h"

#include <functional>

class QWidget;

using Rapporteur = std::function<void(const QString&)>;

// Replaces the error box (tests record the messages instead). Returns the old one.
Rapporteur installerRapporteur(Rapporteur r);
void rapporter(const QString& message);

// The control's clicks held during a handler's sounds are dropped.
void ecarterClicsRetenus(QWidget* controle);
// A sound was heard to its end in the handler in progress.
void sonEntendu();
// After a handler: delivers the input held during its sounds (garde() calls it).
void delivrerRetenus();

template <class F>
void garde(F&& f)
{
    {
        HandlerEnCours enCours;
        try {
            f();
        } catch (const KimErreur& e) {
            rapporter(e.message());
        }
    }
    delivrerRetenus();
}
