// SPDX-License-Identifier: GPL-3.0-or-later
#include "tprinstop.h"

#include "plateforme/kimimage.h"
#include "plateforme/plateforme.h"

#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

// Advice for the desktops this program runs on: the display settings of the
// system, wherever its desktop puts them.
const char* const k_lignesAvertissement[8] = {
    "Pour fonctionner, ce programme a besoin d'un écran",
    "d'au moins 800 × 600 pixels : celui-ci est plus petit.",
    "",
    "Pour changer la définition de l'écran, ouvrez les",
    "réglages d'affichage du système (souvent : clic droit",
    "sur le fond d'écran, puis « Affichage » ou « Écran »),",
    "choisissez au moins 800 × 600, puis relancez Kimbalo.",
    "",
};

Tprinstop::Tprinstop(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(QStringLiteral("AVERTISSEMENT"));
    // 361 x 325 with its border and title bar.
    resize(353, 298);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::red);
    setPalette(pal);
    setAutoFillBackground(true);
    setFont(police("MS Sans Serif", 11));

    Image1 = new KimImage(this, QRect(126, 8, 86, 101));
    Image1->chargerRessource(QStringLiteral(":/art/prinstop.bmp"));
    Image1->show();
    Memo1 = new QPlainTextEdit(this);
    Memo1->setGeometry(16, 116, 321, 133);
    QStringList lignes;
    for (const char* l : k_lignesAvertissement) lignes << QString::fromUtf8(l);
    Memo1->setPlainText(lignes.join(QLatin1Char('\n')));
    // The look-alike of the layout's font is a little wider: one pixel less keeps
    // the lines whole, as they were laid out.
    Memo1->setFont(police("MS Sans Serif", 10));
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Button1 = new QPushButton(QStringLiteral("Terminer"), this);
    Button1->setGeometry(88, 259, 185, 34);
    Button1->setFont(police("MS Sans Serif", 19));
    Button1->setCursor(Qt::PointingHandCursor);
    setTabOrder(Memo1, Button1);
    connect(Button1, &QPushButton::clicked, this, &Tprinstop::Button1Click);
    if (const QScreen* s = QGuiApplication::primaryScreen()) move(s->geometry().center() - QPoint(361 / 2, 325 / 2));
}

void Tprinstop::Button1Click() { close(); }
