// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The content builder kimbalo-data is one program with subcommands; each
// subcommand registers itself from its own source file:
//   static const Commande c("art", "DONNEES RES : dessine ...", &art);
#include <QStringList>

using FonctionCommande = int (*)(const QStringList& arguments);

struct Commande
{
    Commande(const char* nom, const char* aide, FonctionCommande fonction);
};
