// SPDX-License-Identifier: GPL-3.0-or-later
// The three options (click sounds, script of the word pictures, dancing letters),
// the dancing letter and the animated pointer.
#include "principa/tprincipale.h"
#include "principa/acces.h"
#include "engine/hasard.h"
#include "engine/noms.h"
#include "options/curseuranime.h"
#include "plateforme/cadre.h"
#include "plateforme/chemin.h"
#include "plateforme/erreur.h"
#include "plateforme/echelle.h"
#include "plateforme/plateforme.h"
#include "plateforme/reglages.h"
#include "presen/tpresent.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

void Tprincipale::combruitage()
{
    if (bruitage) {
        bruitage = false;
        imgbruit->charger("donnees\\bruitag2.gif");
    } else {
        bruitage = true;
        imgbruit->charger("donnees\\bruitag1.gif");
    }
    Avecsonslorsdesclicks1->setChecked(bruitage);
    retenirOptions();
}

void Tprincipale::comlettre()
{
    if (manuelle) {
        manuelle = false;
        imglet->charger("donnees\\letang.gif");
    } else {
        manuelle = true;
        imglet->charger("donnees\\letman.gif");
    }
    Affichageencrituremanuelle1->setChecked(manuelle);
    retenirOptions();
}

void Tprincipale::Aveclettresdansantes1Click()
{
    dansantes = !dansantes;
    Lettre->setVisible(dansantes);
    lettrehorsphrase();
    Aveclettresdansantes1->setChecked(dansantes);
}

void Tprincipale::Avecsonslorsdesclicks1Click() { combruitage(); }
void Tprincipale::imgbruitclick() { combruitage(); }
void Tprincipale::Affichageencrituremanuelle1Click() { comlettre(); }
void Tprincipale::imgletclick() { comlettre(); }

void Tprincipale::attriblettre()
{
    const unsigned n = m_hasard.tirer(26) + 1;
    const QByteArray fichier = fichierDansante(n);
    try {
        Lettre->charger(fichier);
        Lettre->show();
    } catch (const KimErreur& e) {
        // A decoration: told once per file, and the prompt goes on without it.
        Lettre->hide();
        signalerUneFois(fichier, e.message());
    }
    lettrehorsphrase();
    Update(this);
}

void Tprincipale::lettrehorsphrase()
{
    // The sentence to complete is what the child must read: the letter, drawn
    // above it, stays away while it would cover part of it.
    if (!Label2->isHidden() && !Lettre->isHidden() && Lettre->geometry().intersects(Label2->geometry())) Lettre->hide();
}

void Tprincipale::changecurseur()
{
    static const char* const k_curseurs[3] = {"kv-arrow1.ani", "kv-arrow2.ani", "kv-arrow3.ani"};
    const QString hote = cheminHote(QByteArray("donnees\\") + k_curseurs[m_hasard.tirer(3)]);
    QFile f(hote);
    // A missing or unreadable pointer gives no message: the ordinary one stays.
    if (!f.open(QIODevice::ReadOnly)) return;
    // Read whole, as long as it is of a pointer's size: a read of the bound itself
    // would reserve that much memory whatever the file holds.
    auto lire = [](QFile& g) { return lireAni(g.read(std::min<qint64>(g.size(), 4 << 20))); };
    auto curseur = lire(f);
    if (!curseur) return;
    // Its finer drawings, read only if the board is shown larger; one older than
    // the pointer itself (replaced by hand) is not used.
    auto finer = [hote, lire](int n) -> std::optional<AniCurseur> {
        QFile g(nomAResolution(hote, n));
        if (QFileInfo(g).lastModified().toSecsSinceEpoch() < QFileInfo(hote).lastModified().toSecsSinceEpoch() - 60)
            return std::nullopt;
        if (!g.open(QIODevice::ReadOnly)) return std::nullopt;
        return lire(g);
    };
    m_curseur = std::make_unique<CurseurAnime>(std::move(*curseur), nullptr, finer);
    m_curseur->mettreAEchelle(echelleAffichage(this));
}

// The pointer follows the board's scale (called by the board's frame).
void Tprincipale::echelleChangee(double pixelsParPoint)
{
    if (m_curseur) m_curseur->mettreAEchelle(pixelsParPoint);
}

void Tprincipale::PleinEcran1Click()
{
    Cadre* cadre = Cadre::de(this);
    if (!cadre && cadreAuBesoin) cadre = cadreAuBesoin();  // a window shown as is gets its frame now
    const bool oui = cadre && !cadre->pleinEcran();
    if (cadre) {
        // The splash, if it still shows, goes with the board, as at a full-screen
        // start: a window of its own would stand below a full-screen board.
        if (present) cadre->accueillir(present);
        cadre->setPleinEcran(oui);
        Reglages().setPleinEcran(oui);
    }
    PleinEcran1->setChecked(oui);
}

void Tprincipale::Contacteur1Click()
{
    m_acces->setMode(m_acces->mode() == Mode::balayage ? Mode::clavier : Mode::balayage);
    Contacteur1->setChecked(m_acces->mode() == Mode::balayage);
    retenirOptions();
}

void Tprincipale::vitesseChoisie(int ms)
{
    m_acces->setIntervalle(ms);
    for (QAction* a : Vitesse1->actions()) a->setChecked(a->data().toInt() == m_acces->intervalle());
    retenirOptions();
}
