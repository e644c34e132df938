// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one error type of the program. A failing file step throws it with a French
// message naming the file in its program form; where the event loop calls into
// the program (engine/parole.h for the board's handlers, garde() elsewhere) it is
// reported and the program goes on with the state reached.
#include <QString>
#include <exception>
#include <functional>

class KimErreur : public std::exception
{
public:
    explicit KimErreur(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    const QString& message() const noexcept { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// How an error reaches a person: the program installs a message box that does
// not wait (the board's handler goes on); tests record the messages. Until one
// is installed, a warning in the log. Returns the one it replaces.
using Rapporteur = std::function<void(const QString&)>;
Rapporteur installerRapporteur(Rapporteur r);
void rapporter(const QString& message);

// Runs f; a KimErreur abandons it and is reported.
template <class F>
void garde(F&& f)
{
    try {
        f();
    } catch (const KimErreur& e) {
        rapporter(e.message());
    }
}
