// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The few choices the program keeps from one start to the next, each with its
// type and default, in one settings file (QSettings, INI format) of the user's
// configuration folder: ~/.config/Kimbalo/kimbalo.conf on Linux.
#include <QSettings>
#include <QString>
#include <memory>

class Reglages
{
public:
    // The user's file, or another one (tests).
    explicit Reglages(const QString& fichier = fichierParDefaut());
    ~Reglages();

    static QString fichierParDefaut();
    QString fichier() const;

    // Full screen at start (the menu's « Plein écran »).
    bool pleinEcran() const;
    void setPleinEcran(bool oui);

    // When the file could not be read as settings, it was moved aside under this
    // name (the defaults apply); empty otherwise. The caller tells the user.
    QString misDeCote() const { return m_misDeCote; }

private:
    std::unique_ptr<QSettings> m_settings;
    QString m_misDeCote;
};
