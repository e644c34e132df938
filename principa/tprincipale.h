// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window: the board a child sees, a view over the exercise model.
//
// How the parts fit (arrows go one way: rules and model, window, program):
//  - engine/: the widget-free rules and the model. exercice.h is the exercise
//    and the session's screens (drawing an item: selection.cpp; judging a click:
//    reponses.cpp), over the lesson records and media names (noms.h,
//    enregistrements.h), the catalogue (catalogue.h) and the marks (marques.h);
//    parole.h is what happens to input while the voice speaks;
//  - sound/: the player (lecteur.h), the real one being LecteurSdl;
//  - principa/: this window: its layout and bindings (disposition.cpp), start-up
//    and stop (tprincipale.cpp), the screens (ecrans.cpp), an item shown and
//    answered (exercice.cpp), what it says (voix.cpp), the options and
//    decorations (options.cpp), its side of the progress notebook (carnet.cpp);
//  - carnet/: the notebook, a widget-free SQLite store and its window;
//  - app/: the program, which makes the windows and the player.
// Every handler is a short translation: ask the model, show what it says, speak.
// Handlers that speak are coroutines: each makes its visibility changes, repaints
// at once (Update), and awaits its recordings; the event loop runs meanwhile and
// the input that comes is held or dropped by the policy of engine/parole.h.
#include "engine/exercice.h"
#include "engine/parole.h"
#include "parcours/historique.h"
#include "plateforme/kimimage.h"
#include "plateforme/kimlabel.h"

#include <QCoroTask>

#include <QAction>
#include <QByteArray>
#include <QDateTime>
#include <QMenu>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class Carnet;
struct Enfant;
class Lecteur;
class Hasard;
class Tpresent;
class TApp;
class CurseurAnime;
class Cadre;
class QLabel;
class AccesPlanche;
class QDialog;

class Tprincipale : public QWidget
{
    Q_OBJECT
public:
    // The player and the random source are the window's; tests pass their own.
    Tprincipale(Lecteur& lecteur, Hasard& hasard, QWidget* parent = nullptr);
    // Built in two steps (the program's start): the window in its wall's colour
    // with its reveal timer only, so that its first frame needs no font and no
    // picture; completer() adds the rest and runs formcreate (which reads the
    // background), once the window is on the screen and before the first idle pass.
    struct EnDeuxTemps
    {};
    Tprincipale(Lecteur& lecteur, Hasard& hasard, EnDeuxTemps);
    void completer();
    // Puts the board into a frame when a window shown as is must go full screen
    // (set by the program; without it the board stays as it is shown).
    std::function<Cadre*()> cadreAuBesoin;
    ~Tprincipale() override;

    // The side windows, created after the main window (the program-wide references).
    // The splash is gone once it has closed: its picture is never needed again.
    QPointer<Tpresent> present;
    TApp* App = nullptr;
    // Makes the about window the first time it is asked for (set by the program):
    // until then it costs neither memory nor the style's icons.
    std::function<TApp*()> AppAuBesoin;

    // ---- State ----
    // The exercise and the screen the board is on are the model's; the window
    // keeps the options and whether the welcome is still to come.
    Exercice& exercice() { return m_exercice; }
    const Exercice& exercice() const { return m_exercice; }
    Parole& parole() { return m_parole; }
    bool premier = false;
    bool bruitage = false;
    bool manuelle = false;
    bool dansantes = false;

    // ---- Controls, in stacking order (bottom first) ----
    KimImage* imgfond;
    KimLabel* Label1;
    KimImage* drap;
    KimImage* perrot;
    KimImage* elev1;
    KimImage* mo1;
    KimImage* mo2;
    KimImage* mo3;
    KimImage* livre;
    KimImage* stop;
    KimImage *n1, *n2, *n3, *n4, *n5, *n6, *n7, *n8, *n9, *n10;
    KimImage* vert;
    KimImage* rouge;
    KimImage* jaune;
    KimLabel *exe1, *exe2, *exe3, *exe4, *exe5, *exe10, *exe9, *exe8, *exe7, *exe6;
    KimImage* elev2;
    KimLabel* choix;
    KimImage* fleche;
    KimImage* elev0;
    KimImage* elev3;
    KimImage* elev4;
    KimImage* elev5;
    KimLabel* Label2;
    KimImage* imgbruit;
    KimImage* imglet;
    KimImage* Lettre;
    QTimer* Timer1;
    QMenu* PopupMenu1 = nullptr;  // null until the window is complete
    QAction* Avecsonslorsdesclicks1;
    QAction* Affichageencrituremanuelle1;
    QAction* Aveclettresdansantes1;
    QAction* PleinEcran1;  // « Plein écran »: the board scaled to the whole screen
    QAction* Contacteur1;  // « Jeu avec un seul contacteur »: the ring moves by itself
    QMenu* Vitesse1;       // its speed, 0.5 to 5 s a step
    QAction* N11;
    QAction* Apropos1;

    // The same controls by number.
    std::array<KimImage*, 6> eleves() const { return {elev0, elev1, elev2, elev3, elev4, elev5}; }
    std::array<KimLabel*, 10> exercices() const
    {
        return {exe1, exe2, exe3, exe4, exe5, exe6, exe7, exe8, exe9, exe10};
    }
    std::array<KimImage*, 10> notes() const { return {n1, n2, n3, n4, n5, n6, n7, n8, n9, n10}; }
    std::array<KimImage*, 3> mots() const { return {mo1, mo2, mo3}; }

    // ---- Start-up and stop ----
    void formcreate();
    QCoro::Task<> appidle();
    QCoro::Task<> Timer1Timer();
    QCoro::Task<> stopClick();
    void Apropos1Click();

    // ---- Screens (ecrans.cpp) ----
    void voireleve(bool montrer);
    void notevisible(bool montrer);
    void visuexe(bool montrer);
    void posimo();
    QCoro::Task<> elev0Click();
    QCoro::Task<> elev1Click();
    QCoro::Task<> elev2Click();
    QCoro::Task<> elev3Click();
    QCoro::Task<> elev4Click();
    QCoro::Task<> elev5Click();
    QCoro::Task<> exe1Click();
    QCoro::Task<> exe2Click();
    QCoro::Task<> exe3Click();
    QCoro::Task<> exe4Click();
    QCoro::Task<> exe5Click();
    QCoro::Task<> exe6Click();
    QCoro::Task<> exe7Click();
    QCoro::Task<> exe8Click();
    QCoro::Task<> exe9Click();
    QCoro::Task<> exe10Click();
    QCoro::Task<> flecheClick();
    QCoro::Task<> drapClick();
    QCoro::Task<> livreClick();
    QCoro::Task<> perrotClick();

    // ---- An item shown and answered (exercice.cpp) ----
    void attriblabel();  // the model draws the item; its sentence is shown
    void attribmot();    // the model draws the choices; the pictures are loaded
    QCoro::Task<> comexe();
    QCoro::Task<> mo1click();
    QCoro::Task<> mo2click();
    QCoro::Task<> mo3click();
    QCoro::Task<> deterbien();
    QCoro::Task<> deterfaux();
    QCoro::Task<> efface(Reponse r);
    void couleurnote(KimImage* note, int couleur);

    // ---- Sound (voix.cpp) ----
    QCoro::Task<> lison(QByteArray nom, bool effect);
    QCoro::Task<> lisonwait(QByteArray nom);
    QCoro::Task<> attribson(qint16 kind);
    QCoro::Task<> sonclick();
    // The ring moved: a soft step when click sounds are on, never a word, never
    // over the voice; not awaited.
    void sonpas();
    // Stops the voice at once (the window closes, the adult's voice window opens).
    void taire();

    // ---- Options and decorations (options.cpp) ----
    void combruitage();
    void comlettre();
    void Aveclettresdansantes1Click();
    void Avecsonslorsdesclicks1Click();
    void Affichageencrituremanuelle1Click();
    void imgbruitclick();
    void imgletclick();
    void PleinEcran1Click();
    void echelleChangee(double pixelsParPoint);
    void attriblettre();
    void lettrehorsphrase();  // the dancing letter never covers the sentence
    void changecurseur();
    void Contacteur1Click();
    void vitesseChoisie(int ms);

    // ---- Played without a mouse (acces.cpp): the ring, the keys, the one switch ----
    AccesPlanche* acces() const { return m_acces; }
    // The options menu at a global point, as a right click or the Menu key opens it.
    void ouvrirMenu(QPoint ou);

    // ---- Progress notebook (carnet.cpp) ----
    // The store the finished exercises go to; null (tests) or closed: nothing is kept.
    // It is opened when first needed (the reveal, the menu, a finished exercise), so
    // that the splash shows without the database loaded: carnet() opens it and
    // gives the child its options.
    void brancherCarnet(std::function<Carnet*()> ouvrir);
    void brancherCarnet(Carnet* c)
    {
        if (c) brancherCarnet([c] { return c; });
    }
    Carnet* carnet();
    void badges(bool montrer);  // the stars beside the exercise captions
    // Tells the adult something once, in plain words: at once when the board is
    // shown, after what the voice says now; before the reveal, right after it,
    // never over the welcome. The child goes on meanwhile.
    void avertir(const QString& message);
    // At the reveal and from the menu: the row of names, with two children or more.
    bool montrerQuiJoue();
    QCoro::Task<> choisirEnfant(qint64 id);
    void retenirOptions();  // the child's script choice, click sounds, switch and its speed
    void Carnetdeprogres1Click();
    void Quijoue1Click();
    QAction* Carnetdeprogres1 = nullptr;
    QAction* Quijoue1 = nullptr;
    QWidget* quijoue = nullptr;  // the « Qui joue ? » row
    QLabel* joueur = nullptr;    // who plays, small at the top, with two children or more
    qint64 enfant() const { return m_enfant; }

    // ---- The adult's voice (voixadulte.cpp) ----
    // Adds « Voix… » to the menu; `fenetre` makes the window (the program gives
    // it the real player). While it is open the board says nothing and waits:
    // the entry's sequence lasts until the window closes.
    void brancherVoix(std::function<QDialog*(QWidget* parent)> fenetre);
    QCoro::Task<> Voix1Click();
    QAction* Voix1 = nullptr;

    // ---- The child's path (parcours.cpp), with a notebook only ----
    // The still mark round the suggested pupil or exercise, and the « Révision »
    // choice of a category's list, shown when 3 of its items are due.
    QWidget* suggestion = nullptr;
    KimLabel* revision = nullptr;
    void marquerSuggestion();
    void montrerRevision(bool montrer);
    QCoro::Task<> revisionClick();

signals:
    // The main window was closed: the program ends.
    void fermee();

protected:
    void contextMenuEvent(QContextMenuEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void construireFond();  // the window itself, its background and its timer
    void construire();      // the rest of the stored layout (disposition.cpp)
    void relier();          // binds the handlers by name, each with its kind of input
    QCoro::Task<> choisireleve(quint16 k);
    QCoro::Task<> choisirexercice(quint16 n);
    QCoro::Task<> cliquemot(quint16 k);
    QCoro::Task<> jouer(QByteArray fichier);  // one recording, to its end
    void signalerUneFois(const QByteArray& fichier, const QString& message);
    void appliquerOptions(const Enfant& e);
    void montrerAvis();
    void montrerJoueur();
    void brancherParcours();
    // The current child's history as the notebook keeps it, read again after a
    // change: each exercise's results (the suggestion, the stars), and the
    // current category's items whole (its review), read only when a list shows.
    const Historique& resultats();
    const Historique& itemsCategorie();
    void oublierHistorique();

    Lecteur& m_lecteur;
    Hasard& m_hasard;
    Exercice m_exercice;
    Parole m_parole;
    QSet<QByteArray> m_sonsEnEchec;  // recordings and pictures already reported as failing
    std::unique_ptr<CurseurAnime> m_curseur;
    AccesPlanche* m_acces = nullptr;
    std::function<Carnet*()> m_ouvrirCarnet;  // until carnet() first runs
    std::function<QDialog*(QWidget*)> m_fenetreVoix;
    Carnet* m_carnet = nullptr;
    qint64 m_enfant = 0;
    std::array<QLabel*, 10> m_etoiles{};
    std::optional<Historique> m_resultats;
    std::optional<std::pair<int, Historique>> m_itemsCategorie;  // category, its history
    bool m_carnetVerifie = false;                                // checked, and the adult told, at the reveal
    bool m_complete = false;                                     // completer() has run
    bool m_revele = false;                                       // the board has been revealed: the adult may be told
    QStringList m_avis;                                          // what the adult is to be told, not yet told
    QSet<QString> m_avisDonnes;                                  // told already, never twice
};

// Which background suits a display of that many bits per pixel.
QByteArray fondPourProfondeur(int bitsParPixel);
