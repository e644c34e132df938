// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/francais.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool installerFrancais(QCoreApplication& app)
{
    // Dates, numbers and the dialogs' own texts in French, whatever the session's language.
    const QLocale francais(QLocale::French, QLocale::France);
    QLocale::setDefault(francais);
    auto* qtbase = new QTranslator(&app);
    if (!qtbase->load(francais, QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete qtbase;
        return false;
    }
    return QCoreApplication::installTranslator(qtbase);
}
