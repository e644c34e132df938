// SPDX-License-Identifier: GPL-3.0-or-later
// The child's own path on the board: the still mark on the suggested pupil and
// exercise, the « Révision » choice of a category's list and the review it
// starts. Everything is derived from the current child's kept history
// (parcours/), read from the notebook; without a notebook none of it shows.
#include "carnet/carnet.h"
#include "engine/noms.h"
#include "parcours/maitrise.h"
#include "parcours/revision.h"
#include "plateforme/chemin.h"
#include "plateforme/plateforme.h"
#include "principa/legendes.h"
#include "principa/tprincipale.h"

#include <QPainter>

namespace {
constexpr int k_marge = 5;  // between the mark and what it surrounds

// A ring drawn round a control, in the captions' ink: still, nothing moves.
class MarqueSuggestion : public QWidget
{
public:
    explicit MarqueSuggestion(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("suggestion"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0, 0, 128), 3));
        p.setBrush(QColor(255, 255, 255, 90));
        p.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 12, 12);
    }
};
}

// Read once per change: an exercise kept, another child, the notebook window closed.
const Historique& Tprincipale::resultats()
{
    if (!m_resultats)
        m_resultats = m_carnet ? m_carnet->historique(m_enfant, Carnet::Lecture::resultats) : Historique();
    return *m_resultats;
}

const Historique& Tprincipale::itemsCategorie()
{
    const int c = m_exercice.typeexe();
    if (!m_itemsCategorie || m_itemsCategorie->first != c)
        m_itemsCategorie.emplace(c,
                                 m_carnet ? m_carnet->historique(m_enfant, Carnet::Lecture::items, c) : Historique());
    return m_itemsCategorie->second;
}

void Tprincipale::oublierHistorique()
{
    m_resultats.reset();
    m_itemsCategorie.reset();
}

void Tprincipale::brancherParcours()
{
    suggestion = new MarqueSuggestion(this);
    revision = new KimLabel(this, {560, 300}, k_legendeRevision, policeExercice(), QColor(0, 0, 128));
    revision->setObjectName(QStringLiteral("revision"));
    revision->setCursor(Qt::PointingHandCursor);
    revision->setToolTip(QStringLiteral("Revoir les mots difficiles"));
    revision->hide();
    connect(revision, &KimLabel::clic, this, [this] {
        m_parole.demander(
            Entree::controle, [this] { return revisionClick(); }, [this] { return revision->isVisible(); });
    });
}

void Tprincipale::marquerSuggestion()
{
    if (!suggestion) return;
    suggestion->hide();
    // Not opened for this: the notebook opens at the reveal.
    if (!m_carnet || !m_carnet->ouvert()) return;
    QWidget* cible = nullptr;
    const bool liste = !choix->isHidden(), eleves = !elev0->isHidden();
    if (!liste && !eleves) return;
    const std::optional<CleExercice> s = ::suggestion(resultats());
    if (!s) return;
    if (liste && s->categorie == m_exercice.typeexe()) cible = exercices()[size_t(s->exercice - 1)];
    else if (eleves && !liste) cible = this->eleves()[size_t(s->categorie)];
    if (!cible || cible->isHidden()) return;
    suggestion->setGeometry(cible->geometry().adjusted(-k_marge, -k_marge, k_marge, k_marge));
    suggestion->stackUnder(cible);
    suggestion->show();
}

void Tprincipale::montrerRevision(bool montrer)
{
    if (!revision) return;
    revision->setVisible(montrer && m_carnet && m_carnet->ouvert() &&
                         revisionProposee(itemsCategorie(), m_exercice.typeexe(), m_exercice.horloge()));
}

QCoro::Task<> Tprincipale::revisionClick()
{
    // Each due item where its exercise's list holds it now, with its wrong
    // pictures; one no longer in its list (lessons renumbered) is left out.
    QList<ItemRevision> items;
    for (const ItemARevoir& i : exerciceRevision(itemsCategorie(), m_exercice.typeexe(), m_exercice.horloge())) {
        QStringList textes;
        for (const QByteArray& r : m_exercice.liste(quint16(i.exercice))) textes << depuisCp1252(r);
        const qsizetype t = textes.indexOf(i.texte);
        if (t < 0) continue;
        ItemARevoir j = i;
        // Read from the notebook: a name that would leave the pictures' folder is not shown.
        if (!nomSur(versCp1252(j.confondu))) j.confondu.clear();
        const std::array<QString, 2> intrus = intrusRevision(j, textes, m_hasard);
        items << ItemRevision{quint16(i.exercice), quint16(t), {versCp1252(intrus[0]), versCp1252(intrus[1])}};
    }
    if (items.isEmpty()) co_return;
    co_await sonclick();
    visuexe(false);
    m_exercice.comrevision(items);
    Label1->hide();
    notevisible(false);
    attriblabel();
    attribmot();
    co_await lison("revoir", true);
    co_await attribson(0);
}
