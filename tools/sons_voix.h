// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The French voice of espeak-ng, through its library, synthesising into memory.
#include "sons_synthese.h"

#include <QString>

struct ReglagesVoix
{
    QByteArray nom = "fr+f3";  // French, a higher, softer variant
    int debit = 138;           // words a minute: calm, for young children
    int hauteur = 58;
    int etendue = 70;  // a lively melody rather than a flat one
    // Everything that changes the sound, for the builder's signatures.
    QByteArray signature() const;
};

class Voix
{
public:
    explicit Voix(const ReglagesVoix& reglages = {});
    ~Voix();
    Voix(const Voix&) = delete;
    Voix& operator=(const Voix&) = delete;

    int frequence() const { return m_frequence; }
    // Speaks a UTF-8 text; "[[...]]" in it is espeak-ng phoneme input.
    Echantillons dire(const QString& texte);
    // espeak-ng's phonemes for a text (what `espeak-ng -x` prints).
    QString phonemes(const QString& texte);

private:
    int m_frequence = 0;
};
