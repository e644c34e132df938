// SPDX-License-Identifier: GPL-3.0-or-later
// Figures on what the child hears, to compare one build of the recordings with
// another and to watch the voice's readings:
//   kimbalo-data mesure DONNEES CONTENU : pauses, leads, loudness spread, peaks,
//       length of the letters and syllables, pace of the prompts, voice noise;
//   kimbalo-data lectures CONTENU : what espeak-ng says for every letter,
//       syllable and word of categories 0 to 4 and every word of the prompts,
//       through content/prononciation.txt ("nom<TAB>sons", one a line).
#include "commande.h"
#include "contenu.h"
#include "sound/sons_mesure.h"
#include "sons_textes.h"
#include "sons_voix.h"

#include "engine/noms.h"
#include "plateforme/chemin.h"
#include "sound/decodage.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cstdio>

namespace {

// The recording names of categories 0 to 4, lower case, each once, with the
// category of its first use.
QMap<QString, int> elements(const Lecons& lecons)
{
    QMap<QString, int> r;
    for (int c = 0; c <= 4; ++c)
        for (const QStringList& exercice : lecons.mots[c])
            for (const QString& mot : exercice) {
                const QString nom = depuisCp1252(nomSonJoue(versCp1252(mot))).toLower();
                // First use wins: a name met in categories 0 and 1 keeps 0, so mesure counts it
                // among the letters and not again among the syllables.
                if (!r.contains(nom)) r.insert(nom, c);
            }
    return r;
}

// Picks the value nearest to fraction q in a sorted copy, so the caller's order is untouched. With
// 10 values, q = 0.95 gives 0.95 * 9 + 0.5 = 9.05, index 9; q = 0.5 gives index 5, the upper of
// the two middle values. Keep q between 0 and 1, or the index leaves the vector.
double centile(std::vector<double> v, double q)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[size_t(q * double(v.size() - 1) + 0.5)];
}

// An apostrophe holds a word together and a hyphen splits it: "l'ami" counts as one word,
// "peut-être" as two. The Unicode option is what makes \w accept accented letters.
QStringList motsDe(const QString& texte)
{
    QStringList r;
    auto it = QRegularExpression(QStringLiteral("[\\w']+"), QRegularExpression::UseUnicodePropertiesOption)
                  .globalMatch(texte);
    while (it.hasNext()) r << it.next().captured();
    return r;
}

int mesure(const QStringList& a)
{
    if (a.size() != 2) {
        std::fprintf(stderr, "usage : kimbalo-data mesure DONNEES CONTENU\n");
        return 2;
    }
    const Lecons lecons = lireContenu(a[1]);
    const QMap<QString, int> elems = elements(lecons);
    const QMap<QString, QString> prompts = lireTable(a[1], QStringLiteral("sons.txt"));
    const QDir sons{QDir(a[0]).filePath(QStringLiteral("sons"))};

    QMap<QString, Mesure> m;
    for (const QString& f : sons.entryList({QStringLiteral("*.mp3")}, QDir::Files)) {
        QFile fichier(sons.filePath(f));
        // A file that cannot be opened is left out, so the figures cover only what was read.
        if (!fichier.open(QIODevice::ReadOnly)) continue;
        const Pcm pcm = decoderMp3(fichier.readAll(), versCp1252(QStringLiteral("sons\\") + f));
        // Dropping the four characters of ".mp3" gives keys that match the names in elems and
        // prompts.
        m.insert(f.chopped(4), mesurer(pcm.echantillons, pcm.frequence));
    }
    if (m.isEmpty()) {
        std::fprintf(stderr, "%s : aucun enregistrement\n", qPrintable(sons.path()));
        return 1;
    }

    std::printf("Silence final (ms) :");
    // A name absent from m prints the figure of a default Mesure rather than stopping the report.
    for (const char* n : {"clique", "choisim", "ocbien", "super", "genial", "cjuste", "finexe"})
        std::printf(" %s %.0f", n, m.value(QLatin1String(n)).queue_ms);
    QString pire;
    for (auto it = m.cbegin(); it != m.cend(); ++it)
        if (pire.isEmpty() || it->tete_ms > m.value(pire).tete_ms) pire = it.key();
    std::printf("\nAttaque la plus lente : %.1f ms (%s)\n", m.value(pire).tete_ms, qPrintable(pire));

    std::vector<double> niveaux, plat;
    double crete = -120;
    int ecretes = 0;
    for (auto it = m.cbegin(); it != m.cend(); ++it) {
        crete = std::max(crete, it->crete_db);
        ecretes += it->ecretes;
        // Peaks and clipped samples above cover every recording, but the levels below are for
        // speech alone. The prompt "clique" is still counted, since it does not begin with
        // "click".
        if (it.key() == QLatin1String("manege") || it.key() == QLatin1String("pasdoux") ||
            it.key().startsWith(QLatin1String("click")))
            continue;
        niveaux.push_back(it->niveau_db);
        plat.push_back(it->platitude);
    }
    // This median is also the reference for the sound effects printed next.
    const double mediane = centile(niveaux, 0.5);
    std::printf("Parole (%zu enregistrements), niveau de la voix (dBFS) : 5e centile %.1f, médiane %.1f, 95e centile "
                "%.1f, écart %.1f dB ; platitude spectrale moyenne %.3f\n",
                niveaux.size(), centile(niveaux, 0.05), mediane, centile(niveaux, 0.95),
                centile(niveaux, 0.95) - centile(niveaux, 0.05), centile(plat, 0.5));
    std::printf("Bruitages, sous la parole (dB) :");
    // A positive figure means quieter than speech: a median of -20 and an effect at -26 print 6.0.
    for (auto it = m.cbegin(); it != m.cend(); ++it)
        if (it.key() == QLatin1String("manege") || it.key() == QLatin1String("pasdoux") ||
            it.key().startsWith(QLatin1String("click")))
            std::printf(" %s %.1f", qPrintable(it.key()), mediane - it->niveau_db);
    std::printf("\nCrête la plus haute : %.1f dBFS, %d échantillon(s) écrêté(s)\n", crete, ecretes);

    for (int c = 0; c <= 1; ++c) {
        std::vector<double> d;
        QString court;
        int sous = 0;
        for (auto it = elems.cbegin(); it != elems.cend(); ++it) {
            // An element without a recording is skipped, so the median and the count describe
            // existing files only.
            if (it.value() != c || !m.contains(it.key())) continue;
            const double v = m.value(it.key()).voix_s;
            d.push_back(v);
            if (v < 0.35) ++sous;
            if (court.isEmpty() || v < m.value(court).voix_s) court = it.key();
        }
        std::printf("%s : voix de %.2f s au moins (%s), médiane %.2f s ; %d sous 0,35 s\n",
                    c == 0 ? "Lettres" : "Syllabes", m.value(court).voix_s, qPrintable(court), centile(d, 0.5), sous);
    }
    // Words and seconds are summed over all prompts before dividing, so a long prompt weighs more
    // than a short one: 12 words in 6 seconds give 120 a minute. A prompt without a recording adds
    // to neither sum.
    double mots = 0, secondes = 0;
    for (auto it = prompts.cbegin(); it != prompts.cend(); ++it) {
        if (!m.contains(it.key())) continue;
        mots += double(motsDe(it.value()).size());
        secondes += m.value(it.key()).voix_s;
    }
    std::printf("Consignes : %.0f mots par minute\n", secondes > 0 ? mots / secondes * 60 : 0.0);
    return 0;
}

// Prints the elements first, in name order, then each distinct word of the prompts with a leading
// '*', the mark that prononciation.txt uses for words.
int lectures(const QStringList& a)
{
    if (a.size() != 1) {
        std::fprintf(stderr, "usage : kimbalo-data lectures CONTENU\n");
        return 2;
    }
    const Lecons lecons = lireContenu(a[0]);
    const Prononciation p = lirePrononciation(a[0]);
    // Started after the content has been read, so an error there is reported before espeak-ng is
    // involved. The default settings are those the builder uses.
    Voix voix;
    const QMap<QString, int> elems = elements(lecons);
    for (auto it = elems.cbegin(); it != elems.cend(); ++it)
        std::printf("%s\t%s\n", qPrintable(it.key()), qPrintable(sonsLus(voix.phonemes(texteElement(it.key(), p)))));
    QSet<QString> vus;
    for (const QString& texte : lireTable(a[0], QStringLiteral("sons.txt")))
        for (const QString& mot : motsDe(texte)) {
            // Lower case serves for the duplicate test and the printed name; the voice is given
            // the first spelling met.
            const QString m = mot.toLower();
            if (vus.contains(m)) continue;
            vus.insert(m);
            std::printf("*%s\t%s\n", qPrintable(m), qPrintable(sonsLus(voix.phonemes(texteDit(mot, p)))));
        }
    return 0;
}

const Commande c_mesure("mesure", "DONNEES CONTENU : pauses, niveaux et durées des enregistrements", &mesure);
const Commande c_lectures("lectures", "CONTENU : ce que la voix dit de chaque élément et mot des consignes", &lectures);

}  // namespace
