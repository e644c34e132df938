// SPDX-License-Identifier: GPL-3.0-or-later
// An item's turnaround on the built content: from the right click to the next
// item's pictures on screen, sounds excluded (a player that returns at once).
// Run: cmake --build build --target bench_item && QT_QPA_PLATFORM=offscreen build/bench_item
#include "apropo/tapp.h"
#include "engine/hasard.h"
#include "plateforme/erreur.h"
#include "plateforme/plateforme.h"
#include "principa/tprincipale.h"
#include "sound/lecteur.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
// The end of a play is reported from inside demarrer, under the number it was given, so no sound
// length enters the times and couper has nothing left to stop.
struct LecteurMuet : Lecteur
{
protected:
    void demarrer(const QByteArray&, quint64 numero) override { entendu(numero); }
    void couper() override {}
};

// Takes its own copy, so sorting leaves the caller's measures in order. The rank is cut down, not
// interpolated: of 270 values, 0.95 gives 255.55, hence index 255. The list must not be empty, as
// size() - 1 would wrap round.
double centile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v[size_t(p * double(v.size() - 1))];
}
}

int main(int argc, char** argv)
{
    // Must come before QApplication, which picks its platform when constructed; a value already
    // set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installerPolices();
    QDir::setCurrent(QStringLiteral(KIMBALO_DATA));
    int erreurs = 0;
    // Each reported error is printed and counted; a single one makes the program return 1.
    installerRapporteur([&](const QString& m) {
        ++erreurs;
        std::fprintf(stderr, "%s\n", qPrintable(m));
    });
    LecteurMuet lecteur;
    HasardVrai hasard;
    Tprincipale w(lecteur, hasard);
    w.show();
    w.premier = false;
    w.Timer1Timer();

    std::vector<double> ms;
    // As 6 and 5 share no factor, the 30 rounds cover 30 different pairs of child and exercise.
    // Nine timed clicks in each make 270 measures.
    for (int tour = 0; tour < 30; ++tour) {
        KimImage* eleve = w.eleves()[size_t(tour % 6)];
        QTest::mouseClick(eleve, Qt::LeftButton, {}, QPoint(40, 70));
        QTest::mouseClick(w.exercices()[size_t(tour % 5)], Qt::LeftButton, {}, QPoint(5, 5));
        for (int item = 0; item < 9; ++item) {
            // Looked up before the clock starts, so that only the click is timed.
            KimImage* bonne = w.mots()[w.exercice().bonne()];
            QElapsedTimer t;
            t.start();
            QTest::mouseClick(bonne, Qt::LeftButton, {}, QPoint(5, 5));
            ms.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        // The tenth right answer is left out of the measures: no further item follows it in the
        // exercise.
        QTest::mouseClick(w.mots()[w.exercice().bonne()], Qt::LeftButton, {}, QPoint(5, 5));
    }
    std::printf("Tour d'un élément (clic juste -> images suivantes affichées, sans les sons), %zu mesures :\n",
                ms.size());
    std::printf("  médiane %.2f ms, 95e centile %.2f ms, maximum %.2f ms\n", centile(ms, 0.5), centile(ms, 0.95),
                *std::max_element(ms.begin(), ms.end()));
    return erreurs == 0 ? 0 : 1;
}
