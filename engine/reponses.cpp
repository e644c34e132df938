// SPDX-License-Identifier: GPL-3.0-or-later
// How a click is judged: a wrong picture counts against the item and the
// exercise; the right one gives the item's mark and, after the tenth, the
// graded closing remark and the finished exercise for the notebook.
#include "engine/catalogue.h"
#include "engine/exercice.h"
#include "engine/marques.h"
#include "plateforme/chemin.h"

#include <algorithm>

Reponse Exercice::juger(quint16 k)
{
    Reponse r;
    if (k != m_bonne) {
        // Every wrong click counts for the item's mark and for the whole
        // exercise, which the closing remark grades.
        m_erreurs = quint16(m_erreurs + 1);
        m_fautes = quint16(m_fautes + 1);
        if (k < 3) m_fautesItem << depuisCp1252(m_enregistrements[k]);
        return r;
    }
    r.juste = true;
    m_erreursItems << m_erreurs;
    QStringList images;
    for (const QByteArray& e : m_enregistrements) images << depuisCp1252(e);
    const QDateTime maintenant = horloge();
    // No prompt heard yet (a click the policy let through before its end): no time.
    const qint64 delai = m_finConsigne.isValid() ? std::max<qint64>(0, m_finConsigne.msecsTo(maintenant)) : 0;
    m_items << ItemJoue{m_typeexe, m_numexe, depuisCp1252(m_enregistrements[m_bonne]), images, m_fautesItem, delai};
    r.couleur = int(couleurMarque(m_erreurs));
    r.marque = m_numitem - 1;
    if (m_numitem < nombreItems()) return r;
    r.fini = true;
    r.remarque = remarqueFinale(m_fautes);
    m_numitem = quint16(m_numitem + 1);
    const int numero = m_enRevision ? k_exerciceRevision : m_numexe;
    emit exerciceFini(
        {m_typeexe, numero, m_debut, maintenant, m_erreursItems, QString::fromLatin1(r.remarque), m_items});
    return r;
}

void Exercice::consigneEntendue() { m_finConsigne = horloge(); }

void Exercice::itemSuivant()
{
    m_erreurs = 0;
    m_numitem = quint16(m_numitem + 1);
}
