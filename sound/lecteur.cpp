// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/lecteur.h"

#include <algorithm>
#include <utility>

quint64 Lecteur::commencer(const QByteArray& programme)
{
    // Counted before it starts: a player may hear it at once (an empty recording).
    const quint64 n = ++m_commences;
    try {
        demarrer(programme, n);
    } catch (...) {
        m_commences = n - 1;
        throw;
    }
    return n;
}

void Lecteur::arreter()
{
    couper();
    ++m_arrets;
    m_finis = m_commences;
    reveiller();
}

void Lecteur::entendu(quint64 numero)
{
    m_finis = std::max(m_finis, std::min(numero, m_commences));
    reveiller();
}

void Lecteur::reveiller()
{
    // Resumed in their order; one that starts another recording adds its wait to
    // a list already taken apart from those due now.
    std::vector<Attente> dues;
    auto fin = std::stable_partition(m_attentes.begin(), m_attentes.end(),
                                     [this](const Attente& a) { return a.numero > m_finis; });
    dues.assign(fin, m_attentes.end());
    m_attentes.erase(fin, m_attentes.end());
    for (const Attente& a : dues) a.suite.resume();
}
