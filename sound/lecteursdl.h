// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The real sound player: libmpg123 decodes, SDL2 plays through one device kept
// open while sounds follow each other, so that they follow without a gap.
#include "lecteur.h"

#include <QString>

#include <functional>
#include <memory>

class LecteurSdl : public Lecteur
{
public:
    // The device is asked for this format; SDL's disk driver gives it as is.
    static constexpr int k_frequence = 48000;
    static constexpr int k_canaux = 2;  // signed 16-bit samples, interleaved
    // Frames per device buffer: 4 ms, the time the audio thread may wait for the
    // next recording of a sequence without the device running dry.
    static constexpr int k_trames = 192;
    // A recording is told heard this long before its end at most, when what is
    // left of it is its own closing silence (no sample louder than k_seuil_silence):
    // the caller's next steps take place during that silence, and the next
    // recording is queued to follow it sample-exactly.
    static constexpr int k_avance_ms = 20;
    static constexpr int k_seuil_silence = 64;  // of 32767: about -54 dBFS
    // A device left without sound this long is closed (only paused on the disk driver).
    static constexpr int k_repos_ms = 1000;

    LecteurSdl();
    ~LecteurSdl() override;

    // The adult's recordings, looked for before the content's at each play (so a
    // change made from the command line is heard at once); empty (tests): none.
    // The program sets it to dossierVoix().
    QString voixAdulte;
    // Called once per damaged recording of the adult (the content's plays instead).
    std::function<void(const QString& message)> surVoixAbimee;

    // Called once, from the first play, when no sound output can be opened and
    // the program goes on in silence; given SDL's reason.
    std::function<void(const QString& raison)> surSilence;

    // For measurements: when the device was handed the first sample of the last
    // recording played (steady clock, ns), and that sample's frame in its buffer.
    struct Remise
    {
        qint64 ns = 0;
        int trame = 0;
    };
    Remise derniereRemise() const;
    // For measurements: called as each recording is heard, with when its first
    // sample reached the device.
    std::function<void(quint64 numero, Remise r)> surEntendu;

protected:
    void demarrer(const QByteArray& programme, quint64 numero) override;
    void couper() override;

private:
    struct Etat;
    std::unique_ptr<Etat> d;
};
