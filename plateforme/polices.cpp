// SPDX-License-Identifier: GPL-3.0-or-later
#include "polices.h"

#include <QStringList>

void installerPolices()
{
    QFont::insertSubstitutions(QStringLiteral("Comic Sans MS"),
                               {QStringLiteral("Comic Neue"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Tahoma"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Times New Roman"),
                               {QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")});
}

QFont police(const char* famille, int hauteurPx, bool gras)
{
    QFont f(QString::fromLatin1(famille));
    f.setPixelSize(hauteurPx);
    f.setBold(gras);
    return f;
}
