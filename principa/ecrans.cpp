// SPDX-License-Identifier: GPL-3.0-or-later
// The child's screens (pupils, exercise choice, exercise, pause) and the moves
// between them. No variable holds the screen: it is what is visible, and the
// caption of Label1 tells where a pause began.
#include "engine/catalogue.h"
#include "principa/legendes.h"
#include "principa/tprincipale.h"
#include "engine/noms.h"
#include "plateforme/plateforme.h"

void Tprincipale::voireleve(bool montrer)
{
    for (KimImage* e : eleves()) e->setVisible(montrer);
}

void Tprincipale::notevisible(bool montrer)
{
    for (KimImage* n : notes()) n->setVisible(montrer);
}

void Tprincipale::visuexe(bool montrer)
{
    // Every category has at least five exercises; the labels past its count stay hidden.
    const Categorie& cat = categorie(typeexe);
    const auto exe = exercices();
    for (int k = 0; k < 5; ++k) exe[size_t(k)]->setVisible(montrer);
    choix->setCaption(cat.titre);
    centrer(choix);
    choix->setVisible(montrer);
    fleche->setVisible(montrer);
    for (int k = 5; k < 10; ++k) exe[size_t(k)]->setVisible(montrer && k < cat.exercices);
    badges(montrer);
}

void Tprincipale::posimo()
{
    const int w = categorie(typeexe).largeurMot;
    for (KimImage* m : mots()) m->resize(w, m->height());
    const int g = (width() - 3 * w) / 4;
    mo1->move(g, mo1->y());
    mo2->move(w + 2 * g, mo2->y());
    mo3->move(2 * w + 3 * g, mo3->y());
    mo1->move(mo1->x(), height() / 3);
    mo2->move(mo2->x(), mo1->y());
    mo3->move(mo3->x(), mo1->y());
    Label2->move(Label2->x(), mo1->y() + 2 * mo1->height());
}

void Tprincipale::choisireleve(quint16 k)
{
    typeexe = k;
    sonclick();
    const auto exe = exercices();
    for (int i = 0; i < 10; ++i) exe[size_t(i)]->setToolTip(categorie(k).bulles[size_t(i)]);
    visuexe(true);
    voireleve(false);
    if (k != k_lettres) posimo();  // the letters keep the boxes of the last other category
    Label1->setCaption(k_legendeExercices);
    centrer(Label1);
    Update(this);
    lison("choiexe", true);
}

void Tprincipale::elev0Click() { choisireleve(0); }
void Tprincipale::elev1Click() { choisireleve(1); }
void Tprincipale::elev2Click() { choisireleve(2); }
void Tprincipale::elev3Click() { choisireleve(3); }
void Tprincipale::elev4Click() { choisireleve(4); }
void Tprincipale::elev5Click() { choisireleve(5); }

void Tprincipale::choisirexercice(quint16 n)
{
    numexe = n;
    comexe();
}

void Tprincipale::exe1Click() { choisirexercice(1); }
void Tprincipale::exe2Click() { choisirexercice(2); }
void Tprincipale::exe3Click() { choisirexercice(3); }
void Tprincipale::exe4Click() { choisirexercice(4); }
void Tprincipale::exe5Click() { choisirexercice(5); }
void Tprincipale::exe6Click() { choisirexercice(6); }
void Tprincipale::exe7Click() { choisirexercice(7); }
void Tprincipale::exe8Click() { choisirexercice(8); }
void Tprincipale::exe9Click() { choisirexercice(9); }
void Tprincipale::exe10Click() { choisirexercice(10); }

void Tprincipale::flecheClick()
{
    sonclick();
    visuexe(false);
    Label1->show();
    drap->show();
    perrot->show();
    imglet->show();
    voireleve(true);
    Label1->setCaption(k_legendeEleves);
    centrer(Label1);
    Update(this);
    lison("eleve", true);
}

void Tprincipale::drapClick()
{
    sonclick();
    notevisible(false);
    livre->show();
    stop->show();
    drap->hide();
    perrot->hide();
    imglet->hide();
    Label1->hide();
    voireleve(false);
    mo1->hide();
    mo2->hide();
    mo3->hide();
    Label2->hide();
    fleche->hide();
    visuexe(false);
    Update(this);
    lison("fin", true);
}

void Tprincipale::livreClick()
{
    sonclick();
    livre->hide();
    stop->hide();
    drap->show();
    perrot->show();
    imglet->show();
    Label1->show();
    Update(this);
    if (Label1->caption() == k_legendeEleves) {
        voireleve(true);
        Update(this);
        attribson(1);
    } else if (Label1->caption() == k_legendeExercices) {
        visuexe(true);
        Update(this);
        attribson(2);
    } else {
        // No screen sets another caption; kept as the way back into a running item.
        mo1->show();
        mo2->show();
        mo3->show();
        if (typeexe == k_phrases) Label2->show();
        Update(this);
        attribson(0);
    }
}

void Tprincipale::perrotClick()
{
    sonclick();
    if (!Label1->isHidden()) {
        if (Label1->caption() == k_legendeEleves) attribson(1);
        else if (Label1->caption() == k_legendeExercices) attribson(2);
    } else if (typeexe < k_phrases) {
        attribson(0);
    } else {
        lison("choisim", true);
        lison(nomSonPhrase(numson), false);
    }
}
