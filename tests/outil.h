// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The content builder run as a teacher would run it, for the builder's tests.
#include <QProcess>
#include <QString>
#include <QStringList>

struct Resultat
{
    int code;
    QString sortie;  // stdout and stderr together
};

inline Resultat lancer(const QStringList& arguments)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(KIMBALO_BUILD "/kimbalo-data"), arguments);
    if (!p.waitForFinished(300000)) return {-1, QStringLiteral("délai dépassé")};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAll())};
}
