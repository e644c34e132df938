// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as it is stored: every control with its place, size, text,
// font, cursor and hint, created bottom first so that later ones draw on top.
#include "engine/catalogue.h"
#include "principa/fond.h"
#include "principa/legendes.h"
#include "engine/marques.h"
#include "principa/tprincipale.h"
#include "principa/acces.h"
#include "plateforme/accessible.h"
#include "plateforme/plateforme.h"
#include "plateforme/temps.h"

#include <QActionGroup>
#include <QColor>
#include <QLocale>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPointer>

namespace {
const QColor k_marine(0, 0, 128);

KimImage* image(QWidget* w, int x, int y, int larg, int haut, const char* bulle = nullptr, bool main = false,
                bool autoTaille = false)
{
    auto* i = new KimImage(w, QRect(x, y, larg, haut), autoTaille);
    if (bulle) i->setToolTip(QString::fromUtf8(bulle));
    if (main) i->setCursor(Qt::PointingHandCursor);
    return i;
}

// A press on an answer picture or the parrot made while the voice spoke is
// dropped with its release, even one let go after the voice has ended: the press
// was made before the child saw or heard what it would answer.
class AppuisEcartes : public QObject
{
public:
    AppuisEcartes(QObject* parent, const Parole& parole) : QObject(parent), m_parole(parole) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: m_ecarte = m_parole.occupee() ? o : nullptr; return m_ecarte == o;
        case QEvent::MouseButtonRelease:
            if (m_ecarte != o) return false;
            m_ecarte = nullptr;
            return true;
        default: return false;
        }
    }

private:
    const Parole& m_parole;
    QPointer<QObject> m_ecarte;
};
}

void Tprincipale::construireFond()
{
    setWindowTitle(QStringLiteral("Kimbalo"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setFixedSize(792, 573);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(k_murHaut));  // until the background picture is read
    setPalette(pal);
    setAutoFillBackground(true);
    setFont(police("MS Sans Serif", 11));
    imgfond = image(this, 176, 64, 113, 81);
    imgfond->show();
    Timer1 = new QTimer(this);
    Timer1->setInterval(dureeAEchelle(6000));
    Timer1->setSingleShot(true);  // the reveal comes once, even when it waits for the voice
    connect(Timer1, &QTimer::timeout, this,
            [this] { m_parole.demander(Entree::tic, [this] { return Timer1Timer(); }); });
    Timer1->start();  // counts from the window's creation
}

void Tprincipale::construire()
{
    const QFont fLabel1 = policeLabel1();
    const QFont fExe = policeExercice();
    const QFont fChoix = policeChoix();
    const QFont fLabel2 = policePhrase();

    Label1 = new KimLabel(this, {280, 64}, k_legendeEleves, fLabel1, k_marine);
    drap = image(this, 0, 431, 112, 142, "Fin", true);
    perrot = image(this, 708, 431, 84, 142, "Répète la question", true);
    elev1 = image(this, 234, 431, 87, 142, "Exercices sur les syllabes", true);
    mo1 = image(this, 568, 56, k_largeurMot, k_hauteurMot);
    mo2 = image(this, 568, 112, k_largeurMot, k_hauteurMot);
    mo3 = image(this, 568, 176, k_largeurMot, k_hauteurMot);
    livre = image(this, 120, 256, 110, 80, "Continuer le programme", true, true);
    stop = image(this, 536, 240, 110, 110, "Arrêter le programme", true, true);
    KimImage** marques[10] = {&n1, &n2, &n3, &n4, &n5, &n6, &n7, &n8, &n9, &n10};
    const int lm = k_tailleMarque.width(), hm = k_tailleMarque.height();
    for (int k = 0; k < 10; ++k) *marques[k] = image(this, 767, 180 - 12 * k, lm, hm);
    vert = image(this, 760, 216, lm, hm);
    rouge = image(this, 695, 216, lm, hm);
    jaune = image(this, 727, 216, lm, hm);
    auto etiquette = [&](int n, int x, int y) {
        auto* l = new KimLabel(this, {x, y}, legendeExercice(n), fExe, k_marine);
        l->setCursor(Qt::PointingHandCursor);
        return l;
    };
    exe1 = etiquette(1, 44, 152);
    exe2 = etiquette(2, 192, 152);
    exe3 = etiquette(3, 340, 152);
    exe4 = etiquette(4, 488, 152);
    exe5 = etiquette(5, 636, 152);
    exe10 = etiquette(10, 636, 192);
    exe9 = etiquette(9, 488, 192);
    exe8 = etiquette(8, 340, 192);
    exe7 = etiquette(7, 192, 192);
    exe6 = etiquette(6, 44, 192);
    elev2 = image(this, 322, 431, 87, 142, "Exercices sur les petits mots", true);
    choix = new KimLabel(this, {360, 240}, k_legendeChoix, fChoix, Qt::white);
    choix->setContour(k_marine);
    fleche = image(this, 328, 264, 108, 108, "Retour au choix du type d'exercice", true, true);
    elev0 = image(this, 146, 431, 87, 142, "Exercices sur les lettres", true);
    elev3 = image(this, 410, 431, 87, 142, "Exercices sur les mots (I)", true);
    elev4 = image(this, 498, 431, 87, 142, "Exercices sur les mots (II)", true);
    elev5 = image(this, 586, 431, 87, 142, "Exercices sur les phrases à compléter", true);
    Label2 = new KimLabel(this, {320, 112}, k_legendePhrase, fLabel2, k_marine);
    imgbruit = image(this, 0, 0, 84, 66, "Bruitage (marche/arrêt)", true);
    imglet = image(this, 708, 0, 84, 66, "Choix de la police");
    Lettre = image(this, 10, 248, 105, 105, nullptr, false, true);

    // Pictures stored with the layout.
    const char* eleves[6] = {"elev0", "elev1", "elev2", "elev3", "elev4", "elev5"};
    for (int k = 0; k < 6; ++k)
        this->eleves()[size_t(k)]->chargerRessource(QStringLiteral(":/art/%1.gif").arg(QLatin1String(eleves[k])));
    drap->chargerRessource(QStringLiteral(":/art/drap.gif"));
    perrot->chargerRessource(QStringLiteral(":/art/perrot.gif"));
    livre->chargerRessource(QStringLiteral(":/art/livre.gif"));
    stop->chargerRessource(QStringLiteral(":/art/stop.gif"));
    fleche->chargerRessource(QStringLiteral(":/art/fleche.gif"));
    vert->chargerRessource(QStringLiteral(":/art/vert.bmp"));
    jaune->chargerRessource(QStringLiteral(":/art/jaune.bmp"));
    rouge->chargerRessource(QStringLiteral(":/art/rouge.bmp"));

    // What a screen reader says of each control: its hint, its caption, and for
    // the answer pictures their place only, never their word.
    auto bouton = [](QWidget* w) { rendreAccessible(w, QAccessible::Button, w->toolTip()); };
    for (QWidget* w : std::initializer_list<QWidget*>{drap, perrot, livre, stop, fleche, imgbruit, imglet}) bouton(w);
    for (KimImage* e : this->eleves()) bouton(e);
    for (KimLabel* e : exercices()) rendreAccessible(e, QAccessible::Button, e->caption());
    for (int k = 0; k < 3; ++k)
        rendreAccessible(mots()[size_t(k)], QAccessible::Button, QStringLiteral("Réponse %1").arg(k + 1));
    for (int k = 0; k < 10; ++k)
        rendreAccessible(notes()[size_t(k)], QAccessible::Graphic, QStringLiteral("Marque %1").arg(k + 1));
    rendreAccessible(vert, QAccessible::Graphic, QStringLiteral("Marque verte"));
    rendreAccessible(jaune, QAccessible::Graphic, QStringLiteral("Marque jaune"));
    rendreAccessible(rouge, QAccessible::Graphic, QStringLiteral("Marque rouge"));
    rendreAccessible(imgfond, QAccessible::Graphic, QStringLiteral("Tableau"));
    rendreAccessible(Lettre, QAccessible::Graphic, QStringLiteral("Lettre dansante"));

    // A real popup at the screen's own size, not drawn inside the scaled board:
    // marked so before it is the board's, since a window given to a board already
    // in its frame is taken into the frame's scene there and then, and drawn
    // scaled, running off the screen's bottom.
    PopupMenu1 = new QMenu;
    PopupMenu1->setParent(this, PopupMenu1->windowFlags() | Qt::BypassGraphicsProxyWidget);
    Avecsonslorsdesclicks1 = PopupMenu1->addAction(QStringLiteral("Avec sons lors des &clicks"));
    Affichageencrituremanuelle1 = PopupMenu1->addAction(QStringLiteral("Affichage en écriture &manuelle"));
    Aveclettresdansantes1 = PopupMenu1->addAction(QStringLiteral("Avec lettres ou chiffres &dansants"));
    PleinEcran1 = PopupMenu1->addAction(QStringLiteral("&Plein écran"));
    Contacteur1 = PopupMenu1->addAction(QStringLiteral("Jeu avec un &seul contacteur"));
    Contacteur1->setCheckable(true);
    Vitesse1 = PopupMenu1->addMenu(QStringLiteral("&Vitesse du défilement"));
    Vitesse1->setWindowFlag(Qt::BypassGraphicsProxyWidget);
    auto* vitesses = new QActionGroup(Vitesse1);
    for (int ms : {500, 1000, 1500, 2000, 3000, 4000, 5000}) {
        QAction* a = Vitesse1->addAction(QStringLiteral("%1 s").arg(QLocale(QLocale::French).toString(ms / 1000.0)));
        a->setCheckable(true);
        a->setData(ms);
        a->setChecked(ms == Balayage::k_intervalleDefaut);
        vitesses->addAction(a);
    }
    N11 = PopupMenu1->addSeparator();
    Apropos1 = PopupMenu1->addAction(QStringLiteral("&A propos..."));
    for (QAction* a : {Avecsonslorsdesclicks1, Affichageencrituremanuelle1, Aveclettresdansantes1, PleinEcran1})
        a->setCheckable(true);
    Aveclettresdansantes1->setChecked(true);
    // A widget never shown still waits for its first move and resize. Drawing the
    // board in full screen sends its children theirs, and the menus would then
    // measure their items there, reading the fonts at the first frame. A popup
    // moves and sizes its menu anyway when it opens.
    for (QMenu* m : {PopupMenu1, Vitesse1}) {
        m->setAttribute(Qt::WA_PendingMoveEvent, false);
        m->setAttribute(Qt::WA_PendingResizeEvent, false);
    }
}

void Tprincipale::relier()
{
    // Each control with its handler and its kind of input (engine/parole.h says
    // what becomes of it while the voice speaks). A deferred click acts only if
    // its control is still shown then.
    auto lier = [this](auto* controle, QCoro::Task<> (Tprincipale::*handler)(), Entree entree) {
        connect(controle, &std::remove_pointer_t<decltype(controle)>::clic, this, [this, controle, handler, entree] {
            m_parole.demander(
                entree, [this, handler] { return (this->*handler)(); }, [controle] { return controle->isVisible(); });
        });
    };
    auto option = [this](KimImage* controle, void (Tprincipale::*handler)()) {
        connect(controle, &KimImage::clic, this, [this, controle, handler] {
            m_parole.demander(
                Entree::controle, [this, handler] { return sansAttente([this, handler] { (this->*handler)(); }); },
                [controle] { return controle->isVisible(); });
        });
    };
    lier(drap, &Tprincipale::drapClick, Entree::controle);
    lier(perrot, &Tprincipale::perrotClick, Entree::perroquet);
    lier(livre, &Tprincipale::livreClick, Entree::controle);
    lier(stop, &Tprincipale::stopClick, Entree::controle);
    lier(fleche, &Tprincipale::flecheClick, Entree::controle);
    lier(elev0, &Tprincipale::elev0Click, Entree::controle);
    lier(elev1, &Tprincipale::elev1Click, Entree::controle);
    lier(elev2, &Tprincipale::elev2Click, Entree::controle);
    lier(elev3, &Tprincipale::elev3Click, Entree::controle);
    lier(elev4, &Tprincipale::elev4Click, Entree::controle);
    lier(elev5, &Tprincipale::elev5Click, Entree::controle);
    lier(exe1, &Tprincipale::exe1Click, Entree::controle);
    lier(exe2, &Tprincipale::exe2Click, Entree::controle);
    lier(exe3, &Tprincipale::exe3Click, Entree::controle);
    lier(exe4, &Tprincipale::exe4Click, Entree::controle);
    lier(exe5, &Tprincipale::exe5Click, Entree::controle);
    lier(exe6, &Tprincipale::exe6Click, Entree::controle);
    lier(exe7, &Tprincipale::exe7Click, Entree::controle);
    lier(exe8, &Tprincipale::exe8Click, Entree::controle);
    lier(exe9, &Tprincipale::exe9Click, Entree::controle);
    lier(exe10, &Tprincipale::exe10Click, Entree::controle);
    lier(mo1, &Tprincipale::mo1click, Entree::reponse);
    lier(mo2, &Tprincipale::mo2click, Entree::reponse);
    lier(mo3, &Tprincipale::mo3click, Entree::reponse);
    option(imgbruit, &Tprincipale::imgbruitclick);
    option(imglet, &Tprincipale::imgletclick);
    auto* ecartes = new AppuisEcartes(this, m_parole);
    for (QWidget* c : std::initializer_list<QWidget*>{mo1, mo2, mo3, perrot}) c->installEventFilter(ecartes);
    auto menu = [this](QAction* a, void (Tprincipale::*handler)()) {
        connect(a, &QAction::triggered, this, [this, handler] {
            m_parole.demander(Entree::menu,
                              [this, handler] { return sansAttente([this, handler] { (this->*handler)(); }); });
        });
    };
    menu(Avecsonslorsdesclicks1, &Tprincipale::Avecsonslorsdesclicks1Click);
    menu(Affichageencrituremanuelle1, &Tprincipale::Affichageencrituremanuelle1Click);
    menu(Aveclettresdansantes1, &Tprincipale::Aveclettresdansantes1Click);
    menu(PleinEcran1, &Tprincipale::PleinEcran1Click);
    menu(Contacteur1, &Tprincipale::Contacteur1Click);
    for (QAction* a : Vitesse1->actions()) {
        connect(a, &QAction::triggered, this, [this, a] {
            const int ms = a->data().toInt();
            m_parole.demander(Entree::menu, [this, ms] { return sansAttente([this, ms] { vitesseChoisie(ms); }); });
        });
    }
    m_acces = new AccesPlanche(*this);
    menu(Apropos1, &Tprincipale::Apropos1Click);
}

void Tprincipale::contextMenuEvent(QContextMenuEvent* e) { ouvrirMenu(e->globalPos()); }

void Tprincipale::ouvrirMenu(QPoint ou)
{
    if (!PopupMenu1) return;
    m_parole.demander(Entree::menu, [this, ou] {
        return sansAttente([this, ou] {
            // Placed by hand, whole on the screen under the click: a menu opened from
            // the board in full screen would otherwise run off the bottom of the screen.
            PopupMenu1->ensurePolished();
            PopupMenu1->popup(placerSurEcran(ou, PopupMenu1->sizeHint()));
        });
    });
}
