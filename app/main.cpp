// SPDX-License-Identifier: GPL-3.0-or-later
// Kimbalo: a reading tutor for young children. A start while another runs only
// brings that one to the front. Then the content folder is found (or a message
// says where it was looked for), the entry measures the screen; too small, only
// the warning window shows. Otherwise the main window, the splash and the about
// window are created, in that order, and the loop runs.
#include "app/contenu.h"
#include "app/demarrage.h"
#include "app/instance.h"
#include "apropo/tapp.h"
#include "engine/hasard.h"
#include "plateforme/plateforme.h"
#include "presen/tpresent.h"
#include "principa/tprincipale.h"
#include "plateforme/kimtimer.h"
#include "pristop/tprinstop.h"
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
    instance.surDemande([&principale] {
        principale.show();
        principale.raise();
        principale.activateWindow();
    });
    // Said once, when the first sound finds no output: its tick waits for the end
    // of the handler that plays that sound, so that the box never opens inside it.
    KimTimer* avertir = nullptr;
    avertir = new KimTimer(&principale, 200, [&principale, &avertir] {
        avertir->setEnabled(false);
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Kimbalo"),
                        QStringLiteral("Aucune sortie son n'a pu être ouverte : la voix de Kimbalo ne pourra pas être "
                                       "entendue.\n\nVérifiez que les haut-parleurs ou le casque sont branchés et "
                                       "allumés, et les réglages du son de l'ordinateur, puis relancez Kimbalo."),
                        QMessageBox::Ok, &principale);
        box.exec();
    });
    lecteur.surSilence = [avertir](const QString&) { avertir->setEnabled(true); };
    if (const QScreen* s = QGuiApplication::primaryScreen())
        principale.move(s->geometry().center() - principale.rect().center());
    principale.show();
    return app.exec();
}
