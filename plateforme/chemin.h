// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Program paths ("donnees\imgfond256.bmp", Windows-1252 bytes, '\' separators) and
// their place on the host file system. Every file the program opens goes through
// cheminHote().
#include <QByteArray>
#include <QString>

// Windows-1252 bytes to Unicode (all 256 bytes; the five undefined ones map to
// the C1 control of the same number, as Windows does).
QString depuisCp1252(const QByteArray& octets);
// Unicode to Windows-1252; ok is false when a character has no byte.
QByteArray versCp1252(const QString& texte, bool* ok = nullptr);

// The program path as shown to the user in messages, with the separators of the
// user's system ("donnees/repere3.lec"), not as the lesson files store it.
QString cheminAffiche(const QByteArray& programme);

// The host path of a program path, resolved against the current directory. When
// the exact name is missing, each component is matched case-blind in its folder
// (the data folders come from a case-blind file system). When nothing matches,
// returns the exact (missing) path so that the caller's open fails on it.
QString cheminHote(const QByteArray& programme);
