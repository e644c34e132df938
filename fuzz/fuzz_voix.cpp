// SPDX-License-Identifier: GPL-3.0-or-later
// The import's readers on arbitrary bytes: a folder of recordings made
// elsewhere may hold anything under a sound's name. The first byte picks the
// extension (hence the reader: libsndfile for WAV, FLAC, Ogg Vorbis or Opus,
// libmpg123 for MP3); the rest is the file. Each must throw KimErreur or give a
// sound, and the sound then goes through the trimming and levelling.
#include "plateforme/erreur.h"
#include "voix/fabrique.h"
#include "voix/lecture.h"

#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    const QStringList& extensions = extensionsImportees();
    const QString fichier = QStringLiteral("essai.") + extensions[data[0] % extensions.size()];
    const QByteArray octets = QByteArray::fromRawData(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    try {
        // Two seconds at most: a longer sound only takes the fuzzer's time.
        const Pcm p = lireSon(octets, fichier, 2);
        if (p.canaux < 1 || p.frequence <= 0 || p.echantillons.size() % size_t(p.canaux) != 0) __builtin_trap();
        const Enregistrement e{QStringLiteral("p001"), Groupe::phrases, QStringLiteral("Le _____ dort.")};
        const Echantillons s = preparerVoix(p, e);
        if (s.empty()) __builtin_trap();
    } catch (const KimErreur&) {}
    return 0;
}
