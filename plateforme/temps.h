// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Tests drive the program at a faster pace: KIMBALO_ECHELLE_TEMPS=0.1 makes the
// recordings on the dummy sound driver (sound/lecteursdl.cpp) and the start's
// splash and reveal ticks last a tenth of their time, in the same order.
// Unset, or anything but a positive number: real time.
#include <QString>
#include <QtGlobal>
#include <cmath>

inline double echelleDuTemps()
{
    bool ok = false;
    const double e = qEnvironmentVariable("KIMBALO_ECHELLE_TEMPS").toDouble(&ok);
    return ok && e > 0 ? e : 1;
}

// A delay of the program's own clock, in ms, at that pace.
inline int dureeAEchelle(int ms) { return int(std::lround(ms * echelleDuTemps())); }
