// SPDX-License-Identifier: GPL-3.0-or-later
// kimbalo-data lecons CONTENU DONNEES: the lesson files donnees/repere0.lec ..
// repere5.lec and donnees/phrases.lec from the teacher's text files.
#include "commande.h"
#include "contenu.h"

#include "engine/enregistrements.h"
#include "plateforme/chemin.h"
#include "engine/catalogue.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <cstdio>
#include <stdexcept>

namespace {

// One fixed-size record: length byte, the characters, zero fill.
// lireContenu has already checked the length and the character set.
QByteArray enregistrement(const QString& texte, int taille)
{
    const QByteArray octets = versCp1252(texte);
    QByteArray r(taille, '\0');
    r[0] = char(octets.size());
    std::copy(octets.cbegin(), octets.cend(), r.begin() + 1);
    return r;
}

void ecrire(const QString& chemin, const QByteArray& octets)
{
    QFile ancien(chemin);
    if (ancien.open(QIODevice::ReadOnly) && ancien.readAll() == octets)
        return;  // unchanged: keep its date so that nothing rebuilds for it
    ancien.close();
    QSaveFile f(chemin);
    if (!f.open(QIODevice::WriteOnly) || f.write(octets) != octets.size() || !f.commit())
        throw std::runtime_error(
            QStringLiteral("%1 : écriture impossible (%2)").arg(chemin, f.errorString()).toStdString());
}

int lecons(const QStringList& arguments)
{
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage : kimbalo-data lecons CONTENU DONNEES\n");
        return 2;
    }
    const Lecons l = lireContenu(arguments[0]);
    const QDir donnees(QDir(arguments[1]).filePath(QStringLiteral("donnees")));
    if (!QDir().mkpath(donnees.path()))
        throw std::runtime_error(
            QStringLiteral("%1 : impossible de créer le dossier").arg(donnees.path()).toStdString());

    for (const Categorie& cat : categories()) {
        QByteArray fichier;
        for (const QStringList& exercice : l.mots[cat.numero])
            for (const QString& mot : exercice) fichier += enregistrement(mot, TailleMot);
        ecrire(donnees.filePath(QString::fromLatin1(cat.lecon)), fichier);
    }
    QByteArray phrases;
    for (const QString& p : l.phrases) phrases += enregistrement(p, TaillePhrase);
    ecrire(donnees.filePath(QStringLiteral("phrases.lec")), phrases);
    return 0;
}

const Commande c("lecons", "CONTENU DONNEES : écrit donnees/repere0.lec .. repere5.lec et phrases.lec", &lecons);

}  // namespace
