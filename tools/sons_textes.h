// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the voice is given to say: the texts of content/sons.txt and the readings
// of content/prononciation.txt, applied the same way by the builder, the content
// check and the reading test.
#include <QMap>
#include <QString>

// A "nom = texte" file of content/: '#' starts a comment line, blank lines are
// skipped. Throws std::runtime_error("fichier:ligne : problème").
QMap<QString, QString> lireTable(const QString& dossier, const QString& fichier);

struct Prononciation
{
    QMap<QString, QString> elements;  // recording name -> what the voice says
    QMap<QString, QString> mots;      // a word of the prompts and sentences ("*oups") -> its reading
};
Prononciation lirePrononciation(const QString& contenu);

// What the voice says for the letter, syllable or word recorded as `nom` (the
// recording's name, lower case).
QString texteElement(const QString& nom, const Prononciation& p);
// A prompt or sentence with each listed word replaced by its reading (whole
// words, any case).
QString texteDit(const QString& texte, const Prononciation& p);
