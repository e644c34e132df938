// SPDX-License-Identifier: GPL-3.0-or-later
#include "voix/echange.h"

#include "plateforme/erreur.h"
#include "voix/fabrique.h"
#include "voix/lecture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// Import reads a folder file by file, matches names against the known recordings, and has each
// match decoded, rebuilt and stored; export goes the other way and copies the stored recordings
// out as they are. One bad file does not end an import: its reason goes into the BilanImport,
// which message() turns into one line of text per outcome. A folder that is missing or unreadable
// throws instead, as does a stored recording that export cannot open.
QString BilanImport::message() const
{
    QStringList l;
    l.append(importes.size() == 1 ? QStringLiteral("1 enregistrement importé.")
                                  : QStringLiteral("%1 enregistrements importés.").arg(importes.size()));
    if (!inconnus.isEmpty())
        l.append(QStringLiteral("Ignorés, car leur nom n'est celui d'aucun enregistrement : %1.")
                     .arg(inconnus.join(QStringLiteral(", "))));
    for (const QString& r : refuses) l.append(QStringLiteral("Ignoré : %1").arg(r));
    return l.join(QLatin1Char('\n'));
}

BilanImport importerVoix(const QString& source, const QList<Enregistrement>& liste, const VoixAdulte& voix)
{
    const QDir dossier(source);
    if (!dossier.exists())
        throw KimErreur(QStringLiteral("Le dossier « %1 » est introuvable.").arg(QDir::toNativeSeparators(source)));
    // Hidden files are listed too, so they are reported as skipped rather than passed over.
    // Sorting by name settles which of two files for one recording is tried first: super.flac
    // before super.wav.
    const QFileInfoList fichiers = dossier.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    if (!dossier.isReadable())
        throw KimErreur(QStringLiteral("Le dossier « %1 » ne peut pas être lu.").arg(QDir::toNativeSeparators(source)));
    BilanImport b;
    for (const QFileInfo& f : fichiers) {
        // The name is only compared with the known ones: the file written is the
        // known recording's, never a path taken from the folder.
        const Enregistrement* e =
            extensionsImportees().contains(f.suffix().toLower()) ? trouver(liste, f.completeBaseName()) : nullptr;
        if (!e) {
            b.inconnus.append(f.fileName());
            continue;
        }
        // Only a success counts as taken: if super.flac was refused, super.wav still gets its
        // chance.
        if (b.importes.contains(e->nom)) {
            b.refuses.append(QStringLiteral("%1 : « %2 » vient déjà d'un autre fichier.").arg(f.fileName(), e->nom));
            continue;
        }
        try {
            QFile q(f.filePath());
            if (!q.open(QIODevice::ReadOnly)) throw KimErreur(q.errorString());
            // Longer than any recording: its silences may be cut away.
            if (q.size() > qint64(64) << 20) throw KimErreur(QStringLiteral("le fichier est trop gros"));
            const QByteArray octets = q.readAll();
            // Decoding accepts 4 * 15 = 60 seconds, but preparerVoix still refuses a voice that
            // spans more than 15.
            voix.garder(e->nom, fabriquerVoix(lireSon(octets, f.filePath(), 4 * k_dureeMaxS), *e));
            b.importes.append(e->nom);
        } catch (const KimErreur& x) {
            b.refuses.append(QStringLiteral("%1 : %2").arg(f.fileName(), x.message()));
        }
    }
    return b;
}

int exporterVoix(const QString& cible, const VoixAdulte& voix)
{
    int n = 0;
    for (const QString& nom : voix.noms()) {
        QFile f(voix.chemin(nom));
        // Throwing here ends the export; copies already written stay in the folder.
        if (!f.open(QIODevice::ReadOnly))
            throw KimErreur(QStringLiteral("Lecture impossible du fichier « %1 » : %2.")
                                .arg(QDir::toNativeSeparators(f.fileName()), f.errorString()));
        ecrireAtomique(QDir(cible).filePath(nom + QStringLiteral(".mp3")), f.readAll());
        ++n;
    }
    return n;
}
