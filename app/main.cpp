// SPDX-License-Identifier: GPL-3.0-or-later
// Kimbalo: a reading tutor for young children. The entry measures the screen;
// too small, only the warning window shows. Otherwise the main window, the
// splash and the about window are created, in that order, and the loop runs.
// The board is shown through its frame (plateforme/cadre.h), in a window or, with
// `--plein-ecran` or the choice kept from the menu, on the whole screen.
#include "app/demarrage.h"
#include "apropo/tapp.h"
#include "carnet/carnet.h"
#include "engine/hasard.h"
#include "plateforme/cadre.h"
#include "plateforme/plateforme.h"
#include "plateforme/reglages.h"
#include "presen/tpresent.h"
#include "principa/tprincipale.h"
#include "pristop/tprinstop.h"
#include "plateforme/garde.h"
#include "sound/lecteursdl.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {
// With KIMBALO_MESURE set, the wall-clock time of the main window's first paint goes
// to stderr: bench/mesures.sh takes it from the time it started the process.
class PremierePeinture : public QObject
{
protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) {
            timespec t{};
            clock_gettime(CLOCK_REALTIME, &t);
            std::fprintf(stderr, "KIMBALO_MESURE fenetre %lld.%09ld\n", static_cast<long long>(t.tv_sec), t.tv_nsec);
            o->removeEventFilter(this);
        }
        return false;
    }
};
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    installerPolices();

    if (!ecranSuffisant(tailleEcran())) {
        Tprinstop prinstop;
        prinstop.show();
        return app.exec();
    }

    // The notebook lives in the user's data folder, ~/.local/share/kimbalo/.
    QApplication::setOrganizationName(QString());
    QApplication::setApplicationName(QStringLiteral("kimbalo"));
    QApplication::setApplicationDisplayName(QStringLiteral("Kimbalo"));
    QApplication::setDesktopFileName(QStringLiteral("kimbalo"));
    QApplication::setQuitOnLastWindowClosed(false);
    LecteurSdl lecteur;
    HasardVrai hasard;
    Tprincipale principale(lecteur, hasard);
    QObject::connect(&principale, &Tprincipale::fermee, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    Cadre cadre(&principale, [&principale] { return principale.imgfond->image(); });
    QObject::connect(&cadre, &Cadre::echelleChangee, &principale, &Tprincipale::echelleChangee);
    Tpresent present;
    // The about window belongs to the frame: a real window, not drawn in the board.
    TApp App(&cadre);
    principale.present = &present;
    principale.App = &App;
    Carnet carnet(QString(), Carnet::Verification::differee);
    principale.brancherCarnet(&carnet);
    Reglages reglages;
    cadre.setPleinEcran(QCoreApplication::arguments().contains(QStringLiteral("--plein-ecran")) ||
                        reglages.pleinEcran());
    principale.PleinEcran1->setChecked(cadre.pleinEcran());
    PremierePeinture mesure;
    if (std::getenv("KIMBALO_MESURE")) principale.installEventFilter(&mesure);
    cadre.show();
    if (!reglages.misDeCote().isEmpty())
        rapporter(QStringLiteral("Le fichier de réglages « %1 » était illisible : il a été mis de côté sous « %2 », "
                                 "et les réglages reprennent leurs valeurs de départ.")
                      .arg(reglages.fichier(), reglages.misDeCote()));
    return app.exec();
}
