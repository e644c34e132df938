// SPDX-License-Identifier: GPL-3.0-or-later
#include "contenu.h"

#include <QDir>
#include <QFileInfo>

// Finds the folder the program's data is read from by trying a short list of candidates in order.
// The list is built apart from the search, so that when nothing is found the same folders can be
// named in the message.
QStringList dossiersContenuPossibles(const QString& courant, const QString& dossierProgramme)
{
    const QDir programme(dossierProgramme);
    QStringList dossiers;
    for (const QString& d : {QDir(courant).absolutePath(), programme.absoluteFilePath(QStringLiteral("data")),
                             programme.absoluteFilePath(QStringLiteral("../share/kimbalo")),
                             programme.absoluteFilePath(QStringLiteral("../../share/kimbalo"))}) {
        // Cleaning comes before the duplicate test, so two spellings of one folder count once.
        // From /usr/lib/kimbalo, ../../share/kimbalo becomes /usr/share/kimbalo.
        const QString propre = QDir::cleanPath(d);
        if (!dossiers.contains(propre)) dossiers << propre;
    }
    return dossiers;
}

bool contientContenu(const QString& dossier)
{
    const QDir d(dossier);
    // All three must be folders; what they contain is not looked at.
    for (const char* sous : {"donnees", "images", "sons"})
        if (!QFileInfo(d.filePath(QLatin1String(sous))).isDir()) return false;
    return true;
}

QString chercherContenu(const QString& courant, const QString& dossierProgramme)
{
    for (const QString& d : dossiersContenuPossibles(courant, dossierProgramme))
        if (contientContenu(d)) return d;
    // An empty string means none was found; the caller tests for it.
    return {};
}

QString messageContenuIntrouvable(const QStringList& regardes)
{
    QString liste;
    for (const QString& d : regardes) liste += QStringLiteral("\n    ") + QDir::toNativeSeparators(d);
    return QStringLiteral("Kimbalo ne trouve pas son contenu (les dossiers « donnees », « images » et « sons »).\n\n"
                          "Dossiers regardés :%1\n\n"
                          "Pour construire le contenu et lancer Kimbalo, lancez « ./run.sh » depuis le dossier du "
                          "projet ; une fois installé, lancez « kimbalo ».")
        .arg(liste);
}
