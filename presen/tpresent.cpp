// SPDX-License-Identifier: GPL-3.0-or-later
#include "tpresent.h"

#include "plateforme/kimimage.h"
#include "principa/legendes.h"
#include "plateforme/kimlabel.h"
#include "engine/parole.h"
#include "plateforme/plateforme.h"
#include "plateforme/temps.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <utility>

Tpresent::Tpresent(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::SplashScreen)
{
    setWindowTitle(QStringLiteral("Kimbalo"));
    setFixedSize(410, 362);
    Image1 = new KimImage(this, QRect(0, 0, 410, 362));
    Image1->chargerRessource(QStringLiteral(":/art/present.bmp"));
    Image1->show();
    Label1 = new KimLabel(this, {112, 104}, k_titre, policeTitre(), Qt::white);
    Label2 = new KimLabel(this, {128, 176}, k_version, policeVersion(), Qt::white);
    // Both centred on the sign's panel, one above the other, whatever the width
    // of the font that stands in for the layout's.
    const QRect& e = k_enseigneTitre;
    const int haut = e.top() + std::max(0, (e.height() - Label1->height() - Label2->height()) / 2);
    Label1->move(e.left() + (e.width() - Label1->width()) / 2, haut);
    Label2->move(e.left() + (e.width() - Label2->width()) / 2, haut + Label1->height());
    Label1->show();
    Label2->show();
    if (const QScreen* s = QGuiApplication::primaryScreen()) move(s->geometry().center() - rect().center());
    Timer1 = new QTimer(this);
    Timer1->setInterval(dureeAEchelle(5000));
    connect(Timer1, &QTimer::timeout, this, [this] {
        if (!m_parole) return Timer1Timer();
        // One tick waits at most, however long the voice speaks.
        if (std::exchange(m_ticEnAttente, true)) return;
        m_parole->demander(Entree::tic, [this] {
            return sansAttente([this] {
                m_ticEnAttente = false;
                Timer1Timer();
            });
        });
    });
    Timer1->start();
}

void Tpresent::Timer1Timer()
{
    // Once the splash has been shown and hidden, later ticks would only close a
    // hidden window again: the timer stops, so that the program sleeps while idle.
    const bool montre = isVisible();
    close();
    Timer1->setInterval(dureeAEchelle(5000));  // the first tick may have come sooner (see main)
    if (!montre) return;
    Timer1->stop();
    emit termine();
}
