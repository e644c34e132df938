// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The microphone, through SDL2's capture: mono 16-bit at k_frequenceSons. The
// device is open only while a recording is made, and closed by arreter(). No
// widgets: the voice window shows what it gives.
#include "sound/sons_synthese.h"

#include <QString>
#include <QStringList>

#include <memory>

class Capture
{
public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    // The microphones SDL offers by name (empty: none found).
    static QStringList micros();
    // Opens `micro` (empty: the system's default) and starts recording, for
    // `dureeMaxS` seconds at most. Throws KimErreur with a French message when no
    // microphone can be opened.
    void commencer(const QString& micro, int dureeMaxS);
    // Closes the device; what was recorded stays until the next start.
    void arreter();
    bool enCours() const;
    // Whether the longest length has been reached (the recording then holds no more).
    bool plein() const;
    // The loudest sample since the last call, 0 to 1: the level meter.
    double crete();
    double secondes() const;
    // What was recorded so far.
    Echantillons echantillons() const;

private:
    struct Etat;
    std::unique_ptr<Etat> d;
};
