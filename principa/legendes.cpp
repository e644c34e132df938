// SPDX-License-Identifier: GPL-3.0-or-later
#include "legendes.h"

#include "engine/catalogue.h"

// Gives each kind of caption its font, and lists the fixed captions paired with those fonts so
// that they can be drawn ahead of use.
QFont policeLabel1() { return police("Comic Sans MS", 27, true); }
QFont policeExercice() { return police("Comic Sans MS", 21, true); }
QFont policeChoix() { return police("Times New Roman", 21); }
QFont policePhrase() { return police("Comic Sans MS", 32, true); }
QString legendeExercice(int n) { return QStringLiteral("Exercice %1").arg(n); }
QFont policeTitre() { return police("Tahoma", 64); }
QFont policeVersion() { return police("Tahoma", 29); }

QList<Legende> legendesDessineesDAvance()
{
    QList<Legende> l = {{policeTitre(), k_titre},          {policeVersion(), k_version},
                        {policeLabel1(), k_legendeEleves}, {policeLabel1(), k_legendeExercices},
                        {policeChoix(), k_legendeChoix},   {policePhrase(), k_legendePhrase}};
    // All ten numbers are listed, since a category may show up to ten exercise labels.
    for (int n = 1; n <= 10; ++n) l.append({policeExercice(), legendeExercice(n)});
    // Uses the exercise labels' font, the same one brancherParcours gives the control that shows
    // this caption.
    l.append({policeExercice(), k_legendeRevision});
    // Shown by the click on a pupil, before her prompt: no font to read first.
    for (const Categorie& c : categories()) l.append({policeChoix(), c.titre});
    return l;
}
