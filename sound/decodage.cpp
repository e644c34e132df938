#include "decodage.h"
#include "plateforme/erreur.h"

Pcm decoderMp3(const QByteArray&, const QByteArray& programme)
{
    throw KErreur(QStringLiteral("à écrire : %1").arg(QString::fromLatin1(programme)));
}

Pcm decoderFichierMp3(const QByteArray& programme)
{
    return decoderMp3({}, programme);
}
