// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the fuzzers that work on files share: their scratch folder, in memory
// (/dev/shm) where the system has one since writing each input and walking the
// folders cost more on disk than the checks themselves, and entered only while an
// input runs.
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

// The scratch folder, made once; its path.
inline QString dossierBrouillon()
{
    const QFileInfo memoire(QStringLiteral("/dev/shm"));
    static QTemporaryDir dossier(memoire.isDir() && memoire.isWritable()
                                     ? QStringLiteral("/dev/shm/kimbalo-fuzz-XXXXXX")
                                     : QDir::tempPath() + QStringLiteral("/kimbalo-fuzz-XXXXXX"));
    if (!dossier.isValid()) __builtin_trap();
    return dossier.path();
}

// libFuzzer resolves its own relative paths against the starting directory:
// the scratch directory is the current one only while an input runs.
struct Dedans
{
    QString avant = QDir::currentPath();
    explicit Dedans(const QString& ici)
    {
        if (!QDir::setCurrent(ici)) __builtin_trap();
    }
    ~Dedans() { QDir::setCurrent(avant); }
};
