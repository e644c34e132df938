// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Plays an animated cursor as the pointer of every window of the program.
//
// The pointer is the application's override cursor, so it wins over the
// pointers that single widgets ask for. The animation runs on one single-shot
// timer re-armed with each step's delay; it pauses while the application is
// not active (no window of ours has the focus) and while the pointer is outside
// our windows, so an idle, hidden or background program costs no wake-ups. A
// one-frame cursor has no timer at all.
#include "anicurseur.h"

#include <QCursor>
#include <QList>
#include <QObject>
#include <QTimer>

class CurseurAnime : public QObject
{
    Q_OBJECT
public:
    explicit CurseurAnime(AniCurseur curseur, QObject* parent = nullptr);
    ~CurseurAnime() override;

    // The step of the sequence shown now.
    int pas() const { return m_pas; }
    bool anime() const { return m_minuterie.isActive(); }

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    void avancer();
    void etatChange(Qt::ApplicationState etat);
    void relancer();
    bool estEnHaut() const;  // is our pointer the override cursor in use?

    AniCurseur m_curseur;
    QList<QCursor> m_pointeurs;  // one per frame, made once
    QTimer m_minuterie;
    int m_pas = 0;
    bool m_installe = false;
    bool m_actif = false;
    bool m_dedans = true;  // the pointer is over one of our windows
};
