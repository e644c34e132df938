// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What happens while the voice speaks. A handler of the board (a click, a menu
// entry, a tick) is a sequence that may await its recordings; from its start to
// its last step no other handler starts, so two chained recordings are never
// split by another one. Input that comes meanwhile follows one policy, here:
//  - the answer pictures and the parrot answer what the screen shows now: a click
//    made while the voice speaks was made before the child saw or heard what it
//    would answer, and is dropped;
//  - every other control, the menu and the ticks of the reveal and of the splash
//    wait and act after, in their order, if their control is still shown then.
// Animations (the dancing letter, the pointer) are no handlers: they keep running.
// Widget-free; the window binds its controls through it (principa/disposition.cpp).
#include <QCoroTask>

#include <deque>
#include <functional>

enum class Entree {
    reponse,    // mo1, mo2, mo3
    perroquet,  // perrot
    controle,   // pupils, exercise labels, arrow, flag, book, stop sign, option pictures, names
    menu,       // the options menu and its entries
    tic,        // Timer1's reveal, the splash's end
};

enum class Sort {
    maintenant,  // nothing speaks: it runs now
    ecarte,      // dropped
    differe,     // runs after the sequence under way
};

// A handler that says nothing, as a sequence (it runs to its end at once).
QCoro::Task<> sansAttente(std::function<void()> f);

class Parole
{
public:
    using Sequence = std::function<QCoro::Task<>()>;

    // The policy: what becomes of input of that kind when it comes while a
    // sequence runs (`occupee`) or not.
    static Sort politique(Entree e, bool occupee);

    // Input of kind e asks for `sequence`. `encoreValable`, if given, is asked
    // again before a deferred sequence runs (its control may be hidden by then).
    Sort demander(Entree e, Sequence sequence, std::function<bool()> encoreValable = {});
    bool occupee() const { return m_occupee; }
    // Told when a sequence begins (true) and when the last one waiting has ended
    // (false): the one-switch scanning waits while the voice speaks.
    std::function<void(bool occupee)> quandOccupee;
    // The window is closing: what waits is dropped and nothing starts any more.
    void arreter();

private:
    struct Attente
    {
        Sequence sequence;
        std::function<bool()> valable;
    };
    QCoro::Task<> executer(Sequence sequence);

    bool m_occupee = false;
    bool m_arretee = false;
    std::deque<Attente> m_file;
};
