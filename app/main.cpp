// SPDX-License-Identifier: GPL-3.0-or-later
// Kimbalo: a reading tutor for young children. A start while another runs only
// brings that one to the front. Then the content folder is found (or a message
// says where it was looked for), the entry measures the screen; too small, only
// the warning window shows. Otherwise the main window, the splash and the about
// window are created, in that order, and the loop runs. The board is shown through
// its frame (plateforme/cadre.h), in a window or, with `--plein-ecran` or the
// choice kept from the menu, on the whole screen.
#include "app/contenu.h"
#include "app/demarrage.h"
#include "app/instance.h"
#include "apropo/tapp.h"
#include "carnet/carnet.h"
#include "engine/hasard.h"
#include "plateforme/cadre.h"
#include "plateforme/plateforme.h"
#include "plateforme/reglages.h"
#include "presen/tpresent.h"
#include "principa/tprincipale.h"
#include "plateforme/kimtimer.h"
#include "pristop/tprinstop.h"
#include "plateforme/garde.h"
#include "sound/lecteursdl.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

int main(int argc, char** argv)
{
    // Before the toolkit starts: a second start costs a connection and nothing else.
    InstanceUnique instance;
    if (!instance.prendre()) return 0;

    // The window's pixels reach the X server through its socket, not shared
    // memory: through shared memory each repaint of a place repainted before
    // first waits for a round trip to the server, waking two threads at every
    // frame of a dancing letter. A user's own choice stays.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", "1");
    QApplication app(argc, argv);
    installerPolices();

    const QString contenu = chercherContenu(QDir::currentPath(), QCoreApplication::applicationDirPath());
    if (contenu.isEmpty()) {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Kimbalo"),
                        messageContenuIntrouvable(
                            dossiersContenuPossibles(QDir::currentPath(), QCoreApplication::applicationDirPath())),
                        QMessageBox::Ok);
        box.setTextFormat(Qt::PlainText);
        box.exec();
        return 1;
    }
    QDir::setCurrent(contenu);  // every program path is resolved against it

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
    instance.surDemande([&cadre] {
        cadre.show();
        cadre.raise();
        cadre.activateWindow();
    });
    // Said once, when the first sound finds no output: its tick waits for the end
    // of the handler that plays that sound, so that the box never opens inside it.
    KimTimer* avertir = nullptr;
    avertir = new KimTimer(&principale, 200, [&cadre, &avertir] {
        avertir->setEnabled(false);
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Kimbalo"),
                        QStringLiteral("Aucune sortie son n'a pu être ouverte : la voix de Kimbalo ne pourra pas être "
                                       "entendue.\n\nVérifiez que les haut-parleurs ou le casque sont branchés et "
                                       "allumés, et les réglages du son de l'ordinateur, puis relancez Kimbalo."),
                        QMessageBox::Ok, &cadre);
        box.exec();
    });
    lecteur.surSilence = [avertir](const QString&) { avertir->setEnabled(true); };
    cadre.show();
    if (!reglages.misDeCote().isEmpty())
        rapporter(QStringLiteral("Le fichier de réglages « %1 » était illisible : il a été mis de côté sous « %2 », "
                                 "et les réglages reprennent leurs valeurs de départ.")
                      .arg(reglages.fichier(), reglages.misDeCote()));
    return app.exec();
}
