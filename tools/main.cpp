// SPDX-License-Identifier: GPL-3.0-or-later
// kimbalo-data: builds Kimbalo's content folder (lessons, pictures, recordings,
// decorations) from content/ and checks a built folder.
#include "commande.h"

#include <QGuiApplication>
#include <QHashSeed>
#include <QMap>
#include <cstdio>
#include <exception>

namespace {
struct Entree
{
    const char* aide;
    FonctionCommande fonction;
};
QMap<QString, Entree>& table()
{
    static QMap<QString, Entree> t;
    return t;
}
}

Commande::Commande(const char* nom, const char* aide, FonctionCommande fonction)
{
    table().insert(QString::fromUtf8(nom), {aide, fonction});
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The same sources give the same files: hash order feeds the GIF palettes.
    QHashSeed::setDeterministicGlobalSeed();
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || !table().contains(args.first())) {
        std::fprintf(stderr, "usage : kimbalo-data COMMANDE ARGUMENTS...\n");
        for (auto it = table().cbegin(); it != table().cend(); ++it)
            std::fprintf(stderr, "  %s %s\n", qPrintable(it.key()), it->aide);
        return 2;
    }
    const Entree e = table().value(args.takeFirst());
    try {
        return e.fonction(args);
    } catch (const std::exception& ex) {
        std::fprintf(stderr, "kimbalo-data : %s\n", ex.what());
        return 1;
    }
}
