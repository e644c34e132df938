// SPDX-License-Identifier: GPL-3.0-or-later
// What the board's and the splash's fixed captions cost at start-up: in a fresh
// process (the fonts are read once per process), from before the captions'
// labels are made (as a label sizes itself) to their first drawing done. As the
// program shows them (drawn ahead by the content builder), or with `polices` as
// plain labels drawn from the fonts, or with `sans` the same window without
// them: the difference is the captions' cost, in time and in memory (the peak
// resident size once drawn: drawn from the fonts, the fonts' configuration and
// files are read). bench/plancher.sh runs the three alternately on the virtual
// screen and gives the medians.
// Run: build/bench_legendes [sans|polices]   (prints milliseconds, then kilobytes)
#include "plateforme/kimlabel.h"
#include "principa/legendes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <cstdio>

namespace {
// The peak resident size so far, in kilobytes (VmHWM).
long long crete()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (QByteArray ligne = f.readLine(); !ligne.isEmpty(); ligne = f.readLine())
        if (ligne.startsWith("VmHWM:")) return ligne.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}
}  // namespace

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
    const double ms = double(t.nsecsElapsed()) / 1e6;
    std::printf("%.2f %lld\n", ms, crete());
    return 0;
}
