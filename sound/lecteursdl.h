// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The real sound player: libmpg123 decodes, SDL2 plays through one device kept
// open while sounds follow each other, so that they follow without a gap.
#include "lecteur.h"

#include <QString>

#include <functional>
#include <memory>

class LecteurSdl final : public Lecteur
{
public:
    // The device is asked for this format; SDL's disk driver gives it as is.
    static constexpr int k_frequence = 48000;
    static constexpr int k_canaux = 2;  // signed 16-bit samples, interleaved
    // Frames per device buffer: 4 ms, so that the silence left between two
    // recordings (the end of the last buffer and the next one) stays under 10 ms.
    static constexpr int k_trames = 192;
    // A device left without sound this long is closed (only paused on the disk driver).
    static constexpr int k_repos_ms = 1000;

    LecteurSdl();
    ~LecteurSdl() override;
    void jouer(const QByteArray& programme) override;

    // Called once, from the first play, when no sound output can be opened and
    // the program goes on in silence; given SDL's reason.
    std::function<void(const QString& raison)> surSilence;

private:
    struct Etat;
    std::unique_ptr<Etat> d;
};
