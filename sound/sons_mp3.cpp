// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/sons_mp3.h"

#include "plateforme/erreur.h"

#include <lame/lame.h>

#include <cstring>
#include <memory>

// Drives one LAME encoder from settings to finished bytes: configure, encode all samples in one
// call, flush, then overwrite the start with the Info frame. Both encoding calls write one after
// the other into a single preallocated buffer, and any negative LAME code becomes a KimErreur.
QByteArray encoderMp3(const std::vector<int16_t>& echantillons, int frequence, int kbits, int canaux)
{
    // The deleter closes the encoder on every exit, the throws below included.
    std::unique_ptr<lame_global_flags, int (*)(lame_global_flags*)> gf(lame_init(), &lame_close);
    if (!gf) throw KimErreur(QStringLiteral("Encodeur MP3 indisponible."));
    lame_set_in_samplerate(gf.get(), frequence);
    lame_set_out_samplerate(gf.get(), frequence);
    lame_set_num_channels(gf.get(), canaux);
    lame_set_mode(gf.get(), canaux == 1 ? MONO : JOINT_STEREO);
    lame_set_VBR(gf.get(), vbr_off);
    lame_set_brate(gf.get(), kbits);
    lame_set_quality(gf.get(), 2);
    lame_set_bWriteVbrTag(gf.get(), 1);  // the Info header that carries delay and padding
    lame_set_write_id3tag_automatic(gf.get(), 0);
    // Settings must all be made before this call, which checks them together and readies the
    // encoder.
    if (lame_init_params(gf.get()) < 0)
        throw KimErreur(
            QStringLiteral("Réglages refusés par l'encodeur MP3 (%1 Hz, %2 kbit/s).").arg(frequence).arg(kbits));

    const int n = int(echantillons.size()) / canaux;  // frames
    QByteArray mp3;
    // LAME's worst case is 1.25 bytes per frame plus 7200; the rest leaves room for the flush. One
    // second of 48 kHz stereo: 96000 values, n = 48000, 83584 bytes.
    mp3.resize(qsizetype(n + n / 4 + 7200 + 16384));
    int ecrits = 0;
    if (n > 0) {
        auto* sortie = reinterpret_cast<unsigned char*>(mp3.data());
        // LAME's interleaved call takes a non-const pointer but only reads it.
        ecrits = canaux == 1 ? lame_encode_buffer(gf.get(), echantillons.data(), echantillons.data(), n, sortie,
                                                  int(mp3.size()))
                             : lame_encode_buffer_interleaved(gf.get(), const_cast<int16_t*>(echantillons.data()), n,
                                                              sortie, int(mp3.size()));
        if (ecrits < 0) throw KimErreur(QStringLiteral("Échec de l'encodage MP3 (code %1).").arg(ecrits));
    }
    // Still needed when n is 0; it drains the samples LAME holds back, appending after the bytes
    // already written.
    const int fin =
        lame_encode_flush(gf.get(), reinterpret_cast<unsigned char*>(mp3.data()) + ecrits, int(mp3.size()) - ecrits);
    if (fin < 0) throw KimErreur(QStringLiteral("Échec de l'encodage MP3 (code %1).").arg(fin));
    mp3.resize(ecrits + fin);

    // LAME put an empty frame first; the real Info frame replaces it now that the
    // length is known.
    unsigned char tag[4096];
    // A result above the buffer size means the tag was not written, hence the bounds tested before
    // copying.
    const size_t t = lame_get_lametag_frame(gf.get(), tag, sizeof tag);
    if (t > 0 && t <= sizeof tag && t <= size_t(mp3.size())) std::memcpy(mp3.data(), tag, t);
    return mp3;
}
