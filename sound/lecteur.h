// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the main window needs of a sound player: play one recording, given by its
// program path ("sons\eleve.mp3"), to its end. The real player decodes MP3 with
// libmpg123 and plays through SDL2 (sound/lecteursdl.h); tests inject one that
// records the names.
#include <QByteArray>

class Lecteur
{
public:
    virtual ~Lecteur() = default;
    // Returns once the recording has been heard to its end: the real player returns
    // during the last milliseconds of the recording's own closing silence, so that
    // a recording played next follows it without a gap. Throws KimErreur naming
    // the file when it is missing or cannot be decoded.
    virtual void jouer(const QByteArray& programme) = 0;
};
