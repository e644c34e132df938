// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The naming rules: from lesson records to picture and recording files, one
// function per rule. Program paths are Windows-1252 with '\' separators.
#include <QByteArray>
#include <QtGlobal>

// "donnees\repere0.lec" .. "donnees\repere5.lec" (the catalogue's lesson
// files) and "donnees\phrases.lec".
QByteArray fichierMots(quint16 typeexe);
QByteArray fichierPhrases();

// Word record of item i of exercise numexe: (numexe - 1) * 10 + i.
quint16 numeroMot(quint16 numexe, quint16 item);
// Sentence record of variant v of item i of exercise numexe (category 5).
quint16 numeroPhrase(quint16 numexe, quint16 item, quint16 variante);

// The name a word record's picture takes: "eau" of category 4 is "eau2", so that
// this word has a picture of its own; every other record keeps its text.
QByteArray motImage(const QByteArray& mot, quint16 typeexe);
// The picture of a word record: "images\manuelle\" or "images\anglaise\" +
// motImage (at most 26 characters) + ".bmp" (at most 30).
QByteArray cheminImage(const QByteArray& mot, bool manuelle, quint16 typeexe);

// Sound name to file: "minu"/"maju" + letter plays the letter's recording.
// A name of exactly "minu" or "maju" plays the name whole.
QByteArray nomSonJoue(const QByteArray& nom);
QByteArray fichierSon(const QByteArray& nom);        // with the rule above
QByteArray fichierSonEntier(const QByteArray& nom);  // "sons\" + name + ".mp3", no rule

// Recording number (1..140) of sentence number s (1..250); 0 outside the table.
quint16 enregistrementPhrase(quint16 s);
// "p" + three digits: 7 -> "p007".
QByteArray nomSonPhrase(quint16 numson);

// A text that comes from a lesson file and names a file must stay in its folder:
// no separator, no "..", no drive colon, no control byte, not empty.
bool nomSur(const QByteArray& nom);
// Throws KimErreur naming the lesson file and record when the name is not safe.
void exigerNomSur(const QByteArray& nom, const QByteArray& fichier, quint32 enregistrement);

// The dancing picture n (1..26): "donnees\" + n + "trans.gif".
QByteArray fichierDansante(unsigned n);
