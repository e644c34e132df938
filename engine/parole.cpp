// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/parole.h"

#include "plateforme/erreur.h"
#include "sound/lecteur.h"

// Runs one sequence at a time: demander starts it, drops it or queues it, and executer takes the
// queue in order of arrival once the first has ended. m_occupee stays true until that queue is
// empty, so input arriving between two queued sequences still counts as busy.
QCoro::Task<> sansAttente(std::function<void()> f)
{
    f();
    co_return;
}

Sort Parole::politique(Entree e, bool occupee)
{
    if (!occupee) return Sort::maintenant;
    switch (e) {
    case Entree::reponse:
    case Entree::perroquet: return Sort::ecarte;
    case Entree::controle:
    case Entree::menu:
    case Entree::tic: return Sort::differe;
    }
    return Sort::ecarte;
}

Sort Parole::demander(Entree e, Sequence sequence, std::function<bool()> encoreValable)
{
    if (m_arretee) return Sort::ecarte;
    const Sort s = politique(e, m_occupee);
    if (s == Sort::maintenant) executer(std::move(sequence));
    else if (s == Sort::differe) m_file.push_back({std::move(sequence), std::move(encoreValable)});
    return s;
}

void Parole::arreter()
{
    m_arretee = true;
    m_file.clear();
}

QCoro::Task<> Parole::executer(Sequence sequence)
{
    m_occupee = true;
    if (quandOccupee) quandOccupee(true);
    for (;;) {
        try {
            // The closure stays in this coroutine's frame, so its captures outlast each suspension
            // of the task it returned.
            co_await sequence();
        } catch (const KimErreur& e) {
            // The handler stops there; the program goes on with the state reached.
            rapporter(e.message());
        } catch (const SonInterrompu&) {
            // Cut short by the window's closing: nothing of it is left to do.
        }
        // Emptied so that the loop below can tell whether it has found a valid successor.
        sequence = nullptr;
        while (!m_arretee && !sequence && !m_file.empty()) {
            Attente suivante = std::move(m_file.front());
            m_file.pop_front();
            if (!suivante.valable || suivante.valable()) sequence = std::move(suivante.sequence);
        }
        if (!sequence) break;
    }
    // Cleared before the callback, so a request made from inside it can start at once.
    m_occupee = false;
    if (quandOccupee && !m_arretee) quandOccupee(false);
}
