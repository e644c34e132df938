// SPDX-License-Identifier: GPL-3.0-or-later
#include "principa/acces.h"

#include "plateforme/accessible.h"
#include "principa/tprincipale.h"

#include <QAbstractButton>
#include <QContextMenuEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>

Anneau::Anneau(QWidget* planche, std::function<QRect()> autour) : QWidget(planche), m_autour(std::move(autour))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    rendreAccessible(this, QAccessible::Indicator, QStringLiteral("Choix en cours"));
    setGeometry(planche->rect());
    hide();
}

void Anneau::rafraichir()
{
    update(m_dessine);
    update(m_autour());
}

void Anneau::paintEvent(QPaintEvent*)
{
    const QRect r = m_autour();
    // The control may have moved or gone since the last paint (a caption centred,
    // a screen changed): the old ring is wiped and the new one drawn whole.
    if (r != m_dessine) {
        update(m_dessine);
        update(r);
        m_dessine = r;
    }
    if (r.isNull()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF milieu = QRectF(r).adjusted(k_epaisseur / 2.0 + 2, k_epaisseur / 2.0 + 2, -k_epaisseur / 2.0 - 2,
                                             -k_epaisseur / 2.0 - 2);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, k_epaisseur + 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawRoundedRect(milieu, 12, 12);
    p.setPen(QPen(QColor(0, 0, 128), k_epaisseur, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawRoundedRect(milieu, 12, 12);
}

AccesPlanche::AccesPlanche(Tprincipale& planche) : QObject(&planche), m_p(planche)
{
    m_anneau = new Anneau(&planche, [this] { return autour(); });
    m_minuterie.setInterval(Balayage::k_intervalleDefaut);
    connect(&m_minuterie, &QTimer::timeout, this, &AccesPlanche::tic);
    planche.installEventFilter(this);
    connect(&planche.exercice(), &Exercice::ecranChange, this, [this] {
        m_surbrillance.premier();
        if (m_mode == Mode::balayage) m_balayage.relancer();
        m_anneau->rafraichir();
        minuterie();
    });
    planche.parole().quandOccupee = [this](bool) { minuterie(); };
}

void AccesPlanche::setMode(Mode m)
{
    m_mode = m;
    if (m == Mode::balayage) {
        m_balayage.relancer();
        montrer();
    } else {
        m_balayage.arreter();
    }
    minuterie();
}

void AccesPlanche::setIntervalle(int ms) { m_minuterie.setInterval(Balayage::borner(ms)); }

QWidget* AccesPlanche::controle(const Choix& c) const
{
    auto rang = [&c](auto tableau, int decalage = 0) -> QWidget* {
        const int i = c.rang - decalage;
        return i >= 0 && i < int(tableau.size()) ? tableau[size_t(i)] : nullptr;
    };
    switch (c.cible) {
    case Cible::eleve: return rang(m_p.eleves());
    case Cible::exercice: return rang(m_p.exercices(), 1);
    case Cible::revision:
        // Joins the ring as soon as the board has one, under that name.
        return m_p.findChild<QWidget*>(QStringLiteral("revision"), Qt::FindDirectChildrenOnly);
    case Cible::fleche: return m_p.fleche;
    case Cible::nom: {
        if (!m_p.quijoue) return nullptr;
        const auto noms = m_p.quijoue->findChildren<QAbstractButton*>();
        return c.rang >= 0 && c.rang < noms.size() ? noms[c.rang] : nullptr;
    }
    case Cible::reponse: return rang(m_p.mots());
    case Cible::perroquet: return m_p.perrot;
    case Cible::drapeau: return m_p.drap;
    case Cible::livre: return m_p.livre;
    case Cible::stop: return m_p.stop;
    case Cible::bruitage: return m_p.imgbruit;
    case Cible::police: return m_p.imglet;
    }
    return nullptr;
}

QList<Choix> AccesPlanche::ordre() const
{
    const int noms = m_p.quijoue ? int(m_p.quijoue->findChildren<QAbstractButton*>().size()) : 0;
    return ordreDesChoix(m_p.exercice().ecran(), noms, [this](const Choix& c) {
        const QWidget* w = controle(c);
        return w && w->isVisibleTo(&m_p);
    });
}

QRect AccesPlanche::autour() const
{
    if (!m_montre) return {};
    const QList<Choix> o = ordre();
    if (o.isEmpty()) return {};
    const QWidget* w = controle(m_surbrillance.courant(o));
    if (!w) return {};
    const QRect r(w->mapTo(&m_p, QPoint(0, 0)), w->size());
    const int marge = Anneau::k_ecart + Anneau::k_epaisseur + 2;
    return r.adjusted(-marge, -marge, marge, marge);
}

void AccesPlanche::nouvelItem()
{
    m_surbrillance.premier();
    m_anneau->rafraichir();
}

void AccesPlanche::montrer()
{
    if (!m_montre) {
        m_montre = true;
        m_anneau->raise();
        m_anneau->show();
    }
    m_anneau->rafraichir();
}

bool AccesPlanche::eventFilter(QObject* o, QEvent* e)
{
    if (o != &m_p) return false;
    switch (e->type()) {
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(e);
        // A key held down (a switch kept pressed) is one press.
        if (!k->isAutoRepeat()) agir(actionPour(k->key(), k->modifiers() & Qt::ShiftModifier, m_mode));
        return true;  // every key ends here: none leaves full screen or quits
    }
    case QEvent::KeyRelease: return true;
    case QEvent::ContextMenu:
        // The system's own menu event for the Menu key: the key has opened it already.
        return static_cast<QContextMenuEvent*>(e)->reason() == QContextMenuEvent::Keyboard;
    case QEvent::ChildAdded:
        // A control made later (the names, the stars) stays under the ring.
        if (m_montre && static_cast<QChildEvent*>(e)->child() != m_anneau) m_anneau->raise();
        return false;
    default: return false;
    }
}

void AccesPlanche::agir(Action a)
{
    if (!toucheRecevable(a, m_p.exercice().ecran(), m_p.parole().occupee())) return;
    if (a == Action::menu) {
        const QWidget* w = m_montre ? controle(courant()) : nullptr;
        const QWidget* ou = w ? w : static_cast<const QWidget*>(&m_p);
        m_p.ouvrirMenu(ou->mapToGlobal(ou->rect().center()));
        return;
    }
    if (!m_montre) {
        // The first key shows where the ring stands; it moves and chooses from the next one.
        montrer();
        if (m_mode == Mode::balayage) m_balayage.relancer();
        minuterie();
        return;
    }
    if (m_mode == Mode::balayage) {
        // Scanning stopped: a press starts it again and chooses nothing.
        const bool arrete = !m_balayage.actif();
        m_balayage.relancer();
        m_minuterie.stop();  // a full step after the press
        minuterie();
        if (arrete && a == Action::choisir) return;
    }
    switch (a) {
    case Action::suivant: pas(1); break;
    case Action::precedent: pas(-1); break;
    case Action::choisir: choisir(); break;
    case Action::rien:
    case Action::menu: break;
    }
}

void AccesPlanche::pas(int sens)
{
    const QList<Choix> o = ordre();
    if (o.isEmpty()) return;
    if (sens > 0) m_surbrillance.suivant(o);
    else m_surbrillance.precedent(o);
    m_anneau->rafraichir();
    // Never the word of an answer picture: a soft step, when click sounds are on.
    m_p.sonpas();
}

void AccesPlanche::choisir()
{
    QWidget* w = controle(courant());
    if (!w || !w->isVisibleTo(&m_p)) return;
    // The control's own click: the same handler and the same entry as the mouse.
    if (auto* b = qobject_cast<QAbstractButton*>(w)) b->click();
    else QMetaObject::invokeMethod(w, "clic");
}

void AccesPlanche::minuterie()
{
    const bool marche = m_mode == Mode::balayage && m_balayage.enMarche(m_p.parole().occupee()) && m_p.isVisible() &&
                        !ordre().isEmpty();
    if (marche && !m_minuterie.isActive()) m_minuterie.start();
    else if (!marche) m_minuterie.stop();
}

void AccesPlanche::tic()
{
    const QList<Choix> o = ordre();
    if (m_balayage.tic(int(o.size()))) {
        m_surbrillance.suivant(o);
        m_anneau->rafraichir();
        m_p.sonpas();
    }
    minuterie();
}
