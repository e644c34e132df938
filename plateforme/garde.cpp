#include "garde.h"

#include <QApplication>
#include <QMessageBox>

namespace {
Rapporteur& courant()
{
    static Rapporteur r = [](const QString& message) {
        QMessageBox::critical(QApplication::activeWindow(), QStringLiteral("Kimbalo"), message);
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

void rapporter(const QString& message)
{
    courant()(message);
}
