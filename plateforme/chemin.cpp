// SPDX-License-Identifier: GPL-3.0-or-later
#include "chemin.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {
// 0x80..0x9F of Windows-1252; the undefined 0x81, 0x8D, 0x8F, 0x90, 0x9D keep their C1 value.
constexpr char16_t k_c1[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
}

QString depuisCp1252(const QByteArray& octets)
{
    QString s;
    s.reserve(octets.size());
    for (char c : octets) {
        const auto b = static_cast<unsigned char>(c);
        s.append(QChar(b >= 0x80 && b < 0xA0 ? k_c1[b - 0x80] : char16_t(b)));
    }
    return s;
}

QByteArray versCp1252(const QString& texte, bool* ok)
{
    QByteArray r;
    r.reserve(texte.size());
    bool tout = true;
    for (QChar ch : texte) {
        const char16_t u = ch.unicode();
        if (u < 0x80 || (u >= 0xA0 && u < 0x100)) {
            r.append(static_cast<char>(u));
            continue;
        }
        int trouve = -1;
        for (int i = 0; i < 32; ++i)
            if (k_c1[i] == u) trouve = 0x80 + i;
        if (trouve < 0) {
            tout = false;
            r.append('?');
        } else {
            r.append(static_cast<char>(trouve));
        }
    }
    if (ok) *ok = tout;
    return r;
}

namespace {
// QDir::filePath() takes a name that starts with ':' for a Qt resource path and
// returns it alone; a name from the data folders is a plain file name, joined here.
QString joindre(const QString& dossier, const QString& nom)
{
    return dossier.endsWith(QLatin1Char('/')) ? dossier + nom : dossier + QLatin1Char('/') + nom;
}
}

QString cheminAffiche(const QByteArray& programme)
{
    return depuisCp1252(programme).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

QString cheminHote(const QByteArray& programme)
{
    QString relatif = depuisCp1252(programme);
    relatif.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QDir courant = QDir::current();
    const QString exact = relatif.startsWith(QLatin1Char('/')) ? relatif : joindre(courant.path(), relatif);
    if (QFileInfo::exists(exact)) return exact;

    // Walk the components, taking a case-blind match where the exact one is missing.
    const QStringList parts = relatif.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString dossier = relatif.startsWith(QLatin1Char('/')) ? QStringLiteral("/") : courant.path();
    for (const QString& part : parts) {
        const QString direct = joindre(dossier, part);
        if (QFileInfo::exists(direct)) {
            dossier = direct;
            continue;
        }
        QString choisi;
        const QStringList entrees =
            QDir(dossier).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString& e : entrees) {
            if (e.compare(part, Qt::CaseInsensitive) == 0) {
                choisi = e;
                break;
            }
        }
        if (choisi.isEmpty()) return exact;
        dossier = joindre(dossier, choisi);
    }
    return dossier;
}
