// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// MP3 decoding with libmpg123: a whole recording into 16-bit PCM.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

struct Pcm
{
    int frequence = 0;                  // samples per second
    int canaux = 0;                     // 1 or 2
    std::vector<int16_t> echantillons;  // interleaved
};

// Decodes the MP3 bytes of a recording. Throws KimErreur naming `programme`
// (the program path, "sons\eleve.mp3") when they are not a playable MP3.
Pcm decoderMp3(const QByteArray& octets, const QByteArray& programme);
// Reads the file (through cheminHote) and decodes it; throws KimErreur when the file
// is missing, empty or not a playable MP3.
Pcm decoderFichierMp3(const QByteArray& programme);

// The same sound at another rate (windowed-sinc interpolation, same channels).
// The output has round(frames * frequence / pcm.frequence) frames.
Pcm reechantillonner(const Pcm& pcm, int frequence);
