// SPDX-License-Identifier: GPL-3.0-or-later
// How an item is drawn: which record is asked (each once per exercise, never
// the one drawn last), its sentence in the sentences, which slot holds the right
// picture and which records the two distractors show; and the lesson records
// each draw reads.
#include "engine/catalogue.h"
#include "engine/enregistrements.h"
#include "engine/exercice.h"
#include "engine/intrus.h"
#include "engine/noms.h"

void Exercice::attriblabel()
{
    m_fautesItem.clear();
    m_finConsigne = QDateTime();
    // The indices not asked yet are held in order and one of them is drawn: the
    // first item of an exercise is a draw of 10, as ever, and each later one a
    // draw among those left, so that every item is asked once before any comes
    // back. `ancien` (never the index drawn last, whatever the exercise) can
    // only meet a full bag: within one, the index drawn last is out of it.
    // A review's bag holds its items, each asked once; its item is read where
    // its exercise's list holds it.
    const quint16 n = nombreItems();
    if (m_sac.isEmpty())
        for (quint16 i = 0; i < n; ++i) m_sac << i;
    qsizetype k;
    do {
        k = qsizetype(m_hasard.tirer(unsigned(m_sac.size())));
    } while (!m_enRevision && m_sac[k] == m_ancien && m_sac.size() > 1);
    if (m_enRevision) {
        m_itemRevision = m_sac.takeAt(k);
        m_numexe = m_revision[m_itemRevision].exercice;
        m_tirage = m_revision[m_itemRevision].index;
    } else {
        m_tirage = m_sac.takeAt(k);
    }
    m_ancien = m_tirage;
    lismot(m_tirage);
    if (phrases()) {
        const quint16 v = quint16(m_hasard.tirer(5));
        m_numenreg = numeroPhrase(m_numexe, m_tirage, v);
        m_numson = enregistrementPhrase(quint16(m_numenreg + 1));
        lisphrase();
    }
}

void Exercice::montrer(quint16 slot, const QByteArray& enregistrement)
{
    m_enregistrements[slot] = enregistrement;
    m_images[slot] = motImage(enregistrement, m_typeexe);
}

void Exercice::attribmot()
{
    // Slot first, then index; a pass is redrawn whole. The distractor rule moves
    // each drawn index on its own.
    m_bonne = quint16(m_hasard.tirer(3));
    montrer(m_bonne, lireNom(m_tirage));
    if (m_enRevision) {
        // The wrong pictures are the review's: the first in one of the two other
        // slots, drawn, the second in the last one.
        const quint16 p = quint16((m_bonne + 1 + m_hasard.tirer(2)) % 3), q = quint16(3 - m_bonne - p);
        const ItemRevision& r = m_revision[m_itemRevision];
        for (const auto& [slot, intrus] : {std::pair{p, r.intrus[0]}, std::pair{q, r.intrus[1]}}) {
            exigerNomSur(intrus, m_fichmots, m_numenreg);
            montrer(slot, intrus);
        }
        m_ordre = {m_bonne, p, q};
        return;
    }
    quint16 p, x;
    do {
        p = quint16(m_hasard.tirer(3));
        x = quint16(m_hasard.tirer(k_elementsParExercice));
    } while (p == m_bonne || x == m_tirage);
    montrer(p, lireNom(ajustintrus(m_typeexe, m_numexe, m_tirage, x)));
    // The second distractor is drawn again while it shows the first one's picture,
    // unless the rule leaves no other (a list where every other record reads the
    // same): « me / mon / me » teaches nothing.
    const QByteArray premier = m_images[p];
    int autre = -1;  // whether another picture is possible: looked up at the first clash only
    quint16 q, y;
    QByteArray second;
    for (;;) {
        q = quint16(m_hasard.tirer(3));
        y = quint16(m_hasard.tirer(k_elementsParExercice));
        if (q == m_bonne || q == p || y == m_tirage) continue;
        y = ajustintrus(m_typeexe, m_numexe, m_tirage, y);
        second = lireNom(y);
        if (motImage(second, m_typeexe) != premier) break;
        if (autre < 0) {
            autre = 0;
            for (quint16 v = 0; v < k_elementsParExercice && !autre; ++v)
                if (v != m_tirage && nomimage(ajustintrus(m_typeexe, m_numexe, m_tirage, v)) != premier) autre = 1;
        }
        if (!autre) break;
    }
    montrer(q, second);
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

QByteArray Exercice::lireNom(quint16 i)
{
    lismot(i);
    // A word becomes a file name: it must not lead out of the pictures' folder.
    exigerNomSur(m_mot, m_fichmots, m_numenreg);
    return m_mot;
}

QByteArray Exercice::nomimage(quint16 i)
{
    m_mot = motImage(lireNom(i == 99 ? m_tirage : i), m_typeexe);
    return m_mot;
}
