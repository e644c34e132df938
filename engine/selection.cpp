// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing an item: which record is asked, its sentence in category 5, and which
// answer picture holds the right word among two distractors.
#include "engine/catalogue.h"
#include "principa/tprincipale.h"
#include "engine/hasard.h"
#include "engine/intrus.h"
#include "engine/noms.h"
#include "plateforme/chemin.h"
#include "plateforme/plateforme.h"

void Tprincipale::attriblabel()
{
    do {
        tirage = quint16(m_hasard.tirer(10));
    } while (tirage == ancien);
    ancien = tirage;
    lismot(tirage);
    if (typeexe == k_phrases) {
        const quint16 v = quint16(m_hasard.tirer(5));
        numenreg = numeroPhrase(numexe, tirage, v);
        numson = enregistrementPhrase(quint16(numenreg + 1));
        lisphrase();
        Label2->setCaption(depuisCp1252(phrase));
        centrer(Label2);
        Label2->show();
        lettrehorsphrase();
    }
    Update(this);
}

quint16 Tprincipale::ajustintrus(quint16 v) const { return ::ajustintrus(typeexe, numexe, tirage, v); }

void Tprincipale::attribmot()
{
    mo1->show();
    mo2->show();
    mo3->show();
    bonne = quint16(m_hasard.tirer(3));
    const auto cases = mots();
    cases[bonne]->charger(nomimage(99));
    quint16 p, x;
    do {
        p = quint16(m_hasard.tirer(3));
        x = quint16(m_hasard.tirer(10));
    } while (p == bonne || x == tirage);
    x = ajustintrus(x);
    cases[p]->charger(nomimage(x));
    quint16 q, y;
    do {
        q = quint16(m_hasard.tirer(3));
        y = quint16(m_hasard.tirer(10));
    } while (q == bonne || q == p || y == tirage);
    y = ajustintrus(y);
    cases[q]->charger(nomimage(y));
    Update(this);
}
