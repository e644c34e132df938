// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Plays an animated cursor as the pointer of every window of the program.
//
// The pointer is the application's override cursor, so it wins over the
// pointers that single widgets ask for. The animation runs on one single-shot
// timer re-armed with each step's delay; it pauses while the application is
// not active (no window of ours has the focus) and while the pointer is outside
// our windows, so an idle, hidden or background program costs no wake-ups. A
// pointer at rest ends the cycle it is in and stays on its first picture (the
// files' resting one) until it moves again. A one-frame cursor has no timer at
// all.
//
// On a board shown larger, the pointer grows with it: its frames come from the
// file's finer drawing ("kv-arrow1@2x.ani") when there is one, scaled smoothly to
// the exact size, and the hot spot follows the tip of the arrow.
#include "anicurseur.h"

#include <functional>
#include <map>
#include <optional>

#include <QCursor>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QTimer>

class CurseurAnime : public QObject
{
    Q_OBJECT
public:
    // `finer` reads the drawing at 2 or 3 times the size, if there is one.
    using Chargeur = std::function<std::optional<AniCurseur>(int resolution)>;
    explicit CurseurAnime(AniCurseur curseur, QObject* parent = nullptr, Chargeur finer = {});
    ~CurseurAnime() override;

    // The step of the sequence shown now.
    int pas() const { return m_pas; }
    bool anime() const { return m_minuterie.isActive(); }
    // How long the pointer stays still before the animation rests (1 s; tests shorten it).
    void fixerRepos(int ms) { m_reposMs = ms; }
    // Device pixels per board pixel where the pointer is shown.
    void mettreAEchelle(double pixelsParPoint);
    // The pointer of step `pas` as it is installed now.
    QCursor pointeur(int pas) const { return m_pointeurs.value(m_curseur.sequence.value(pas)); }

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    void avancer();
    void etatChange(Qt::ApplicationState etat);
    void relancer();
    bool estEnHaut() const;  // is our pointer the override cursor in use?
    void construirePointeurs(const AniCurseur& source, double agrandir);

    AniCurseur m_curseur;
    Chargeur m_finer;
    std::map<int, std::optional<AniCurseur>> m_finers;  // read once each
    double m_echelle = 1;
    QList<QCursor> m_pointeurs;  // one per frame, made once
    QTimer m_minuterie;
    int m_pas = 0;
    bool m_installe = false;
    bool m_actif = false;
    bool m_dedans = true;       // the pointer is over one of our windows
    bool m_immobile = false;    // the pointer rests: so does the animation
    QElapsedTimer m_mouvement;  // since the pointer last moved
    int m_reposMs = 1000;
};
