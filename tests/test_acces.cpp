// SPDX-License-Identifier: GPL-3.0-or-later
// The board played without a mouse: the rules (order of the choices, keys,
// input during speech, scanning) as tables, then the real window driven by keys:
// the ring's order on each screen, Enter doing what a click does on every
// control, the other keys doing nothing, keys while the voice speaks, no word of
// an answer said while the ring moves, the one switch, what a screen reader reads.
#include "commun.h"

#include "acces/acces.h"
#include "carnet/carnet.h"
#include "carnet/fenetrecarnet.h"
#include "plateforme/cadre.h"
#include "principa/acces.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QTableWidget>
#include <QMenu>
#include <QPushButton>
#include <QSet>

namespace {
QString nomChoix(const Choix& c)
{
    static const char* const noms[] = {"eleve",     "exercice", "revision", "fleche", "nom",      "reponse",
                                       "perroquet", "drapeau",  "livre",    "stop",   "bruitage", "police"};
    const QString n = QString::fromLatin1(noms[int(c.cible)]);
    switch (c.cible) {
    case Cible::eleve:
    case Cible::exercice:
    case Cible::nom:
    case Cible::reponse: return n + QString::number(c.rang);
    default: return n;
    }
}

QString texte(const QList<Choix>& l)
{
    QStringList r;
    for (const Choix& c : l) r << nomChoix(c);
    return r.join(QLatin1Char(' '));
}

void touche(Tprincipale& w, Qt::Key k, Qt::KeyboardModifiers m = {}) { QTest::keyClick(&w, k, m); }

// The screens a test starts from.
enum class Depart { eleves, exercices2, exercices5, exercice, pause, quiJoue };
}  // namespace
Q_DECLARE_METATYPE(Depart)
namespace {

// One content folder for every board a test makes: each starts afresh, with
// the same draws.
struct Planche
{
    Banc banc;
    std::unique_ptr<QTemporaryDir> dossier;
    std::unique_ptr<Carnet> carnet;

    ~Planche() { banc.p.reset(); }  // the notebook outlives the board that writes to it
    Tprincipale& aller(Depart d)
    {
        banc.p.reset();
        carnet.reset();
        dossier.reset();
        banc.hasard.suite.clear();
        banc.hasard.gen.seed(12345);
        banc.lecteur.retenir = false;
        banc.erreurs.clear();
        Tprincipale& w = banc.creer();
        if (d == Depart::quiJoue) {
            dossier = std::make_unique<QTemporaryDir>();
            carnet = std::make_unique<Carnet>(dossier->path());
            carnet->ajouterEnfant(QStringLiteral("Léa"));
            w.brancherCarnet(carnet.get());
        }
        w.show();
        w.premier = false;
        w.dansantes = false;
        w.Timer1Timer();
        switch (d) {
        case Depart::eleves:
        case Depart::quiJoue: break;
        case Depart::exercices2: Banc::cliquer(w.elev2); break;
        case Depart::exercices5: Banc::cliquer(w.elev5); break;
        case Depart::exercice:
            Banc::cliquer(w.elev2);
            Banc::cliquer(w.exe3);
            break;
        case Depart::pause: Banc::cliquer(w.drap); break;
        }
        banc.lecteur.joues.clear();
        return w;
    }
};

// What a test compares after a key and after a click.
QString etat(Tprincipale& w, const LecteurEnregistreur& l)
{
    QStringList j;
    for (const QByteArray& s : l.joues) j << QString::fromLatin1(s);
    return QStringLiteral("écran %1, catégorie %2, exercice %3, item %4, erreurs %5, bruitage %6, écriture %7, "
                          "ouverte %8, joués %9")
        .arg(int(w.exercice().ecran()))
        .arg(w.exercice().typeexe())
        .arg(w.exercice().numexe())
        .arg(w.exercice().numitem())
        .arg(w.exercice().erreurs())
        .arg(w.bruitage)
        .arg(w.manuelle)
        .arg(w.isVisible())
        .arg(j.join(QLatin1Char(',')));
}

void departs()
{
    QTest::addColumn<Depart>("depart");
    QTest::newRow("élèves") << Depart::eleves;
    QTest::newRow("exercices des petits mots") << Depart::exercices2;
    QTest::newRow("exercices des phrases") << Depart::exercices5;
    QTest::newRow("exercice") << Depart::exercice;
    QTest::newRow("pause") << Depart::pause;
    QTest::newRow("qui joue") << Depart::quiJoue;
}
}  // namespace

class TestAcces : public QObject
{
    Q_OBJECT
private slots:
    // ---- The rules ----

    void ordre_data()
    {
        QTest::addColumn<int>("ecran");
        QTest::addColumn<int>("noms");
        QTest::addColumn<QString>("cache");  // choices not shown
        QTest::addColumn<QString>("attendu");
        QTest::newRow("élèves") << int(Ecran::eleves) << 0 << ""
                                << "eleve0 eleve1 eleve2 eleve3 eleve4 eleve5 perroquet drapeau bruitage police";
        QTest::newRow("exercices, révision montrée")
            << int(Ecran::exercices) << 0 << ""
            << "exercice1 exercice2 exercice3 exercice4 exercice5 exercice6 exercice7 exercice8 exercice9 exercice10 "
               "revision fleche perroquet drapeau bruitage police";
        QTest::newRow("phrases, sans révision")
            << int(Ecran::exercices) << 0 << "exercice6 exercice7 exercice8 exercice9 exercice10 revision"
            << "exercice1 exercice2 exercice3 exercice4 exercice5 fleche perroquet drapeau bruitage police";
        QTest::newRow("exercice") << int(Ecran::exercice) << 0 << ""
                                  << "reponse0 reponse1 reponse2 perroquet drapeau bruitage police";
        QTest::newRow("pause") << int(Ecran::pause) << 0 << "perroquet drapeau police"
                               << "livre stop bruitage";
        QTest::newRow("qui joue, trois noms") << int(Ecran::quiJoue) << 3 << "perroquet drapeau"
                                              << "nom0 nom1 nom2 bruitage police";
        QTest::newRow("rien de montré") << int(Ecran::eleves) << 0
                                        << "eleve0 eleve1 eleve2 eleve3 eleve4 eleve5 perroquet drapeau bruitage police"
                                        << "";
    }
    void ordre()
    {
        QFETCH(int, ecran);
        QFETCH(int, noms);
        QFETCH(QString, cache);
        QFETCH(QString, attendu);
        const QStringList caches = cache.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QList<Choix> l =
            ordreDesChoix(Ecran(ecran), noms, [&](const Choix& c) { return !caches.contains(nomChoix(c)); });
        QCOMPARE(texte(l), attendu);
    }

    void touches_data()
    {
        QTest::addColumn<int>("touche");
        QTest::addColumn<bool>("majuscule");
        QTest::addColumn<int>("clavier");
        QTest::addColumn<int>("balayage");
        auto ligne = [](const char* nom, int t, bool m, Action c, Action b) {
            QTest::newRow(nom) << t << m << int(c) << int(b);
        };
        ligne("espace", Qt::Key_Space, false, Action::suivant, Action::choisir);
        ligne("tab", Qt::Key_Tab, false, Action::suivant, Action::suivant);
        ligne("maj+tab", Qt::Key_Tab, true, Action::precedent, Action::precedent);
        ligne("backtab", Qt::Key_Backtab, true, Action::precedent, Action::precedent);
        ligne("droite", Qt::Key_Right, false, Action::suivant, Action::suivant);
        ligne("bas", Qt::Key_Down, false, Action::suivant, Action::suivant);
        ligne("gauche", Qt::Key_Left, false, Action::precedent, Action::precedent);
        ligne("haut", Qt::Key_Up, false, Action::precedent, Action::precedent);
        ligne("entrée", Qt::Key_Return, false, Action::choisir, Action::choisir);
        ligne("entrée du pavé", Qt::Key_Enter, false, Action::choisir, Action::choisir);
        ligne("menu", Qt::Key_Menu, false, Action::menu, Action::menu);
        ligne("échap", Qt::Key_Escape, false, Action::rien, Action::rien);
        ligne("F11", Qt::Key_F11, false, Action::rien, Action::rien);
        ligne("F4", Qt::Key_F4, false, Action::rien, Action::rien);
        ligne("q", Qt::Key_Q, false, Action::rien, Action::rien);
        ligne("A", Qt::Key_A, true, Action::rien, Action::rien);
    }
    void touches()
    {
        QFETCH(int, touche);
        QFETCH(bool, majuscule);
        QFETCH(int, clavier);
        QFETCH(int, balayage);
        QCOMPARE(int(actionPour(touche, majuscule, Mode::clavier)), clavier);
        QCOMPARE(int(actionPour(touche, majuscule, Mode::balayage)), balayage);
    }

    void pendant_la_voix_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("ecran");
        QTest::addColumn<bool>("parle");
        QTest::addColumn<bool>("recevable");
        QTest::newRow("déplacement sur les réponses") << int(Action::suivant) << int(Ecran::exercice) << true << false;
        QTest::newRow("retour sur les réponses") << int(Action::precedent) << int(Ecran::exercice) << true << false;
        // Chosen: the click's own policy drops it on an answer or the parrot.
        QTest::newRow("choix pendant l'item") << int(Action::choisir) << int(Ecran::exercice) << true << true;
        QTest::newRow("déplacement sur les élèves") << int(Action::suivant) << int(Ecran::eleves) << true << true;
        QTest::newRow("réponses, voix muette") << int(Action::suivant) << int(Ecran::exercice) << false << true;
        QTest::newRow("autre touche") << int(Action::rien) << int(Ecran::eleves) << false << false;
    }
    void pendant_la_voix()
    {
        QFETCH(int, action);
        QFETCH(int, ecran);
        QFETCH(bool, parle);
        QFETCH(bool, recevable);
        QCOMPARE(toucheRecevable(Action(action), Ecran(ecran), parle), recevable);
    }

    void surbrillance()
    {
        const QList<Choix> trois = {{Cible::reponse, 0}, {Cible::reponse, 1}, {Cible::reponse, 2}};
        Surbrillance s;
        QCOMPARE(s.courant(trois), trois[0]);
        s.precedent(trois);
        QCOMPARE(s.courant(trois), trois[2]);  // round from the first to the last
        s.suivant(trois);
        QCOMPARE(s.courant(trois), trois[0]);
        s.suivant(trois);
        QCOMPARE(s.courant(trois), trois[1]);
        // The choice it was on is gone: the first one of what is shown.
        const QList<Choix> autres = {{Cible::livre}, {Cible::stop}};
        QCOMPARE(s.courant(autres), autres[0]);
        QCOMPARE(s.courant({}), Choix{});
        s.premier();
        QCOMPARE(s.courant(trois), trois[0]);
    }

    void balayage()
    {
        Balayage b;
        QVERIFY(!b.tic(4));  // not started: never moves
        b.relancer();
        QVERIFY(b.enMarche(false));
        QVERIFY(!b.enMarche(true));  // waits while the voice speaks
        for (int k = 0; k < 3 * 4 - 1; ++k) QVERIFY2(b.tic(4) && b.actif(), qPrintable(QString::number(k)));
        QVERIFY(b.tic(4));  // the last step of the third round, back where it started
        QVERIFY(!b.actif());
        QVERIFY(!b.tic(4));
        b.relancer();
        for (int k = 0; k < 5; ++k) b.tic(4);
        b.relancer();  // a press counts afresh
        for (int k = 0; k < 11; ++k) QVERIFY(b.tic(4));
        QVERIFY(b.actif());
        QCOMPARE(Balayage::borner(100), Balayage::k_intervalleMin);
        QCOMPARE(Balayage::borner(9000), Balayage::k_intervalleMax);
        QCOMPARE(Balayage::borner(2000), 2000);
    }

    // ---- The window ----

    // The ring is nowhere until a key is pressed: a child with a mouse sees the board as ever.
    void anneau_au_premier_appui()
    {
        Planche p;
        Tprincipale& w = p.aller(Depart::eleves);
        QVERIFY(!w.acces()->anneauMontre());
        QVERIFY(w.acces()->anneau()->isHidden());
        touche(w, Qt::Key_Space);
        QVERIFY(w.acces()->anneau()->isVisible());
        QCOMPARE(w.acces()->courant(), (Choix{Cible::eleve, 0}));
        // Drawn around the first pupil, on top of every control.
        const QImage img = w.grab().toImage();
        const QRect r = w.elev0->geometry();
        QCOMPARE(img.pixelColor(r.left() - Anneau::k_ecart - Anneau::k_epaisseur / 2 - 2, r.center().y()),
                 QColor(0, 0, 128));
        QVERIFY(p.banc.lecteur.joues.isEmpty());
    }

    // Space, Tab, right and down go through every choice shown, in order, and
    // round to the first; Shift+Tab, left and up go back.
    void ordre_a_l_ecran_data() { departs(); }
    void ordre_a_l_ecran()
    {
        QFETCH(Depart, depart);
        Planche p;
        Tprincipale& w = p.aller(depart);
        const QList<Choix> ordre = w.acces()->ordre();
        QVERIFY(ordre.size() >= 3);
        for (const Choix& c : ordre) QVERIFY2(w.acces()->controle(c)->isVisible(), qPrintable(nomChoix(c)));
        touche(w, Qt::Key_Space);
        const Qt::Key avant[] = {Qt::Key_Space, Qt::Key_Tab, Qt::Key_Right, Qt::Key_Down};
        for (qsizetype k = 0; k <= ordre.size(); ++k) {
            QCOMPARE(nomChoix(w.acces()->courant()), nomChoix(ordre[k % ordre.size()]));
            touche(w, avant[k % 4]);
        }
        QCOMPARE(w.acces()->courant(), ordre[1]);
        touche(w, Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(w.acces()->courant(), ordre[0]);
        touche(w, Qt::Key_Left);
        QCOMPARE(w.acces()->courant(), ordre.last());
        touche(w, Qt::Key_Up);
        QCOMPARE(w.acces()->courant(), ordre[ordre.size() - 2]);
        QVERIFY(p.banc.lecteur.joues.isEmpty());  // click sounds off: no step either
        QVERIFY(p.banc.erreurs.isEmpty());
    }

    // Enter on each control of each screen does what a click on it does.
    void entree_comme_un_clic_data() { departs(); }
    void entree_comme_un_clic()
    {
        QFETCH(Depart, depart);
        Planche p;
        const qsizetype n = p.aller(depart).acces()->ordre().size();
        for (qsizetype i = 0; i < n; ++i) {
            // One board clicked, another played by keys, from the same start and the same draws.
            Tprincipale& wc = p.aller(depart);
            const Choix c = wc.acces()->ordre()[i];
            QTest::mouseClick(wc.acces()->controle(c), Qt::LeftButton);
            QVERIFY2(!p.banc.lecteur.joues.isEmpty() || c.cible == Cible::bruitage || c.cible == Cible::police ||
                         c.cible == Cible::stop,
                     qPrintable(nomChoix(c)));
            const QString parClic = etat(wc, p.banc.lecteur);
            QVERIFY(p.banc.erreurs.isEmpty());
            Tprincipale& wk = p.aller(depart);
            touche(wk, Qt::Key_Space);
            for (qsizetype k = 0; k < i; ++k) touche(wk, Qt::Key_Space);
            QCOMPARE(wk.acces()->courant(), c);
            touche(wk, Qt::Key_Return);
            QCOMPARE(etat(wk, p.banc.lecteur), parClic);
            QVERIFY(p.banc.erreurs.isEmpty());
        }
    }

    // In full screen the keys reach the board through its frame: Tab moves the
    // ring, not the focus; a stray key leaves full screen alone.
    void par_le_cadre()
    {
        Planche p;
        Tprincipale& w = p.aller(Depart::eleves);
        auto cadre = encadrer(&w, [&w] { return w.imgfond->image(); });
        cadre->show();
        cadre->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(cadre.get()));
        cadre->setPleinEcran(true);
        QWidget* cible = QApplication::focusWidget() ? QApplication::focusWidget() : cadre.get();
        QTest::keyClick(cible, Qt::Key_Space);
        QVERIFY(w.acces()->anneauMontre());
        QTest::keyClick(cible, Qt::Key_Tab);
        QTest::keyClick(cible, Qt::Key_Tab);
        QCOMPARE(w.acces()->courant(), (Choix{Cible::eleve, 2}));
        QTest::keyClick(cible, Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(w.acces()->courant(), (Choix{Cible::eleve, 1}));
        for (Qt::Key k : {Qt::Key_Escape, Qt::Key_F11, Qt::Key_Q}) QTest::keyClick(cible, k);
        QVERIFY(cadre->pleinEcran());
        QVERIFY(cadre->isVisible());
        QTest::keyClick(cible, Qt::Key_Return);
        QCOMPARE(w.exercice().ecran(), Ecran::exercices);
        QCOMPARE(w.exercice().typeexe(), quint16(1));
        // The Menu key opens the menu; its keys are then the menu's, also when it
        // is drawn in the scene: « p » leaves full screen.
        QTest::keyClick(cible, Qt::Key_Menu);
        QTRY_VERIFY(w.PopupMenu1->isVisible());
        QTest::keyClick(cadre->windowHandle(), Qt::Key_P);
        QTRY_VERIFY(!cadre->pleinEcran());
        QVERIFY(!w.PopupMenu1->isVisible());
        cadre.reset();
    }

    // A child mashing the keyboard: nothing moves, nothing is said, the board stays.
    void autres_touches_data()
    {
        QTest::addColumn<int>("touche");
        QTest::addColumn<int>("modificateurs");
        QTest::newRow("échap") << int(Qt::Key_Escape) << 0;
        QTest::newRow("F11") << int(Qt::Key_F11) << 0;
        QTest::newRow("alt+F4") << int(Qt::Key_F4) << int(Qt::AltModifier);
        QTest::newRow("ctrl+q") << int(Qt::Key_Q) << int(Qt::ControlModifier);
        QTest::newRow("ctrl+w") << int(Qt::Key_W) << int(Qt::ControlModifier);
        QTest::newRow("lettre") << int(Qt::Key_M) << 0;
        QTest::newRow("alt+lettre du menu") << int(Qt::Key_C) << int(Qt::AltModifier);
        QTest::newRow("chiffre") << int(Qt::Key_3) << 0;
    }
    void autres_touches()
    {
        QFETCH(int, touche);
        QFETCH(int, modificateurs);
        Planche p;
        Tprincipale& w = p.aller(Depart::exercice);
        ::touche(w, Qt::Key_Space);
        ::touche(w, Qt::Key_Space);
        const QString avant = etat(w, p.banc.lecteur);
        const Choix ou = w.acces()->courant();
        for (int k = 0; k < 3; ++k) QTest::keyClick(&w, Qt::Key(touche), Qt::KeyboardModifiers(modificateurs));
        QCOMPARE(etat(w, p.banc.lecteur), avant);
        QCOMPARE(w.acces()->courant(), ou);
        QVERIFY(w.isVisible());
        QVERIFY(!w.PopupMenu1->isVisible());
    }

    // A stray key before any other shows no ring: the ring comes with a key that moves it.
    void premiere_touche_perdue_data() { autres_touches_data(); }
    void premiere_touche_perdue()
    {
        QFETCH(int, touche);
        QFETCH(int, modificateurs);
        Planche p;
        Tprincipale& w = p.aller(Depart::eleves);
        QTest::keyClick(&w, Qt::Key(touche), Qt::KeyboardModifiers(modificateurs));
        QVERIFY(!w.acces()->anneauMontre());
    }

    // While the item is said, a key moves nothing and chooses nothing among the
    // answer pictures; the next key after the voice does.
    void touches_pendant_l_item()
    {
        Planche p;
        Tprincipale& w = p.aller(Depart::eleves);
        touche(w, Qt::Key_Space);
        Banc::cliquer(w.elev2);
        p.banc.lecteur.retenir = true;
        Banc::cliquer(w.exe3);
        QVERIFY(p.banc.lecteur.parle());
        QCOMPARE(w.acces()->courant(), (Choix{Cible::reponse, 0}));
        for (Qt::Key k : {Qt::Key_Space, Qt::Key_Right, Qt::Key_Tab, Qt::Key_Return, Qt::Key_Enter}) touche(w, k);
        QCOMPARE(w.acces()->courant(), (Choix{Cible::reponse, 0}));
        for (int k = 0; k < 100 && p.banc.lecteur.parle(); ++k) p.banc.lecteur.liberer();
        QCOMPARE(w.exercice().erreurs(), quint16(0));
        QCOMPARE(w.exercice().numitem(), quint16(1));
        p.banc.lecteur.retenir = false;
        p.banc.lecteur.joues.clear();
        const quint16 bonne = w.exercice().bonne();
        for (quint16 k = 0; k < bonne; ++k) touche(w, Qt::Key_Right);
        touche(w, Qt::Key_Return);
        QCOMPARE(w.exercice().numitem(), quint16(2));
        // The next item: back on the first answer picture.
        QCOMPARE(w.acces()->courant(), (Choix{Cible::reponse, 0}));
    }

    // Elsewhere a key chosen while the voice speaks waits, as a click does.
    void choix_differe_sur_les_eleves()
    {
        Planche p;
        Tprincipale& w = p.aller(Depart::eleves);
        p.banc.lecteur.retenir = true;
        Banc::cliquer(w.perrot);  // "eleve" again, held
        QVERIFY(p.banc.lecteur.parle());
        touche(w, Qt::Key_Space);
        touche(w, Qt::Key_Space);
        QCOMPARE(w.acces()->courant(), (Choix{Cible::eleve, 1}));
        touche(w, Qt::Key_Return);
        QCOMPARE(w.exercice().ecran(), Ecran::eleves);
        p.banc.lecteur.liberer();
        QCOMPARE(w.exercice().ecran(), Ecran::exercices);
        QCOMPARE(w.exercice().typeexe(), quint16(1));
    }

    // A wrong answer leaves the ring where it is.
    void reste_apres_une_faute()
    {
        Planche p;
        Tprincipale& w = p.aller(Depart::exercice);
        touche(w, Qt::Key_Space);
        const quint16 faux = w.exercice().bonne() == 2 ? 1 : 2;
        for (quint16 k = 0; k < faux; ++k) touche(w, Qt::Key_Space);
        touche(w, Qt::Key_Return);
        QCOMPARE(w.exercice().erreurs(), quint16(1));
        QCOMPARE(w.acces()->courant(), (Choix{Cible::reponse, int(faux)}));
    }

    // Over the answer pictures the ring says no word: a soft step, with the
    // click sounds only, and never over the voice.
    void pas_sans_le_mot_data()
    {
        QTest::addColumn<bool>("bruitage");
        QTest::newRow("bruitage") << true;
        QTest::newRow("sans bruitage") << false;
    }
    void pas_sans_le_mot()
    {
        QFETCH(bool, bruitage);
        Planche p;
        p.banc.contenu.son("pasdoux");
        Tprincipale& w = p.aller(Depart::exercice);
        if (bruitage) w.combruitage();
        touche(w, Qt::Key_Space);
        for (int k = 0; k < 14; ++k) touche(w, k % 2 ? Qt::Key_Space : Qt::Key_Left);
        for (int k = 0; k < 6; ++k) touche(w, Qt::Key_Space);
        const QList<QByteArray> attendu(bruitage ? 20 : 0, QByteArray("sons\\pasdoux.mp3"));
        QCOMPARE(p.banc.lecteur.joues, attendu);
        QVERIFY(p.banc.erreurs.isEmpty());
        // The parrot asks the item again, as with the mouse.
        p.banc.lecteur.joues.clear();
        while (w.acces()->courant().cible != Cible::perroquet) touche(w, Qt::Key_Space);
        p.banc.lecteur.joues.clear();
        touche(w, Qt::Key_Return);
        QVERIFY(p.banc.lecteur.joues.contains(QByteArray("sons\\clique.mp3")));
    }

    // The Menu key opens the options menu, as a right click does.
    void touche_menu()
    {
        Planche p;
        Tprincipale& w = p.aller(Depart::exercices2);
        touche(w, Qt::Key_Menu);
        QTRY_VERIFY(w.PopupMenu1->isVisible());
        w.PopupMenu1->close();
        QVERIFY(p.banc.lecteur.joues.isEmpty());
    }

    // One switch: the ring moves by itself, waits while the voice speaks, never
    // chooses, stops after three rounds; Space starts it again, then chooses.
    void un_contacteur()
    {
        Planche p;
        p.banc.contenu.son("pasdoux");
        Tprincipale& w = p.aller(Depart::eleves);
        AccesPlanche& a = *w.acces();
        QVERIFY(!a.balaye());
        w.Contacteur1->trigger();
        QCOMPARE(a.mode(), Mode::balayage);
        QVERIFY(a.anneauMontre());
        QVERIFY(a.balaye());
        QCOMPARE(a.intervalle(), 1500);
        const qsizetype n = a.ordre().size();
        for (qsizetype k = 1; k < 3 * n; ++k) {
            a.tic();
            QCOMPARE(a.courant(), a.ordre()[k % n]);
            QVERIFY(a.balaye());
        }
        a.tic();
        QCOMPARE(a.courant(), a.ordre()[0]);
        QVERIFY(!a.balaye());  // idle: no timer
        QCOMPARE(w.exercice().ecran(), Ecran::eleves);
        QVERIFY(p.banc.lecteur.joues.isEmpty());  // never chose, never spoke
        // Space starts it again and chooses nothing.
        touche(w, Qt::Key_Space);
        QVERIFY(a.balaye());
        QCOMPARE(w.exercice().ecran(), Ecran::eleves);
        a.tic();
        a.tic();
        QCOMPARE(a.courant(), (Choix{Cible::eleve, 2}));
        p.banc.lecteur.retenir = true;
        touche(w, Qt::Key_Space);  // chooses the third pupil
        QCOMPARE(w.exercice().ecran(), Ecran::exercices);
        QVERIFY(p.banc.lecteur.parle());
        QVERIFY(!a.balaye());  // waits for "choiexe"
        p.banc.lecteur.liberer();
        QVERIFY(a.balaye());
        QCOMPARE(a.courant(), (Choix{Cible::exercice, 1}));
        // Enter chooses too; with click sounds on, each step is heard.
        w.combruitage();
        p.banc.lecteur.retenir = false;
        p.banc.lecteur.joues.clear();
        a.tic();
        QCOMPARE(p.banc.lecteur.joues, QList<QByteArray>{QByteArray("sons\\pasdoux.mp3")});
        touche(w, Qt::Key_Return);
        QCOMPARE(w.exercice().ecran(), Ecran::exercice);
        QCOMPARE(w.exercice().numexe(), quint16(2));
        QCOMPARE(a.courant(), (Choix{Cible::reponse, 0}));
        // Back to the keys: no timer.
        w.Contacteur1->trigger();
        QVERIFY(!a.balaye());
    }

    // The timer itself steps, at the speed the adult chose.
    void vitesse()
    {
        Planche p;
        Tprincipale& w = p.aller(Depart::eleves);
        const QList<QAction*> vitesses = w.Vitesse1->actions();
        QCOMPARE(vitesses.first()->text(), QStringLiteral("0,5 s"));
        QCOMPARE(vitesses.last()->text(), QStringLiteral("5 s"));
        vitesses.first()->trigger();
        QCOMPARE(w.acces()->intervalle(), 500);
        w.Contacteur1->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(w.acces()->courant(), (Choix{Cible::eleve, 1}), 2000);
    }

    // Each child plays its own way: the switch and its speed come back with it.
    void retenu_par_enfant()
    {
        QTemporaryDir d;
        Carnet carnet(d.path());
        const qint64 lea = carnet.ajouterEnfant(QStringLiteral("Léa"));
        Banc b;
        Tprincipale& w = b.creer();
        w.brancherCarnet(&carnet);
        w.show();
        w.premier = false;
        w.Timer1Timer();
        auto choisir = [&](qint64 id) {
            if (!w.quijoue || w.quijoue->isHidden()) w.Quijoue1->trigger();
            QTest::mouseClick(w.quijoue->findChild<QPushButton*>(QStringLiteral("enfant-%1").arg(id)), Qt::LeftButton);
            QCOMPARE(w.enfant(), id);
        };
        choisir(lea);
        w.Contacteur1->trigger();
        w.Vitesse1->actions()[4]->trigger();  // 3 s
        QCOMPARE(w.acces()->intervalle(), 3000);
        const qint64 autre = carnet.enfants()[0].id;
        choisir(autre);
        QCOMPARE(w.acces()->mode(), Mode::clavier);
        QCOMPARE(w.acces()->intervalle(), 1500);
        QVERIFY(!w.Contacteur1->isChecked());
        choisir(lea);
        QCOMPARE(w.acces()->mode(), Mode::balayage);
        QCOMPARE(w.acces()->intervalle(), 3000);
        QVERIFY(w.Contacteur1->isChecked());
        QVERIFY(w.Vitesse1->actions()[4]->isChecked());
        for (const Enfant& e : carnet.enfants())
            QCOMPARE(QList<int>({e.contacteur, e.defilement}),
                     e.id == lea ? QList<int>({1, 3000}) : QList<int>({-1, -1}));
    }

    // The notebook window by keyboard alone: Tab reaches every control, each
    // with a name; Enter on a cell of the grid shows that exercise's faults.
    void carnet_au_clavier()
    {
        QTemporaryDir d;
        Carnet c(d.path());
        const qint64 moi = c.enfants()[0].id;
        ExerciceFini e;
        e.categorie = 1;
        e.exercice = 3;
        e.debut = e.fin = QDateTime::currentDateTime();
        e.erreurs = {0, 1, 0, 0, 0, 0, 0, 0, 0, 2};
        e.remarque = QStringLiteral("cbien");
        QVERIFY(c.enregistrer(moi, e));
        FenetreCarnet f(c, moi);
        f.show();
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QSet<QWidget*> atteints;
        QWidget* w = QApplication::focusWidget();
        QVERIFY(w);
        for (int k = 0; k < 30 && !atteints.contains(w); ++k) {
            atteints.insert(w);
            QTest::keyClick(w, Qt::Key_Tab);
            w = QApplication::focusWidget();
        }
        for (QWidget* x : f.findChildren<QWidget*>()) {
            if (!x->isVisible() || !(x->focusPolicy() & Qt::TabFocus) || x->focusProxy()) continue;
            if (qobject_cast<QAbstractScrollArea*>(x->parentWidget())) continue;  // a view's own parts
            QVERIFY2(atteints.contains(x), x->metaObject()->className());
            QVERIFY2(!QAccessible::queryAccessibleInterface(x)->text(QAccessible::Name).isEmpty(),
                     x->metaObject()->className());
        }
        f.grille()->setFocus();
        f.grille()->setCurrentCell(1, 2);
        QTest::keyClick(f.grille(), Qt::Key_Return);
        QCOMPARE(f.fautesAffichees(), QList<int>{3});
        QCOMPARE(QAccessible::queryAccessibleInterface(f.grille())->text(QAccessible::Name),
                 QStringLiteral("Exercices joués"));
        // The chart, in words.
        QString courbe;
        for (QWidget* x : f.findChildren<QWidget*>())
            if (QAccessibleInterface* i = QAccessible::queryAccessibleInterface(x); i->role() == QAccessible::Chart)
                courbe = i->text(QAccessible::Name) + QStringLiteral(" / ") + i->text(QAccessible::Description);
        QVERIFY2(courbe.contains(QStringLiteral("exercice 3")) && courbe.contains(QStringLiteral("3 fautes")),
                 qPrintable(courbe));
    }

    // A screen reader finds every control shown, with a role and a name, and
    // never an answer's word; a pressed answer is judged as a click.
    void lecteur_d_ecran_data() { departs(); }
    void lecteur_d_ecran()
    {
        QFETCH(Depart, depart);
        Planche p;
        Tprincipale& w = p.aller(depart);
        touche(w, Qt::Key_Space);
        QStringList mots;
        if (depart == Depart::exercice)
            for (const QByteArray& m : w.exercice().images()) mots << QString::fromLatin1(m);
        QSet<QObject*> vus;
        std::function<void(QAccessibleInterface*)> parcourir = [&](QAccessibleInterface* i) {
            for (int k = 0; k < i->childCount(); ++k) {
                QAccessibleInterface* c = i->child(k);
                QVERIFY(c);
                if (c->state().invisible) continue;
                const QString nom = c->text(QAccessible::Name);
                const QString quoi = c->object() ? QString::fromLatin1(c->object()->metaObject()->className()) : "";
                QVERIFY2(c->role() != QAccessible::NoRole && c->role() != QAccessible::Client, qPrintable(quoi + nom));
                QVERIFY2(!nom.isEmpty(), qPrintable(quoi));
                for (const QString& m : mots) {
                    QVERIFY2(!nom.contains(m, Qt::CaseInsensitive), qPrintable(nom));
                    QVERIFY2(!c->text(QAccessible::Description).contains(m, Qt::CaseInsensitive), qPrintable(nom));
                }
                vus.insert(c->object());
                parcourir(c);
            }
        };
        parcourir(QAccessible::queryAccessibleInterface(&w));
        for (const Choix& c : w.acces()->ordre())
            QVERIFY2(vus.contains(w.acces()->controle(c)), qPrintable(nomChoix(c)));
        if (depart == Depart::exercice) {
            for (int k = 0; k < 3; ++k)
                QCOMPARE(QAccessible::queryAccessibleInterface(w.mots()[size_t(k)])->text(QAccessible::Name),
                         QStringLiteral("Réponse %1").arg(k + 1));
            QAccessibleInterface* juste = QAccessible::queryAccessibleInterface(w.mots()[w.exercice().bonne()]);
            QVERIFY(juste->actionInterface());
            juste->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            QCOMPARE(w.exercice().numitem(), quint16(2));
        }
    }
};

QTEST_MAIN(TestAcces)
#include "test_acces.moc"
