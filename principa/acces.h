// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The board's side of playing without a mouse: the ring drawn around the
// control that will be chosen, the keys forwarded to the rules of acces/acces.h,
// the one-switch timer. A choice calls the control's own click, so that what a
// key chooses goes through the same handler and the same policy for input
// during speech (engine/parole.h) as a click.
#include "acces/acces.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class Tprincipale;

// The ring: a layer over the whole board that lets every click through and draws
// only the ring, in the board's navy with a white edge, so that it reads on the
// wall, on a picture and on the floor alike. As a child of the board it is scaled
// with it in full screen.
class Anneau : public QWidget
{
    Q_OBJECT
public:
    explicit Anneau(QWidget* planche, std::function<QRect()> autour);
    static constexpr int k_epaisseur = 6;  // board pixels of navy, a white line on each side
    static constexpr int k_ecart = 4;      // between the control and the ring
    // The ring has moved: only where it was and where it goes are painted again.
    void rafraichir();

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    std::function<QRect()> m_autour;
    QRect m_dessine;
};

class AccesPlanche : public QObject
{
    Q_OBJECT
public:
    explicit AccesPlanche(Tprincipale& planche);

    Mode mode() const { return m_mode; }
    void setMode(Mode m);
    int intervalle() const { return m_minuterie.interval(); }  // ms between two steps of the scanning
    void setIntervalle(int ms);

    // The choices shown now, in order, and the one the ring is on.
    QList<Choix> ordre() const;
    Choix courant() const { return m_surbrillance.courant(ordre()); }
    QWidget* controle(const Choix& c) const;
    bool anneauMontre() const { return m_montre; }
    bool balaye() const { return m_minuterie.isActive(); }
    Anneau* anneau() const { return m_anneau; }

    // A new item: the ring goes back to the first answer picture.
    void nouvelItem();
    // One step of the scanning (its timer's tick).
    void tic();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void agir(Action a);
    void pas(int sens);
    void choisir();
    void montrer();
    void minuterie();  // runs only while scanning and the voice is silent
    QRect autour() const;

    Tprincipale& m_p;
    Anneau* m_anneau;
    QTimer m_minuterie;
    Surbrillance m_surbrillance;
    Balayage m_balayage;
    Mode m_mode = Mode::clavier;
    bool m_montre = false;  // not before the first key: a child with a mouse sees the board as ever
};
