// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer entry for the program paths: Windows-1252 conversions both ways and
// the case-blind mapping of a program path onto a small fixed folder tree.
// A path with no "..", that is not absolute, must stay inside the current
// directory; a path that resolves to an existing file must name it case-blind.
#include "plateforme/chemin.h"
#include "brouillon.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {
QString g_dossier;
QString g_racine;  // the tree's root, cleaned

void creer(const QString& chemin)
{
    QDir().mkpath(QFileInfo(chemin).path());
    QFile f(chemin);
    if (!f.open(QIODevice::WriteOnly)) __builtin_trap();
}

void allerRetour(const QByteArray& octets)
{
    // Every byte string is text in Windows-1252 and comes back unchanged.
    const QString texte = depuisCp1252(octets);
    bool ok = false;
    if (texte.size() != octets.size() || versCp1252(texte, &ok) != octets || !ok) __builtin_trap();
    // The same bytes read as UTF-16: when every character has a byte, that byte reads back as it.
    QString large(octets.size() / 2, Qt::Uninitialized);
    std::memcpy(large.data(), octets.constData(), size_t(large.size()) * 2);
    const QByteArray etroit = versCp1252(large, &ok);
    if (etroit.size() != large.size()) __builtin_trap();
    if (ok && depuisCp1252(etroit) != large) __builtin_trap();
}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_dossier = dossierBrouillon();
    const Dedans ici(g_dossier);
    // The data folders as they come from a case-blind file system, with accents.
    for (const char* f :
         {"donnees/Repere0.lec", "donnees/PHRASES.LEC", "donnees/1trans.gif", "Images/Manuelle/chat.bmp",
          "Images/Manuelle/Ã©l\xc3\xa8ve.bmp", "Images/anglaise/EAU2.bmp", "sons/manege.mp3", "sons/\xc3\xa9.mp3",
          "sons/\xc3\x89T\xc3\x89.mp3", "Sons/double.mp3", "vide/.cache"})
        creer(QString::fromUtf8(f));
    g_racine = QDir::cleanPath(QDir::currentPath());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille)
{
    const QByteArray programme(reinterpret_cast<const char*>(donnees), qsizetype(taille));
    allerRetour(programme);
    if (programme.contains('\0')) return 0;  // no file name holds one

    const Dedans ici(g_dossier);
    const QString hote = cheminHote(programme);
    QString relatif = depuisCp1252(programme);
    relatif.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (relatif.contains(QLatin1String("..")) || relatif.startsWith(QLatin1Char('/'))) return 0;

    const QString propre = QDir::cleanPath(hote);
    if (propre != g_racine && !propre.startsWith(g_racine + QLatin1Char('/'))) __builtin_trap();
    // What was found is what was asked for, letter case aside.
    if (QFileInfo::exists(hote)) {
        const QString trouve = propre == g_racine ? QStringLiteral(".") : QDir(g_racine).relativeFilePath(propre);
        const QString demande = QDir::cleanPath(relatif.isEmpty() ? QStringLiteral(".") : relatif);
        if (trouve.compare(demande, Qt::CaseInsensitive) != 0) __builtin_trap();
    }
    return 0;
}
