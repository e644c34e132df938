// SPDX-License-Identifier: GPL-3.0-or-later
#include "echelle.h"

#include <algorithm>
#include <cmath>

// Works out how the board fits an area and which drawing of a picture suits a scale, without
// reading the disk itself. choisirImage collects the usable sizes through the caller's examiner,
// resolutionPour picks one of them, and nomAResolution turns that number back into a file name. No
// state is kept between calls.
Echelle echellePour(QSize zone, QSize planche)
{
    Echelle e;
    if (zone.isEmpty() || planche.isEmpty()) return e;
    e.facteur = std::min(double(zone.width()) / planche.width(), double(zone.height()) / planche.height());
    // Truncated like the view that centres the board does it.
    e.origine = QPoint(int((zone.width() - planche.width() * e.facteur) / 2),
                       int((zone.height() - planche.height() * e.facteur) / 2));
    return e;
}

QString nomAResolution(const QString& chemin, int n)
{
    if (n == 1) return chemin;
    const qsizetype barre = std::max(chemin.lastIndexOf(QLatin1Char('/')), chemin.lastIndexOf(QLatin1Char('\\')));
    qsizetype point = chemin.lastIndexOf(QLatin1Char('.'));
    // A dot before the last separator belongs to a folder, so "a.b/fond" becomes "a.b/fond@2x";
    // with neither dot nor separator both are -1 and the suffix still goes last.
    if (point <= barre) point = chemin.size();
    return chemin.left(point) + QStringLiteral("@%1x").arg(n) + chemin.mid(point);
}

int resolutionPour(double echelle, const QList<int>& disponibles)
{
    int meilleure = 1, plusFine = 1;
    bool trouvee = false;
    // A hair's breadth of rounding in the factor does not call for a finer picture.
    for (int n : disponibles) {
        plusFine = std::max(plusFine, n);
        // With 1, 2 and 3 available, 2.005 gives 2 and 2.5 gives 3; 4 finds none and falls back to
        // plusFine, 3.
        if (n + 0.01 >= echelle && (!trouvee || n < meilleure)) meilleure = n, trouvee = true;
    }
    return trouvee ? meilleure : plusFine;
}

ChoixImage choisirImage(const QString& chemin, double echelle,
                        const std::function<FichierImage(const QString&)>& examiner)
{
    ChoixImage choix{chemin, 1};
    if (echelle <= 1.01) return choix;  // the picture itself: nothing else looked at
    const FichierImage base = examiner(chemin);
    if (!base.existe) return choix;
    QList<int> disponibles{1};
    QList<QString> noms{chemin};
    for (int n : k_resolutions) {
        if (n == 1) continue;
        const QString nom = nomAResolution(chemin, n);
        const FichierImage f = examiner(nom);
        if (f.existe && f.taille == base.taille * n && f.modifie >= base.modifie - 60) disponibles << n;
    }
    choix.resolution = resolutionPour(echelle, disponibles);
    choix.chemin = nomAResolution(chemin, choix.resolution);
    return choix;
}
