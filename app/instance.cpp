// SPDX-License-Identifier: GPL-3.0-or-later
#include "instance.h"

#include <QDir>
#include <QFile>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

QString InstanceUnique::cheminParDefaut()
{
    // One per display: a program on another screen (a virtual one, say) is not in
    // the way, and could not be brought to the front of this one anyway.
    QString ecran = QString::fromLocal8Bit(qgetenv("DISPLAY"));
    if (ecran.isEmpty()) ecran = QString::fromLocal8Bit(qgetenv("WAYLAND_DISPLAY"));
    ecran.replace(QLatin1Char('/'), QLatin1Char('_'));
    const QString nom = ecran.isEmpty() ? QStringLiteral("kimbalo") : QStringLiteral("kimbalo-") + ecran;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir(QFile::decodeName(runtime)).exists())
        return QFile::decodeName(runtime) + QLatin1Char('/') + nom + QStringLiteral(".sock");
    return QDir::tempPath() + QLatin1Char('/') + nom + QStringLiteral("-%1.sock").arg(getuid());
}

InstanceUnique::InstanceUnique(QString chemin) : m_chemin(std::move(chemin)) {}

InstanceUnique::~InstanceUnique()
{
    if (m_ecoute >= 0) {
        ::close(m_ecoute);
        if (m_proprietaire) ::unlink(QFile::encodeName(m_chemin).constData());
    }
}

namespace {
bool adresse(const QString& chemin, sockaddr_un& a)
{
    const QByteArray c = QFile::encodeName(chemin);
    std::memset(&a, 0, sizeof a);
    a.sun_family = AF_UNIX;
    if (size_t(c.size()) >= sizeof a.sun_path) return false;
    std::memcpy(a.sun_path, c.constData(), size_t(c.size()));
    return true;
}

// Another start answers on this socket: it has been knocked on.
bool frapper(const sockaddr_un& a)
{
    const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0) return false;
    const bool repond = ::connect(s, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
    if (repond) {
        const char k = '!';
        [[maybe_unused]] const ssize_t n = ::send(s, &k, 1, MSG_NOSIGNAL);
    }
    ::close(s);
    return repond;
}
}  // namespace

bool InstanceUnique::prendre()
{
    sockaddr_un a;
    if (!adresse(m_chemin, a)) return true;
    // Two starts at the same moment: the lock makes one of them wait until the
    // other listens, so that neither removes the other's fresh socket.
    const QByteArray verrou = QFile::encodeName(m_chemin + QStringLiteral(".lock"));
    const int v = ::open(verrou.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (v >= 0) ::flock(v, LOCK_EX);
    bool seul = true;
    if (frapper(a)) {
        seul = false;
    } else {
        ::unlink(a.sun_path);  // left by a program that was killed, or absent
        m_ecoute = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (m_ecoute >= 0 && ::bind(m_ecoute, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0 &&
            ::listen(m_ecoute, 4) == 0) {
            m_proprietaire = true;
        } else if (m_ecoute >= 0) {
            ::close(m_ecoute);
            m_ecoute = -1;
        }
    }
    if (v >= 0) ::close(v);  // closing releases the lock
    return seul;
}

void InstanceUnique::surDemande(std::function<void()> f)
{
    m_demande = std::move(f);
    if (m_ecoute < 0 || m_notif) return;
    m_notif = new QSocketNotifier(qintptr(m_ecoute), QSocketNotifier::Read, this);
    connect(m_notif, &QSocketNotifier::activated, this, [this] {
        int c;
        while ((c = ::accept4(m_ecoute, nullptr, nullptr, SOCK_CLOEXEC)) >= 0) {
            ::close(c);
            if (m_demande) m_demande();
        }
    });
}
