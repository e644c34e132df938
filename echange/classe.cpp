// SPDX-License-Identifier: GPL-3.0-or-later
#include "echange/classe.h"

#include "carnet/carnet.h"
#include "engine/catalogue.h"
#include "parcours/maitrise.h"
#include "parcours/revision.h"

#include <QSqlQuery>
#include <QStringList>

namespace {
// A child's history as the notebook keeps it today: each finished exercise and
// the wrong clicks of each of its items. The items' texts are not kept yet, so
// the review boxes cannot be told; mastery needs only the first clicks.
Historique historique(const Carnet& carnet, qint64 enfant)
{
    Historique h;
    QSqlQuery q(carnet.base());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT categorie, exercice, debut, fin, erreurs FROM exercices WHERE enfant = ?"));
    q.addBindValue(enfant);
    if (!q.exec()) return h;
    while (q.next()) {
        ExerciceJoue e;
        e.categorie = q.value(0).toInt();
        e.exercice = q.value(1).toInt();
        e.debut = QDateTime::fromMSecsSinceEpoch(q.value(2).toLongLong());
        e.fin = QDateTime::fromMSecsSinceEpoch(q.value(3).toLongLong());
        const QStringList erreurs = q.value(4).toString().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const QString& n : erreurs) {
            ItemJoue i;
            i.categorie = e.categorie;
            i.exercice = e.exercice;
            i.fautes = QStringList(qBound(0, n.toInt(), 1000), QString());
            e.items << i;
        }
        h << e;
    }
    return h;
}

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
        const Historique h = historique(carnet, e.id);
        const QMap<CleExercice, Maitrise> m = maitrises(h);
        bool textes = false;
        for (const ExerciceJoue& x : h)
            for (const ItemJoue& i : x.items) textes = textes || !i.texte.isEmpty();
        const QList<ItemARevoir> dus = textes ? itemsDus(h, maintenant) : QList<ItemARevoir>{};
        for (int c = 0; c < 6; ++c) {
            CaseClasse& k = l.categories[size_t(c)];
            for (int n = 1; n <= categorie(c).exercices; ++n) {
                switch (m.value(CleExercice{c, n}, Maitrise::nouveau)) {
                case Maitrise::acquis: ++k.acquis; break;
                case Maitrise::enCours: ++k.enCours; break;
                case Maitrise::nouveau: ++k.nouveaux; break;
                }
            }
            if (textes || h.isEmpty()) {
                k.aRevoir = 0;
                for (const ItemARevoir& i : dus) k.aRevoir += i.categorie == c;
            }
        }
        r << l;
    }
    return r;
}

QString texteCase(const CaseClasse& c)
{
    QString t = QStringLiteral("%1 / %2 / %3").arg(c.acquis).arg(c.enCours).arg(c.nouveaux);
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
        for (const CaseClasse& k : l.categories)
            ligne << QString::number(k.acquis) << QString::number(k.enCours) << QString::number(k.nouveaux)
                  << (k.aRevoir < 0 ? QString() : QString::number(k.aRevoir));
        csv += ligne.join(QLatin1Char(';')) + QStringLiteral("\r\n");
    }
    // The byte order mark tells a spreadsheet the text is UTF-8, not the system's code page.
    return QByteArray("\xEF\xBB\xBF") + csv.toUtf8();
}
