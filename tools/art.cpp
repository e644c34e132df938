// SPDX-License-Identifier: GPL-3.0-or-later
// kimbalo-data art DONNEES RES: draws the pictures of the main board, those
// compiled into the program (pupils, flag, parrot, book, stop sign, arrow) into
// RES, and the board's background in both colour depths into DONNEES/donnees.
#include "art_outils.h"
#include "commande.h"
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

    for (int k = 0; k < 6; ++k) ecrireGif(res + QStringLiteral("/elev%1.gif").arg(k), {{art::eleve(k), 0}});
    ecrireGif(res + QStringLiteral("/drap.gif"), {{art::drapeau(), 0}});
    ecrireGif(res + QStringLiteral("/perrot.gif"), {{art::perroquet(), 0}});
    ecrireGif(res + QStringLiteral("/livre.gif"), art::livre());
    ecrireGif(res + QStringLiteral("/stop.gif"), art::panneauStop());
    ecrireGif(res + QStringLiteral("/fleche.gif"), art::fleche());

    const QImage fond = art::fond().convertToFormat(QImage::Format_RGB32);
    bmp(fond, donnees + QStringLiteral("/imgfond16m.bmp"));
    bmp(art::en256(fond), donnees + QStringLiteral("/imgfond256.bmp"));
    return 0;
}

const Commande commande("art", "DONNEES RES : dessine les images de la fenêtre principale et son fond", &art);

}  // namespace
