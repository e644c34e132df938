// SPDX-License-Identifier: GPL-3.0-or-later
// Running an exercise: its start, the judging of each click, the marks and the
// closing remark.
#include "principa/legendes.h"
#include "engine/marques.h"
#include "principa/tprincipale.h"
#include "engine/hasard.h"
#include "plateforme/plateforme.h"

void Tprincipale::comexe()
{
    sonclick();
    visuexe(false);
    numitem = 1;
    erreurs = 0;
    fautes = 0;
    m_erreursItems.clear();
    m_debutExercice = QDateTime::currentDateTime();
    Label1->hide();
    notevisible(false);
    attriblabel();
    attribmot();
    attribson(0);
}

void Tprincipale::cliquemot(quint16 k)
{
    sonclick();
    if (bonne == k) {
        m_erreursItems << erreurs;
        deterbien();
        efface();
    } else {
        erreurs = quint16(erreurs + 1);
        // Every wrong click also counts for the whole exercise, which the closing
        // remark grades.
        fautes = quint16(fautes + 1);
        deterfaux();
    }
}

void Tprincipale::mo1click() { cliquemot(0); }
void Tprincipale::mo2click() { cliquemot(1); }
void Tprincipale::mo3click() { cliquemot(2); }

void Tprincipale::deterbien()
{
    static const char* const k_bien[4] = {"ocbien", "super", "genial", "cjuste"};
    lison(k_bien[m_hasard.tirer(4)], false);
}

void Tprincipale::deterfaux()
{
    static const char* const k_faux[4] = {"faux", "trompe", "passa", "recomm"};
    lison(k_faux[m_hasard.tirer(4)], false);
}

void Tprincipale::efface()
{
    mo1->hide();
    mo2->hide();
    mo3->hide();
    if (numitem >= 10) {
        const char* remarque = remarqueFinale(fautes);
        // Reported before the closing words, so that a program stopped during them keeps it.
        emit exerciceFini({typeexe, numexe, m_debutExercice, QDateTime::currentDateTime(), m_erreursItems,
                           QString::fromLatin1(remarque)});
        Label2->hide();
        lison("finexe", true);
        lison(remarque, false);
        notevisible(false);
        voireleve(true);
        Label1->show();
        Label1->setCaption(k_legendeEleves);
        centrer(Label1);
        Update(this);
        lison("eleve", true);
        numitem = quint16(numitem + 1);
        return;
    }
    KimImage* note = notes()[numitem - 1];
    note->show();
    couleurnote(note);
    erreurs = 0;
    attriblabel();
    attribmot();
    attribson(0);
    numitem = quint16(numitem + 1);
}

void Tprincipale::couleurnote(KimImage* note)
{
    note->copier(*std::array{vert, jaune, rouge}[size_t(couleurMarque(erreurs))]);
}
