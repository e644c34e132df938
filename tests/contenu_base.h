// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every row of every table of a database, as text: what must not change when
// an import refuses or merges nothing new. The tests and the notebook's fuzzer share it.
#include <QLatin1Char>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

inline QString contenu(const QSqlDatabase& db)
{
    QString r;
    QSqlQuery t(db);
    t.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
    while (t.next()) {
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT * FROM \"%1\" ORDER BY 1").arg(t.value(0).toString()));
        r += t.value(0).toString() + QLatin1Char('\n');
        while (q.next()) {
            for (int i = 0; i < q.record().count(); ++i) r += q.value(i).toString() + QLatin1Char('|');
            r += QLatin1Char('\n');
        }
    }
    return r;
}
