// SPDX-License-Identifier: GPL-3.0-or-later
// How a click is judged: a wrong picture counts against the item and the
// exercise; the right one gives the item's mark and, after the tenth, the
// graded closing remark and the finished exercise for the notebook.
#include "engine/catalogue.h"
#include "engine/exercice.h"
#include "engine/marques.h"

Reponse Exercice::juger(quint16 k)
{
    Reponse r;
    if (k != m_bonne) {
        // Every wrong click counts for the item's mark and for the whole
        // exercise, which the closing remark grades.
        m_erreurs = quint16(m_erreurs + 1);
        m_fautes = quint16(m_fautes + 1);
        return r;
    }
    r.juste = true;
    m_erreursItems << m_erreurs;
    r.couleur = int(couleurMarque(m_erreurs));
    r.marque = m_numitem - 1;
    if (m_numitem < k_elementsParExercice) return r;
    r.fini = true;
    r.remarque = remarqueFinale(m_fautes);
    m_numitem = quint16(m_numitem + 1);
    emit exerciceFini({m_typeexe, m_numexe, m_debut, horloge(), m_erreursItems, QString::fromLatin1(r.remarque)});
    return r;
}

void Exercice::itemSuivant()
{
    m_erreurs = 0;
    m_numitem = quint16(m_numitem + 1);
}
