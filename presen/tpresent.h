// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The splash window: shown at the first idle moment, hidden by its own tick.
#include <QRect>
#include <QWidget>

// The dark panel of the splash artwork's sign, which carries the title and the
// version (the artwork is drawn by the content builder, tools/decors.cpp).
inline constexpr QRect k_enseigneTitre{98, 102, 238, 120};

class KimImage;
class KimLabel;
class Parole;
class QTimer;

class Tpresent : public QWidget
{
    Q_OBJECT
public:
    explicit Tpresent(QWidget* parent = nullptr);
    void Timer1Timer();
    // Its tick, like the board's own, waits for the end of what the voice says.
    void passerPar(Parole* parole) { m_parole = parole; }

    KimImage* Image1;
    KimLabel* Label1;
    KimLabel* Label2;
    QTimer* Timer1;

signals:
    // Shown and closed: it will not be shown again, its owner may free it.
    void termine();

private:
    Parole* m_parole = nullptr;
    bool m_ticEnAttente = false;
};
