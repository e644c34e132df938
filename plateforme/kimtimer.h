// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A timer whose ticks wait while a handler of the program runs (a handler holds
// the one thread until its sounds have ended): a tick that falls due meanwhile
// runs right after, from the event loop, like a queued timer message. A modal
// window a handler opens (About, an error box) does not hold the ticks: it waits
// for a person, not for a sound.
#include <QObject>
#include <QTimer>
#include <functional>

class KimTimer : public QObject
{
    Q_OBJECT
public:
    KimTimer(QObject* parent, int intervalleMs, std::function<void()> tic);
    void setEnabled(bool actif);
    // Enabled as if since `ecouleMs` ago: the first tick comes that much sooner
    // (a window made after the first frame, whose timer counts from the start).
    void demarrerDepuis(int ecouleMs);
    bool enabled() const { return m_timer.isActive() || m_enAttente; }
    int interval() const { return m_intervalle; }

private:
    friend class HandlerEnCours;
    friend class AttenteModale;
    void echeance();
    static void relacher();

    QTimer m_timer;
    int m_intervalle;
    std::function<void()> m_tic;
    bool m_enAttente = false;
};

// Marks the time a handler of the program runs (garde() uses it).
class HandlerEnCours
{
public:
    HandlerEnCours();
    ~HandlerEnCours();
    // A handler runs, and no modal window opened since it began.
    static bool actif();
};

// Marks the time a handler waits for a modal window: ticks run meanwhile.
class AttenteModale
{
public:
    AttenteModale();
    ~AttenteModale();
    AttenteModale(const AttenteModale&) = delete;
    AttenteModale& operator=(const AttenteModale&) = delete;

private:
    int m_base;
};
