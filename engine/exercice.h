// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The exercise under way and the session around it, without a window: which
// screen the board is on, the drawing of an item and of its three answer
// pictures, the judging of a click, the marks and the closing remark. The window
// (principa/) shows what it says and speaks; this knows no widget, no sound
// device and no notebook.
//
// How an item is drawn: attriblabel() then attribmot() (exercice.cpp, with the
// distractor rule of intrus.h). How a click is judged: juger() (exercice.cpp).
#include "engine/hasard.h"
#include "engine/item.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

// The screens of the board: only sets of visible controls for the window.
enum class Ecran {
    eleves,     // the six pupils
    exercices,  // a category's exercise list
    exercice,   // an item and its three answer pictures
    pause,      // the book and the stop sign
    quiJoue,    // « Qui joue ? »: the names of the children
};

// One finished exercise, as the notebook keeps it.
struct ExerciceFini
{
    int categorie = 0;  // 0..5
    int exercice = 1;   // 1..10
    QDateTime debut, fin;
    QList<int> erreurs;     // wrong clicks of each item, in order
    QString remarque;       // the closing remark played: "tbien", "cbien" or "faute"
    QList<ItemJoue> items;  // each item, in the order asked (none in notebooks kept before items were)
};

// One item of a review: where its exercise's list holds it, and its two wrong
// pictures as lesson records (Windows-1252), chosen by the path's rules.
struct ItemRevision
{
    quint16 exercice = 1;  // 1..10, of the current category
    quint16 index = 0;     // 0..9 in that exercise's list
    std::array<QByteArray, 2> intrus;
};

// Reads one record of a lesson file given by program path (engine/enregistrements.h
// by default; tests give records held in memory). Throws KimErreur naming the file.
using LecteurLecons = std::function<QByteArray(const QByteArray& fichier, int taille, quint32 numero)>;
LecteurLecons lireLeconsSurDisque();

// What a click on an answer picture did.
struct Reponse
{
    bool juste = false;
    // On a right answer: the item's mark (0 green, 1 yellow, 2 red: CouleurMarque)
    // and which of the ten marks it is (0..9); the tenth item's mark is never shown.
    int couleur = 0;
    int marque = 0;
    bool fini = false;    // the tenth item: the exercise is over
    QByteArray remarque;  // then the graded closing remark, "tbien", "cbien" or "faute"
};

class Exercice : public QObject
{
    Q_OBJECT
public:
    explicit Exercice(Hasard& hasard, LecteurLecons lire = lireLeconsSurDisque(), QObject* parent = nullptr);

    // ---- The session's screens ----
    Ecran ecran() const { return m_ecran; }
    // A pupil clicked: its category, then the exercise list.
    void choisireleve(quint16 k);
    // Back to the pupils (the arrow, a child chosen, an exercise's end).
    void retourEleves();
    void montrerQuiJoue();
    // The flag: the screen left is remembered for the book.
    void pause();
    // The book: back to the pupils if the pause began there, otherwise to the
    // exercise list (an interrupted exercise is dropped).
    Ecran reprendre();

    // ---- An exercise ----
    // Exercise n of the current category: counters cleared; then its first item
    // is drawn (attriblabel, attribmot).
    void comexe(quint16 n);
    // Draws the item's index among those the exercise has not asked yet (never
    // the one drawn last) and reads its record; in the sentences, draws one of
    // its five sentences and reads it.
    void attriblabel();
    // Draws the slot of the right picture and the two distractors, which never
    // show the same picture while the item's rule offers another.
    void attribmot();
    // The item's prompt has been heard to its end (the window knows when): the
    // time to the right click counts from here, by the model's clock. Heard again
    // (the parrot), it counts from the last hearing.
    void consigneEntendue();
    // A click on answer slot k (0..2).
    Reponse juger(quint16 k);
    // After the right answer's praise, before the next item is drawn: its
    // counters (not after the tenth).
    void itemSuivant();

    // The three pictures' names (record texts after motImage), by slot, and the
    // slots in the order they were drawn: the right one, then each distractor.
    const std::array<QByteArray, 3>& images() const { return m_images; }
    const std::array<quint16, 3>& ordre() const { return m_ordre; }
    // What the item's prompt says after its instruction: the word's recording,
    // read again from its lesson file, or the sentence's recording.
    QByteArray sonItem();

    // ---- A review (« Révision ») ----
    // Up to 10 items of the current category, each asked once, with the wrong
    // pictures given; kept as exercise k_exerciceRevision. While an item of it is
    // asked, numexe() is the exercise whose list holds that item, so that its
    // record, sentence and pictures are read as there.
    void comrevision(const QList<ItemRevision>& items);
    bool enRevision() const { return m_enRevision; }
    // Items in the exercise under way: 10, fewer in a review.
    quint16 nombreItems() const;
    // The ten records of exercise n of the current category, in list order.
    QList<QByteArray> liste(quint16 n);

    // ---- Lesson records ----
    void choixfichier();
    void lismot(quint16 i);
    void lisphrase();
    // The picture name of record i of the exercise (99: the item asked).
    QByteArray nomimage(quint16 i);

    // ---- State, under the names of the program's tables ----
    quint16 typeexe() const { return m_typeexe; }
    quint16 numexe() const { return m_numexe; }
    quint16 tirage() const { return m_tirage; }
    quint16 bonne() const { return m_bonne; }
    quint16 erreurs() const { return m_erreurs; }
    quint16 fautes() const { return m_fautes; }
    quint16 numitem() const { return m_numitem; }
    quint16 ancien() const { return m_ancien; }
    quint16 numenreg() const { return m_numenreg; }
    quint16 numson() const { return m_numson; }
    const QByteArray& fichmots() const { return m_fichmots; }
    const QByteArray& fichphrases() const { return m_fichphrases; }
    const QByteArray& mot() const { return m_mot; }
    const QByteArray& phrase() const { return m_phrase; }
    bool phrases() const;  // the category of sentences to complete

    // The clock of the finished exercise's times (tests set their own).
    std::function<QDateTime()> horloge = [] { return QDateTime::currentDateTime(); };

signals:
    void ecranChange(Ecran e);
    // The tenth item was answered: reported before its closing words, so that a
    // program stopped during them keeps it.
    void exerciceFini(const ExerciceFini& e);

private:
    void allerA(Ecran e);
    void commencer();
    // Record i of the exercise, checked as a file name (throws KimErreur naming the lesson file).
    QByteArray lireNom(quint16 i);
    void montrer(quint16 slot, const QByteArray& enregistrement);

    Hasard& m_hasard;
    LecteurLecons m_lire;
    Ecran m_ecran = Ecran::eleves;
    Ecran m_avantPause = Ecran::eleves;
    quint16 m_typeexe = 0;
    quint16 m_numexe = 1;
    quint16 m_tirage = 0;
    quint16 m_bonne = 0;
    quint16 m_erreurs = 0;
    quint16 m_fautes = 0;
    quint16 m_numitem = 0;
    quint16 m_ancien = 100;  // no item drawn yet: any index may come first
    // The indices this exercise has not asked yet, in order: each of the ten
    // comes once before any comes back.
    QList<quint16> m_sac;
    quint16 m_numenreg = 0;
    quint16 m_numson = 0;
    QByteArray m_fichmots, m_fichphrases, m_mot, m_phrase;
    std::array<QByteArray, 3> m_images;
    std::array<quint16, 3> m_ordre{0, 1, 2};
    QDateTime m_debut;
    QList<int> m_erreursItems;
    // The item under way: the records shown by slot, the wrong ones clicked, when
    // its prompt was heard; and the items answered so far.
    std::array<QByteArray, 3> m_enregistrements;
    QStringList m_fautesItem;
    QDateTime m_finConsigne;
    QList<ItemJoue> m_items;
    bool m_enRevision = false;
    QList<ItemRevision> m_revision;
    qsizetype m_itemRevision = 0;  // the review's item under way
};
