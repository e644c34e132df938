// SPDX-License-Identifier: GPL-3.0-or-later
// Kimbalo: a reading tutor for young children. A start while another runs only
// brings that one to the front. Then the content folder is found (or a message
// says where it was looked for), the entry measures the screen; too small, only
// the warning window shows. Otherwise the main window and the splash are created,
// in that order, and the loop runs: the main window in its wall's colour first,
// shown at once, and the rest once its first frame is on the screen, before the
// first idle pass. The splash is freed once it has closed; the progress notebook
// is opened when first needed, at the reveal at the latest, so the two never take
// memory at once. The about window is made when first asked for. The board is a
// window as it is, or, with `--plein-ecran`, the choice kept from the menu or a
// screen of more pixels per point, shown through its frame (plateforme/cadre.h),
// which then shows the splash too, scaled with the board and over it.
// The command line's actions (app/lignecommande.h) run before all of this.
#include "app/contenu.h"
#include "app/demarrage.h"
#include "app/francais.h"
#include "app/instance.h"
#include "app/lignecommande.h"
#include "apropo/tapp.h"
#include "carnet/carnet.h"
#include "engine/hasard.h"
#include "plateforme/cadre.h"
#include "plateforme/plateforme.h"
#include "plateforme/reglages.h"
#include "plateforme/temps.h"
#include "presen/tpresent.h"
#include "principa/tprincipale.h"
#include "plateforme/erreur.h"
#include "plateforme/kimimage.h"
#include "pristop/tprinstop.h"
#include "sound/lecteursdl.h"
#include "voix/fenetrevoix.h"
#include "voix/rangement.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QDir>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <memory>

#ifdef __GLIBC__
#include <malloc.h>
#endif

int main(int argc, char** argv)
{
    // Large passing buffers (a picture read from its file, a resource unpacked)
    // are given back to the system when freed: by default the C library raises
    // this bound after the first such free and keeps the later ones in its heap.
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 64 * 1024);
#endif
    // An action of the command line runs alone, before anything else, without a display.
    if (const int statut = lancerLigne(argc, argv); statut != k_statutLancer) return statut;
    // Before the toolkit starts: a second start costs a connection and nothing else.
    InstanceUnique instance;
    if (!instance.prendre()) return 0;

    // The window's pixels reach the X server through its socket, not shared
    // memory: through shared memory each repaint of a place repainted before
    // first waits for a round trip to the server, waking two threads at every
    // frame of a dancing letter. A user's own choice stays.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", "1");
    QApplication app(argc, argv);
    installerFrancais(app);
    installerPolices();
    // Every window's icon, the warning and message boxes' too.
    QApplication::setWindowIcon(QPixmap::fromImage(lireImage(QStringLiteral(":/art/icone.png"))));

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
    // An error is told in a box that does not hold the board: the handler that
    // met it has stopped, the child may go on (the box takes no input from the board).
    installerRapporteur([](const QString& message) {
        auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Kimbalo"), message, QMessageBox::Ok,
                                    QApplication::activeWindow());
        box->setTextFormat(Qt::PlainText);  // a message may quote a name taken from a lesson file
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::NonModal);
        box->show();
    });

    if (!ecranSuffisant(tailleEcran())) {
        Tprinstop prinstop;
        prinstop.show();
        return app.exec();
    }

    // The notebook lives in the user's data folder, ~/.local/share/kimbalo/.
    nommerApplication();
    QApplication::setApplicationDisplayName(QStringLiteral("Kimbalo"));
    QApplication::setDesktopFileName(QStringLiteral("kimbalo"));
    QApplication::setQuitOnLastWindowClosed(false);
    LecteurSdl lecteur;
    lecteur.voixAdulte = dossierVoix();  // the adult's recordings first
    HasardVrai hasard;
    QElapsedTimer depuisCreation;
    depuisCreation.start();
    // First the window in its wall's colour only, on the screen as soon as can be.
    Tprincipale principale(lecteur, hasard, Tprincipale::EnDeuxTemps{});
    QObject::connect(&principale, &Tprincipale::fermee, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    Reglages reglages;
    const bool plein = QCoreApplication::arguments().contains(QStringLiteral("--plein-ecran")) || reglages.pleinEcran();
    // The frame only where the board is scaled: full screen, or a screen of other
    // than one pixel per point. Made later if the menu asks for full screen.
    std::unique_ptr<Cadre> cadre;
    std::unique_ptr<TApp> App;  // after the frame: it may belong to it
    principale.cadreAuBesoin = [&principale, &cadre, &App]() -> Cadre* {
        if (!cadre) {
            cadre = encadrer(&principale, [&principale] { return principale.imgfond->image(); });
            QObject::connect(cadre.get(), &Cadre::echelleChangee, &principale, &Tprincipale::echelleChangee);
            if (App) App->setParent(cadre.get(), App->windowFlags());  // centred on the frame
        }
        return cadre.get();
    };
    const QScreen* ecran = QGuiApplication::primaryScreen();
    if (cadreNecessaire(plein, ecran ? ecran->devicePixelRatio() : 1)) principale.cadreAuBesoin()->setPleinEcran(plein);
    else if (ecran)
        principale.move(ecran->geometry().center() - principale.rect().center());  // centred, as the frame is
    fenetreHote(&principale)->show();

    // The rest once the first frame is on the screen: the background picture, the
    // other controls, the fonts, the pictures, the splash, the notebook's entries.
    std::unique_ptr<Tpresent> present;
    std::unique_ptr<Carnet> carnet;
    apresPremiereImage(fenetreHote(&principale), [&] {
        principale.completer();
        present = std::make_unique<Tpresent>();
        // Where the board is scaled, the splash is drawn with it, over it.
        if (cadre) cadre->accueillir(present.get());
        // Its tick counts from the start, as if made right after the main window,
        // and waits, like the board's, for the end of what the voice says.
        present->Timer1->start(std::max(0, dureeAEchelle(5000) - int(depuisCreation.elapsed())));
        present->passerPar(&principale.parole());
        principale.present = present.get();
        // Its picture and its window's pixels are freed before the board is revealed.
        QObject::connect(present.get(), &Tpresent::termine, &principale,
                         [&present] { present.release()->deleteLater(); });
        principale.AppAuBesoin = [&principale, &App] {
            // A real window, never drawn inside the scaled board.
            App = std::make_unique<TApp>(fenetreHote(&principale));
            App->setWindowFlag(Qt::BypassGraphicsProxyWidget);
            return App.get();
        };
        // Opened when first needed: at the reveal, after the splash has gone.
        principale.brancherCarnet([&carnet] {
            carnet = std::make_unique<Carnet>(QString(), Carnet::Verification::differee);
            return carnet.get();
        });
        principale.PleinEcran1->setChecked(cadre && cadre->pleinEcran());
        // Another start: this one comes back in front, minimised or not, full
        // screen if it was.
        instance.surDemande(
            [&principale, &cadre] { ramenerDevant(fenetreHote(&principale), cadre && cadre->pleinEcran()); });
        // Said once, when the first sound finds no output: to the adult, once the
        // board is shown, never over the welcome; the child plays on meanwhile.
        lecteur.surSilence = [&principale](const QString&) {
            principale.avertir(
                QStringLiteral("Aucune sortie son n'a pu être ouverte : la voix de Kimbalo ne pourra pas être "
                               "entendue.\n\nVérifiez que les haut-parleurs ou le casque sont branchés et allumés, "
                               "et les réglages du son de l'ordinateur, puis relancez Kimbalo."));
        };
        principale.brancherVoix([&principale, &lecteur](QWidget*) -> QDialog* {
            // A real window, never drawn inside the scaled board.
            auto* f = new FenetreVoix(lecteur, QDir::currentPath(), fenetreHote(&principale));
            f->setWindowFlag(Qt::BypassGraphicsProxyWidget);
            return f;
        });
        lecteur.surVoixAbimee = [&principale](const QString& message) { principale.avertir(message); };
        if (!reglages.misDeCote().isEmpty())
            principale.avertir(
                QStringLiteral("Le fichier de réglages « %1 » était illisible : il a été mis de côté sous "
                               "« %2 », et les réglages reprennent leurs valeurs de départ.")
                    .arg(reglages.fichier(), reglages.misDeCote()));
    });
    return app.exec();
}
