// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up and the main window's life: creation, the first idle pass with the
// splash and the welcome sound, the reveal tick, the stop.
#include "principa/tprincipale.h"

#include "apropo/tapp.h"
#include "options/curseuranime.h"
#include "plateforme/garde.h"
#include "plateforme/plateforme.h"
#include "presen/tpresent.h"

Tprincipale::Tprincipale(Lecteur& lecteur, Hasard& hasard, QWidget* parent)
    : QWidget(parent), m_lecteur(lecteur), m_hasard(hasard)
{
    construireFond();
    completer();
}

Tprincipale::Tprincipale(Lecteur& lecteur, Hasard& hasard, EnDeuxTemps)
    : QWidget(nullptr), m_lecteur(lecteur), m_hasard(hasard)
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

Tprincipale::~Tprincipale() = default;

QByteArray fondPourProfondeur(int bitsParPixel)
{
    return bitsParPixel <= 16 ? "donnees\\imgfond256.bmp" : "donnees\\imgfond16m.bmp";
}

void Tprincipale::formcreate()
{
    premier = true;
    ancien = 100;
    numexe = 1;
    posimo();
    imgfond->charger(fondPourProfondeur(profondeurCouleurs()));
    imgfond->move(0, 0);
    imgfond->resize(792, 573);
    centrer(Label1);
    bruitage = false;
    imgbruit->charger("donnees\\bruitag2.gif");
    manuelle = false;
    imglet->charger("donnees\\letang.gif");
    dansantes = true;
    changecurseur();
    // The idle pass runs once and then lets the loop wait: nothing polls.
    auPremierRepos(this, [this] { garde([this] { appidle(); }); });
}

void Tprincipale::closeEvent(QCloseEvent* e)
{
    QWidget::closeEvent(e);
    emit fermee();
}

void Tprincipale::appidle()
{
    if (!premier) return;
    if (present) {
        present->show();
        Update(present);
    }
    // A failing welcome sound is reported once by jouer() and never retried.
    lisonwait("manege");
    premier = false;
}

void Tprincipale::Timer1Timer()
{
    Timer1->setEnabled(false);
    rendreDessus(this);
    Label1->show();
    drap->show();
    perrot->show();
    imgbruit->show();
    imglet->show();
    if (montrerQuiJoue()) return;  // with two children or more, the child chooses first
    voireleve(true);
    Update(this);
    lison("eleve", true);
}

void Tprincipale::stopClick()
{
    sonclick();
    close();
}

void Tprincipale::Apropos1Click()
{
    if (!App && AppAuBesoin) App = AppAuBesoin();
    if (!App) return;
    AttenteModale modale;  // the reveal and the splash's end go on behind it
    App->exec();
}
