// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One Kimbalo per user: the first start listens on a local socket in the user's
// runtime folder; a later start connects to it, which asks the first one to come
// to the front, and then ends. A socket left by a killed program refuses
// connections: it is removed and the new start takes its place. A plain Unix
// socket rather than QLocalServer: no network library to load at each start.
#include <QObject>
#include <QString>
#include <functional>

class QSocketNotifier;

class InstanceUnique : public QObject
{
public:
    // The socket's path, one per display: $XDG_RUNTIME_DIR/kimbalo-<display>.sock,
    // else kimbalo-<display>-<uid>.sock in the temporary folder.
    static QString cheminParDefaut();

    explicit InstanceUnique(QString chemin = cheminParDefaut());
    ~InstanceUnique() override;

    // True when this start is the only one: it now listens. False when another
    // one answered, which has been asked to come to the front. When the socket
    // cannot be made at all (read-only folder), the program runs unguarded: true.
    bool prendre();
    // Called on the interface thread each time a later start knocks. Needs the
    // application object.
    void surDemande(std::function<void()> f);

private:
    QString m_chemin;
    int m_ecoute = -1;
    bool m_proprietaire = false;
    QSocketNotifier* m_notif = nullptr;
    std::function<void()> m_demande;
};
