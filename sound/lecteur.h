// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the window needs of a sound player: start a recording, given by its
// program path ("sons\eleve.mp3"), and be told when it has been heard. Starting
// returns at once; a handler that must wait for the end awaits it:
//
//     co_await lecteur.fin(lecteur.commencer("sons\\eleve.mp3"));
//
// so the event loop keeps running (animations, repaints, input held by the
// policy of engine/parole.h) and is never nested. Recordings started while
// another plays follow it. The real player decodes MP3 with libmpg123 and plays
// through SDL2 (sound/lecteursdl.h); tests use one they end by hand.
#include <QByteArray>
#include <coroutine>
#include <exception>
#include <vector>

// Thrown where a handler awaits a recording that was cut short by arreter(): the
// handler's later steps are dropped with it (the window is closing).
struct SonInterrompu : std::exception
{
    const char* what() const noexcept override { return "son interrompu"; }
};

class Lecteur
{
public:
    virtual ~Lecteur() = default;

    // Starts the recording after those already started; returns its number. Throws
    // KimErreur naming the file when it is missing or cannot be decoded.
    quint64 commencer(const QByteArray& programme);
    // Stops at once every recording started; whoever awaits one gets SonInterrompu.
    void arreter();
    // Whether a recording started has not been heard yet.
    bool occupe() const { return m_finis < m_commences; }
    // Whether recording n has been heard (or stopped).
    bool estEntendu(quint64 n) const { return m_finis >= n; }

    // Awaits recording n heard to its end (at once if it has been already).
    struct Fin
    {
        Lecteur& lecteur;
        quint64 numero;
        quint64 arrets;
        bool await_ready() const noexcept { return lecteur.m_finis >= numero; }
        void await_suspend(std::coroutine_handle<> h) { lecteur.m_attentes.push_back({numero, h}); }
        void await_resume() const
        {
            if (lecteur.m_arrets != arrets) throw SonInterrompu();
        }
    };
    Fin fin(quint64 numero) { return {*this, numero, m_arrets}; }

protected:
    // Plays it after those already given; throws KimErreur before anything starts.
    virtual void demarrer(const QByteArray& programme, quint64 numero) = 0;
    // Silences the output and forgets every recording given.
    virtual void couper() = 0;
    // Recording `numero` (and every earlier one) has been heard: its waiters go on.
    void entendu(quint64 numero);

private:
    struct Attente
    {
        quint64 numero;
        std::coroutine_handle<> suite;
    };
    void reveiller();
    quint64 m_commences = 0;
    quint64 m_finis = 0;
    quint64 m_arrets = 0;
    std::vector<Attente> m_attentes;
};
