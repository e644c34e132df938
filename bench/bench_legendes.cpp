// SPDX-License-Identifier: GPL-3.0-or-later
// What the board's and the splash's fixed captions cost at start-up: in a fresh
// process (the fonts are read once per process), from before the captions'
// labels are made (as a label sizes itself) to their first drawing done. As the
// program shows them (drawn ahead by the content builder), or with `polices` as
// plain labels drawn from the fonts, or with `sans` the same window without
// them: the difference is the captions' cost. bench/plancher.sh runs the three
// alternately on the virtual screen and gives the medians.
// Run: build/bench_legendes [sans|polices]   (prints milliseconds)
#include "plateforme/kimlabel.h"
#include "principa/legendes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool sans = args.contains(QStringLiteral("sans")), polices = args.contains(QStringLiteral("polices"));
    installerPolices();
    QWidget fenetre;
    fenetre.resize(792, 573);
    QImage image(fenetre.size(), QImage::Format_RGB32);
    QElapsedTimer t;
    t.start();
    if (!sans) {
        int y = 0;
        for (const Legende& l : legendesDessineesDAvance()) {
            QLabel* label = nullptr;
            if (polices) {
                label = new QLabel(l.texte, &fenetre);
                label->setFont(l.police);
                label->setMargin(0);
                label->adjustSize();
                label->move(0, y % 540);
            } else {
                label = new KimLabel(&fenetre, {0, y % 540}, l.texte, l.police, Qt::darkBlue);
            }
            label->show();
            y += 30;
        }
    }
    fenetre.render(&image);
    std::printf("%.2f\n", double(t.nsecsElapsed()) / 1e6);
    return 0;
}
