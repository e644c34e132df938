// SPDX-License-Identifier: GPL-3.0-or-later
#include "sons_textes.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringList>

#include <stdexcept>

namespace {

// Reads "name = text" tables into maps and turns each text into what the voice must say. lireTable
// stops at the first bad line by throwing through erreur, where line numbers count from 1 and 0
// stands for the whole file. lirePrononciation splits one table in two by the '*' mark:
// texteElement looks up a whole item in one half, texteDit replaces words inside a text from the
// other.
[[noreturn]] void erreur(const QString& fichier, int ligne, const QString& probleme)
{
    throw std::runtime_error(QStringLiteral("%1:%2 : %3").arg(fichier).arg(ligne).arg(probleme).toStdString());
}

}  // namespace

QMap<QString, QString> lireTable(const QString& dossier, const QString& fichier)
{
    QFile f(QDir(dossier).filePath(fichier));
    if (!f.open(QIODevice::ReadOnly))
        erreur(fichier, 0, QStringLiteral("impossible d'ouvrir le fichier (%1)").arg(f.errorString()));
    auto decodeur = QStringDecoder(QStringDecoder::Utf8);
    const QString texte = decodeur(f.readAll());
    if (decodeur.hasError()) erreur(fichier, 0, QStringLiteral("le fichier n'est pas écrit en UTF-8"));
    QMap<QString, QString> table;
    const QStringList lignes = texte.split(QLatin1Char('\n'));
    for (int i = 0; i < lignes.size(); ++i) {
        QString l = lignes[i].trimmed();
        // A byte order mark is not white space, so trimmed leaves it; kept, it would hide a '#' or
        // join the name.
        if (l.startsWith(QChar(0xFEFF))) l = l.mid(1).trimmed();
        if (l.isEmpty() || l.startsWith(QLatin1Char('#'))) continue;
        const qsizetype egal = l.indexOf(QLatin1Char('='));
        // Refuses both a missing '=' (-1) and an empty name (0). Only the first '=' splits, so "a
        // = b = c" gives "a" the text "b = c".
        if (egal <= 0) erreur(fichier, i + 1, QStringLiteral("« nom = texte » attendu"));
        const QString nom = l.left(egal).trimmed();
        const QString valeur = l.mid(egal + 1).trimmed();
        if (valeur.isEmpty()) erreur(fichier, i + 1, QStringLiteral("texte vide pour « %1 »").arg(nom));
        if (table.contains(nom)) erreur(fichier, i + 1, QStringLiteral("« %1 » est déjà défini").arg(nom));
        table.insert(nom, valeur);
    }
    return table;
}

Prononciation lirePrononciation(const QString& contenu)
{
    Prononciation p;
    const QMap<QString, QString> t = lireTable(contenu, QStringLiteral("prononciation.txt"));
    for (auto it = t.cbegin(); it != t.cend(); ++it) {
        // "*Oups" is stored as "oups"; an element's name keeps its case, and texteElement must be
        // given the same case.
        if (it.key().startsWith(QLatin1Char('*'))) p.mots.insert(it.key().mid(1).toLower(), it.value());
        else p.elements.insert(it.key(), it.value());
    }
    return p;
}

// An item with no listed reading is said as its own name.
QString texteElement(const QString& nom, const Prononciation& p) { return p.elements.value(nom, nom); }

QString texteDit(const QString& texte, const Prononciation& p)
{
    QString r = texte;
    // Replacements run one after another in key order, each on the text left by the one before.
    for (auto it = p.mots.cbegin(); it != p.mots.cend(); ++it) {
        // A word stops at anything that is neither a letter nor an apostrophe.
        const QRegularExpression mot(
            QStringLiteral("(?<![\\w'])%1(?![\\w'])").arg(QRegularExpression::escape(it.key())),
            QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
        r.replace(mot, it.value());
    }
    return r;
}
