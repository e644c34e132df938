// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/sons_synthese.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double k_f = k_frequenceSons;

double midi(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// Adds a note to `piste`: an organ-like sum of harmonics with a gentle vibrato and
// a soft attack and release, so that nothing clicks.
void orgue(std::vector<double>& piste, double debut_s, double duree_s, int note, double volume)
{
    const double f0 = midi(note);
    const double harmoniques[] = {1.0, 0.45, 0.22, 0.12, 0.05};
    const double attaque = 0.02, relache = 0.08;
    const size_t a = size_t(debut_s * k_f);
    const size_t n = size_t((duree_s + relache) * k_f);
    if (piste.size() < a + n) piste.resize(a + n, 0.0);
    double phase = 0;
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / k_f;
        double env = t < attaque ? t / attaque : 1.0 - 0.15 * std::min(1.0, (t - attaque) / duree_s);
        if (t > duree_s) env *= std::max(0.0, 1.0 - (t - duree_s) / relache);
        const double f = f0 * (1.0 + 0.003 * std::sin(2 * M_PI * 5.5 * t));
        phase += 2 * M_PI * f / k_f;
        double v = 0;
        for (int h = 0; h < 5; ++h) v += harmoniques[h] * std::sin((h + 1) * phase);
        piste[a + i] += volume * env * v;
    }
}

Echantillons normaliser(const std::vector<double>& piste, double crete)
{
    double m = 1e-9;
    for (double v : piste) m = std::max(m, std::abs(v));
    Echantillons s(piste.size());
    for (size_t i = 0; i < piste.size(); ++i) s[i] = int16_t(std::lround(piste[i] / m * crete * 32767));
    return s;
}

// A small deterministic generator: the clicks come out the same at every build.
struct Bruit
{
    uint32_t etat;
    double operator()()
    {
        etat = etat * 1664525u + 1013904223u;
        return double(etat >> 8) / double(1u << 24) * 2 - 1;
    }
};

}  // namespace

Echantillons manege()
{
    // 3/4 at 200 beats a minute; four bars, C major: melody over oom-pah-pah.
    const double temps = 0.3;
    struct Note
    {
        double debut, duree;
        int note;
    };
    const Note melodie[] = {
        {0, 1, 76},   {1, 1, 79},     {2, 1, 84},   // E G C
        {3, 1, 83},   {4, 1, 81},     {5, 1, 79},   // B A G
        {6, 1, 77},   {7, 1, 74},     {8, 1, 71},   // F D B
        {9, 0.5, 72}, {9.5, 0.5, 76}, {10, 2, 84},  // C E C (held)
    };
    const int basses[4] = {48, 48, 43, 48};  // C C G C
    const int accords[4][2] = {{64, 67}, {64, 69}, {65, 71}, {64, 67}};
    std::vector<double> piste;
    for (const Note& n : melodie) orgue(piste, n.debut * temps, n.duree * temps * 0.92, n.note, 0.5);
    for (int mesure = 0; mesure < 4; ++mesure) {
        const double m = mesure * 3 * temps;
        orgue(piste, m, temps * 0.8, basses[mesure], 0.35);
        if (mesure == 3) {
            for (int k : accords[mesure]) orgue(piste, m + temps, temps * 1.8, k, 0.14);
            continue;
        }
        for (int b = 1; b <= 2; ++b)
            for (int k : accords[mesure]) orgue(piste, m + b * temps, temps * 0.5, k, 0.14);
    }
    return normaliser(piste, 0.5);
}

Echantillons clic(int n)
{
    // Each click: a damped tone (a wooden or glassy "tok") over a short breath of
    // noise, with its own pitch, decay and length.
    struct Reglage
    {
        double hz, declin_ms, bruit, longueur_ms, second_hz;
    };
    const Reglage r[7] = {
        {620, 14, 0.25, 70, 0},      // low wooden tok
        {950, 10, 0.20, 60, 0},      // wooden tok
        {1400, 8, 0.15, 55, 2100},   // small bell tik
        {1900, 6, 0.30, 45, 0},      // bright tick
        {480, 22, 0.10, 110, 720},   // soft drop, two tones
        {2600, 5, 0.45, 40, 0},      // light snap
        {1150, 12, 0.10, 90, 1725},  // little xylophone bar
    };
    const Reglage& c = r[std::clamp(n, 0, 6)];
    Bruit bruit{uint32_t(12345 + 977 * n)};
    const size_t len = size_t(c.longueur_ms * k_f / 1000);
    std::vector<double> piste(len);
    double filtre = 0;
    for (size_t i = 0; i < len; ++i) {
        const double t = double(i) / k_f;
        const double env = std::exp(-t * 1000 / c.declin_ms) * std::min(1.0, t / 0.0015);
        double v = std::sin(2 * M_PI * c.hz * t);
        if (c.second_hz > 0) v = 0.7 * v + 0.3 * std::sin(2 * M_PI * c.second_hz * t);
        filtre += 0.3 * (bruit() - filtre);  // softened noise
        v += c.bruit * filtre * std::exp(-t * 1000 / 3);
        // A tail fade so that the end is exactly silent.
        const double fin = std::min(1.0, (c.longueur_ms / 1000 - t) / 0.01);
        piste[i] = v * env * fin;
    }
    return normaliser(piste, 0.3);
}

Echantillons pasDoux()
{
    const size_t len = size_t(0.06 * k_f);
    std::vector<double> piste(len);
    for (size_t i = 0; i < len; ++i) {
        const double t = double(i) / k_f;
        // A slow attack and a fade to exact silence: a touch, not a tick.
        const double env = std::min(1.0, t / 0.008) * std::exp(-t * 1000 / 25) * std::min(1.0, (0.06 - t) / 0.01);
        piste[i] = env * (0.8 * std::sin(2 * M_PI * 520 * t) + 0.2 * std::sin(2 * M_PI * 780 * t));
    }
    return normaliser(piste, 0.2);
}

Echantillons sinus(double hz, int ms, int frequence, double amplitude)
{
    Echantillons s(size_t(frequence) * ms / 1000);
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = int16_t(std::lround(amplitude * 32767 * std::sin(2 * M_PI * hz * double(i) / frequence)));
    return s;
}

Echantillons tonTrou()
{
    const int ms = 350;
    const size_t n = size_t(k_f * ms / 1000);
    Echantillons s(n);
    const double fondu = 0.06 * k_f;
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / k_f;
        double env = std::min({1.0, double(i) / fondu, double(n - 1 - i) / fondu});
        env = env * env * (3 - 2 * env);  // smooth ends
        const double v = std::sin(2 * M_PI * 660 * t) + 0.15 * std::sin(2 * M_PI * 1320 * t);
        s[i] = int16_t(std::lround(0.22 * 32767 * env * v));
    }
    return s;
}

Echantillons silence(int ms) { return Echantillons(size_t(k_f * ms / 1000), 0); }

Echantillons rogner(const Echantillons& s, int frequence, int marge_ms, int tete_ms)
{
    const int seuil = 300;  // about -40 dBFS: below it is the synthesiser's breath
    size_t debut = 0, fin = s.size();
    while (debut < fin && std::abs(int(s[debut])) < seuil) ++debut;
    while (fin > debut && std::abs(int(s[fin - 1])) < seuil) --fin;
    if (debut >= fin) return {};
    const size_t marge = size_t(frequence) * marge_ms / 1000;
    const size_t tete = tete_ms < 0 ? marge : size_t(frequence) * size_t(tete_ms) / 1000;
    debut = debut > tete ? debut - tete : 0;
    fin = std::min(s.size(), fin + marge);
    Echantillons r(s.begin() + long(debut), s.begin() + long(fin));
    const size_t fondu = std::min(r.size() / 2, size_t(frequence) * 5 / 1000);
    for (size_t i = 0; i < fondu; ++i) {
        const double g = double(i) / double(fondu);
        r[i] = int16_t(r[i] * g);
        r[r.size() - 1 - i] = int16_t(r[r.size() - 1 - i] * g);
    }
    return r;
}
