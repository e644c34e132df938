// SPDX-License-Identifier: GPL-3.0-or-later
#include "decodage.h"

#include "plateforme/chemin.h"
#include "plateforme/erreur.h"

#include <QFile>
#include <QFileInfo>

#include <mpg123.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

namespace {

// No recording of ours lasts more than a minute; ten minutes of stereo at the
// highest rate bounds what a corrupt file can make us allocate.
constexpr size_t k_maxEchantillons = size_t(48000) * 2 * 600;

[[noreturn]] void echec(const QByteArray& programme, const QString& quoi)
{
    throw KimErreur(QStringLiteral("Le son « %1 » ne peut pas être lu : %2.").arg(cheminAffiche(programme), quoi));
}

// The MP3 bytes as a seekable stream for mpg123: with a known length it reads the
// encoder's Info header and trims the encoder delay and padding (gapless).
struct Memoire
{
    const char* octets;
    off_t taille;
    off_t position = 0;
};

mpg123_ssize_t lireMemoire(void* h, void* tampon, size_t n)
{
    auto* m = static_cast<Memoire*>(h);
    const off_t reste = m->taille - m->position;
    const size_t k = std::min<size_t>(n, size_t(std::max<off_t>(reste, 0)));
    std::memcpy(tampon, m->octets + m->position, k);
    m->position += off_t(k);
    return mpg123_ssize_t(k);
}

off_t placerMemoire(void* h, off_t decalage, int origine)
{
    auto* m = static_cast<Memoire*>(h);
    off_t p;
    switch (origine) {
    case SEEK_SET: p = decalage; break;
    case SEEK_CUR: p = m->position + decalage; break;
    case SEEK_END: p = m->taille + decalage; break;
    default: return -1;
    }
    if (p < 0 || p > m->taille) return -1;
    m->position = p;
    return p;
}

struct Poignee
{
    mpg123_handle* h = nullptr;
    ~Poignee()
    {
        if (h) {
            mpg123_close(h);
            mpg123_delete(h);
        }
    }
};

QString messageMpg123(mpg123_handle* h, int code)
{
    return QString::fromUtf8(h ? mpg123_strerror(h) : mpg123_plain_strerror(code));
}

}  // namespace

Pcm decoderMp3(const QByteArray& octets, const QByteArray& programme)
{
    if (octets.isEmpty()) echec(programme, QStringLiteral("le fichier est vide"));

    static std::once_flag init;
    std::call_once(init, [] { mpg123_init(); });

    int code = MPG123_OK;
    Poignee p;
    p.h = mpg123_new(nullptr, &code);
    if (!p.h) echec(programme, QStringLiteral("décodeur indisponible (%1)").arg(messageMpg123(nullptr, code)));

    // Gapless is on in Debian's build but we rely on it: say so. Quiet: a damaged
    // file is reported by us, once, not by the library on stderr.
    mpg123_param(p.h, MPG123_ADD_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0.0);
    // Every rate, mono or stereo, always 16-bit signed: the player converts the rest.
    mpg123_format_none(p.h);
    const long* rates = nullptr;
    size_t nRates = 0;
    mpg123_rates(&rates, &nRates);
    for (size_t i = 0; i < nRates; ++i) mpg123_format(p.h, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);

    Memoire m{octets.constData(), off_t(octets.size())};
    if (mpg123_replace_reader_handle(p.h, &lireMemoire, &placerMemoire, nullptr) != MPG123_OK ||
        mpg123_open_handle(p.h, &m) != MPG123_OK)
        echec(programme, messageMpg123(p.h, code));

    Pcm pcm;
    unsigned char tampon[16384];
    for (;;) {
        size_t lus = 0;
        code = mpg123_read(p.h, tampon, sizeof tampon, &lus);
        if (code == MPG123_NEW_FORMAT) {
            long frequence = 0;
            int canaux = 0, encodage = 0;
            mpg123_getformat(p.h, &frequence, &canaux, &encodage);
            if (encodage != MPG123_ENC_SIGNED_16 || canaux < 1 || canaux > 2 || frequence <= 0)
                echec(programme, QStringLiteral("format de son non pris en charge"));
            // A recording has one format; a damaged stream may switch in the middle.
            if (pcm.frequence != 0 && (pcm.frequence != frequence || pcm.canaux != canaux))
                echec(programme, QStringLiteral("le format change en cours de fichier"));
            pcm.frequence = int(frequence);
            pcm.canaux = canaux;
            // Sized once where the stream tells its length (the Info header of our
            // recordings gives it exactly), rather than grown to up to twice it. A
            // length past the bound is not believed: the appends below check it.
            const off_t longueur = mpg123_length(p.h);
            if (longueur > 0 && size_t(longueur) <= k_maxEchantillons / size_t(canaux) &&
                pcm.echantillons.capacity() == 0)
                pcm.echantillons.reserve(size_t(longueur) * size_t(canaux));
        }
        if (lus > 0) {
            if (pcm.frequence == 0) echec(programme, QStringLiteral("format de son inconnu"));
            const size_t n = lus / sizeof(int16_t);
            if (pcm.echantillons.size() + n > k_maxEchantillons)
                echec(programme, QStringLiteral("le son est trop long"));
            const size_t avant = pcm.echantillons.size();
            pcm.echantillons.resize(avant + n);
            std::memcpy(pcm.echantillons.data() + avant, tampon, n * sizeof(int16_t));
        }
        if (code == MPG123_DONE) break;
        if (code != MPG123_OK && code != MPG123_NEW_FORMAT) echec(programme, messageMpg123(p.h, code));
    }
    // Whole frames only: an odd sample in stereo would shift the channels.
    if (pcm.canaux == 2 && pcm.echantillons.size() % 2) pcm.echantillons.pop_back();
    if (pcm.echantillons.empty()) echec(programme, QStringLiteral("ce n'est pas un fichier MP3 (aucun son décodé)"));
    // A header that promised much more than the stream held leaves no reserve behind.
    if (pcm.echantillons.capacity() - pcm.echantillons.size() > pcm.echantillons.size() / 8)
        pcm.echantillons.shrink_to_fit();
    return pcm;
}

Pcm decoderFichierMp3(const QByteArray& programme)
{
    QFile f(cheminHote(programme));
    if (!f.exists()) throw KimErreur(QStringLiteral("Le son « %1 » est introuvable.").arg(cheminAffiche(programme)));
    if (!f.open(QIODevice::ReadOnly)) echec(programme, f.errorString());
    const QByteArray octets = f.readAll();
    if (f.error() != QFileDevice::NoError) echec(programme, f.errorString());
    return decoderMp3(octets, programme);
}

Pcm reechantillonner(const Pcm& pcm, int frequence)
{
    if (pcm.frequence == frequence || pcm.frequence <= 0 || frequence <= 0 || pcm.canaux <= 0) return pcm;
    const int c = pcm.canaux;
    const int64_t n = int64_t(pcm.echantillons.size()) / c;
    const int64_t m = (n * frequence + pcm.frequence / 2) / pcm.frequence;
    const double pas = double(pcm.frequence) / frequence;  // input frames per output frame
    // Cut-off below the lower of the two Nyquist frequencies, relative to the input's.
    const double fc = std::min(1.0, double(frequence) / pcm.frequence) * 0.92;
    const int demi = int(std::ceil(8 / fc));  // taps each side
    const int taps = 2 * demi;
    constexpr int phases = 256;
    // One kernel per fractional position, normalised so that a constant stays so.
    std::vector<float> noyau(size_t(phases + 1) * taps);
    for (int ph = 0; ph <= phases; ++ph) {
        const double frac = double(ph) / phases;
        double somme = 0;
        for (int k = 0; k < taps; ++k) {
            const double x = frac + (demi - 1 - k);  // distance from the tap to the point
            const double a = M_PI * fc * x;
            const double sinc = std::abs(x) < 1e-9 ? 1.0 : std::sin(a) / a;
            const double fenetre = std::abs(x) >= demi ? 0.0 : 0.5 + 0.5 * std::cos(M_PI * x / demi);
            const double v = sinc * fenetre;
            noyau[size_t(ph) * taps + k] = float(v);
            somme += v;
        }
        for (int k = 0; k < taps; ++k) noyau[size_t(ph) * taps + k] = float(noyau[size_t(ph) * taps + k] / somme);
    }
    Pcm r;
    r.frequence = frequence;
    r.canaux = c;
    r.echantillons.resize(size_t(m * c));
    const int16_t* e = pcm.echantillons.data();
    for (int64_t j = 0; j < m; ++j) {
        const double t = double(j) * pas;
        const int64_t i0 = int64_t(std::floor(t));
        const int ph = int(std::lround((t - double(i0)) * phases));
        const float* w = &noyau[size_t(ph) * taps];
        const int64_t premier = i0 - demi + 1;
        for (int canal = 0; canal < c; ++canal) {
            float acc = 0;
            for (int k = 0; k < taps; ++k) {
                const int64_t i = premier + k;
                if (i >= 0 && i < n) acc += w[k] * float(e[i * c + canal]);
            }
            r.echantillons[size_t(j * c + canal)] = int16_t(std::clamp(std::lround(acc), -32768L, 32767L));
        }
    }
    return r;
}
