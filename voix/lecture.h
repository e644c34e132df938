// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading a recording made elsewhere: WAV, FLAC, Ogg Vorbis or Opus through
// libsndfile, MP3 through libmpg123 (as the player). The bytes come from outside:
// any of them must give a sound or a French message, never more than a bounded
// amount of memory. Widget-free.
#include "sound/decodage.h"

#include <QByteArray>
#include <QString>

// The extensions an imported file may have, lower case, without the dot.
const QStringList& extensionsImportees();

// Decodes `octets`, read from the file `fichier` (for the messages and, by its
// extension, the decoder), into 16-bit samples at the file's rate and channels.
// Throws KimErreur naming the file when it is not a sound of a known format, or
// lasts longer than `dureeMaxS` seconds.
Pcm lireSon(const QByteArray& octets, const QString& fichier, int dureeMaxS);
