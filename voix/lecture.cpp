// SPDX-License-Identifier: GPL-3.0-or-later
#include "voix/lecture.h"

#include "plateforme/erreur.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <sndfile.h>

#include <algorithm>
#include <cstring>

namespace {

// libsndfile reads from memory through these.
struct Memoire
{
    // A reference, not a copy: the bytes must outlive every read made through this struct.
    const QByteArray& octets;
    // Stays between 0 and the size, both included; lire() relies on it when it computes what is
    // left.
    sf_count_t position = 0;
};

sf_count_t taille(void* m) { return static_cast<Memoire*>(m)->octets.size(); }

// Any origin other than SEEK_CUR and SEEK_END counts from the start. In 100 bytes, -10 from
// SEEK_END gives 90. The very end is a valid position; beyond it or before 0, the result is -1 and
// the position does not move.
sf_count_t chercher(sf_count_t decalage, int depuis, void* m)
{
    auto* d = static_cast<Memoire*>(m);
    const sf_count_t base = depuis == SEEK_CUR ? d->position : depuis == SEEK_END ? d->octets.size() : 0;
    const sf_count_t p = base + decalage;
    if (p < 0 || p > d->octets.size()) return -1;
    d->position = p;
    return p;
}

sf_count_t lire(void* tampon, sf_count_t n, void* m)
{
    auto* d = static_cast<Memoire*>(m);
    // Gives no more than what is left: at position 90 of 100, a request for 64 yields 10, and 0 at
    // the end. A negative request counts as 0, which also keeps the clamp's bounds in order.
    const sf_count_t k = std::clamp<sf_count_t>(d->octets.size() - d->position, 0, std::max<sf_count_t>(n, 0));
    std::memcpy(tampon, d->octets.constData() + d->position, size_t(k));
    d->position += k;
    return k;
}

// Only fills its place in the callback table: the sound is opened with SFM_READ.
sf_count_t ecrire(const void*, sf_count_t, void*) { return 0; }
sf_count_t dire(void* m) { return static_cast<Memoire*>(m)->position; }

// Always throws, so callers go on below it without a return, knowing the check has passed.
[[noreturn]] void echec(const QString& fichier, const QString& raison)
{
    throw KimErreur(
        QStringLiteral("Le fichier « %1 » n'a pas pu être lu : %2.").arg(QDir::toNativeSeparators(fichier), raison));
}

}  // namespace

// Lower case and without the dot: a suffix must be lowered before it is looked up here.
const QStringList& extensionsImportees()
{
    static const QStringList e{QStringLiteral("wav"), QStringLiteral("mp3"),  QStringLiteral("ogg"),
                               QStringLiteral("oga"), QStringLiteral("opus"), QStringLiteral("flac")};
    return e;
}

// The extension only decides between the MP3 decoder and libsndfile, which recognises the other
// formats from their content. Samples come back interleaved, at the file's own rate and channel
// count; preparerVoix converts them later.
Pcm lireSon(const QByteArray& octets, const QString& fichier, int dureeMaxS)
{
    const QString extension = QFileInfo(fichier).suffix().toLower();
    Pcm p;
    if (extension == QLatin1String("mp3")) {
        // Decoded whole by the player's decoder; the length is checked after.
        try {
            p = decoderMp3(octets, QFile::encodeName(QFileInfo(fichier).fileName()));
        } catch (const KimErreur&) {
            echec(fichier, QStringLiteral("ce n'est pas un MP3 lisible"));
        }
        // Compared in frames, one sample per channel: at 48000 Hz and 60 seconds the limit is
        // 2880000 frames, and exactly that many still pass.
        if (p.echantillons.size() / size_t(p.canaux) > size_t(p.frequence) * size_t(dureeMaxS))
            echec(fichier, QStringLiteral("il dure plus de %1 secondes").arg(dureeMaxS));
        return p;
    }
    Memoire m{octets};
    // The order is fixed by libsndfile: length, seek, read, write, tell.
    SF_VIRTUAL_IO io{&taille, &chercher, &lire, &ecrire, &dire};
    // Zeroed because libsndfile expects an empty format when it opens a file for reading.
    SF_INFO info{};
    SNDFILE* f = sf_open_virtual(&io, SFM_READ, &info, &m);
    if (!f) echec(fichier, QStringLiteral("ce n'est pas un son d'un format connu (WAV, MP3, Ogg, Opus, FLAC)"));
    // Closes the handle on each way out, the throws of echec() included. Declared after m, it is
    // destroyed first, while the memory behind the callbacks still exists.
    struct Fermer
    {
        SNDFILE* f;
        ~Fermer() { sf_close(f); }
    } fermer{f};
    // Checked before the channel count sizes the buffer and the rate sets the limit.
    if (info.channels < 1 || info.channels > 8 || info.samplerate < 4000 || info.samplerate > 192000)
        echec(fichier, QStringLiteral("format inattendu (%1 canaux à %2 Hz)").arg(info.channels).arg(info.samplerate));
    // The header's count is not trusted: reading stops at the bound.
    const sf_count_t maximum = sf_count_t(info.samplerate) * dureeMaxS;
    p.frequence = info.samplerate;
    p.canaux = info.channels;
    std::vector<short> bloc(size_t(4096) * size_t(info.channels));
    sf_count_t lues = 0;
    for (;;) {
        // Counts frames, not samples: 4096 stereo frames fill 8192 shorts, hence the product with
        // the channels when they are appended.
        const sf_count_t k = sf_readf_short(f, bloc.data(), 4096);
        if (k <= 0) break;
        lues += k;
        // Before the block is appended, so the samples held do not exceed the limit.
        if (lues > maximum) echec(fichier, QStringLiteral("il dure plus de %1 secondes").arg(dureeMaxS));
        p.echantillons.insert(p.echantillons.end(), bloc.begin(), bloc.begin() + std::ptrdiff_t(k * info.channels));
    }
    // The loop ends the same way at the end of the sound and on a decoding error; only this tells
    // them apart, and a sound cut short by an error is refused whole.
    if (sf_error(f) != SF_ERR_NO_ERROR) echec(fichier, QString::fromUtf8(sf_strerror(f)));
    if (p.echantillons.empty()) echec(fichier, QStringLiteral("il ne contient aucun son"));
    return p;
}
