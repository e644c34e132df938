// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer entry for the lesson records: the input is written as the lesson file
// "donnees\repere0.lec" in a scratch current directory, then records are read at
// both record sizes and their text goes through the naming rules, as the exercise
// engine does. Every read must give exactly the record's bytes or a KimErreur, and
// a name accepted as safe must give a file inside its folder. The program reads
// its lessons from files only: the scratch folder is in memory where it can be
// (brouillon.h), each record is read once per input and each name checked once.
#include "engine/enregistrements.h"
#include "engine/noms.h"
#include "plateforme/chemin.h"
#include "plateforme/erreur.h"
#include "brouillon.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {
QString g_dossier;
QString g_dedans;  // the scratch directory, cleaned, with a trailing '/'

bool dedans(const QString& hote) { return QDir::cleanPath(hote).startsWith(g_dedans); }

void verifierNom(const QByteArray& mot)
{
    const bool sur = nomSur(mot);
    bool refuse = false;
    try {
        exigerNomSur(mot, fichierMots(0), 0);
    } catch (const KimErreur& e) {
        refuse = true;
        if (e.message().isEmpty()) __builtin_trap();
    }
    if (refuse == sur) __builtin_trap();
    for (bool manuelle : {false, true}) {
        for (quint16 typeexe : {quint16(0), quint16(4)}) {
            const QByteArray image = cheminImage(mot, manuelle, typeexe);
            const QByteArray dossier = manuelle ? "images\\manuelle\\" : "images\\anglaise\\";
            if (image.size() > 30 || !image.endsWith(".bmp") || !image.startsWith(dossier)) __builtin_trap();
            if (sur && !dedans(cheminHote(image))) __builtin_trap();
        }
    }
    const QByteArray son = fichierSon(mot);
    if (!son.startsWith("sons\\") || !son.endsWith(".mp3")) __builtin_trap();
    if (sur && !dedans(cheminHote(son))) __builtin_trap();
}

// The names already checked. The naming rules and the scratch tree never change,
// so a name gives the same result in every input: each is checked once (the set
// is emptied now and then to bound its size), where the folder walks of its five
// paths cost far more than reading the records.
QSet<QByteArray> g_vus;
constexpr qsizetype k_vusMax = 1 << 18;

void lire(const QByteArray& contenu, int taille, quint32 n)
{
    const qint64 debut = qint64(n) * taille;
    const bool complet = debut + taille <= contenu.size();
    const int longueur = complet ? static_cast<unsigned char>(contenu[debut]) : 0;
    const bool attendu = complet && longueur <= taille - 1;
    try {
        const QByteArray texte = lireEnregistrement(fichierMots(0), taille, n);
        if (!attendu || texte != contenu.mid(debut + 1, longueur)) __builtin_trap();
        if (taille == TailleMot && !g_vus.contains(texte)) {
            if (g_vus.size() >= k_vusMax) g_vus.clear();
            g_vus.insert(texte);
            verifierNom(texte);
        }
    } catch (const KimErreur& e) {
        if (attendu || !e.message().contains(QStringLiteral("repere0.lec"))) __builtin_trap();
    }
}
}

// Every record read opens the file, and Qt gives each open file a 16 KB buffer:
// ASan's default 256 MB quarantine of freed memory then costs a page fault per
// read. 16 MB still holds the freed blocks of dozens of inputs. ASAN_OPTIONS
// overrides it.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=16"; }

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_dossier = dossierBrouillon();
    if (!QDir(g_dossier).mkpath(QStringLiteral("donnees")) ||
        !QDir(g_dossier).mkpath(QStringLiteral("images/manuelle")))
        __builtin_trap();
    const Dedans ici(g_dossier);
    g_dedans = QDir::cleanPath(QDir::currentPath()) + QLatin1Char('/');
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille)
{
    const QByteArray contenu(reinterpret_cast<const char*>(donnees), qsizetype(taille));
    const Dedans ici(g_dossier);
    {
        QFile f(QStringLiteral("donnees/repere0.lec"));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(contenu) != contenu.size()) __builtin_trap();
    }
    // The engine reads records 0..99 of a word file and 0..249 of the sentence file;
    // also the last whole record, the one after it, and numbers far past the end.
    // Every word of a short file too, as an exercise walks its items.
    const quint32 dernier = quint32(taille);
    for (int t : {TailleMot, TaillePhrase}) {
        const quint32 n = dernier / quint32(t);
        std::vector<quint32> numeros{0u, 1u, 9u, n > 0 ? n - 1 : 0u, n, 65535u, 0xFFFFFFFFu};
        if (t == TailleMot)
            for (quint32 k = 0; k < 24 && qint64(k) * TailleMot < contenu.size(); ++k) numeros.push_back(k);
        std::sort(numeros.begin(), numeros.end());
        numeros.erase(std::unique(numeros.begin(), numeros.end()), numeros.end());
        for (quint32 k : numeros) lire(contenu, t, k);
    }
    return 0;
}
