// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Import and export of the adult's voice as a folder of recordings named after
// them ("super.wav", "p007.flac"). Only a known recording name decides where an
// imported file is written; every file goes through the same trimming and
// levelling as a recording made at the microphone. Widget-free.
#include "voix/liste.h"
#include "voix/rangement.h"

#include <QString>
#include <QStringList>

struct BilanImport
{
    QStringList importes;  // recording names kept
    QStringList inconnus;  // file names that name no recording, skipped
    QStringList refuses;   // "file: why", skipped (damaged, silent, too loud, not written)
    bool complet() const { return inconnus.isEmpty() && refuses.isEmpty(); }
    // In French, for the window and the command line: what was imported, then each
    // file skipped and why.
    QString message() const;
};

// Imports every file of `source` (not its subfolders). Throws KimErreur naming
// the folder when it cannot be read.
BilanImport importerVoix(const QString& source, const QList<Enregistrement>& liste, const VoixAdulte& voix);

// Copies every recording of the adult into `cible` (made if needed), as
// NAME.mp3; returns how many. Throws KimErreur naming the file that cannot be
// written (those written before stay).
int exporterVoix(const QString& cible, const VoixAdulte& voix);
