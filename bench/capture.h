// SPDX-License-Identifier: GPL-3.0-or-later
// Finding recordings in what SDL's disk driver was given, for the sound benches.
#pragma once

#include "sound/lecteursdl.h"

#include <QtGlobal>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace capture {

constexpr int k_audible = 200;  // a sample louder than this is heard

// The first audible sample of a mono recording.
inline qsizetype premierAudible(const std::vector<int16_t>& m)
{
    qsizetype i = 0;
    while (i < qsizetype(m.size()) && std::abs(int(m[size_t(i)])) < k_audible) ++i;
    return i;
}

// Where `motif` (mono samples) starts in the captured stereo stream, from frame
// `depuis`: its first sounding stretch identifies it. -1 when absent.
inline qsizetype trouver(const std::vector<int16_t>& capture, const std::vector<int16_t>& motif, qsizetype depuis)
{
    const qsizetype trames = qsizetype(capture.size()) / LecteurSdl::k_canaux;
    const qsizetype premier = premierAudible(motif);
    const qsizetype n = std::min<qsizetype>(64, qsizetype(motif.size()) - premier);
    for (qsizetype i = depuis; i + premier + n <= trames; ++i) {
        bool ok = true;
        for (qsizetype k = 0; k < n && ok; ++k)
            ok = capture[size_t((i + premier + k) * LecteurSdl::k_canaux)] == motif[size_t(premier + k)];
        if (ok) return i;
    }
    return -1;
}

}  // namespace capture
