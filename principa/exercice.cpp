// SPDX-License-Identifier: GPL-3.0-or-later
// An item on the board: what the model drew shown (the sentence, the three
// answer pictures), a click on a picture answered (praise or correction), the
// mark coloured, the next item or the closing remark.
#include "engine/catalogue.h"
#include "engine/hasard.h"
#include "engine/noms.h"
#include "plateforme/chemin.h"
#include "plateforme/plateforme.h"
#include "principa/legendes.h"
#include "principa/tprincipale.h"
#include "principa/acces.h"

void Tprincipale::attriblabel()
{
    m_exercice.attriblabel();
    if (m_exercice.phrases()) {
        Label2->setCaption(depuisCp1252(m_exercice.phrase()));
        centrer(Label2);
        Label2->show();
        lettrehorsphrase();
    }
    Update(this);
}

void Tprincipale::attribmot()
{
    mo1->show();
    mo2->show();
    mo3->show();
    m_acces->nouvelItem();  // the ring goes back to the first answer picture
    m_exercice.attribmot();
    // In the order they were drawn: a picture that cannot be loaded stops the
    // handler there, the later slots keeping what they showed.
    const auto cases = mots();
    for (quint16 k : m_exercice.ordre())
        cases[k]->charger(cheminImage(m_exercice.images()[k], manuelle, m_exercice.typeexe()));
    Update(this);
}

QCoro::Task<> Tprincipale::comexe()
{
    co_await sonclick();
    visuexe(false);
    m_exercice.comexe(m_exercice.numexe());
    Label1->hide();
    notevisible(false);
    attriblabel();
    attribmot();
    co_await attribson(0);
}

QCoro::Task<> Tprincipale::cliquemot(quint16 k)
{
    co_await sonclick();
    const Reponse r = m_exercice.juger(k);
    if (!r.juste) {
        co_await deterfaux();
        co_return;
    }
    co_await deterbien();
    co_await efface(r);
}

QCoro::Task<> Tprincipale::mo1click() { return cliquemot(0); }
QCoro::Task<> Tprincipale::mo2click() { return cliquemot(1); }
QCoro::Task<> Tprincipale::mo3click() { return cliquemot(2); }

QCoro::Task<> Tprincipale::deterbien()
{
    static const char* const k_bien[4] = {"ocbien", "super", "genial", "cjuste"};
    co_await lison(k_bien[m_hasard.tirer(4)], false);
}

QCoro::Task<> Tprincipale::deterfaux()
{
    static const char* const k_faux[4] = {"faux", "trompe", "passa", "recomm"};
    co_await lison(k_faux[m_hasard.tirer(4)], false);
}

QCoro::Task<> Tprincipale::efface(Reponse r)
{
    mo1->hide();
    mo2->hide();
    mo3->hide();
    if (r.fini) {
        Label2->hide();
        co_await lison("finexe", true);
        co_await lison(r.remarque, false);
        notevisible(false);
        voireleve(true);
        Label1->show();
        Label1->setCaption(k_legendeEleves);
        centrer(Label1);
        m_exercice.retourEleves();
        Update(this);
        co_await lison("eleve", true);
        co_return;
    }
    KimImage* note = notes()[size_t(r.marque)];
    note->show();
    couleurnote(note, r.couleur);
    m_exercice.itemSuivant();
    attriblabel();
    attribmot();
    co_await attribson(0);
}

void Tprincipale::couleurnote(KimImage* note, int couleur)
{
    note->copier(*std::array{vert, jaune, rouge}[size_t(couleur)]);
}
