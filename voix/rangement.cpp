// SPDX-License-Identifier: GPL-3.0-or-later
#include "voix/rangement.h"

#include "engine/noms.h"
#include "plateforme/chemin.h"
#include "plateforme/erreur.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <utility>

// Turns recording names into files of the adult's folder, and checks, lists, writes and deletes
// them there. The player's path from rechercher() and the one from VoixAdulte::chemin() are built
// separately, so both must keep the same lower-case name and extension, or a kept recording would
// not be found. VoixAdulte holds nothing but the folder's path: each query goes to the disk and
// sees changes made by another process.
QString dossierVoix()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("kimbalo/voix"));
}

Recherche rechercher(const QByteArray& programme, const QString& dossierVoix)
{
    Recherche r{QString(), programme};
    static const QByteArray debut = "sons\\", fin = ".mp3";
    // Each early return leaves `adulte` empty and the program path untouched. The comparison is
    // case-sensitive.
    if (!programme.startsWith(debut) || !programme.endsWith(fin) || dossierVoix.isEmpty()) return r;
    // For "sons\Super.mp3", 14 bytes less 5 and 4 leave the 5 bytes of "Super".
    const QByteArray nom = programme.mid(debut.size(), programme.size() - debut.size() - fin.size());
    if (!nomSur(nom)) return r;
    r.adulte = QDir(dossierVoix).filePath(depuisCp1252(nom).toLower() + QStringLiteral(".mp3"));
    return r;
}

VoixAdulte::VoixAdulte(QString dossier) : m_dossier(std::move(dossier)) {}

QString VoixAdulte::chemin(const QString& nom) const
{
    return QDir(m_dossier).filePath(nom.toLower() + QStringLiteral(".mp3"));
}

bool VoixAdulte::existe(const QString& nom) const { return QFile::exists(chemin(nom)); }

QStringList VoixAdulte::noms() const
{
    QStringList r;
    // A folder that does not exist yet simply gives an empty list.
    for (const QString& f : QDir(m_dossier).entryList({QStringLiteral("*.mp3")}, QDir::Files, QDir::Name))
        r.append(f.left(f.size() - 4).toLower());
    return r;
}

void ecrireAtomique(const QString& chemin, const QByteArray& octets)
{
    const QString dossier = QFileInfo(chemin).absolutePath();
    if (!QDir().mkpath(dossier))
        throw KimErreur(
            QStringLiteral("Impossible de créer le dossier « %1 ».").arg(QDir::toNativeSeparators(dossier)));
    QSaveFile f(chemin);
    // The order matters: nothing replaces the old file before commit(), and a short write stops
    // the chain ahead of it.
    if (!f.open(QIODevice::WriteOnly) || f.write(octets) != octets.size() || !f.commit())
        throw KimErreur(QStringLiteral("Impossible d'écrire le fichier « %1 » : %2. L'ancien enregistrement est gardé.")
                            .arg(QDir::toNativeSeparators(chemin), f.errorString()));
}

void VoixAdulte::garder(const QString& nom, const QByteArray& mp3) const { ecrireAtomique(chemin(nom), mp3); }

void VoixAdulte::supprimer(const QString& nom) const
{
    QFile f(chemin(nom));
    // A file already absent is no error, so deleting twice is harmless.
    if (f.exists() && !f.remove())
        throw KimErreur(QStringLiteral("Impossible de supprimer le fichier « %1 » : %2.")
                            .arg(QDir::toNativeSeparators(f.fileName()), f.errorString()));
}
