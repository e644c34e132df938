// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Lesson files: flat runs of fixed-size records, each a length byte followed by
// up to (size - 1) Windows-1252 characters. Every read opens the file, reads one
// record and closes it again.
#include <QByteArray>
#include <QtGlobal>

class QIODevice;

constexpr int TailleMot = 11;     // word record: up to 10 characters
constexpr int TaillePhrase = 41;  // sentence record: up to 40 characters

// Reads record n of the lesson file `fichier` (program path). Throws KimErreur,
// naming the file and the record, when the file is missing or unreadable, ends
// before or inside the record, or the record's length byte exceeds its capacity.
QByteArray lireEnregistrement(const QByteArray& fichier, int taille, quint32 n);
// The same read from an open, seekable device that holds the file's bytes (a
// QBuffer over a lesson file in memory), with the same messages naming `fichier`;
// the device stays open.
QByteArray lireEnregistrement(QIODevice& appareil, const QByteArray& fichier, int taille, quint32 n);
