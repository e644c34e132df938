// SPDX-License-Identifier: GPL-3.0-or-later
// The exercise model: the session's screens and an exercise's start.
#include "engine/exercice.h"

#include "engine/catalogue.h"
#include "engine/enregistrements.h"
#include "engine/noms.h"

// Moves the session between its screens and resets the counters when an exercise or a review
// starts. Each screen change passes through allerA(), while comexe() and comrevision() set their
// mode and then share commencer().
LecteurLecons lireLeconsSurDisque()
{
    return [](const QByteArray& fichier, int taille, quint32 numero) {
        return lireEnregistrement(fichier, taille, numero);
    };
}

Exercice::Exercice(Hasard& hasard, LecteurLecons lire, QObject* parent)
    : QObject(parent), m_hasard(hasard), m_lire(std::move(lire))
{}

bool Exercice::phrases() const { return m_typeexe == k_phrases; }

void Exercice::allerA(Ecran e)
{
    // Starting again from the exercise screen therefore emits no signal.
    if (m_ecran == e) return;
    // Stored before the signal, so a slot that calls ecran() gets the new screen.
    m_ecran = e;
    emit ecranChange(e);
}

void Exercice::choisireleve(quint16 k)
{
    m_typeexe = k;
    allerA(Ecran::exercices);
}

void Exercice::retourEleves() { allerA(Ecran::eleves); }

void Exercice::montrerQuiJoue() { allerA(Ecran::quiJoue); }

void Exercice::pause()
{
    // A second pause must not record the pause screen itself, or the screen left would be lost.
    if (m_ecran != Ecran::pause) m_avantPause = m_ecran;
    allerA(Ecran::pause);
}

Ecran Exercice::reprendre()
{
    // From « Qui joue ? » there is no flag to pause with; the pupils are the way back.
    allerA(m_avantPause == Ecran::eleves || m_avantPause == Ecran::quiJoue ? Ecran::eleves : Ecran::exercices);
    return m_ecran;
}

void Exercice::comexe(quint16 n)
{
    m_numexe = n;
    m_enRevision = false;
    m_revision.clear();
    commencer();
}

void Exercice::comrevision(const QList<ItemRevision>& items)
{
    m_enRevision = true;
    // Keeps the first ten at most; a shorter list stays as it is and sets nombreItems().
    m_revision = items.mid(0, k_elementsParExercice);
    commencer();
}

void Exercice::commencer()
{
    m_numitem = 1;
    m_erreurs = 0;
    m_fautes = 0;
    m_erreursItems.clear();
    m_items.clear();
    m_fautesItem.clear();
    m_sac.clear();
    m_debut = horloge();
    // Last, so that slots run by the signal find the counters already cleared.
    allerA(Ecran::exercice);
}

quint16 Exercice::nombreItems() const
{
    return m_enRevision ? quint16(m_revision.size()) : quint16(k_elementsParExercice);
}

QList<QByteArray> Exercice::liste(quint16 n)
{
    choixfichier();
    QList<QByteArray> l;
    for (quint16 i = 0; i < k_elementsParExercice; ++i) l << m_lire(m_fichmots, TailleMot, numeroMot(n, i));
    return l;
}
