// SPDX-License-Identifier: GPL-3.0-or-later
#include "voix/capture.h"

#include "plateforme/erreur.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <utility>

// Records from a microphone through SDL into a buffer whose limit is set at the start. commencer
// clears the last recording and opens the device; SDL then calls rappel on its own thread to
// append samples and raise the peak, until arreter closes the device. Samples, limit and peak are
// shared by both threads under verrou, while the device number and the sdl flag are left alone by
// rappel and need no lock.
struct Capture::Etat
{
    mutable std::mutex verrou;  // the capture thread appends, the interface thread reads
    Echantillons recu;
    size_t maximum = 0;
    int crete = 0;
    SDL_AudioDeviceID peripherique = 0;
    bool sdl = false;

    static void SDLCALL rappel(void* u, Uint8* flux, int longueur)
    {
        auto* e = static_cast<Etat*>(u);
        const auto* s = reinterpret_cast<const int16_t*>(flux);
        const size_t n = size_t(longueur) / sizeof(int16_t);
        std::lock_guard<std::mutex> g(e->verrou);
        // Takes only what still fits: with a maximum of 1000 and 900 received, 100 of 1024 new
        // samples are kept. The inner min stops the unsigned subtraction from wrapping.
        const size_t pris = std::min(n, e->maximum - std::min(e->maximum, e->recu.size()));
        e->recu.insert(e->recu.end(), s, s + pris);
        // The peak is an int because -32768 becomes 32768, which int16_t cannot hold.
        for (size_t i = 0; i < pris; ++i) e->crete = std::max(e->crete, std::abs(int(s[i])));
    }
};

namespace {
// The player went on without a sound card, on a driver it started itself: a
// second start of SDL's sound would replace that driver under it. There is no
// microphone to find then anyway.
bool silencieux() { return SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_GetCurrentAudioDriver() != nullptr; }
QString aucunMicro(const QString& raison)
{
    return QStringLiteral("Aucun micro n'a pu être ouvert (%1). Branchez un micro, vérifiez les réglages du son de "
                          "l'ordinateur, ou importez des enregistrements faits ailleurs.")
        .arg(raison);
}
}  // namespace

Capture::Capture() : d(std::make_unique<Etat>()) {}

Capture::~Capture() { arreter(); }

QStringList Capture::micros()
{
    QStringList r;
    // Asked with the audio subsystem up only for the question: nothing stays open.
    if (silencieux() || SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return r;
    // The 1 asks for capture devices. SDL may answer -1 when it cannot list them, and the loop
    // then does not run.
    const int n = SDL_GetNumAudioDevices(1);
    for (int i = 0; i < n; ++i)
        if (const char* nom = SDL_GetAudioDeviceName(i, 1)) r.append(QString::fromUtf8(nom));
    // SDL counts the starts of a subsystem, so this does not cut sound started elsewhere through
    // SDL_InitSubSystem.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return r;
}

void Capture::commencer(const QString& micro, int dureeMaxS)
{
    // Ends any earlier capture first, so no callback is running while the buffer is reset.
    arreter();
    {
        std::lock_guard<std::mutex> g(d->verrou);
        d->recu.clear();
        d->maximum = size_t(k_frequenceSons) * size_t(dureeMaxS);
        // Reserving it all now spares the capture thread from reallocating. dureeMaxS must not be
        // negative, as size_t would make it huge.
        d->recu.reserve(d->maximum);
        d->crete = 0;
    }
    // Set before SDL starts, or SDL would install its own handlers for interrupt and termination
    // signals.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (silencieux()) throw KimErreur(aucunMicro(QStringLiteral("aucune carte son")));
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) throw KimErreur(aucunMicro(QString::fromUtf8(SDL_GetError())));
    // Lets arreter undo this start, even if opening the device fails.
    d->sdl = true;
    SDL_AudioSpec voulu{}, obtenu{};
    voulu.freq = k_frequenceSons;
    voulu.format = AUDIO_S16SYS;
    voulu.channels = 1;
    voulu.samples = 1024;
    voulu.callback = &Etat::rappel;
    voulu.userdata = d.get();
    const QByteArray nom = micro.toUtf8();
    // SDL converts whatever the microphone gives into this format.
    d->peripherique = SDL_OpenAudioDevice(micro.isEmpty() ? nullptr : nom.constData(), 1, &voulu, &obtenu, 0);
    if (d->peripherique == 0) {
        // Read before arreter, whose SDL calls could replace the message.
        const QString raison = QString::fromUtf8(SDL_GetError());
        arreter();
        throw KimErreur(aucunMicro(raison));
    }
    // SDL opens a device paused; rappel is called only from here on.
    SDL_PauseAudioDevice(d->peripherique, 0);
}

void Capture::arreter()
{
    if (d->peripherique != 0) SDL_CloseAudioDevice(d->peripherique);  // joins the capture thread
    d->peripherique = 0;
    // The flag is cleared as it is read, so a repeated call does not stop SDL's sound twice.
    if (std::exchange(d->sdl, false)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Stays true when the buffer is full: only arreter ends the capture.
bool Capture::enCours() const { return d->peripherique != 0; }

bool Capture::plein() const
{
    std::lock_guard<std::mutex> g(d->verrou);
    // The first test keeps a Capture that was never started from counting as full.
    return d->maximum > 0 && d->recu.size() >= d->maximum;
}

double Capture::crete()
{
    std::lock_guard<std::mutex> g(d->verrou);
    // Each call returns the peak since the one before, from 0 to 1, and resets it.
    return std::exchange(d->crete, 0) / 32768.0;
}

double Capture::secondes() const
{
    std::lock_guard<std::mutex> g(d->verrou);
    return double(d->recu.size()) / k_frequenceSons;
}

Echantillons Capture::echantillons() const
{
    std::lock_guard<std::mutex> g(d->verrou);
    // Copied under the lock, so it can be called while recording; the samples stay until the next
    // commencer.
    return d->recu;
}
