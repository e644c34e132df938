// SPDX-License-Identifier: GPL-3.0-or-later
// Everything the program says or sounds: the prompts with their dancing letter,
// the words and sentences of the items, the clicks. Every play holds the handler
// until the recording has ended.
#include "engine/catalogue.h"
#include "principa/tprincipale.h"
#include "engine/hasard.h"
#include "engine/noms.h"
#include "plateforme/chemin.h"
#include "plateforme/garde.h"
#include "plateforme/plateforme.h"
#include "sound/lecteur.h"

void Tprincipale::jouer(const QByteArray& fichier)
{
    try {
        m_lecteur.jouer(fichier);
        sonEntendu();
    } catch (const KimErreur& e) {
        // A missing or broken recording is told once per run; the handler goes on
        // without it, so that a child is not stopped twice by the same file.
        if (m_sonsEnEchec.contains(fichier.toLower())) return;
        m_sonsEnEchec.insert(fichier.toLower());
        rapporter(e.message());
    }
}

void Tprincipale::lison(const QByteArray& nom, bool effect)
{
    if (dansantes && effect) {
        Lettre->hide();
        Update(this);
        if (nom != "fin") {
            Lettre->move(m_hasard.tirer(2) == 0 ? 10 : 600, Lettre->y());
        } else {
            Lettre->move(width() / 2 - Lettre->width() / 2, Lettre->y());
            Lettre->show();
        }
        attriblettre();
    }
    jouer(fichierSon(nom));
}

void Tprincipale::lisonwait(const QByteArray& nom) { jouer(fichierSonEntier(nom)); }

void Tprincipale::attribson(qint16 kind)
{
    if (kind == 2) {
        lison("choiexe", true);
    } else if (kind == 1) {
        lison("eleve", true);
    } else if (kind == 0) {
        if (typeexe >= k_phrases) {
            lison("choisim", true);
            lison(nomSonPhrase(numson), false);
        } else {
            lison("clique", true);
            lismot(tirage);
            // The record names a file: it must not lead out of the sounds' folder.
            exigerNomSur(mot, fichmots, numenreg);
            lison(mot, false);
        }
    }
}

void Tprincipale::sonclick()
{
    if (!bruitage) return;
    lison("click" + QByteArray::number(m_hasard.tirer(7)), false);
}
