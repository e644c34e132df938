// SPDX-License-Identifier: GPL-3.0-or-later
#include "tapp.h"

#include "plateforme/kimimage.h"
#include "plateforme/kimlabel.h"
#include "plateforme/plateforme.h"

#include <QPushButton>
#include <QStyle>

// Builds a fixed-size modal dialog whose picture, labels and button are all created here, then
// waits for the button's click, which ends it through accept().
TApp::TApp(QWidget* parent)
    // A title bar without buttons; above the main window even once that one
    // stays on top.
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    setWindowTitle(QStringLiteral("Kimbalo"));
    setFixedSize(200, 200);
    setModal(true);
    // Siblings created later stack above earlier ones, so the picture filling the 200 × 200 window
    // must come before the labels and button it would otherwise hide.
    Image1 = new KimImage(this, QRect(0, 0, 200, 200));
    Image1->chargerRessource(QStringLiteral(":/art/apropos.bmp"));
    Image1->show();
    const QFont comic14 = police("Comic Sans MS", 19);
    const QFont comic12 = police("Comic Sans MS", 16);
    Label1 = new KimLabel(this, {56, 24}, QStringLiteral("KIMBALO"), comic14, Qt::white);
    Label2 = new KimLabel(this, {56, 64}, QStringLiteral("Version 2.3"), comic12, Qt::white);
    Label5 = new KimLabel(this, {16, 104}, QStringLiteral("Pour apprendre à lire"), comic12, Qt::white);
    Label1->show();
    Label2->show();
    Label5->show();
    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"), this);
    BitBtn1->setGeometry(64, 164, 75, 25);
    // Enter then triggers the button's click.
    BitBtn1->setDefault(true);
    BitBtn1->setAutoDefault(true);
    BitBtn1->setFocus();
    connect(BitBtn1, &QPushButton::clicked, this, &TApp::BitBtn1Click);
}

// Closes with the Accepted result; going through reject() would leave the window open, since its
// override is empty.
void TApp::BitBtn1Click() { accept(); }
