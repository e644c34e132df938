// SPDX-License-Identifier: GPL-3.0-or-later
// kimbalo-data art DONNEES RES: draws the pictures of the main board, those
// compiled into the program (pupils, flag, parrot, book, stop sign, arrow) into
// RES, and the board's background in both colour depths into DONNEES/donnees.
#include "art_outils.h"
#include "commande.h"
#include "plateforme/echelle.h"
#include "resolution.h"
#include "plateforme/erreur.h"

#include <QDir>
#include <QHashSeed>
#include <cstdio>

namespace {

void dossier(const QString& chemin)
{
    if (!QDir().mkpath(chemin)) throw KimErreur(QStringLiteral("%1 : création du dossier impossible").arg(chemin));
}

void bmp(const QImage& image, const QString& chemin)
{
    if (!image.save(chemin, "BMP")) throw KimErreur(QStringLiteral("%1 : écriture de l'image impossible").arg(chemin));
}

int art(const QStringList& arguments)
{
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage : kimbalo-data art DONNEES RES\n");
        return 2;
    }
    // The GIF writer counts colours in hashes: a fixed seed keeps its palettes,
    // and so the files, the same from one run to the next.
    QHashSeed::setDeterministicGlobalSeed();
    const QString donnees = arguments[0] + QStringLiteral("/donnees");
    const QString res = arguments[1];
    dossier(donnees);
    dossier(res);

    // Each picture at its own size and at 2 and 3 times it.
    for (int n : k_resolutions) {
        const resolution::Dessin dessin(n);
        auto nom = [n](const QString& chemin) { return nomAResolution(chemin, n); };
        for (int k = 0; k < 6; ++k) ecrireGif(nom(res + QStringLiteral("/elev%1.gif").arg(k)), {{art::eleve(k), 0}});
        ecrireGif(nom(res + QStringLiteral("/drap.gif")), {{art::drapeau(), 0}});
        ecrireGif(nom(res + QStringLiteral("/perrot.gif")), {{art::perroquet(), 0}});
        ecrireGif(nom(res + QStringLiteral("/livre.gif")), art::livre());
        ecrireGif(nom(res + QStringLiteral("/stop.gif")), art::panneauStop());
        ecrireGif(nom(res + QStringLiteral("/fleche.gif")), art::fleche());

        const QImage fond = art::fond().convertToFormat(QImage::Format_RGB32);
        bmp(fond, nom(donnees + QStringLiteral("/imgfond16m.bmp")));
        bmp(art::en256(fond), nom(donnees + QStringLiteral("/imgfond256.bmp")));
    }
    return 0;
}

const Commande commande("art", "DONNEES RES : dessine les images de la fenêtre principale et son fond", &art);

}  // namespace
