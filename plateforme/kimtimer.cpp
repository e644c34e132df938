// SPDX-License-Identifier: GPL-3.0-or-later
#include "kimtimer.h"

#include "garde.h"

#include <QList>
#include <QPointer>
#include <algorithm>
#include <utility>

namespace {
int g_profondeur = 0;  // handlers running, nested ones included
int g_base = 0;        // handlers that were running when the innermost modal wait began
QList<QPointer<KimTimer>>& enAttente()
{
    static QList<QPointer<KimTimer>> l;
    return l;
}
}

KimTimer::KimTimer(QObject* parent, int intervalleMs, std::function<void()> tic)
    : QObject(parent), m_intervalle(intervalleMs), m_tic(std::move(tic))
{
    m_timer.setInterval(intervalleMs);
    m_timer.setTimerType(Qt::CoarseTimer);
    connect(&m_timer, &QTimer::timeout, this, &KimTimer::echeance);
}

void KimTimer::setEnabled(bool actif)
{
    if (actif) {
        if (!m_timer.isActive()) m_timer.start(m_intervalle);
    } else {
        m_timer.stop();
        m_enAttente = false;
    }
}

void KimTimer::demarrerDepuis(int ecouleMs) { m_timer.start(std::max(0, m_intervalle - ecouleMs)); }

void KimTimer::echeance()
{
    if (m_timer.interval() != m_intervalle) m_timer.setInterval(m_intervalle);  // the later ticks at the full interval
    if (HandlerEnCours::actif()) {
        // At most one tick waits, as a timer message is never queued twice.
        if (!m_enAttente) {
            m_enAttente = true;
            enAttente().append(this);
        }
        return;
    }
    garde(m_tic);
}

// The waiting ticks run from the event loop, in order, once no handler holds them.
void KimTimer::relacher()
{
    if (enAttente().isEmpty()) return;
    QTimer::singleShot(0, [] {
        if (HandlerEnCours::actif()) return;  // held again: the handler's end releases them
        const auto liste = std::exchange(enAttente(), {});
        for (const QPointer<KimTimer>& t : liste) {
            if (!t || !t->m_enAttente) continue;
            t->m_enAttente = false;
            garde(t->m_tic);
        }
    });
}

HandlerEnCours::HandlerEnCours() { ++g_profondeur; }

HandlerEnCours::~HandlerEnCours()
{
    if (--g_profondeur > g_base) return;
    KimTimer::relacher();
}

bool HandlerEnCours::actif() { return g_profondeur > g_base; }

AttenteModale::AttenteModale() : m_base(std::exchange(g_base, g_profondeur)) { KimTimer::relacher(); }

AttenteModale::~AttenteModale() { g_base = m_base; }
