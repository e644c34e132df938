// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's side of the progress notebook: recording each finished
// exercise, the stars of the exercise list, the « Qui joue ? » row, each child's
// options, and the two menu entries.
#include "carnet/carnet.h"
#include "carnet/etoile.h"
#include "carnet/fenetrecarnet.h"
#include "plateforme/accessible.h"
#include "plateforme/cadre.h"
#include "parcours/maitrise.h"
#include "plateforme/erreur.h"
#include "plateforme/plateforme.h"
#include "principa/legendes.h"
#include "principa/tprincipale.h"
#include "principa/acces.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace {
constexpr int k_etoile = 18;  // side of a badge, in pixels
constexpr int k_nomsParRangee = 4;
const QRect k_zoneQuiJoue(60, 90, 672, 330);
constexpr int k_espace = 16;             // between two names
constexpr int k_bordNom = 2 * (3 + 14);  // a name's border and padding, left and right
constexpr int k_hautNom = 2 * (3 + 6);   // and above and below

const QString k_styleNom = QStringLiteral("QPushButton { color: #000080; background: white; border: 3px solid "
                                          "#000080; border-radius: 12px; padding: 6px 14px; }");

// The largest text, from the board's 32 pixels down, and the most names on a
// row that show every name whole within the place of the row.
std::pair<int, int> tailleNoms(const QList<Enfant>& enfants, int largeur, int hauteur)
{
    const int n = int(enfants.size());
    for (int px = 32; px >= 14; px -= 2) {
        QFont f = police("Comic Sans MS", px, true);
        const QFontMetrics fm(f);
        int plusLong = 0;
        for (const Enfant& e : enfants) plusLong = std::max(plusLong, fm.horizontalAdvance(nomAffiche(e)));
        for (int colonnes = std::min(n, k_nomsParRangee); colonnes >= 1; --colonnes) {
            const int rangees = (n + colonnes - 1) / colonnes;
            const int colonne = (largeur - k_espace * (colonnes - 1)) / colonnes;
            const int rangee = std::max(fm.height() + k_hautNom, 48);
            if (plusLong + k_bordNom + 4 <= colonne && rangees * rangee + (rangees - 1) * k_espace <= hauteur)
                return {px, colonnes};
        }
    }
    return {14, 2};
}
}

void Tprincipale::brancherCarnet(std::function<Carnet*()> ouvrir)
{
    m_ouvrirCarnet = std::move(ouvrir);
    if (!m_ouvrirCarnet) return;
    for (auto& e : m_etoiles) {
        e = new QLabel(this);
        e->setAttribute(Qt::WA_TransparentForMouseEvents);
        rendreAccessible(e, QAccessible::Graphic, QStringLiteral("Étoile"));
        e->resize(k_etoile, k_etoile);
        e->hide();
    }
    Carnetdeprogres1 = new QAction(QStringLiteral("Carnet de pro&grès…"), this);
    Quijoue1 = new QAction(QStringLiteral("&Qui joue ?"), this);
    PopupMenu1->insertAction(N11, Carnetdeprogres1);
    PopupMenu1->insertAction(N11, Quijoue1);
    connect(Carnetdeprogres1, &QAction::triggered, this, [this] {
        m_parole.demander(Entree::menu, [this] { return sansAttente([this] { Carnetdeprogres1Click(); }); });
    });
    connect(Quijoue1, &QAction::triggered, this,
            [this] { m_parole.demander(Entree::menu, [this] { return sansAttente([this] { Quijoue1Click(); }); }); });
    // The menu tells whether the notebook can be read and who can be chosen.
    // Read again each time: an import from the command line may have added children.
    connect(PopupMenu1, &QMenu::aboutToShow, this, [this] {
        if (carnet()) Quijoue1->setEnabled(m_carnet->enfants().size() >= 2);
    });
    brancherParcours();
    connect(&m_exercice, &Exercice::exerciceFini, this, [this](const ExerciceFini& e) {
        oublierHistorique();
        // Not written (a full disk, a folder that cannot be written): kept in
        // memory by the notebook, which tries again at the next chance.
        if (!carnet() || m_carnet->enregistrer(m_enfant, e)) return;
        Carnetdeprogres1->setEnabled(true);
        avertir(Carnet::avisPasEcrit());
    });
}

Carnet* Tprincipale::carnet()
{
    if (!m_ouvrirCarnet) return m_carnet;
    m_carnet = std::exchange(m_ouvrirCarnet, nullptr)();
    if (!m_carnet) return nullptr;
    Carnetdeprogres1->setEnabled(m_carnet->consultable());
    const QList<Enfant> enfants = m_carnet->enfants();
    Quijoue1->setEnabled(enfants.size() >= 2);
    // One child: it plays, with the options it had last time.
    if (!enfants.isEmpty()) appliquerOptions(enfants.first());
    return m_carnet;
}

void Tprincipale::badges(bool montrer)
{
    if (!m_etoiles[0] || !carnet()) return;
    for (QLabel* e : m_etoiles) e->hide();
    if (!montrer) return;
    const auto exe = exercices();
    // The colour is the best result, the fill the mastery (half: played, whole: acquired).
    const QMap<CleExercice, Maitrise> maitrise = maitrises(resultats());
    for (const CaseCarnet& c : m_carnet->grille(m_enfant)) {
        if (c.categorie != m_exercice.typeexe() || c.exercice < 1 || c.exercice > 10) continue;
        KimLabel* l = exe[size_t(c.exercice - 1)];
        if (l->isHidden()) continue;
        QLabel* e = m_etoiles[size_t(c.exercice - 1)];
        e->setPixmap(etoile(k_etoile, couleurRemarque(c.meilleure),
                            remplissage(maitrise.value({c.categorie, c.exercice}, Maitrise::enCours))));
        // Just after the caption, at mid-height: the captions themselves never move.
        e->move(l->x() + l->width() + 1, l->y() + (l->height() - k_etoile) / 2);
        e->raise();
        e->show();
    }
}

bool Tprincipale::montrerQuiJoue()
{
    if (!carnet()) return false;
    if (!std::exchange(m_carnetVerifie, true)) {
        // The full check waits for the reveal, so that the window comes up at once.
        m_carnet->verifier();
        Carnetdeprogres1->setEnabled(m_carnet->consultable());
        Quijoue1->setEnabled(m_carnet->enfants().size() >= 2);
        // In plain words, once the board is shown; the path is in the notebook window.
        avertir(m_carnet->avis());
        if (m_carnet->ouvert() && !m_carnet->cheminAbime().isEmpty()) {
            // A fresh notebook: its only child plays.
            m_enfant = 0;
            if (const QList<Enfant> e = m_carnet->enfants(); !e.isEmpty()) appliquerOptions(e.first());
        }
    }
    const QList<Enfant> enfants = m_carnet->enfants();
    if (enfants.size() < 2) {
        montrerJoueur();
        return false;
    }
    delete quijoue;
    quijoue = new QWidget(this);
    quijoue->setObjectName(QStringLiteral("quijoue"));
    rendreAccessible(quijoue, QAccessible::Grouping, QStringLiteral("Qui joue ?"));
    quijoue->setGeometry(k_zoneQuiJoue);
    auto* v = new QVBoxLayout(quijoue);
    auto* titre = new QLabel(QStringLiteral("Qui joue ?"), quijoue);
    titre->setFont(police("Comic Sans MS", 27, true));
    titre->setStyleSheet(QStringLiteral("color: #000080"));
    titre->setAlignment(Qt::AlignCenter);
    v->addWidget(titre);
    auto* g = new QGridLayout;
    g->setSpacing(k_espace);
    v->addLayout(g);
    v->addStretch();
    // Every name whole: a smaller text, fewer on a row, when names are long or many.
    const QMargins m = v->contentsMargins();
    const int largeur = k_zoneQuiJoue.width() - m.left() - m.right();
    const int hauteur = k_zoneQuiJoue.height() - m.top() - m.bottom() - titre->sizeHint().height() - v->spacing();
    const auto [pixels, colonnes] = tailleNoms(enfants, largeur, hauteur);
    for (int c = 0; c < colonnes; ++c) g->setColumnStretch(c, 1);
    int n = 0;
    for (const Enfant& e : enfants) {
        auto* b = new QPushButton(nomAffiche(e), quijoue);
        b->setObjectName(QStringLiteral("enfant-%1").arg(e.id));
        b->setFont(police("Comic Sans MS", pixels, true));
        b->setMinimumHeight(48);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        b->setCursor(Qt::PointingHandCursor);
        b->setFocusPolicy(Qt::NoFocus);  // keys go to the board and its ring, not to a name
        b->setStyleSheet(k_styleNom);
        const qint64 id = e.id;
        connect(b, &QPushButton::clicked, this, [this, b, id] {
            m_parole.demander(
                Entree::controle, [this, id] { return choisirEnfant(id); }, [b] { return b->isVisible(); });
        });
        g->addWidget(b, n / colonnes, n % colonnes);
        ++n;
    }
    if (joueur) joueur->hide();
    // Only the row and the corners: the screen behind it is put away.
    voireleve(false);
    visuexe(false);
    notevisible(false);
    for (QWidget* w : {static_cast<QWidget*>(mo1), static_cast<QWidget*>(mo2), static_cast<QWidget*>(mo3),
                       static_cast<QWidget*>(Label2), static_cast<QWidget*>(Label1), static_cast<QWidget*>(livre),
                       static_cast<QWidget*>(stop), static_cast<QWidget*>(drap), static_cast<QWidget*>(perrot)})
        w->hide();
    // The flag and the parrot come back with the pupils.
    imgbruit->show();
    imglet->show();
    quijoue->show();
    m_exercice.montrerQuiJoue();
    Update(this);
    return true;
}

void Tprincipale::appliquerOptions(const Enfant& e)
{
    if (m_enfant != e.id) oublierHistorique();
    m_enfant = e.id;
    // Nothing saved: the start values (both off).
    // The switch first: the toggles below keep every option of the child.
    m_acces->setMode(e.contacteur > 0 ? Mode::balayage : Mode::clavier);
    m_acces->setIntervalle(e.defilement > 0 ? e.defilement : Balayage::k_intervalleDefaut);
    Contacteur1->setChecked(m_acces->mode() == Mode::balayage);
    for (QAction* a : Vitesse1->actions()) a->setChecked(a->data().toInt() == m_acces->intervalle());
    if ((e.manuelle > 0) != manuelle) comlettre();
    if ((e.bruitage > 0) != bruitage) combruitage();
}

QCoro::Task<> Tprincipale::choisirEnfant(qint64 id)
{
    if (!carnet()) co_return;
    for (const Enfant& e : m_carnet->enfants())
        if (e.id == id) appliquerOptions(e);
    if (!quijoue || quijoue->isHidden()) co_return;
    quijoue->hide();
    quijoue->deleteLater();
    quijoue = nullptr;
    co_await sonclick();
    drap->show();
    perrot->show();
    voireleve(true);
    Label1->setCaption(k_legendeEleves);
    centrer(Label1);
    Label1->show();
    montrerJoueur();
    m_exercice.retourEleves();
    Update(this);
    co_await lison("eleve", true);
}

void Tprincipale::montrerJoueur()
{
    // Only where there is a choice: one child alone is not named.
    const QList<Enfant> enfants = m_carnet ? m_carnet->enfants() : QList<Enfant>{};
    QString nom;
    for (const Enfant& e : enfants)
        if (e.id == m_enfant) nom = nomAffiche(e);
    if (enfants.size() < 2 || nom.isEmpty() || (quijoue && !quijoue->isHidden())) {
        if (joueur) joueur->hide();
        return;
    }
    if (!joueur) {
        joueur = new QLabel(this);
        joueur->setObjectName(QStringLiteral("joueur"));
        joueur->setAttribute(Qt::WA_TransparentForMouseEvents);
        joueur->setFont(police("Comic Sans MS", 15, true));
        joueur->setStyleSheet(QStringLiteral("color: #000080"));
        joueur->setAlignment(Qt::AlignCenter);
    }
    // Small, in the free band at the top, between the two option pictures.
    joueur->setText(nom);
    joueur->setGeometry(96, 4, 600, joueur->sizeHint().height());
    joueur->show();
}

// Not opened for this: the menu opens the notebook before an option can change.
void Tprincipale::retenirOptions()
{
    if (!m_carnet || !m_enfant) return;
    m_carnet->reglerEnfant(m_enfant, manuelle, bruitage);
    m_carnet->reglerContacteur(m_enfant, m_acces->mode() == Mode::balayage, m_acces->intervalle());
}

void Tprincipale::Quijoue1Click() { montrerQuiJoue(); }

void Tprincipale::Carnetdeprogres1Click()
{
    if (!carnet() || !m_carnet->consultable()) return;
    // Modal for the board, but not waited for here: what it changes is taken
    // into account when it closes.
    // A window of the screen's own, above the board: one belonging to the board
    // itself would be drawn inside it, scaled, under its dancing letter.
    auto* f = new FenetreCarnet(*m_carnet, m_enfant, fenetreHote(this), m_exercice.horloge);
    f->setWindowFlag(Qt::BypassGraphicsProxyWidget);
    f->setAttribute(Qt::WA_DeleteOnClose);
    ouvrirSurEcran(f);
    connect(f, &QDialog::finished, this, [this] {
        // Children may have been added, renamed or removed.
        const QList<Enfant> enfants = m_carnet->enfants();
        Quijoue1->setEnabled(enfants.size() >= 2);
        bool present = false;
        for (const Enfant& e : enfants) present = present || e.id == m_enfant;
        if (!present && !enfants.isEmpty()) m_enfant = enfants.first().id;
        oublierHistorique();
        Carnetdeprogres1->setEnabled(m_carnet->consultable());
        if (!quijoue || quijoue->isHidden()) montrerJoueur();
        if (!choix->isHidden()) {
            badges(true);
            montrerRevision(true);
        }
        marquerSuggestion();
    });
    f->open();
}
