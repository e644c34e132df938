// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An adult's recording made like the built ones: the room's noise before and
// after the voice cut away, a lead of k_avantVoixMs, the voice gated from the
// noise between its words, levelled to the speech loudness (never clipped), a
// sentence's gap given the soft tone, the pause its kind ends with, encoded to
// MP3 by the builder's encoder. Widget-free.
#include "sound/decodage.h"
#include "sound/sons_synthese.h"
#include "voix/liste.h"

// Longest recording taken, from the microphone or a file (voice and silences).
constexpr int k_dureeMaxS = 15;

// The samples to keep, mono at k_frequenceSons. Throws KimErreur with a French
// message when the recording is silent (no voice stands out of its noise) or too
// loud (the voice was clipped when recorded).
Echantillons preparerVoix(const Pcm& brut, const Enregistrement& e);
// preparerVoix, then the MP3 file's bytes.
QByteArray fabriquerVoix(const Pcm& brut, const Enregistrement& e);

// Where the gap's tone goes, a pure rule over the sentence's text and the
// pauses found in the voice (sample ranges, in order): at the start or the end
// when the gap is there, else in the longest pause; without any pause, at the
// place of the gap in the text, in proportion to its length. Returns the range
// that the tone replaces (empty at the start or the end).
struct Plage
{
    size_t debut = 0, fin = 0;
    bool operator==(const Plage&) const = default;
};
Plage placeDuTrou(const QString& texte, const std::vector<Plage>& pauses, size_t longueur);
