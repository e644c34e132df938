// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window: every control, every field of the program's state and every
// routine is here, as in the board a child sees.
//
// How the parts fit:
//  - principa/: the window, its layout (disposition.cpp), start-up and stop
//    (tprincipale.cpp), the screens and their moves (ecrans.cpp) with the
//    catalogue of categories and exercises (catalogue.h);
//  - engine/: lesson records and media names (lecons.cpp over the pure rules of
//    noms.h and enregistrements.h), the drawing of an item (selection.cpp) and
//    the judging of answers (reponses.cpp);
//  - sound/: every spoken prompt and click (prompts.cpp) through a Lecteur, the
//    real one being LecteurSdl;
//  - options/: the three options, the dancing letter and the animated pointer.
//  - carnet/: the progress notebook, a widget-free SQLite store (carnet.h) that the
//    window feeds through exerciceFini, the stars, « Qui joue ? » and the notebook window.
// The screens are only sets of visible controls. Every handler is entered through
// garde() (plateforme/garde.h): a KimErreur abandons it and is shown in an error box.
// Sounds block: a handler makes its visibility changes, repaints at once (Update)
// and speaks last; its later steps wait for the sound's end.
#include "plateforme/kimimage.h"
#include "plateforme/kimlabel.h"
#include "plateforme/kimtimer.h"
#include "carnet/carnet.h"

#include <QAction>
#include <QByteArray>
#include <QDateTime>
#include <QMenu>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

class Lecteur;
class Hasard;
class Tpresent;
class TApp;
class CurseurAnime;
class Cadre;
class QLabel;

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
    bool premier = false;
    bool bruitage = false;
    bool manuelle = false;
    bool dansantes = false;
    QByteArray fichmots;     // program path of the word-record file, bound by choixfichier
    QByteArray fichphrases;  // program path of the sentence-record file
    QByteArray mot;          // the word record read last (Windows-1252, at most 10)
    QByteArray phrase;       // the sentence record read last (at most 40)
    quint16 fautes = 0;
    quint16 ancien = 0;
    quint16 tirage = 0;
    quint16 bonne = 0;
    quint16 numitem = 0;
    quint16 erreurs = 0;
    quint16 numson = 0;
    quint16 numexe = 0;
    quint16 typeexe = 0;
    quint16 numenreg = 0;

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
    KimTimer* Timer1;
    QMenu* PopupMenu1 = nullptr;  // null until the window is complete
    QAction* Avecsonslorsdesclicks1;
    QAction* Affichageencrituremanuelle1;
    QAction* Aveclettresdansantes1;
    QAction* PleinEcran1;  // « Plein écran »: the board scaled to the whole screen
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
    void appidle();
    void Timer1Timer();
    void stopClick();
    void Apropos1Click();

    // ---- Screens ----
    void voireleve(bool montrer);
    void notevisible(bool montrer);
    void visuexe(bool montrer);
    void posimo();
    void elev0Click();
    void elev1Click();
    void elev2Click();
    void elev3Click();
    void elev4Click();
    void elev5Click();
    void exe1Click();
    void exe2Click();
    void exe3Click();
    void exe4Click();
    void exe5Click();
    void exe6Click();
    void exe7Click();
    void exe8Click();
    void exe9Click();
    void exe10Click();
    void flecheClick();
    void drapClick();
    void livreClick();
    void perrotClick();

    // ---- Lesson records and names ----
    void choixfichier();
    void lismot(quint16 i);
    void lisphrase();
    QByteArray nomimage(quint16 i);

    // ---- Items and answers ----
    void attriblabel();
    void attribmot();
    quint16 ajustintrus(quint16 v) const;
    void comexe();
    void mo1click();
    void mo2click();
    void mo3click();
    void deterbien();
    void deterfaux();
    void efface();
    void couleurnote(KimImage* note);

    // ---- Sound ----
    void lison(const QByteArray& nom, bool effect);
    void lisonwait(const QByteArray& nom);
    void attribson(qint16 kind);
    void sonclick();

    // ---- Options and decorations ----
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

    // ---- Progress notebook (carnet/tprincipale_carnet.cpp) ----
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
    // At the reveal and from the menu: the row of names, with two children or more.
    bool montrerQuiJoue();
    void choisirEnfant(qint64 id);
    void retenirOptions();  // the child's script choice and click sounds
    void Carnetdeprogres1Click();
    void Quijoue1Click();
    QAction* Carnetdeprogres1 = nullptr;
    QAction* Quijoue1 = nullptr;
    QWidget* quijoue = nullptr;  // the « Qui joue ? » row
    qint64 enfant() const { return m_enfant; }

signals:
    // The main window was closed: the program ends.
    void fermee();
    // The tenth item was answered: the exercise is over (the engine knows no store).
    void exerciceFini(const ExerciceFini& e);

protected:
    void contextMenuEvent(QContextMenuEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void construireFond();  // the window itself, its background and its timer
    void construire();      // the rest of the stored layout (disposition.cpp)
    void relier();          // binds the handlers by name
    void choisireleve(quint16 k);
    void choisirexercice(quint16 n);
    void cliquemot(quint16 k);
    void jouer(const QByteArray& fichier);  // one recording, to its end

    Lecteur& m_lecteur;
    Hasard& m_hasard;
    QSet<QByteArray> m_sonsEnEchec;  // recordings already reported as failing
    std::unique_ptr<CurseurAnime> m_curseur;
    // The exercise under way, for the notebook.
    QDateTime m_debutExercice;
    QList<int> m_erreursItems;
    std::function<Carnet*()> m_ouvrirCarnet;  // until carnet() first runs
    Carnet* m_carnet = nullptr;
    qint64 m_enfant = 0;
    std::array<QLabel*, 10> m_etoiles{};
    bool m_carnetEnPanne = false;  // a failed write was reported once
    bool m_carnetVerifie = false;  // checked, and the adult told, at the reveal
    bool m_complete = false;       // completer() has run
};

// Which background suits a display of that many bits per pixel.
QByteArray fondPourProfondeur(int bitsParPixel);
