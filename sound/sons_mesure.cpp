// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/sons_mesure.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace {

constexpr double k_pleineEchelle = 32768.0;
constexpr int k_trameMs = 20;
constexpr double k_seuilSon = 300;       // about -40 dBFS: the synthesiser's breath is below
constexpr double k_seuilSilence = 33;    // about -60 dBFS: true silence
constexpr double k_porteAbsolue = -50;   // dBFS: frames below are never voice
constexpr double k_porteRelative = -20;  // dB under the mean of the louder frames

// Zero power gets a floor of -120, since the logarithm of zero is minus infinity. The factor is
// 10, not 20, because the argument is a power, not an amplitude.
double db(double puissance) { return puissance > 0 ? 10 * std::log10(puissance) : -120; }

// In-place radix-2 transform, without scaling. The size must be a power of two, which the fixed
// 1024 in platitude ensures.
void fft(std::vector<std::complex<double>>& a)
{
    const size_t n = a.size();
    // Bit-reversal reordering: j counts with its carry running down from the top bit. With n = 8,
    // i = 1 gives j = 4 and swaps; i = 4 gives j = 1 and is left alone, so no pair is swapped
    // back.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> w = std::polar(1.0, -2 * M_PI / double(len));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> wk = 1;
            for (size_t k = 0; k < len / 2; ++k, wk *= w) {
                const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * wk;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
}

// Geometric over arithmetic mean of the power spectrum, 100 Hz to 8 kHz, of the
// Hann-windowed samples [debut, debut + longueur).
double platitude(const Echantillons& s, size_t debut, size_t longueur, int frequence)
{
    // A shorter frame is padded with zeros: 20 ms at 48000 Hz fill 960 of the 1024 places. A
    // longer one is cut to its first 1024 samples.
    std::vector<std::complex<double>> a(1024);
    const size_t n = std::min({longueur, a.size(), s.size() - debut});
    for (size_t i = 0; i < n; ++i)
        a[i] = s[debut + i] / k_pleineEchelle * (0.5 - 0.5 * std::cos(2 * M_PI * double(i) / double(n)));
    fft(a);
    // At 48000 Hz this keeps bins 3 to 170. The limit of 511 stays below half the sampling rate
    // when that rate is low.
    const size_t bas = size_t(100.0 * 1024 / frequence) + 1,
                 haut = std::min<size_t>(511, size_t(8000.0 * 1024 / frequence));
    double somme = 0, logs = 0;
    for (size_t k = bas; k <= haut; ++k) {
        // The tiny offset keeps the logarithm finite on an empty bin.
        const double p = std::norm(a[k]) + 1e-12;
        somme += p;
        logs += std::log(p);
    }
    const double m = double(haut - bas + 1);
    return std::exp(logs / m) / (somme / m);
}

}  // namespace

Mesure mesurer(const Echantillons& s, int frequence)
{
    Mesure m;
    if (s.empty() || frequence <= 0) return m;
    m.duree_s = double(s.size()) / frequence;
    // The head ends at the louder threshold, so breath before the voice counts as head; the tail
    // holds only true silence, so a fading end stays in the sound. In a recording silent
    // throughout, head and tail each span its whole length.
    size_t debut = 0, fin = s.size();
    while (debut < s.size() && std::abs(int(s[debut])) < k_seuilSon) ++debut;
    m.tete_ms = 1000.0 * double(debut) / frequence;
    while (fin > 0 && std::abs(int(s[fin - 1])) < k_seuilSilence) --fin;
    m.queue_ms = 1000.0 * double(s.size() - fin) / frequence;
    int crete = 0;
    for (int16_t v : s) {
        crete = std::max(crete, std::abs(int(v)));
        if (v >= 32767 || v <= -32768) ++m.ecretes;
    }
    // A peak of at least 1 keeps the logarithm finite for a silent recording.
    m.crete_db = 20 * std::log10(std::max(crete, 1) / k_pleineEchelle);

    // Frame powers, then the gates: the voiced part is what stands out of the
    // silences and the breath, as a loudness meter's gates would keep it.
    const size_t trame = size_t(frequence) * k_trameMs / 1000;
    std::vector<double> puissances;
    // A last partial frame counts only if it has at least half a frame's samples, and its power is
    // averaged over its own length.
    for (size_t i = 0; i + trame / 2 <= s.size(); i += trame) {
        const size_t n = std::min(trame, s.size() - i);
        double p = 0;
        for (size_t k = 0; k < n; ++k) p += double(s[i + k]) * s[i + k];
        puissances.push_back(p / double(n) / (k_pleineEchelle * k_pleineEchelle));
    }
    double somme = 0;
    int nombre = 0;
    for (double p : puissances)
        if (db(p) > k_porteAbsolue) somme += p, ++nombre;
    if (nombre == 0) return m;
    // A mean of -18 dB puts the gate at -38; a mean of -35 would put it at -55, so the absolute
    // gate of -50 holds instead. The loudest frame passes both, so the divisions below never meet
    // a zero count.
    const double porte = db(somme / nombre) + k_porteRelative;
    somme = 0, nombre = 0;
    double plat = 0;
    size_t premiere = puissances.size(), derniere = 0;
    for (size_t i = 0; i < puissances.size(); ++i) {
        if (db(puissances[i]) <= std::max(porte, k_porteAbsolue)) continue;
        somme += puissances[i];
        ++nombre;
        plat += platitude(s, i * trame, trame, frequence);
        premiere = std::min(premiere, i);
        derniere = i;
    }
    m.niveau_db = db(somme / nombre);
    // Pauses between the first and last voiced frames are included: frames 3 to 7 give five
    // frames, 0.1 s.
    m.voix_s = double((derniere - premiere + 1) * trame) / frequence;
    m.platitude = plat / nombre;
    return m;
}

int pauseApres(const QString& nom)
{
    if (nom == QLatin1String("clique") || nom == QLatin1String("choisim")) return 450;
    for (const char* n : {"ocbien", "super", "genial", "cjuste", "finexe", "revoir"})
        if (nom == QLatin1String(n)) return 300;
    return 0;
}

Echantillons niveler(const Echantillons& s, int frequence, double cible_db)
{
    const Mesure m = mesurer(s, frequence);
    const double gain = std::pow(10.0, (cible_db - m.niveau_db) / 20);
    // Above the knee the peaks are bent towards the ceiling, never past it.
    const double plafond = std::pow(10.0, k_creteMax / 20), genou = 0.6 * plafond;
    Echantillons r(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        double v = s[i] / k_pleineEchelle * gain;
        const double a = std::abs(v);
        // The curve meets the straight part at the knee with the same slope, so there is no step.
        // With a ceiling of 1 and a knee of 0.6, an amplitude of 1 becomes about 0.90.
        if (a > genou) v = std::copysign(genou + (plafond - genou) * std::tanh((a - genou) / (plafond - genou)), v);
        r[i] = int16_t(std::lround(v * 32767));
    }
    return r;
}

Echantillons trouSonore(bool debut)
{
    const Echantillons pause = silence(k_silenceTrouMs), ton = niveler(tonTrou(), k_frequenceSons, k_niveauTrou);
    Echantillons s;
    // Only the opening pause is optional; the closing one is always added, so tones chained with
    // it on the first alone are separated by a single pause.
    if (debut) s = pause;
    s.insert(s.end(), ton.begin(), ton.end());
    s.insert(s.end(), pause.begin(), pause.end());
    return s;
}
