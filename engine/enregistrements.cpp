// SPDX-License-Identifier: GPL-3.0-or-later
#include "enregistrements.h"

#include "plateforme/chemin.h"
#include "plateforme/erreur.h"

#include <QFile>
#include <QIODevice>

namespace {
// Fetches one fixed-size record by its number and returns its text without the length byte. Both
// public functions go through lire(): one opens the file and has it closed, the other lends a
// device that stays open. Failures end in echec(), which throws, so a short read or an impossible
// length gives no partial text.
[[noreturn]] void echec(const QByteArray& fichier, quint32 n, const QString& quoi)
{
    throw KimErreur(QStringLiteral("Erreur de lecture du fichier « %1 », enregistrement %2 : %3.")
                        .arg(cheminAffiche(fichier))
                        .arg(n)
                        .arg(quoi));
}

// The one record read. `ouvert` is the file to close once its bytes are read (the
// file read closes before checking the record, and reports a failed close), or
// null for a device the caller keeps open.
QByteArray lire(QIODevice& appareil, QFileDevice* ouvert, const QByteArray& fichier, int taille, quint32 n)
{
    // Widened before multiplying, since a large n would overflow 32 bits. Record 3 of size 11
    // starts at byte 33, so the file must hold at least 44.
    const qint64 position = qint64(n) * taille;
    if (position + taille > appareil.size())
        echec(fichier, n, QStringLiteral("le fichier se termine avant la fin de cet enregistrement"));
    if (!appareil.seek(position))
        echec(fichier, n, QStringLiteral("positionnement impossible (%1)").arg(appareil.errorString()));
    const QByteArray octets = appareil.read(taille);
    if (octets.size() != taille)
        echec(fichier, n, QStringLiteral("lecture impossible (%1)").arg(appareil.errorString()));
    if (ouvert) {
        ouvert->close();
        if (ouvert->error() != QFileDevice::NoError)
            echec(fichier, n, QStringLiteral("fermeture impossible (%1)").arg(ouvert->errorString()));
    }
    // Read as unsigned: where char is signed, a length above 127 would turn negative and pass the
    // test below.
    const int longueur = static_cast<unsigned char>(octets[0]);
    if (longueur > taille - 1)
        echec(fichier, n,
              QStringLiteral("enregistrement endommagé (longueur %1 pour %2 caractères au plus)")
                  .arg(longueur)
                  .arg(taille - 1));
    // Bytes past the length are dropped; a length of 0 gives an empty text.
    return octets.mid(1, longueur);
}
}

QByteArray lireEnregistrement(const QByteArray& fichier, int taille, quint32 n)
{
    QFile f(cheminHote(fichier));
    if (!f.open(QIODevice::ReadOnly))
        echec(fichier, n,
              f.exists() ? QStringLiteral("ouverture impossible (%1)").arg(f.errorString())
                         : QStringLiteral("fichier introuvable"));
    // Passed twice: as the device to read and as the file to close.
    return lire(f, &f, fichier, taille, n);
}

QByteArray lireEnregistrement(QIODevice& appareil, const QByteArray& fichier, int taille, quint32 n)
{
    return lire(appareil, nullptr, fichier, taille, n);
}
