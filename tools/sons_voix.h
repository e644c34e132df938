// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The French voice of espeak-ng, through its library, synthesising into memory.
#include "sound/sons_synthese.h"

#include <QString>

struct ReglagesVoix
{
    // French, a clear female variant: no echo, breath or roughness, and the last
    // syllable (where French puts its stress) held longer.
    QByteArray nom = "fr+linda";
    int debit = 110;         // espeak-ng's setting; about 120 words a minute said in the prompts
    int debitElements = 80;  // espeak-ng's slowest: an item said on its own, slowly and clearly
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
    // Words a minute from now on.
    void debit(int mots);
    // Speaks a UTF-8 text; "[[...]]" in it is espeak-ng phoneme input.
    Echantillons dire(const QString& texte);
    // espeak-ng's phonemes for a text (what `espeak-ng -x` prints), "[[...]]" included.
    QString phonemes(const QString& texte);

private:
    int m_frequence = 0;
};

// The sounds alone: stress and length marks, pauses and spaces left out, so that
// two readings compare equal when they sound the same.
QString sonsLus(const QString& phonemes);
