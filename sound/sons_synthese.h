// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The recordings that are not speech, and the shaping of speech: all mono 16-bit
// at the recordings' rate.
#include <cstdint>
#include <vector>

constexpr int k_frequenceSons = 48000;  // the player's device rate: no resampling at play time

using Echantillons = std::vector<int16_t>;

// The welcome tune: a merry-go-round waltz on a soft organ, about 3.6 s.
Echantillons manege();
// Click noise n (0..6): short (under 150 ms), soft, each one different.
Echantillons clic(int n);
// The ring's step, when the board is played by keys or a switch: softer and
// shorter than any click (about 60 ms), one low round tone.
Echantillons pasDoux();
// The soft tone that stands for the gap "_____" of a sentence: 350 ms.
Echantillons tonTrou();
Echantillons silence(int ms);
// A plain sine, for tests and fuzzing seeds.
Echantillons sinus(double hz, int ms, int frequence, double amplitude = 0.35);

// Silence at both ends cut down to `marge_ms`, before the sound to `tete_ms` when
// given (a fade of a few milliseconds keeps the cut from clicking).
Echantillons rogner(const Echantillons& s, int frequence, int marge_ms = 30, int tete_ms = -1);
