// SPDX-License-Identifier: GPL-3.0-or-later
#include "sons_voix.h"

#include "plateforme/erreur.h"

#include <QRegularExpression>
#include <QStringList>

#include <cstdio>
#include <cstdlib>

#include <espeak-ng/speak_lib.h>

namespace {

// Drives espeak-ng, whose state belongs to the whole process, through a Voix object. The
// constructor starts the library and sets voice, rate and pitch; dire then gathers samples,
// phonemes gathers a written trace, and the destructor shuts the library down. Samples reach
// dire's buffer through g_cible, so keep a single Voix alive and speak from one thread at a time.
Echantillons* g_cible = nullptr;  // espeak-ng's callback has no user pointer of its own

// Returning 0 lets synthesis go on. With g_cible null the samples are dropped, which phonemes
// relies on.
int recevoir(short* onde, int n, espeak_EVENT*)
{
    if (onde && n > 0 && g_cible) g_cible->insert(g_cible->end(), onde, onde + n);
    return 0;
}

}  // namespace

// espeak_Info adds the library's version, so recordings are also remade after a change of
// espeak-ng.
QByteArray ReglagesVoix::signature() const
{
    return nom + '/' + QByteArray::number(debit) + '/' + QByteArray::number(debitElements) + '/' +
           QByteArray::number(hauteur) + '/' + QByteArray::number(etendue) + '/' + espeak_Info(nullptr);
}

Voix::Voix(const ReglagesVoix& r)
{
    // Without the last flag espeak-ng would end the process when its data is missing. The result
    // is the sample rate, or negative on failure.
    m_frequence = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
    if (m_frequence <= 0)
        throw KimErreur(QStringLiteral("Initialisation d'espeak-ng impossible (données de voix absentes ?)."));
    // Falls back to the plain French voice when the named variant is not installed.
    if (espeak_SetVoiceByName(r.nom.constData()) != EE_OK && espeak_SetVoiceByName("fr") != EE_OK)
        throw KimErreur(QStringLiteral("La voix française d'espeak-ng est introuvable."));
    espeak_SetSynthCallback(&recevoir);
    espeak_SetParameter(espeakRATE, r.debit, 0);
    espeak_SetParameter(espeakPITCH, r.hauteur, 0);
    espeak_SetParameter(espeakRANGE, r.etendue, 0);
}

Voix::~Voix() { espeak_Terminate(); }

void Voix::debit(int mots) { espeak_SetParameter(espeakRATE, mots, 0); }

Echantillons Voix::dire(const QString& texte)
{
    const QByteArray utf8 = texte.toUtf8();
    Echantillons s;
    g_cible = &s;
    // The size counts the closing zero byte. Output is synchronous, so every sample has arrived
    // when this returns and g_cible can be cleared.
    const espeak_ERROR e = espeak_Synth(utf8.constData(), size_t(utf8.size()) + 1, 0, POS_CHARACTER, 0,
                                        espeakCHARS_UTF8 | espeakPHONEMES, nullptr, nullptr);
    g_cible = nullptr;
    if (e != EE_OK)
        throw KimErreur(QStringLiteral("espeak-ng ne peut pas dire « %1 » (code %2).").arg(texte).arg(int(e)));
    return s;
}

QString Voix::phonemes(const QString& texte)
{
    // Said into nothing with the phoneme trace on: "[[...]]" input is read as the
    // builder's recordings read it, which espeak_TextToPhonemes would not do.
    char* tampon = nullptr;
    size_t taille = 0;
    FILE* trace = open_memstream(&tampon, &taille);
    if (!trace) throw KimErreur(QStringLiteral("Mémoire insuffisante pour lire « %1 ».").arg(texte));
    espeak_SetPhonemeTrace(espeakPHONEMES_SHOW, trace);
    const QByteArray utf8 = texte.toUtf8();
    const espeak_ERROR e = espeak_Synth(utf8.constData(), size_t(utf8.size()) + 1, 0, POS_CHARACTER, 0,
                                        espeakCHARS_UTF8 | espeakPHONEMES, nullptr, nullptr);
    // The trace is detached before its stream is closed. Closing then flushes it and settles
    // tampon and taille, so they are read only afterwards; the error is thrown last, once the
    // buffer is freed.
    espeak_SetPhonemeTrace(0, nullptr);
    std::fclose(trace);
    const QString r = QString::fromUtf8(tampon, qsizetype(taille)).simplified();
    std::free(tampon);
    if (e != EE_OK)
        throw KimErreur(QStringLiteral("espeak-ng ne peut pas lire « %1 » (code %2).").arg(texte).arg(int(e)));
    return r;
}

QString sonsLus(const QString& phonemes)
{
    QString r = phonemes;
    // The pairs go first: "a_|b" becomes "ab", whereas removing the lone "_" first would leave
    // "a|b".
    r.remove(QRegularExpression(QStringLiteral("_[!|]")));
    r.remove(QRegularExpression(QStringLiteral("[',: _-]")));
    return r;
}
