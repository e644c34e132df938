// SPDX-License-Identifier: GPL-3.0-or-later
#include "tpresent.h"

#include "plateforme/kimimage.h"
#include "principa/legendes.h"
#include "plateforme/kimlabel.h"
#include "plateforme/kimtimer.h"
#include "plateforme/plateforme.h"

#include <QGuiApplication>
#include <QScreen>

Tpresent::Tpresent(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::SplashScreen)
{
    setWindowTitle(QStringLiteral("Kimbalo"));
    setFixedSize(410, 362);
    Image1 = new KimImage(this, QRect(0, 0, 410, 362));
    Image1->chargerRessource(QStringLiteral(":/art/present.bmp"));
    Image1->show();
    Label1 = new KimLabel(this, {112, 104}, k_titre, policeTitre(), Qt::white);
    Label2 = new KimLabel(this, {128, 176}, k_version, policeVersion(), Qt::white);
    Label1->show();
    Label2->show();
    if (const QScreen* s = QGuiApplication::primaryScreen()) move(s->geometry().center() - rect().center());
    Timer1 = new KimTimer(this, 5000, [this] { Timer1Timer(); });
    Timer1->setEnabled(true);
}

void Tpresent::Timer1Timer()
{
    // Once the splash has been shown and hidden, later ticks would only close a
    // hidden window again: the timer stops, so that the program sleeps while idle.
    const bool montre = isVisible();
    close();
    if (!montre) return;
    Timer1->setEnabled(false);
    emit termine();
}
