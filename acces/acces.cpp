// SPDX-License-Identifier: GPL-3.0-or-later
#include "acces/acces.h"

#include <QObject>
#include <algorithm>

// Turns key presses and timer ticks into a place in a list of choices. A screen's full list is
// built, then filtered to what is shown, and the caller passes that list to each call that reads
// or moves the ring. The ring remembers a choice, not an index, so the list may change between two
// calls.
QList<Choix> choixPossibles(Ecran e, int noms)
{
    QList<Choix> l;
    switch (e) {
    case Ecran::eleves:
        for (int k = 0; k < 6; ++k) l << Choix{Cible::eleve, k};
        break;
    case Ecran::exercices:
        // Read as a page: the upper row, then the lower one.
        for (int n = 1; n <= 10; ++n) l << Choix{Cible::exercice, n};
        l << Choix{Cible::revision} << Choix{Cible::fleche};
        break;
    case Ecran::exercice:
        for (int k = 0; k < 3; ++k) l << Choix{Cible::reponse, k};
        break;
    case Ecran::pause: l << Choix{Cible::livre} << Choix{Cible::stop}; break;
    case Ecran::quiJoue:
        for (int k = 0; k < noms; ++k) l << Choix{Cible::nom, k};
        break;
    }
    l << Choix{Cible::perroquet} << Choix{Cible::drapeau} << Choix{Cible::bruitage} << Choix{Cible::police};
    return l;
}

QList<Choix> ordreDesChoix(Ecran e, int noms, const std::function<bool(const Choix&)>& montre)
{
    QList<Choix> l = choixPossibles(e, noms);
    l.removeIf([&montre](const Choix& c) { return !montre(c); });
    return l;
}

Action actionPour(int touche, bool majuscule, Mode mode)
{
    switch (touche) {
    // With one switch there is no second key to choose with: scanning moves the ring and Space
    // takes it.
    case Qt::Key_Space: return mode == Mode::balayage ? Action::choisir : Action::suivant;
    case Qt::Key_Tab: return majuscule ? Action::precedent : Action::suivant;
    case Qt::Key_Right:
    case Qt::Key_Down: return Action::suivant;
    case Qt::Key_Backtab:
    case Qt::Key_Left:
    case Qt::Key_Up: return Action::precedent;
    case Qt::Key_Return:
    case Qt::Key_Enter: return Action::choisir;
    case Qt::Key_Menu: return Action::menu;
    default: return Action::rien;
    }
}

bool toucheRecevable(Action a, Ecran e, bool voixParle)
{
    if (a == Action::rien) return false;
    if (!voixParle) return true;
    // Moving among the answer pictures while the item is said is moving blind;
    // a choice there is dropped by the click's own policy, elsewhere held.
    if (e == Ecran::exercice && (a == Action::suivant || a == Action::precedent)) return false;
    return true;
}

Choix Surbrillance::courant(const QList<Choix>& ordre) const
{
    if (ordre.isEmpty()) return {};
    // The remembered choice is not cleared when it is hidden, so the ring returns to it if it
    // shows again before a move.
    if (m_courant && ordre.contains(*m_courant)) return *m_courant;
    return ordre.first();
}

void Surbrillance::aller(const QList<Choix>& ordre, int pas)
{
    if (ordre.isEmpty()) return;
    const auto n = ordre.size();
    const auto i = ordre.indexOf(courant(ordre));
    // The second modulo is for steps back, since % keeps the sign: from 0 among 5 choices, (-1 % 5
    // + 5) % 5 gives 4, the last one.
    m_courant = ordre[((i + pas) % n + n) % n];
}

void Surbrillance::suivant(const QList<Choix>& ordre) { aller(ordre, 1); }
void Surbrillance::precedent(const QList<Choix>& ordre) { aller(ordre, -1); }

int Balayage::borner(int intervalle) { return std::clamp(intervalle, k_intervalleMin, k_intervalleMax); }

bool Balayage::tic(int choix)
{
    if (!m_actif || choix <= 0) return false;
    // With 4 choices the twelfth tick stops the scanning yet still returns true: that last step
    // closes the third round.
    if (++m_pas >= k_tours * choix) arreter();
    return true;
}
