// SPDX-License-Identifier: GPL-3.0-or-later
#include "echange/classe.h"

#include "carnet/carnet.h"
#include "engine/catalogue.h"
#include "parcours/maitrise.h"
#include "parcours/revision.h"

#include <QStringList>

namespace {
// Counts, for each child and each of the six categories, the exercises at each level of mastery
// and the items due for review, then turns the counts into a cell's text or a CSV file.
// grilleClasse does the counting, reading each child's history once; texteCase and csvClasse only
// format. champ keeps a text field whole in the CSV: a;"b becomes "a;""b"", and a name starting
// with = gets an apostrophe in front.
QString champ(QString s)
{
    // A name a spreadsheet would take for a formula stays a name.
    if (!s.isEmpty() && QStringLiteral("=+-@").contains(s.front())) s.prepend(QLatin1Char('\''));
    if (!s.contains(QLatin1Char(';')) && !s.contains(QLatin1Char('"')) && !s.contains(QLatin1Char('\n')) &&
        !s.contains(QLatin1Char('\r')))
        return s;
    return QLatin1Char('"') + s.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}
}

QList<LigneClasse> grilleClasse(const Carnet& carnet, const QDateTime& maintenant)
{
    QList<LigneClasse> r;
    for (const Enfant& e : carnet.enfants()) {
        LigneClasse l;
        l.enfant = e.id;
        l.nom = nomAffiche(e);
        const Historique h = carnet.historique(e.id);
        const QMap<CleExercice, Maitrise> m = maitrises(h);
        const QList<ItemARevoir> dus = itemsDus(h, maintenant);
        for (int c = 0; c < 6; ++c) {
            CaseClasse& k = l.categories[size_t(c)];
            for (int n = 1; n <= categorie(c).exercices; ++n) {
                // An exercise without an entry in the map counts as new, so it still shows in the
                // grid.
                switch (m.value(CleExercice{c, n}, Maitrise::nouveau)) {
                case Maitrise::acquis: ++k.acquis; break;
                case Maitrise::enCours: ++k.enCours; break;
                case Maitrise::nouveau: ++k.nouveaux; break;
                }
            }
            for (const ItemARevoir& i : dus) k.aRevoir += i.categorie == c;
        }
        r << l;
    }
    return r;
}

QString texteCase(const CaseClasse& c)
{
    QString t = QStringLiteral("%1 / %2 / %3").arg(c.acquis).arg(c.enCours).arg(c.nouveaux);
    // With nothing due the text stops at the counts; with four items due it goes on with « · 4 à
    // revoir ».
    if (c.aRevoir > 0) t += QStringLiteral(" · %1 à revoir").arg(c.aRevoir);
    return t;
}

QByteArray csvClasse(const QList<LigneClasse>& lignes)
{
    QStringList entete{QStringLiteral("Enfant")};
    for (int c = 0; c < 6; ++c)
        for (const char* s : {"acquis", "en cours", "nouveaux", "à revoir"})
            entete << champ(QStringLiteral("%1 : %2").arg(categorie(c).titre, QString::fromUtf8(s)));
    QString csv = entete.join(QLatin1Char(';')) + QStringLiteral("\r\n");
    for (const LigneClasse& l : lignes) {
        QStringList ligne{champ(l.nom)};
        // Four numbers per category in the header's order, so a row has 1 + 6 × 4 = 25 fields;
        // change both loops together.
        for (const CaseClasse& k : l.categories)
            ligne << QString::number(k.acquis) << QString::number(k.enCours) << QString::number(k.nouveaux)
                  << QString::number(k.aRevoir);
        csv += ligne.join(QLatin1Char(';')) + QStringLiteral("\r\n");
    }
    // The byte order mark tells a spreadsheet the text is UTF-8, not the system's code page.
    return QByteArray("\xEF\xBB\xBF") + csv.toUtf8();
}
