// SPDX-License-Identifier: GPL-3.0-or-later
// The three options: their pictures, check marks and effects.
#include "commun.h"

#include <QApplication>
#include <QContextMenuEvent>

class TestOptions : public QObject
{
    Q_OBJECT
private slots:
    void bascules_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<bool>("parMenu");
        QTest::newRow("bruitage, image") << "bruitage" << false;
        QTest::newRow("bruitage, menu") << "bruitage" << true;
        QTest::newRow("écriture, image") << "manuelle" << false;
        QTest::newRow("écriture, menu") << "manuelle" << true;
    }
    void bascules()
    {
        QFETCH(QString, option);
        QFETCH(bool, parMenu);
        Banc b;
        Tprincipale& w = b.eleves();
        const bool son = option == "bruitage";
        bool& drapeau = son ? w.bruitage : w.manuelle;
        KimImage* img = son ? w.imgbruit : w.imglet;
        QAction* action = son ? w.Avecsonslorsdesclicks1 : w.Affichageencrituremanuelle1;
        const QString avant = img->source();
        auto basculer = [&] {
            if (parMenu) action->trigger();
            else Banc::cliquer(img);
        };
        basculer();
        QVERIFY(drapeau);
        QVERIFY(action->isChecked());
        QCOMPARE(img->source(), son ? QStringLiteral("donnees\\bruitag1.gif") : QStringLiteral("donnees\\letman.gif"));
        basculer();
        QVERIFY(!drapeau);
        QVERIFY(!action->isChecked());
        QCOMPARE(img->source(), avant);
        QVERIFY(b.lecteur.joues.isEmpty());  // the switches themselves are silent
    }

    void bruitage_fait_sonner_le_clic_suivant()
    {
        Banc b;
        Tprincipale& w = b.eleves();
        Banc::cliquer(w.imgbruit);
        Banc::cliquer(w.elev1);
        QVERIFY(b.lecteur.joues.first().startsWith("sons\\click"));
    }

    void dansantes_par_menu()
    {
        Banc b;
        Tprincipale& w = b.eleves();
        w.Aveclettresdansantes1->trigger();
        QVERIFY(!w.dansantes);
        QVERIFY(!w.Aveclettresdansantes1->isChecked());
        QVERIFY(w.Lettre->isHidden());
        w.Aveclettresdansantes1->trigger();
        QVERIFY(w.dansantes && w.Aveclettresdansantes1->isChecked() && w.Lettre->isVisible());
    }

    // The pictures on screen stay; the next item shows the other script.
    void ecriture_au_milieu_d_un_exercice()
    {
        Banc b;
        Tprincipale& w = b.eleves();
        Banc::cliquer(w.elev3);
        Banc::cliquer(w.exe2);
        const QStringList avant{w.mo1->source(), w.mo2->source(), w.mo3->source()};
        for (const QString& s : avant) QVERIFY(s.startsWith(QStringLiteral("images\\anglaise\\")));
        Banc::cliquer(w.imglet);
        QCOMPARE((QStringList{w.mo1->source(), w.mo2->source(), w.mo3->source()}), avant);
        Banc::cliquer(w.mots()[w.bonne]);
        for (KimImage* m : w.mots()) QVERIFY(m->source().startsWith(QStringLiteral("images\\manuelle\\")));
    }

    // The menu opens on a right click anywhere, also on a control.
    void menu_au_clic_droit()
    {
        Banc b;
        Tprincipale& w = b.eleves();
        for (QWidget* c : std::initializer_list<QWidget*>{w.imgfond, w.elev2, w.Label1}) {
            QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(3, 3), c->mapToGlobal(QPoint(3, 3)));
            QApplication::sendEvent(c, &e);
            QTRY_VERIFY(w.PopupMenu1->isVisible());
            w.PopupMenu1->hide();
        }
    }
};

QTEST_MAIN(TestOptions)
#include "test_options.moc"
