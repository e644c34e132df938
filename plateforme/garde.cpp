// SPDX-License-Identifier: GPL-3.0-or-later
#include "garde.h"

#include <QApplication>
#include <QMessageBox>

namespace {
Rapporteur& courant()
{
    static Rapporteur r = [](const QString& message) {
        // Plain text: a message may quote a name taken from a lesson file.
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Kimbalo"), message, QMessageBox::Ok,
                        QApplication::activeWindow());
        box.setTextFormat(Qt::PlainText);
        box.exec();
    };
    return r;
}
}

Rapporteur installerRapporteur(Rapporteur r)
{
    Rapporteur ancien = std::move(courant());
    courant() = std::move(r);
    return ancien;
}

void rapporter(const QString& message) { courant()(message); }
