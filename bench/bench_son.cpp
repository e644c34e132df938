// SPDX-License-Identifier: GPL-3.0-or-later
// Sound figures over the built content folder:
//   - decoding time of every recording of sons/ (what a play costs before the
//     first sample can go out);
//   - the silence added between two recordings played one after the other,
//     measured sample-exact in what SDL's disk driver was given, at real-time pace;
//   - how long after its end a play returns.
#include "bench/capture.h"
#include "plateforme/chemin.h"
#include "sound/decodage.h"
#include "sound/lecteursdl.h"
#include "tests/jouer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using capture::trouver;

// The three parts share the data folder as current directory, since recordings are named relative
// to it. Each playing part sets SDL's driver by environment variable before making its own player.
// Returns 1 when the folder or its recordings are missing, or when a played recording cannot be
// found in the captured output; the times themselves never decide the result.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString ancien = QDir::currentPath();
    if (!QDir::setCurrent(QStringLiteral(KIMBALO_DATA))) {
        std::fprintf(stderr, "Dossier de données introuvable : %s\n", KIMBALO_DATA);
        return 1;
    }
    const QStringList fichiers =
        QDir(QStringLiteral("sons")).entryList({QStringLiteral("*.mp3")}, QDir::Files, QDir::Name);
    if (fichiers.isEmpty()) {
        std::fprintf(stderr, "Aucun enregistrement dans %s/sons : construire la cible donnees.\n", KIMBALO_DATA);
        return 1;
    }

    // ---- Decoding ----
    std::vector<double> ms;
    double audio = 0;
    QString pire;
    for (const QString& f : fichiers) {
        // Same form as the names written out further down: a backslash after the folder, and the
        // file name in code page 1252.
        const QByteArray programme = QByteArray("sons\\") + versCp1252(f);
        QElapsedTimer t;
        double meilleur = 1e9;
        Pcm p;
        // The best of three runs is kept, which sets aside a cold file cache or a busy moment:
        // 2.1, 1.4 and 1.6 ms count as 1.4.
        for (int essai = 0; essai < 3; ++essai) {
            t.start();
            p = decoderFichierMp3(programme);
            meilleur = std::min(meilleur, t.nsecsElapsed() / 1e6);
        }
        // Compared before this time joins the list, so the maximum is that of the earlier files.
        // The empty test comes first because max_element would have nothing to point to.
        if (ms.empty() || meilleur > *std::max_element(ms.begin(), ms.end())) pire = f;
        ms.push_back(meilleur);
        // Samples are counted over all channels: 96 000 of them in stereo at 48 000 Hz last one
        // second. The cast keeps the divisions from being whole-number ones.
        audio += double(p.echantillons.size()) / p.canaux / p.frequence;
    }
    std::vector<double> tri = ms;
    std::sort(tri.begin(), tri.end());
    double somme = 0;
    for (double v : ms) somme += v;
    std::printf("Décodage de %zu enregistrements (%.0f s de son) : moyenne %.3f ms, médiane %.3f ms, "
                "maximum %.3f ms (%s), %.0f fois le temps réel\n",
                ms.size(), audio, somme / double(ms.size()), tri[tri.size() / 2], tri.back(), qPrintable(pire),
                audio * 1000 / somme);

    // ---- Gap between two plays, on the disk driver at real-time pace ----
    QTemporaryDir tmp;
    const QString brut = tmp.filePath(QStringLiteral("sortie.raw"));
    // SDL reads these variables when its sound starts, so they must be set before the player below
    // exists. The disk driver then writes the samples to this file instead of a sound card.
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(brut));
    const QList<QByteArray> suite = {"sons\\clique.mp3", "sons\\a.mp3",    "sons\\super.mp3",
                                     "sons\\click3.mp3", "sons\\p001.mp3", "sons\\eleve.mp3"};
    // Kept in the order of the list: the same index later gives a play's expected length and the
    // samples to look for.
    std::vector<std::vector<int16_t>> pcm;
    for (const QByteArray& s : suite) pcm.push_back(decoderFichierMp3(s).echantillons);
    std::vector<double> retards;
    {
        // Lives only in this block, so the player is gone before its output file is read back.
        LecteurSdl lecteur;
        for (int tour = 0; tour < 2; ++tour)
            for (qsizetype i = 0; i < suite.size(); ++i) {
                QElapsedTimer t;
                t.start();
                jouerJusquAuBout(lecteur, suite[i]);
                // Time beyond the recording's own length: a 1 000 ms recording that returns after
                // 1 030 ms counts 30. One sample is one frame here, the recordings being mono.
                retards.push_back(t.nsecsElapsed() / 1e6 - double(pcm[i].size()) * 1000 / LecteurSdl::k_frequence);
            }
    }
    QFile f(brut);
    f.open(QIODevice::ReadOnly);
    const QByteArray octets = f.readAll();
    // Two bytes a sample; an odd last byte would be dropped by the division and never copied.
    std::vector<int16_t> capture(size_t(octets.size()) / 2);
    std::memcpy(capture.data(), octets.constData(), capture.size() * 2);

    std::vector<double> trous;
    // Both count frames, not samples. The search resumes where the last recording ended, so the
    // second round cannot be matched with the first one's sounds.
    qsizetype position = 0, finPrecedent = -1;
    for (int tour = 0; tour < 2; ++tour)
        for (qsizetype i = 0; i < suite.size(); ++i) {
            const qsizetype debut = trouver(capture, pcm[size_t(i)], position);
            if (debut < 0) {
                std::printf("%s introuvable dans la sortie\n", suite[qsizetype(i)].constData());
                return 1;
            }
            // The first recording has nothing before it, hence the -1: twelve plays give eleven
            // gaps. At 48 000 Hz, an end at frame 48 000 and a start at 48 480 make 10 ms.
            if (finPrecedent >= 0) trous.push_back(double(debut - finPrecedent) * 1000 / LecteurSdl::k_frequence);
            finPrecedent = debut + qsizetype(pcm[size_t(i)].size());
            position = finPrecedent;
        }
    std::sort(trous.begin(), trous.end());
    // Used again from the decoding part, so it must restart from zero.
    somme = 0;
    for (double v : trous) somme += v;
    std::printf("Silence ajouté entre deux enregistrements (%zu enchaînements, tampon de %d trames à %d Hz) : "
                "min %.2f ms, moyenne %.2f ms, max %.2f ms\n",
                trous.size(), LecteurSdl::k_trames, LecteurSdl::k_frequence, trous.front(),
                somme / double(trous.size()), trous.back());
    std::sort(retards.begin(), retards.end());
    std::printf("Fin annoncée après la fin du son : min %.1f ms, médiane %.1f ms, max %.1f ms "
                "(le premier ouvre le périphérique)\n",
                retards.front(), retards[retards.size() / 2], retards.back());

    // ---- The dummy driver (no sound card): a play still lasts the recording's length ----
    qputenv("SDL_AUDIODRIVER", "dummy");
    {
        // A new player, as the one above was started on the disk driver.
        LecteurSdl lecteur;
        for (const QByteArray& s : {QByteArray("sons\\p001.mp3"), QByteArray("sons\\manege.mp3")}) {
            // Worked out before the clock starts, so that this extra decoding is not counted in
            // the play's time.
            const double duree = double(decoderFichierMp3(s).echantillons.size()) * 1000 / 48000;
            QElapsedTimer t;
            t.start();
            jouerJusquAuBout(lecteur, s);
            std::printf("Pilote factice : %s dure %.0f ms, la fin est venue après %.0f ms\n", s.constData(), duree,
                        t.nsecsElapsed() / 1e6);
        }
    }
    QDir::setCurrent(ancien);
    return 0;
}
