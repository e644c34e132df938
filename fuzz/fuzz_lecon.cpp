// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer entry for the lesson records: the input is the lesson file
// "donnees\repere0.lec", read from memory by the program's record reader (the
// file read is a thin wrapper over the same one), at both record sizes, and the
// text goes through the naming rules, as the exercise engine does. Every read
// must give exactly the record's bytes or a KimErreur naming the file, and a name
// accepted as safe must give a file inside its folder; the names' paths are
// resolved in a scratch folder in memory where the system has one (brouillon.h),
// and a name seen again is not checked again.
#include "engine/enregistrements.h"
#include "engine/noms.h"
#include "plateforme/chemin.h"
#include "plateforme/erreur.h"
#include "brouillon.h"

#include <QBuffer>
#include <QDir>
#include <QHashFunctions>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {
QString g_dossier;
QString g_dedans;      // the scratch directory, cleaned, with a trailing '/'
QByteArray g_fichier;  // the lesson file's program path, that messages name

bool dedans(const QString& hote) { return QDir::cleanPath(hote).startsWith(g_dedans); }

void verifierNom(const QByteArray& mot)
{
    const bool sur = nomSur(mot);
    bool refuse = false;
    try {
        exigerNomSur(mot, g_fichier, 0);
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
// so a name gives the same result in every input: each is checked once, where
// the folder walks of its five paths cost far more than reading the records. The
// table is made once, of fixed slots (a new name takes the place of the one with
// its hash): an input allocates nothing that outlives it, since libFuzzer runs
// again, to look for a leak, every input that frees fewer blocks than it takes.
struct Vu
{
    int longueur = -1;
    char octets[TailleMot - 1];
};
std::vector<Vu> g_vus(size_t(1) << 18);

// Whether the name was checked before; it is from now on.
bool dejaVu(const QByteArray& mot)
{
    Vu& v = g_vus[qHash(mot) & (g_vus.size() - 1)];
    if (mot.size() > qsizetype(sizeof v.octets)) return false;  // no word record holds one
    if (v.longueur == mot.size() && std::memcmp(v.octets, mot.constData(), size_t(mot.size())) == 0) return true;
    v.longueur = int(mot.size());
    std::memcpy(v.octets, mot.constData(), size_t(mot.size()));
    return false;
}

void lire(QBuffer& fichier, const QByteArray& contenu, int taille, quint32 n)
{
    const qint64 debut = qint64(n) * taille;
    const bool complet = debut + taille <= contenu.size();
    const int longueur = complet ? static_cast<unsigned char>(contenu[debut]) : 0;
    const bool attendu = complet && longueur <= taille - 1;
    try {
        const QByteArray texte = lireEnregistrement(fichier, g_fichier, taille, n);
        if (!attendu || texte != contenu.mid(debut + 1, longueur)) __builtin_trap();
        if (taille == TailleMot && !dejaVu(texte)) {
            const Dedans ici(g_dossier);
            verifierNom(texte);
        }
    } catch (const KimErreur& e) {
        if (attendu || !e.message().contains(QStringLiteral("repere0.lec"))) __builtin_trap();
    }
}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_fichier = fichierMots(0);
    g_dossier = dossierBrouillon();
    if (!QDir(g_dossier).mkpath(QStringLiteral("images/manuelle"))) __builtin_trap();
    const Dedans ici(g_dossier);
    g_dedans = QDir::cleanPath(QDir::currentPath()) + QLatin1Char('/');
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille)
{
    // Over libFuzzer's own copy of the input, sized to it, so that AddressSanitizer
    // sees any read past its end.
    const QByteArray contenu = QByteArray::fromRawData(reinterpret_cast<const char*>(donnees), qsizetype(taille));
    QBuffer fichier;
    fichier.setData(contenu);
    if (!fichier.open(QIODevice::ReadOnly)) __builtin_trap();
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
        for (quint32 k : numeros) lire(fichier, contenu, t, k);
    }
    return 0;
}
