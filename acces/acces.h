// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The board played without a mouse: which controls can be chosen on each screen
// and in which order, what each key does, where the ring goes, and the one-switch
// scanning that moves it by itself. Widget-free: the window (principa/acces.cpp)
// draws the ring, forwards the keys and chooses through the very entry a click
// takes, so that a choice made by key is a click by construction.
#include "engine/exercice.h"

#include <QList>
#include <optional>
#include <functional>

// The controls a child can choose, by role.
enum class Cible {
    eleve,     // rang 0..5
    exercice,  // rang 1..10
    revision,  // « Révision », where it shows
    fleche,
    nom,      // a name of « Qui joue ? », rang 0..
    reponse,  // rang 0..2
    perroquet,
    drapeau,
    livre,
    stop,
    bruitage,  // the click-sound picture
    police,    // the script picture
};

struct Choix
{
    Cible cible = Cible::eleve;
    int rang = 0;
    bool operator==(const Choix&) const = default;
};

// Every choice a screen may offer, in the ring's order: the main choices left to
// right (the pupils, the exercises by rows, the answer pictures, the names), then
// the parrot, the flag and the option pictures. `noms` is the number of names.
QList<Choix> choixPossibles(Ecran e, int noms = 0);
// Those of them shown now.
QList<Choix> ordreDesChoix(Ecran e, int noms, const std::function<bool(const Choix&)>& montre);

// How the child plays: keys that move and a key that chooses, or one switch.
enum class Mode { clavier, balayage };

enum class Action {
    rien,  // every other key: nothing at all (no leaving full screen, no quitting)
    suivant,
    precedent,
    choisir,
    menu,  // the options menu, as a right click opens it
};

// What a key does (Qt::Key values; `majuscule`: Shift held). In the one-switch
// mode Space chooses, as Enter does; the other moving keys still move, for the
// adult beside the child.
Action actionPour(int touche, bool majuscule, Mode mode);

// Whether a key arriving while the voice speaks acts: nothing moves or is chosen
// among the answer pictures (the press came before the child heard the item);
// elsewhere the ring moves, and a choice is held or dropped as a click on that
// control would be.
bool toucheRecevable(Action a, Ecran e, bool voixParle);

// Where the ring is among the choices shown.
class Surbrillance
{
public:
    // The one highlighted: the first choice when the last one is no longer shown.
    Choix courant(const QList<Choix>& ordre) const;
    void suivant(const QList<Choix>& ordre);
    void precedent(const QList<Choix>& ordre);
    // Back to the first choice (a new screen, a new item).
    void premier() { m_courant.reset(); }
    bool aPremier(const QList<Choix>& ordre) const { return !ordre.isEmpty() && courant(ordre) == ordre.first(); }

private:
    void aller(const QList<Choix>& ordre, int pas);
    std::optional<Choix> m_courant;
};

// The one-switch scanning: the ring steps by itself until three rounds have gone
// by without a press; it waits while the voice speaks and never chooses.
class Balayage
{
public:
    static constexpr int k_intervalleDefaut = 1500;  // ms
    static constexpr int k_intervalleMin = 500;
    static constexpr int k_intervalleMax = 5000;
    static constexpr int k_tours = 3;
    static int borner(int intervalle);

    // A press (or the mode chosen, or a new screen): it runs again, counting afresh.
    void relancer() { m_actif = true, m_pas = 0; }
    void arreter() { m_actif = false, m_pas = 0; }
    bool actif() const { return m_actif; }
    // Whether its timer should run now.
    bool enMarche(bool voixParle) const { return m_actif && !voixParle; }
    // One tick, with `choix` choices on the screen: true if the ring moves one
    // step; after the third round it stops instead, back on the choice it left.
    bool tic(int choix);

private:
    bool m_actif = false;
    int m_pas = 0;
};
