// Kimbalo: a reading tutor for young children. The entry measures the screen;
// too small, only the warning window shows. Otherwise the main window, the
// splash and the about window are created, in that order, and the loop runs.
#include "app/demarrage.h"
#include "apropo/tapp.h"
#include "engine/hasard.h"
#include "plateforme/plateforme.h"
#include "presen/tpresent.h"
#include "principa/tprincipale.h"
#include "pristop/tprinstop.h"
#include "sound/lecteursdl.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    installerPolices();

    if (!ecranSuffisant(tailleEcran())) {
        Tprinstop prinstop;
        prinstop.show();
        return app.exec();
    }

    QApplication::setApplicationName(QStringLiteral("Kimbalo"));
    QApplication::setApplicationDisplayName(QStringLiteral("Kimbalo"));
    QApplication::setDesktopFileName(QStringLiteral("kimbalo"));
    QApplication::setQuitOnLastWindowClosed(false);
    LecteurSdl lecteur;
    HasardVrai hasard;
    Tprincipale principale(lecteur, hasard);
    QObject::connect(&principale, &Tprincipale::fermee, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    Tpresent present;
    TApp App(&principale);
    principale.present = &present;
    principale.App = &App;
    if (const QScreen* s = QGuiApplication::primaryScreen())
        principale.move(s->geometry().center() - principale.rect().center());
    principale.show();
    return app.exec();
}
