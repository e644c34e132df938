#include "anicurseur.h"

std::optional<AniCurseur> lireAni(const QByteArray&)
{
    return std::nullopt;
}
