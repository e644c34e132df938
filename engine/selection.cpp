// SPDX-License-Identifier: GPL-3.0-or-later
// How an item is drawn: which record is asked (never the one drawn last), its
// sentence in the sentences, which slot holds the right picture and which
// records the two distractors show; and the lesson records each draw reads.
#include "engine/catalogue.h"
#include "engine/enregistrements.h"
#include "engine/exercice.h"
#include "engine/intrus.h"
#include "engine/noms.h"

void Exercice::attriblabel()
{
    do {
        m_tirage = quint16(m_hasard.tirer(k_elementsParExercice));
    } while (m_tirage == m_ancien);
    m_ancien = m_tirage;
    lismot(m_tirage);
    if (phrases()) {
        const quint16 v = quint16(m_hasard.tirer(5));
        m_numenreg = numeroPhrase(m_numexe, m_tirage, v);
        m_numson = enregistrementPhrase(quint16(m_numenreg + 1));
        lisphrase();
    }
}

void Exercice::attribmot()
{
    // Slot first, then index; a pass is redrawn whole. Both distractors may name
    // the same record: the distractor rule moves each one on its own.
    m_bonne = quint16(m_hasard.tirer(3));
    m_images[m_bonne] = nomimage(99);
    quint16 p, x;
    do {
        p = quint16(m_hasard.tirer(3));
        x = quint16(m_hasard.tirer(k_elementsParExercice));
    } while (p == m_bonne || x == m_tirage);
    m_images[p] = nomimage(ajustintrus(m_typeexe, m_numexe, m_tirage, x));
    quint16 q, y;
    do {
        q = quint16(m_hasard.tirer(3));
        y = quint16(m_hasard.tirer(k_elementsParExercice));
    } while (q == m_bonne || q == p || y == m_tirage);
    m_images[q] = nomimage(ajustintrus(m_typeexe, m_numexe, m_tirage, y));
    m_ordre = {m_bonne, p, q};
}

QByteArray Exercice::sonItem()
{
    if (phrases()) return nomSonPhrase(m_numson);
    lismot(m_tirage);
    // The record names a file: it must not lead out of the sounds' folder.
    exigerNomSur(m_mot, m_fichmots, m_numenreg);
    return m_mot;
}

void Exercice::choixfichier()
{
    m_fichmots = fichierMots(m_typeexe);
    if (phrases()) m_fichphrases = fichierPhrases();
}

void Exercice::lismot(quint16 i)
{
    choixfichier();
    m_numenreg = numeroMot(m_numexe, i);
    m_mot = m_lire(m_fichmots, TailleMot, m_numenreg);
}

void Exercice::lisphrase() { m_phrase = m_lire(m_fichphrases, TaillePhrase, m_numenreg); }

QByteArray Exercice::nomimage(quint16 i)
{
    if (i == 99) i = m_tirage;
    lismot(i);
    // A word becomes a file name: it must not lead out of the pictures' folder.
    exigerNomSur(m_mot, m_fichmots, m_numenreg);
    m_mot = motImage(m_mot, m_typeexe);
    return m_mot;
}
