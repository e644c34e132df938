// SPDX-License-Identifier: GPL-3.0-or-later
#include "reglages.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace {
const QString k_pleinEcran = QStringLiteral("affichage/plein_ecran");
}

QString Reglages::fichierParDefaut()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Kimbalo/kimbalo.conf");
}

Reglages::Reglages(const QString& fichier)
{
    m_settings = std::make_unique<QSettings>(fichier, QSettings::IniFormat);
    if (m_settings->status() == QSettings::FormatError) {
        // A damaged file is kept for whoever wants to look at it, not overwritten.
        m_settings.reset();
        const QString cote = fichier + QStringLiteral(".abime-") +
                             QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
        if (QFile::rename(fichier, cote)) m_misDeCote = cote;
        m_settings = std::make_unique<QSettings>(fichier, QSettings::IniFormat);
    }
}

Reglages::~Reglages() = default;

QString Reglages::fichier() const { return m_settings->fileName(); }

bool Reglages::pleinEcran() const { return m_settings->value(k_pleinEcran, false).toBool(); }

void Reglages::setPleinEcran(bool oui)
{
    m_settings->setValue(k_pleinEcran, oui);
    // Written at once (QSettings replaces the file whole); a read-only folder only
    // means the choice is not kept.
    m_settings->sync();
}
