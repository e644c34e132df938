// SPDX-License-Identifier: GPL-3.0-or-later
// The child's screens (pupils, exercise choice, exercise, pause) and the moves
// between them. The model says which screen the board is on; here each one is a
// set of visible controls.
#include "engine/catalogue.h"
#include "engine/noms.h"
#include "plateforme/plateforme.h"
#include "principa/legendes.h"
#include "principa/tprincipale.h"

// Moves the board between the pupils, a category's exercise list, an exercise and the pause by
// showing and hiding groups of controls. The helpers set the visibility of one group; the click
// handlers combine them, tell the model where the child now is, repaint with Update and only then
// start the spoken prompt. The list is laid out from the model's current category, so the model
// must know the pupil before visuexe or posimo runs.
void Tprincipale::voireleve(bool montrer)
{
    for (KimImage* e : eleves()) e->setVisible(montrer);
    marquerSuggestion();
}

void Tprincipale::notevisible(bool montrer)
{
    for (KimImage* n : notes()) n->setVisible(montrer);
}

void Tprincipale::visuexe(bool montrer)
{
    // Every category has at least five exercises; the labels past its count stay hidden.
    const Categorie& cat = categorie(m_exercice.typeexe());
    const auto exe = exercices();
    for (int k = 0; k < 5; ++k) exe[size_t(k)]->setVisible(montrer);
    choix->setCaption(cat.titre);
    centrer(choix);
    choix->setVisible(montrer);
    fleche->setVisible(montrer);
    // With seven exercises, k = 5 and 6 show exe6 and exe7, while exe8 to exe10 are hidden.
    for (int k = 5; k < 10; ++k) exe[size_t(k)]->setVisible(montrer && k < cat.exercices);
    badges(montrer);
    montrerRevision(montrer);
    // Comes last because the mark is placed from what is visible now, the list's title and the
    // exercise labels included.
    marquerSuggestion();
}

// Spreads the three answer pictures over the width with four equal gaps: for a board 800 wide and
// pictures of 200, g is 50 and the left edges fall at 50, 300 and 550.
void Tprincipale::posimo()
{
    const int w = categorie(m_exercice.typeexe()).largeurMot;
    for (KimImage* m : mots()) m->resize(w, m->height());
    const int g = (width() - 3 * w) / 4;
    mo1->move(g, mo1->y());
    mo2->move(w + 2 * g, mo2->y());
    mo3->move(2 * w + 3 * g, mo3->y());
    mo1->move(mo1->x(), height() / 3);
    mo2->move(mo2->x(), mo1->y());
    mo3->move(mo3->x(), mo1->y());
    // Two heights below the pictures' top leaves one picture height free between them and the
    // sentence.
    Label2->move(Label2->x(), mo1->y() + 2 * mo1->height());
}

// The pupil's number k is also the index of the category whose tooltips are read.
QCoro::Task<> Tprincipale::choisireleve(quint16 k)
{
    m_exercice.choisireleve(k);
    co_await sonclick();
    const auto exe = exercices();
    for (int i = 0; i < 10; ++i) exe[size_t(i)]->setToolTip(categorie(k).bulles[size_t(i)]);
    visuexe(true);
    voireleve(false);
    posimo();  // each category its own boxes, whatever was played before
    Label1->setCaption(k_legendeExercices);
    centrer(Label1);
    Update(this);
    co_await lison("choiexe", true);
}

QCoro::Task<> Tprincipale::elev0Click() { return choisireleve(0); }
QCoro::Task<> Tprincipale::elev1Click() { return choisireleve(1); }
QCoro::Task<> Tprincipale::elev2Click() { return choisireleve(2); }
QCoro::Task<> Tprincipale::elev3Click() { return choisireleve(3); }
QCoro::Task<> Tprincipale::elev4Click() { return choisireleve(4); }
QCoro::Task<> Tprincipale::elev5Click() { return choisireleve(5); }

// Takes n from 1, unlike the pupils' numbers. The window's comexe() has no argument and reads the
// number back from the model, so it is stored first.
QCoro::Task<> Tprincipale::choisirexercice(quint16 n)
{
    m_exercice.comexe(n);
    return comexe();
}

QCoro::Task<> Tprincipale::exe1Click() { return choisirexercice(1); }
QCoro::Task<> Tprincipale::exe2Click() { return choisirexercice(2); }
QCoro::Task<> Tprincipale::exe3Click() { return choisirexercice(3); }
QCoro::Task<> Tprincipale::exe4Click() { return choisirexercice(4); }
QCoro::Task<> Tprincipale::exe5Click() { return choisirexercice(5); }
QCoro::Task<> Tprincipale::exe6Click() { return choisirexercice(6); }
QCoro::Task<> Tprincipale::exe7Click() { return choisirexercice(7); }
QCoro::Task<> Tprincipale::exe8Click() { return choisirexercice(8); }
QCoro::Task<> Tprincipale::exe9Click() { return choisirexercice(9); }
QCoro::Task<> Tprincipale::exe10Click() { return choisirexercice(10); }

QCoro::Task<> Tprincipale::flecheClick()
{
    co_await sonclick();
    visuexe(false);
    Label1->show();
    drap->show();
    perrot->show();
    imglet->show();
    voireleve(true);
    Label1->setCaption(k_legendeEleves);
    centrer(Label1);
    m_exercice.retourEleves();
    Update(this);
    co_await lison("eleve", true);
}

// Can start from any screen with the flag showing, so it hides every group whatever was on. The
// model is paused before the click sound is awaited.
QCoro::Task<> Tprincipale::drapClick()
{
    m_exercice.pause();
    co_await sonclick();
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
    co_await lison("fin", true);
}

QCoro::Task<> Tprincipale::livreClick()
{
    co_await sonclick();
    livre->hide();
    stop->hide();
    drap->show();
    perrot->show();
    imglet->show();
    // The pause and the exercise only hide Label1, so its caption still suits the screen returned
    // to.
    Label1->show();
    Update(this);
    // Back where the pause began; an interrupted exercise gives way to its list.
    if (m_exercice.reprendre() == Ecran::eleves) {
        voireleve(true);
        Update(this);
        co_await attribson(1);
    } else {
        visuexe(true);
        Update(this);
        co_await attribson(2);
    }
}

QCoro::Task<> Tprincipale::perrotClick()
{
    co_await sonclick();
    // The prompt kinds match those used elsewhere: 1 for the pupils, 2 for the list, 0 for the
    // current item.
    switch (m_exercice.ecran()) {
    case Ecran::eleves: co_await attribson(1); break;
    case Ecran::exercices: co_await attribson(2); break;
    case Ecran::exercice: co_await attribson(0); break;
    case Ecran::pause:
    case Ecran::quiJoue: break;  // the parrot is hidden there
    }
}
