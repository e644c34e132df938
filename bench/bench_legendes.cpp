// SPDX-License-Identifier: GPL-3.0-or-later
// What the board's and the splash's fixed captions cost at start-up when drawn
// with the program's fonts: in a fresh process (the fonts are read once per
// process), from before the captions' labels are made (measured, as a label
// sizes itself) to their first drawing done. With `sans`, the same window drawn
// without them: the difference is the captions' cost. bench/plancher.sh runs it
// alternately on the virtual screen and gives the medians.
// Run: build/bench_legendes [sans]   (prints milliseconds)
#include "plateforme/kimlabel.h"
#include "engine/catalogue.h"
#include "principa/legendes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const bool avec = !app.arguments().contains(QStringLiteral("sans"));
    installerPolices();
    QWidget fenetre;
    fenetre.resize(792, 573);
    QImage image(fenetre.size(), QImage::Format_RGB32);
    QElapsedTimer t;
    t.start();
    if (avec) {
        QList<std::pair<QFont, QString>> legendes = {
            {policeTitre(), k_titre},          {policeVersion(), k_version},
            {policeLabel1(), k_legendeEleves}, {policeLabel1(), k_legendeExercices},
            {policeChoix(), k_legendeChoix},   {policePhrase(), k_legendePhrase}};
        for (int n = 1; n <= 10; ++n) legendes.append({policeExercice(), legendeExercice(n)});
        for (const Categorie& c : categories()) legendes.append({policeChoix(), c.titre});
        int y = 0;
        for (const auto& [police, texte] : legendes) {
            auto* l = new KimLabel(&fenetre, {0, y % 540}, texte, police, Qt::darkBlue);
            l->show();
            y += 30;
        }
    }
    fenetre.render(&image);
    std::printf("%.2f\n", double(t.nsecsElapsed()) / 1e6);
    return 0;
}
