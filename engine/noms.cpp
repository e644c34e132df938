// SPDX-License-Identifier: GPL-3.0-or-later
#include "noms.h"

#include "plateforme/chemin.h"
#include "engine/catalogue.h"
#include "plateforme/erreur.h"

// Builds paths and names from numbers and record texts by joining and cutting bytes; no file is
// opened here. A sentence goes through numeroPhrase, enregistrementPhrase and nomSonPhrase in
// turn. The path builders join their text unchecked, so a name read from a lesson file goes
// through exigerNomSur first.
QByteArray fichierMots(quint16 typeexe) { return "donnees\\" + categorie(typeexe).lecon; }

QByteArray fichierPhrases() { return "donnees\\phrases.lec"; }

quint16 numeroMot(quint16 numexe, quint16 item) { return quint16((numexe - 1) * 10 + item); }

quint16 numeroPhrase(quint16 numexe, quint16 item, quint16 variante)
{
    // Counts from 0: exercise 2, item 3, variant 4 gives 50 + 15 + 4 = 69. enregistrementPhrase
    // counts from 1, so its caller adds 1.
    return quint16((numexe - 1) * 50 + item * 5 + variante);
}

QByteArray motImage(const QByteArray& mot, quint16 typeexe)
{
    // A second pass changes nothing, since "eau2" is not "eau"; cheminImage can therefore take a
    // name already mapped.
    return typeexe == k_motsII && mot == "eau" ? QByteArrayLiteral("eau2") : mot;
}

QByteArray cheminImage(const QByteArray& mot, bool manuelle, quint16 typeexe)
{
    QByteArray chemin = manuelle ? "images\\manuelle\\" : "images\\anglaise\\";
    // Either folder prefix takes 16 bytes, which leaves 10 for the name. Cutting before the
    // extension is added keeps ".bmp" whole.
    chemin = (chemin + motImage(mot, typeexe)).left(26);
    return (chemin + ".bmp").left(30);
}

QByteArray nomSonJoue(const QByteArray& nom)
{
    if (nom.size() >= 5 && (nom.startsWith("minu") || nom.startsWith("maju"))) return nom.mid(4, 1);
    return nom;
}

QByteArray fichierSon(const QByteArray& nom) { return fichierSonEntier(nomSonJoue(nom)); }

QByteArray fichierSonEntier(const QByteArray& nom) { return "sons\\" + nom + ".mp3"; }

namespace {
struct Bloc
{
    quint16 premiere, derniere, enregistrement;
};
// Each run of sentence numbers and the first recording of its run.
constexpr Bloc k_table[] = {
    {1, 90, 1},      {91, 95, 16},   {96, 100, 41},  {101, 150, 91},  {151, 155, 76}, {156, 160, 56},
    {161, 165, 16},  {166, 170, 36}, {171, 175, 61}, {176, 180, 41},  {181, 185, 6},  {186, 190, 1},
    {191, 195, 71},  {196, 200, 46}, {201, 205, 21}, {206, 210, 91},  {211, 215, 66}, {216, 220, 1},
    {221, 225, 101}, {226, 230, 51}, {231, 235, 86}, {236, 240, 136}, {241, 245, 31}, {246, 250, 6},
};
}

quint16 enregistrementPhrase(quint16 s)
{
    // The runs don't overlap, so the first match is the only one: 93 lies in 91 to 95, which
    // starts at recording 16, and gives 18.
    for (const Bloc& b : k_table)
        if (s >= b.premiere && s <= b.derniere) return quint16(b.enregistrement + (s - b.premiere));
    return 0;
}

QByteArray nomSonPhrase(quint16 numson) { return "p" + QByteArray::number(numson).rightJustified(3, '0'); }

bool nomSur(const QByteArray& nom)
{
    if (nom.isEmpty() || nom == "." || nom.contains("..")) return false;
    for (char c : nom) {
        // Where char is signed, an accented Windows-1252 letter is negative and would pass for a
        // control byte without this cast.
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F || c == '\\' || c == '/' || c == ':') return false;
    }
    return true;
}

void exigerNomSur(const QByteArray& nom, const QByteArray& fichier, quint32 enregistrement)
{
    if (!nomSur(nom))
        throw KimErreur(QStringLiteral("Le fichier « %1 », enregistrement %2, contient le nom « %3 », qui "
                                       "sortirait de son dossier : il est refusé.")
                            .arg(cheminAffiche(fichier))
                            .arg(enregistrement)
                            .arg(depuisCp1252(nom)));
}

QByteArray fichierDansante(unsigned n) { return "donnees\\" + QByteArray::number(n) + "trans.gif"; }
