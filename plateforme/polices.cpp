// SPDX-License-Identifier: GPL-3.0-or-later
#include "polices.h"

#include <QDataStream>
#include <QFontMetrics>
#include <QIODevice>

void installerPolices()
{
    // Qt tries these in order when the family is not installed; the QFont keeps the layout's name,
    // so cleLegende gives the same key whichever font draws.
    QFont::insertSubstitutions(QStringLiteral("Comic Sans MS"),
                               {QStringLiteral("Comic Neue"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Tahoma"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Times New Roman"),
                               {QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")});
}

QFont police(const char* famille, int hauteurPx, bool gras)
{
    QFont f(QString::fromLatin1(famille));
    // In pixels, not points: the height does not follow the screen's DPI, and cleLegende reads it
    // back with pixelSize(), which is -1 for a font sized in points.
    f.setPixelSize(hauteurPx);
    f.setBold(gras);
    return f;
}

LegendeDessinee dessinerLegende(const QFont& police, const QString& texte)
{
    // As a plain-text label without margins measures itself: left-aligned in a
    // large box, one line.
    const QFontMetrics m(police);
    LegendeDessinee d;
    d.taille = m.boundingRect(QRect(0, 0, 2000, 2000), Qt::AlignLeft, texte).size();
    // addText takes the baseline, so the ascent brings the top of the line to y = 0.
    d.chemin.addText(0, m.ascent(), police, texte);
    return d;
}

QString cleLegende(const QFont& police, const QString& texte)
{
    // Tahoma at 13 pixels, bold, with the text Jouer gives Tahoma|13|1|Jouer.
    return QStringLiteral("%1|%2|%3|%4")
        .arg(police.family())
        .arg(police.pixelSize())
        .arg(police.bold() ? 1 : 0)
        .arg(texte);
}

namespace {
constexpr quint32 k_marque = 0x4b4c4731;  // "KLG1"
}

QByteArray ecrireLegendes(const QList<Legende>& legendes)
{
    QByteArray contenu;
    QDataStream s(&contenu, QIODevice::WriteOnly);
    // Same version as in lireLegendes: it fixes how the sizes and paths are encoded.
    s.setVersion(QDataStream::Qt_6_0);
    s << k_marque << quint32(legendes.size());
    for (const Legende& l : legendes) {
        const LegendeDessinee d = dessinerLegende(l.police, l.texte);
        s << cleLegende(l.police, l.texte) << d.taille << d.chemin;
    }
    return contenu;
}

QHash<QString, LegendeDessinee> lireLegendes(const QByteArray& contenu)
{
    QDataStream s(contenu);
    s.setVersion(QDataStream::Qt_6_0);
    quint32 marque = 0, n = 0;
    s >> marque >> n;
    QHash<QString, LegendeDessinee> legendes;
    // Empty content leaves marque at 0 and stops here; the cap keeps a damaged count from driving
    // the loop.
    if (marque != k_marque || n > 10000) return {};
    for (quint32 k = 0; k < n; ++k) {
        QString cle;
        LegendeDessinee d;
        s >> cle >> d.taille >> d.chemin;
        // One truncated entry discards the whole table, so the caller never gets a partial one.
        if (s.status() != QDataStream::Ok) return {};
        legendes.insert(cle, d);
    }
    return legendes;
}
