// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The splash window: shown at the first idle moment, hidden by its own tick.
#include <QWidget>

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
