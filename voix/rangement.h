// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the adult's recordings live (the user's data folder, …/kimbalo/voix/NAME.mp3)
// and the order in which the player looks for a recording: the adult's file
// first, then the content folder's. Every write goes to a temporary file renamed
// over the old one: a full disk or a read-only folder leaves the old recording
// as it was. Widget-free.
#include <QByteArray>
#include <QString>
#include <QStringList>

// ~/.local/share/kimbalo/voix (XDG_DATA_HOME is followed).
QString dossierVoix();

// The lookup order, a pure rule. For a recording's program path
// ("sons\Super.mp3"), `adulte` is the adult's file that stands for it
// (DOSSIER/super.mp3) and `contenu` the program path, looked for after it. A
// path outside "sons\" or whose name could leave the folder has no adult's file.
struct Recherche
{
    QString adulte;  // empty: none can stand for it
    QByteArray contenu;
};
Recherche rechercher(const QByteArray& programme, const QString& dossierVoix);

class VoixAdulte
{
public:
    explicit VoixAdulte(QString dossier = dossierVoix());
    const QString& dossier() const { return m_dossier; }
    // DOSSIER/NAME.mp3, the name in lower case.
    QString chemin(const QString& nom) const;
    bool existe(const QString& nom) const;
    // The names of the recordings kept, lower case, sorted.
    QStringList noms() const;
    // Writes the MP3 bytes in place of the old recording, atomically. Throws
    // KimErreur naming the file (the folder cannot be made, the disk is full, the
    // folder is read-only); the old recording is then kept.
    void garder(const QString& nom, const QByteArray& mp3) const;
    // Back to the synthetic voice. Throws KimErreur naming the file when it stays.
    void supprimer(const QString& nom) const;

private:
    QString m_dossier;
};

// Writes `octets` to `chemin` through a temporary file renamed over it. Throws
// KimErreur naming the file; the old file is then kept.
void ecrireAtomique(const QString& chemin, const QByteArray& octets);
