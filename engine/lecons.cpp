// SPDX-License-Identifier: GPL-3.0-or-later
// Lesson records: each read binds the category's files, opens, reads one record
// and closes; nothing is cached.
#include "engine/catalogue.h"
#include "principa/tprincipale.h"
#include "engine/enregistrements.h"
#include "engine/noms.h"

void Tprincipale::choixfichier()
{
    fichmots = fichierMots(typeexe);
    if (typeexe == k_phrases) fichphrases = fichierPhrases();
}

void Tprincipale::lismot(quint16 i)
{
    choixfichier();
    numenreg = numeroMot(numexe, i);
    mot = lireEnregistrement(fichmots, TailleMot, numenreg);
}

void Tprincipale::lisphrase() { phrase = lireEnregistrement(fichphrases, TaillePhrase, numenreg); }

QByteArray Tprincipale::nomimage(quint16 i)
{
    if (i == 99) i = tirage;
    lismot(i);
    // A word becomes a file name: it must not lead out of the pictures' folder.
    exigerNomSur(mot, fichmots, numenreg);
    mot = motImage(mot, typeexe);
    return cheminImage(mot, manuelle, typeexe);
}
