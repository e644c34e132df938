// SPDX-License-Identifier: GPL-3.0-or-later
#include "sons_voix.h"

#include "plateforme/erreur.h"

#include <QStringList>

#include <espeak-ng/speak_lib.h>

namespace {

Echantillons* g_cible = nullptr;  // espeak-ng's callback has no user pointer of its own

int recevoir(short* onde, int n, espeak_EVENT*)
{
    if (onde && n > 0 && g_cible) g_cible->insert(g_cible->end(), onde, onde + n);
    return 0;
}

}  // namespace

QByteArray ReglagesVoix::signature() const
{
    return nom + '/' + QByteArray::number(debit) + '/' + QByteArray::number(hauteur) + '/' +
           QByteArray::number(etendue) + '/' + espeak_Info(nullptr);
}

Voix::Voix(const ReglagesVoix& r)
{
    m_frequence = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
    if (m_frequence <= 0)
        throw KimErreur(QStringLiteral("Initialisation d'espeak-ng impossible (données de voix absentes ?)."));
    if (espeak_SetVoiceByName(r.nom.constData()) != EE_OK && espeak_SetVoiceByName("fr") != EE_OK)
        throw KimErreur(QStringLiteral("La voix française d'espeak-ng est introuvable."));
    espeak_SetSynthCallback(&recevoir);
    espeak_SetParameter(espeakRATE, r.debit, 0);
    espeak_SetParameter(espeakPITCH, r.hauteur, 0);
    espeak_SetParameter(espeakRANGE, r.etendue, 0);
}

Voix::~Voix() { espeak_Terminate(); }

Echantillons Voix::dire(const QString& texte)
{
    const QByteArray utf8 = texte.toUtf8();
    Echantillons s;
    g_cible = &s;
    const espeak_ERROR e = espeak_Synth(utf8.constData(), size_t(utf8.size()) + 1, 0, POS_CHARACTER, 0,
                                        espeakCHARS_UTF8 | espeakPHONEMES, nullptr, nullptr);
    g_cible = nullptr;
    if (e != EE_OK)
        throw KimErreur(QStringLiteral("espeak-ng ne peut pas dire « %1 » (code %2).").arg(texte).arg(int(e)));
    return s;
}

QString Voix::phonemes(const QString& texte)
{
    const QByteArray utf8 = texte.toUtf8();
    const void* p = utf8.constData();
    QStringList morceaux;
    while (p) {
        const char* r = espeak_TextToPhonemes(&p, espeakCHARS_UTF8, 0);
        if (!r) break;
        morceaux << QString::fromUtf8(r).trimmed();
    }
    return morceaux.join(QLatin1Char(' ')).trimmed();
}
