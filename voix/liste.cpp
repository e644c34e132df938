// SPDX-License-Identifier: GPL-3.0-or-later
#include "voix/liste.h"

#include "engine/enregistrements.h"
#include "engine/noms.h"
#include "plateforme/chemin.h"
#include "plateforme/erreur.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QSet>
#include <QStringDecoder>

namespace {

// Builds the list of recordings from three sources read in a fixed order: the prompt table, the
// five lesson files, then the sentence file. One set of lower-case names runs through all three,
// so the first source to give a name fixes its group and text, and later ones are dropped. A
// missing texts file is tolerated, whereas a lesson or sentence file that cannot be opened throws
// and no list is returned.
QMap<QString, QString> lireTextes(const QString& contenu)
{
    // Missing or damaged, the names stand for the texts: recording stays possible.
    QMap<QString, QString> r;
    QFile f(QDir(contenu).filePath(QString::fromLatin1(k_textesConsignes)));
    if (!f.open(QIODevice::ReadOnly)) return r;
    auto decodeur = QStringDecoder(QStringDecoder::Utf8);
    const QString texte = decodeur(f.readAll());
    for (const QString& ligne : texte.split(QLatin1Char('\n'))) {
        const qsizetype egal = ligne.indexOf(QLatin1Char('='));
        // The first "=" splits the line, so "super = a = b" gives the text "a = b". Lines without
        // a name before it are skipped, and a repeated name keeps its last text.
        if (ligne.trimmed().startsWith(QLatin1Char('#')) || egal <= 0) continue;
        r.insert(ligne.left(egal).trimmed(), ligne.mid(egal + 1).trimmed());
    }
    return r;
}

// The whole lesson file, read once: its records are read from memory.
QByteArray lireFichier(const QString& contenu, const QByteArray& programme)
{
    const QString chemin = QDir(contenu).filePath(cheminAffiche(programme));
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly))
        throw KimErreur(QStringLiteral("Lecture impossible du fichier « %1 » : %2.")
                            .arg(QDir::toNativeSeparators(chemin), f.errorString()));
    return f.readAll();
}

}  // namespace

QString titreGroupe(Groupe g)
{
    switch (g) {
    case Groupe::consignes: return QStringLiteral("Consignes");
    case Groupe::encouragements: return QStringLiteral("Encouragements");
    case Groupe::corrections: return QStringLiteral("Corrections");
    case Groupe::remarques: return QStringLiteral("Remarques de fin");
    case Groupe::lettres: return QStringLiteral("Lettres");
    case Groupe::syllabes: return QStringLiteral("Syllabes");
    case Groupe::mots: return QStringLiteral("Mots");
    case Groupe::phrases: return QStringLiteral("Phrases");
    }
    // Reached only by a value outside the enumerators. Without a default case, compilers can warn
    // when a new group has no title.
    return {};
}

QList<Enregistrement> listerEnregistrements(const QString& contenu)
{
    QList<Enregistrement> liste;
    QSet<QString> pris;
    const QMap<QString, QString> textes = lireTextes(contenu);
    for (const Consigne& c : k_consignes) {
        const QString nom = QString::fromLatin1(c.nom);
        liste.append({nom, c.groupe, textes.value(nom, nom)});
        pris.insert(nom);
    }
    for (quint16 categorie = 0; categorie <= 4; ++categorie) {
        // Category 0 holds the letters, 1 the syllables, and 2 to 4 all go under words.
        const Groupe g = categorie == 0 ? Groupe::lettres : categorie == 1 ? Groupe::syllabes : Groupe::mots;
        const QByteArray programme = fichierMots(categorie);
        QByteArray octets = lireFichier(contenu, programme);
        QBuffer b(&octets);
        b.open(QIODevice::ReadOnly);
        // The division rounds down, so an incomplete record at the end of the file is never read.
        for (quint32 n = 0; n < quint32(octets.size() / TailleMot); ++n) {
            const QByteArray joue = nomSonJoue(lireEnregistrement(b, programme, TailleMot, n));
            if (!nomSur(joue)) continue;  // never played: the board reports it
            const QString texte = depuisCp1252(joue);
            // Lowered after decoding, so that accented capitals fold too. "Ou" and "ou" thus make
            // one entry, which shows the spelling met first.
            const QString nom = texte.toLower();
            if (pris.contains(nom)) continue;
            pris.insert(nom);
            liste.append({nom, g, texte});
        }
    }
    QByteArray octets = lireFichier(contenu, fichierPhrases());
    QBuffer b(&octets);
    b.open(QIODevice::ReadOnly);
    // Sentences count from 1 but records from 0, hence s - 1 below. A file of 100 full records
    // stops the loop after s = 100, whatever the upper limit.
    for (quint16 s = 1; s <= 250 && s <= octets.size() / TaillePhrase; ++s) {
        const quint16 k = enregistrementPhrase(s);
        const QString nom = QString::fromLatin1(nomSonPhrase(k));
        // Several sentences may lead to the same k: only the first makes an entry, with its own
        // text. A k of 0 makes none.
        if (k == 0 || pris.contains(nom)) continue;
        pris.insert(nom);
        liste.append(
            {nom, Groupe::phrases, depuisCp1252(lireEnregistrement(b, fichierPhrases(), TaillePhrase, s - 1))});
    }
    return liste;
}

// Only the name searched for is lowered, so entries must already be lower case. The result points
// into `liste`: it must not outlive that list or be used after the list changes.
const Enregistrement* trouver(const QList<Enregistrement>& liste, const QString& nom)
{
    const QString n = nom.toLower();
    for (const Enregistrement& e : liste)
        if (e.nom == n) return &e;
    return nullptr;
}
