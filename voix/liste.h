// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The recordings the program says aloud (not the welcome tune, not the clicks),
// each file once, grouped as the adult's voice window shows them, with the text
// to read. The prompts are named here once: the content builder makes one
// recording for each, the window lists them. Widget-free.
#include <QList>
#include <QString>

#include <array>

enum class Groupe { consignes, encouragements, corrections, remarques, lettres, syllabes, mots, phrases };

// « Consignes », « Encouragements »… as the window heads each group.
QString titreGroupe(Groupe g);

struct Consigne
{
    const char* nom;
    Groupe groupe;
};
// Every spoken prompt, praise, correction and closing remark, in the order the
// window lists them.
inline constexpr std::array<Consigne, 18> k_consignes{{
    {"eleve", Groupe::consignes},
    {"choiexe", Groupe::consignes},
    {"clique", Groupe::consignes},
    {"choisim", Groupe::consignes},
    {"revoir", Groupe::consignes},
    {"fin", Groupe::consignes},
    {"ocbien", Groupe::encouragements},
    {"super", Groupe::encouragements},
    {"genial", Groupe::encouragements},
    {"cjuste", Groupe::encouragements},
    {"faux", Groupe::corrections},
    {"trompe", Groupe::corrections},
    {"passa", Groupe::corrections},
    {"recomm", Groupe::corrections},
    {"finexe", Groupe::remarques},
    {"tbien", Groupe::remarques},
    {"cbien", Groupe::remarques},
    {"faute", Groupe::remarques},
}};

struct Enregistrement
{
    QString nom;  // the file's name without ".mp3", lower case: "super", "ou", "p007"
    Groupe groupe = Groupe::consignes;
    QString texte;  // what the adult reads; a sentence keeps its gap "_____"
    bool operator==(const Enregistrement&) const = default;
};

// Where the builder leaves the prompts' texts in the content folder ("nom = texte",
// UTF-8), for the window to show them.
inline constexpr char k_textesConsignes[] = "donnees/consignes.txt";

// Every spoken recording of the content folder `contenu`, each once, in group
// order: the prompts (texts from k_textesConsignes, the name when missing), the
// letters, syllables and words of the lesson files (a word in two categories
// belongs to the first), the sentences p001..p140 from the sentence file. Throws
// KimErreur naming the lesson file that cannot be read.
QList<Enregistrement> listerEnregistrements(const QString& contenu);

// The entry named `nom` (any case), or null.
const Enregistrement* trouver(const QList<Enregistrement>& liste, const QString& nom);
