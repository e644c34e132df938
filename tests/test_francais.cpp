// SPDX-License-Identifier: GPL-3.0-or-later
// The toolkit's own texts, which an adult meets in the notebook window's dialogs,
// are in French once the program has installed Qt's translations.
#include "app/francais.h"
#include "carnet/fenetrecarnet.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QTest>
#include <memory>

class TestFrancais : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY2(installerFrancais(*qApp), "traductions de Qt (qtbase_fr.qm) introuvables"); }

    void boutons_data()
    {
        QTest::addColumn<int>("bouton");
        QTest::addColumn<QString>("texte");
        QTest::newRow("oui") << int(QMessageBox::Yes) << QStringLiteral("&Oui");
        QTest::newRow("non") << int(QMessageBox::No) << QStringLiteral("&Non");
        QTest::newRow("annuler") << int(QMessageBox::Cancel) << QStringLiteral("Annuler");
        QTest::newRow("ok") << int(QMessageBox::Ok) << QStringLiteral("OK");
    }
    // The buttons of the questions the notebook window asks (removing a child).
    void boutons()
    {
        QFETCH(int, bouton);
        QFETCH(QString, texte);
        QMessageBox box(QMessageBox::Question, QStringLiteral("Kimbalo"), QStringLiteral("?"),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel | QMessageBox::Ok);
        QCOMPARE(box.button(QMessageBox::StandardButton(bouton))->text(), texte);
    }

    // The print dialog's own words (its title and its button).
    void impression()
    {
        QPrinter imprimante;
        QPrintDialog d(&imprimante);
        QCOMPARE(d.windowTitle(), QStringLiteral("Imprimer"));
        auto* b = d.findChild<QDialogButtonBox*>();
        QVERIFY(b);
        QStringList textes;
        for (QAbstractButton* x : b->buttons()) textes << x->text();
        QVERIFY2(textes.contains(QStringLiteral("Annuler")), qPrintable(textes.join(QLatin1Char('|'))));
    }

    // The notebook's name box is wide enough for its title and the program's name after it.
    void titres_entiers_data()
    {
        QTest::addColumn<QString>("titre");
        QTest::newRow("ajout") << QStringLiteral("Ajouter un enfant");
        QTest::newRow("renommer") << QStringLiteral("Renommer");
    }
    void titres_entiers()
    {
        QFETCH(QString, titre);
        QApplication::setApplicationDisplayName(QStringLiteral("Kimbalo"));
        std::unique_ptr<QInputDialog> d(dialoguePrenom(nullptr, titre, QStringLiteral("Léa")));
        d->show();
        QVERIFY(QTest::qWaitForWindowExposed(d.get()));
        const QFontMetrics fm(QApplication::font("QMdiSubWindowTitleBar"));
        QVERIFY(d->width() >= fm.horizontalAdvance(titre + QStringLiteral(" — Kimbalo")) + 100);
        QCOMPARE(d->textValue(), QStringLiteral("Léa"));
        QCOMPARE(d->windowTitle(), titre);
    }

    void dates() { QCOMPARE(QLocale().toString(QDate(2026, 3, 1), QStringLiteral("MMMM")), QStringLiteral("mars")); }
};

QTEST_MAIN(TestFrancais)
#include "test_francais.moc"
