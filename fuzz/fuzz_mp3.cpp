// SPDX-License-Identifier: GPL-3.0-or-later
// The MP3 decoder on arbitrary bytes: a recording file may be damaged or not an
// MP3 at all. It must throw KimErreur or decode, never crash, hang or overrun.
#include "plateforme/erreur.h"
#include "sound/decodage.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {
constexpr int k_tramesReechantillonnees = 128;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Over libFuzzer's own copy of the input, sized to it, so that AddressSanitizer
    // sees any read past its end.
    const QByteArray octets = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const Pcm p = decoderMp3(octets, "sons\\essai.mp3");
        // What the player relies on.
        if (p.canaux < 1 || p.canaux > 2 || p.frequence <= 0 || p.echantillons.empty() ||
            p.echantillons.size() % size_t(p.canaux) != 0)
            __builtin_trap();
        // The player converts every rate to its device's. The first 128 frames, many
        // times the kernel's width, take every path of the resampler (both ends, each
        // rate and channel count); whole seconds of decoded noise made each input slow.
        // Only those are copied, not the whole decoded sound.
        Pcm debut;
        debut.frequence = p.frequence;
        debut.canaux = p.canaux;
        const size_t n = std::min(p.echantillons.size(), size_t(k_tramesReechantillonnees) * size_t(p.canaux));
        debut.echantillons.assign(p.echantillons.begin(), p.echantillons.begin() + std::ptrdiff_t(n));
        const Pcm r = reechantillonner(debut, 48000);
        if (r.canaux != p.canaux || r.echantillons.size() % size_t(r.canaux) != 0) __builtin_trap();
    } catch (const KimErreur&) {}
    return 0;
}
