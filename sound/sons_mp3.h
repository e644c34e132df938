// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// MP3 encoding of the recordings with libmp3lame.
#include <QByteArray>
#include <cstdint>
#include <vector>

// Encodes mono 16-bit samples as a constant-bitrate mono MP3 at the same rate,
// with LAME's Info header first, so that a gapless decoder (mpg123) gives back
// exactly the samples given here: no encoder delay, no padding. No ID3 tag.
// With `canaux` 2 the samples are interleaved stereo frames and so is the MP3.
// Throws KimErreur when the encoder refuses the settings.
QByteArray encoderMp3(const std::vector<int16_t>& echantillons, int frequence, int kbits = 64, int canaux = 1);
