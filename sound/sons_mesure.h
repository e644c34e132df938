// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a recording sounds like, in figures: its silences, the length and
// loudness of its voiced part, its peak and how noisy its voice is. The builder
// levels and pads the recordings with these rules, the content check verifies
// them on whatever lies in sons/ (a teacher's own recording too).
#include "sound/sons_synthese.h"

#include <QString>

// Leading silence of every recording: the child's click is answered at once,
// its sound heard within 25 ms of the click with the program's own time.
constexpr double k_teteMaxMs = 20;
// Loudness of the voiced part of speech, in dB below full scale, and how far a
// recording may stray from the others.
constexpr double k_niveauParole = -20;
constexpr double k_ecartParole = 1.5;
// The clicks and the welcome tune sit a little below speech: between these two
// distances under it.
constexpr double k_sousParoleMin = 1;
constexpr double k_sousParoleMax = 6;
constexpr double k_niveauBruitage = k_niveauParole - 3;
// A voiced part louder than this is brought down by a soft limiter, never clipped.
constexpr double k_creteMax = -1;

struct Mesure
{
    double duree_s = 0;
    double tete_ms = 0;       // before the first sound above -40 dBFS
    double queue_ms = 0;      // true silence (below -60 dBFS) at the end
    double voix_s = 0;        // from the first to the last voiced frame
    double niveau_db = -120;  // RMS of the voiced frames, dBFS
    double crete_db = -120;
    int ecretes = 0;       // samples at full scale
    double platitude = 0;  // mean spectral flatness of the voiced frames (0 tonal .. 1 noise)
};

Mesure mesurer(const Echantillons& s, int frequence);

// The true silence a recording must end with (ms), because something follows it
// at once: the instruction before the item, the praise before the next
// instruction, the closing words before the remark. 0 for the others.
int pauseApres(const QString& nom);

// How speech is cut: this much kept before the voice (5 ms of it fading in), so
// that a click's answer is heard at once, and this much after it, where the
// voice dies away.
constexpr int k_avantVoixMs = 8;
constexpr int k_apresVoixMs = 20;
// The encoder spreads a little noise past the end of the voice: the silence is
// made that much longer than the pause it must hold.
constexpr int k_margePause = 60;
// The gap of a sentence: a soft tone under the voice with this much silence
// each side of it.
constexpr int k_silenceTrouMs = 90;
constexpr double k_niveauTrou = k_niveauParole - 8;
// The tone at its level, between its two silences; `debut` false leaves out the
// first silence (a sentence that starts with its gap starts at once).
Echantillons trouSonore(bool debut = true);

// Gain that brings the voiced part to `cible_db`, then a soft limiter that keeps
// the peak under k_creteMax.
Echantillons niveler(const Echantillons& s, int frequence, double cible_db);
