// SPDX-License-Identifier: GPL-3.0-or-later
// Everything the board says or sounds: the prompts with their dancing letter,
// the words and sentences of the items, the clicks. Each play is awaited: the
// handler's next step comes once the recording has been heard.
#include "engine/catalogue.h"
#include "engine/hasard.h"
#include "engine/noms.h"
#include "plateforme/chemin.h"
#include "plateforme/erreur.h"
#include "plateforme/plateforme.h"
#include "principa/tprincipale.h"
#include "sound/lecteur.h"

void Tprincipale::signalerUneFois(const QByteArray& fichier, const QString& message)
{
    // A missing or broken recording or decoration is told once per run: the
    // handler goes on without it, so a child is not stopped twice by one file.
    if (m_sonsEnEchec.contains(fichier.toLower())) return;
    m_sonsEnEchec.insert(fichier.toLower());
    rapporter(message);
}

QCoro::Task<> Tprincipale::jouer(QByteArray fichier)
{
    quint64 n = 0;
    try {
        n = m_lecteur.commencer(fichier);
    } catch (const KimErreur& e) {
        signalerUneFois(fichier, e.message());
        co_return;
    }
    co_await m_lecteur.fin(n);
}

void Tprincipale::taire() { m_lecteur.arreter(); }

QCoro::Task<> Tprincipale::lison(QByteArray nom, bool effect)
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
    co_await jouer(fichierSon(nom));
}

QCoro::Task<> Tprincipale::lisonwait(QByteArray nom) { co_await jouer(fichierSonEntier(nom)); }

QCoro::Task<> Tprincipale::attribson(qint16 kind)
{
    if (kind == 2) {
        co_await lison("choiexe", true);
    } else if (kind == 1) {
        co_await lison("eleve", true);
    } else if (kind == 0) {
        co_await lison(m_exercice.phrases() ? "choisim" : "clique", true);
        co_await lison(m_exercice.sonItem(), false);
        m_exercice.consigneEntendue();
    }
}

QCoro::Task<> Tprincipale::sonclick()
{
    if (!bruitage) co_return;
    co_await lison("click" + QByteArray::number(m_hasard.tirer(7)), false);
}

void Tprincipale::sonpas()
{
    if (!bruitage || m_parole.occupee()) return;
    const QByteArray fichier = fichierSon("pasdoux");
    try {
        m_lecteur.commencer(fichier);
    } catch (const KimErreur& e) {
        signalerUneFois(fichier, e.message());
    }
}
