// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one error type of the program. A failing file step throws it with a French
// message naming the file in its program form; the guard where the event loop calls
// into the program (plateforme/garde.h) shows it and lets the program go on.
#include <QString>
#include <exception>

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
