// SPDX-License-Identifier: GPL-3.0-or-later
#include "voix/fabrique.h"

#include "plateforme/erreur.h"
#include "sound/sons_mesure.h"
#include "sound/sons_mp3.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int k_trameMs = 10;
// The voice is what stands this far above the room's noise (its quietest tenth),
// no farther than k_dynamique under its loudest frame.
constexpr double k_au_dessusDuBruit = 10;
constexpr double k_dynamique = 35;
constexpr double k_plancher = -60;
constexpr double k_silenceNumerique = -100;
// A recording whose loudest frame is under this, or stands less above the
// noise, holds no voice.
constexpr double k_voixMin = -55;
constexpr double k_emergenceMin = 12;
// A sound that never falls quiet is voice only this loud: a room's steady noise is far below.
constexpr double k_voixSeule = -35;
// Consonants and breaths around a voiced frame stay: the gate opens this long
// before it and closes this long after.
constexpr int k_maintienMs = 60;
// A pause between words where the gap's tone may go.
constexpr int k_pauseMinMs = 60;

double db(double puissance) { return puissance > 0 ? 10 * std::log10(puissance) : -120; }

Echantillons mono48k(const Pcm& brut)
{
    Pcm m;
    m.frequence = brut.frequence;
    m.canaux = 1;
    const size_t c = size_t(std::max(1, brut.canaux));
    m.echantillons.resize(brut.echantillons.size() / c);
    for (size_t i = 0; i < m.echantillons.size(); ++i) {
        long somme = 0;
        for (size_t k = 0; k < c; ++k) somme += brut.echantillons[i * c + k];
        m.echantillons[i] = int16_t(somme / long(c));
    }
    return reechantillonner(m, k_frequenceSons).echantillons;
}

// A clipped recording: samples held at full scale, three in a row or more.
bool ecretee(const Echantillons& s)
{
    int suite = 0, suites = 0;
    for (int16_t v : s) {
        suite = std::abs(int(v)) >= 32700 ? suite + 1 : 0;
        if (suite == 3) ++suites;
    }
    return suites > 0;
}

}  // namespace

Plage placeDuTrou(const QString& texte, const std::vector<Plage>& pauses, size_t longueur)
{
    const qsizetype trou = texte.indexOf(QStringLiteral("_____"));
    auto parle = [](const QString& t) {
        return std::any_of(t.begin(), t.end(), [](QChar c) { return c.isLetterOrNumber(); });
    };
    if (trou < 0 || !parle(texte.left(trou))) return {0, 0};
    if (!parle(texte.mid(trou + 5))) return {longueur, longueur};
    if (!pauses.empty())
        return *std::max_element(pauses.begin(), pauses.end(),
                                 [](const Plage& a, const Plage& b) { return a.fin - a.debut < b.fin - b.debut; });
    const size_t ici = size_t(double(longueur) * double(trou) / double(std::max<qsizetype>(1, texte.size())));
    return {ici, ici};
}

Echantillons preparerVoix(const Pcm& brut, const Enregistrement& e)
{
    if (brut.frequence <= 0 || brut.canaux <= 0) throw KimErreur(QStringLiteral("L'enregistrement est vide."));
    if (ecretee(brut.echantillons))
        throw KimErreur(QStringLiteral("L'enregistrement est trop fort : la voix sature. Parlez un peu plus loin du "
                                       "micro ou baissez son volume, puis recommencez."));
    const Echantillons s = mono48k(brut);
    const size_t trame = size_t(k_frequenceSons) * k_trameMs / 1000;
    const size_t n = s.size() / trame;
    std::vector<double> niveaux(n);
    for (size_t i = 0; i < n; ++i) {
        double p = 0;
        for (size_t k = 0; k < trame; ++k) p += double(s[i * trame + k]) * s[i * trame + k];
        niveaux[i] = db(p / double(trame) / (32768.0 * 32768.0));
    }
    const QString silencieux = QStringLiteral(
        "L'enregistrement est silencieux : aucune voix ne s'entend. Vérifiez le micro choisi et son volume, "
        "puis recommencez.");
    if (n == 0) throw KimErreur(silencieux);
    // Digital silence (a device that gives zeros once its input has ended) is no
    // room noise: the noise is measured on the rest.
    std::vector<double> tri;
    for (double v : niveaux)
        if (v > k_silenceNumerique) tri.push_back(v);
    if (tri.empty()) throw KimErreur(silencieux);
    std::sort(tri.begin(), tri.end());
    const double bruit = tri[tri.size() / 10], fort = tri.back();
    // A file cleaned elsewhere (a built one too) holds no room noise: its quietest
    // frames are voice, and a loud one then needs no quiet part to be heard as voice.
    const bool net = fort - bruit < k_emergenceMin;
    if (fort < k_voixMin || (net && fort < k_voixSeule)) throw KimErreur(silencieux);
    const double seuil = std::max({net ? k_plancher : bruit + k_au_dessusDuBruit, fort - k_dynamique, k_plancher});

    // The gate, frame by frame: open around the voiced frames, shut elsewhere.
    const size_t maintien = size_t(k_maintienMs / k_trameMs);
    std::vector<char> ouvert(n, 0);
    size_t premiere = n, derniere = 0;
    for (size_t i = 0; i < n; ++i) {
        if (niveaux[i] < seuil) continue;
        premiere = std::min(premiere, i);
        derniere = i;
        for (size_t k = i > maintien ? i - maintien : 0; k <= std::min(n - 1, i + maintien); ++k) ouvert[k] = 1;
    }
    if (int(derniere - premiere) * k_trameMs > k_dureeMaxS * 1000)
        throw KimErreur(QStringLiteral("La voix dure plus de %1 secondes.").arg(k_dureeMaxS));
    // Only the room's noise is cut before and after: the lead and the fade-out
    // are those of the built recordings.
    const size_t avant = size_t(k_frequenceSons) * k_avantVoixMs / 1000;
    const size_t apres = size_t(k_frequenceSons) * k_apresVoixMs / 1000;
    const size_t debut = premiere * trame > avant ? premiere * trame - avant : 0;
    const size_t fin = std::min(s.size(), (derniere + 1) * trame + apres);
    Echantillons voix(s.begin() + std::ptrdiff_t(debut), s.begin() + std::ptrdiff_t(fin));
    // Gains per sample: the gate's, ramped over one frame; the fade-in and fade-out.
    std::vector<Plage> pauses;
    size_t pauseDebut = 0;
    bool enPause = false;
    for (size_t i = 0; i < voix.size(); ++i) {
        const size_t t = (debut + i) / trame;
        const bool o = t < n && ouvert[t];
        const double g0 = o ? 1.0 : 0.0;
        double g = g0;
        // Ramp between a frame and the next.
        const size_t suivante = t + 1;
        const bool o2 = suivante < n && ouvert[suivante];
        if (o2 != o) {
            const double f = double((debut + i) % trame) / double(trame);
            g = o ? 1 - f : f;
        }
        double fondu = 1;
        if (i < size_t(k_frequenceSons) * 5 / 1000) fondu = double(i) / (k_frequenceSons * 5.0 / 1000);
        if (voix.size() - i <= apres) fondu = std::min(fondu, double(voix.size() - i) / double(apres));
        voix[i] = int16_t(std::lround(voix[i] * g * fondu));
        // The voiced span's silences, where a sentence's gap may be.
        const bool silence = !o && t > premiere && t < derniere;
        if (silence && !enPause) pauseDebut = i, enPause = true;
        if (!silence && enPause) {
            enPause = false;
            if (i - pauseDebut >= size_t(k_frequenceSons) * k_pauseMinMs / 1000) pauses.push_back({pauseDebut, i});
        }
    }
    voix = niveler(voix, k_frequenceSons, k_niveauParole);
    if (e.groupe == Groupe::phrases) {
        const Plage p = placeDuTrou(e.texte, pauses, voix.size());
        const Echantillons trou = trouSonore(p.debut > 0);
        Echantillons r(voix.begin(), voix.begin() + std::ptrdiff_t(p.debut));
        r.insert(r.end(), trou.begin(), trou.end());
        r.insert(r.end(), voix.begin() + std::ptrdiff_t(p.fin), voix.end());
        voix = niveler(r, k_frequenceSons, k_niveauParole);
    }
    if (const int pause = pauseApres(e.nom); pause > 0) {
        const Echantillons z = silence(pause + k_margePause);
        voix.insert(voix.end(), z.begin(), z.end());
    }
    return voix;
}

QByteArray fabriquerVoix(const Pcm& brut, const Enregistrement& e)
{
    return encoderMp3(preparerVoix(brut, e), k_frequenceSons);
}
