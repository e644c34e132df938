// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up and the main window's life: creation, the first idle pass with the
// splash and the welcome sound, the reveal tick, the stop.
#include "principa/tprincipale.h"

#include "apropo/tapp.h"
#include "options/curseuranime.h"
#include "plateforme/cadre.h"
#include "plateforme/erreur.h"
#include "plateforme/plateforme.h"
#include "presen/tpresent.h"
#include "sound/lecteur.h"

#include <utility>

Tprincipale::Tprincipale(Lecteur& lecteur, Hasard& hasard, QWidget* parent)
    : QWidget(parent), m_lecteur(lecteur), m_hasard(hasard), m_exercice(hasard)
{
    construireFond();
    completer();
}

Tprincipale::Tprincipale(Lecteur& lecteur, Hasard& hasard, EnDeuxTemps)
    : QWidget(nullptr), m_lecteur(lecteur), m_hasard(hasard), m_exercice(hasard)
{
    // The first frame shows the wall's colour only: reading the background
    // picture (a megabyte and a half of new memory) waits for the rest, just after.
    construireFond();
}

void Tprincipale::completer()
{
    if (m_complete) return;
    m_complete = true;
    construire();
    relier();
    garde([this] { formcreate(); });
}

Tprincipale::~Tprincipale()
{
    // A handler still awaiting its voice is let go now, while the window it works on stands.
    m_parole.arreter();
    taire();
}

QByteArray fondPourProfondeur(int bitsParPixel)
{
    return bitsParPixel <= 16 ? "donnees\\imgfond256.bmp" : "donnees\\imgfond16m.bmp";
}

void Tprincipale::formcreate()
{
    premier = true;
    posimo();
    imgfond->charger(fondPourProfondeur(profondeurCouleurs()));
    imgfond->move(0, 0);
    imgfond->resize(792, 573);
    // The wall covers the whole board from now on: nothing to fill beneath it at
    // each paint, such as each frame of a dancing letter.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A scaled board's margins continue this wall: drawn again with it.
    if (Cadre* c = Cadre::de(this)) c->murChange();
    centrer(Label1);
    bruitage = false;
    imgbruit->charger("donnees\\bruitag2.gif");
    manuelle = false;
    imglet->charger("donnees\\letang.gif");
    dansantes = true;
    changecurseur();
    // The idle pass runs once and then lets the loop wait: nothing polls.
    auPremierRepos(this, [this] { m_parole.demander(Entree::tic, [this] { return appidle(); }); });
}

void Tprincipale::closeEvent(QCloseEvent* e)
{
    QWidget::closeEvent(e);
    // The voice stops with the window, and nothing held waits for it any more.
    m_parole.arreter();
    taire();
    emit fermee();
}

QCoro::Task<> Tprincipale::appidle()
{
    if (!premier) co_return;
    if (present) {
        present->show();
        Update(present);
    }
    // A failing welcome sound is reported once by jouer() and never retried.
    co_await lisonwait("manege");
    premier = false;
}

QCoro::Task<> Tprincipale::Timer1Timer()
{
    Timer1->stop();
    rendreDessus(this);
    Label1->show();
    drap->show();
    perrot->show();
    imgbruit->show();
    imglet->show();
    // With two children or more, the child chooses first.
    const bool quiJoue = montrerQuiJoue();
    if (!quiJoue) {
        voireleve(true);
        Update(this);
    }
    // The board is up: what the adult must know comes now, after the voice.
    m_revele = true;
    montrerAvis();
    if (!quiJoue) co_await lison("eleve", true);
}

QCoro::Task<> Tprincipale::stopClick()
{
    co_await sonclick();
    close();
}

void Tprincipale::avertir(const QString& message)
{
    if (message.isEmpty() || m_avisDonnes.contains(message)) return;
    m_avisDonnes.insert(message);
    m_avis << message;
    montrerAvis();
}

void Tprincipale::montrerAvis()
{
    if (!m_revele || m_avis.isEmpty()) return;
    // After the handler under way: a closing remark is never cut by a box.
    m_parole.demander(Entree::tic, [this] {
        return sansAttente([this] {
            for (const QString& m : std::exchange(m_avis, {})) rapporter(m);
        });
    });
}

void Tprincipale::Apropos1Click()
{
    if (!App && AppAuBesoin) App = AppAuBesoin();
    // Modal, but not waited for here: the reveal and the splash's end go on behind it.
    if (App) {
        ouvrirSurEcran(App);
        App->open();
    }
}
