// SPDX-License-Identifier: GPL-3.0-or-later
// The three options: their pictures, check marks and effects.
#include "commun.h"

#include "plateforme/plateforme.h"

#include <QApplication>
#include <QFontMetrics>
#include <QContextMenuEvent>
#include <QRegularExpression>

// Drives the pupil window with simulated clicks, menu actions, keys and scripted random draws,
// then compares its flags, check marks, picture sources and recorded sounds. Each test builds its
// own Banc, so no option state carries over from one case to the next. The bench supplies the
// window through eleves(), the content files through contenu, the draws through hasard and the
// sounds through lecteur. Draws and content files must be set before the call that uses them.
class TestOptions : public QObject
{
    Q_OBJECT
private slots:
    // QtTest pairs this with bascules by its _data suffix and runs that test once for each of the
    // four rows. Column names and types must match the QFETCH lines.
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
        // A reference, not a copy: the checks after each switch must read the window's current
        // flag.
        bool& drapeau = son ? w.bruitage : w.manuelle;
        KimImage* img = son ? w.imgbruit : w.imglet;
        QAction* action = son ? w.Avecsonslorsdesclicks1 : w.Affichageencrituremanuelle1;
        const QString avant = img->source();
        // Both routes must give the same result, so the checks below don't depend on which one the
        // row chose.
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

    // With click sounds on, a click sound comes first, then what the control says.
    void bruitage_fait_sonner_le_clic_suivant_data()
    {
        QTest::addColumn<bool>("perroquet");
        QTest::addColumn<QByteArray>("dit");
        QTest::newRow("élève") << false << QByteArray("sons\\choiexe.mp3");
        QTest::newRow("perroquet") << true << QByteArray("sons\\eleve.mp3");
    }
    void bruitage_fait_sonner_le_clic_suivant()
    {
        QFETCH(bool, perroquet);
        QFETCH(QByteArray, dit);
        Banc b;
        Tprincipale& w = b.eleves();
        Banc::cliquer(w.imgbruit);
        // The cast gives both branches one pointer type.
        Banc::cliquer(perroquet ? static_cast<QWidget*>(w.perrot) : w.elev1);
        // Both sounds come from the second click, since switching the option on is silent. A
        // failed comparison leaves the test here, before joues is indexed.
        QCOMPARE(b.lecteur.joues.size(), 2);
        // The pattern accepts click0 to click6, so the test doesn't depend on which is drawn. The
        // backslash is escaped twice, for C++ and for the regular expression.
        QVERIFY2(QRegularExpression(QStringLiteral("^sons\\\\click[0-6]\\.mp3$"))
                     .match(QString::fromLatin1(b.lecteur.joues[0]))
                     .hasMatch(),
                 b.lecteur.joues[0].constData());
        QCOMPARE(b.lecteur.joues[1], dit);
    }

    void dansantes_par_menu()
    {
        Banc b;
        Tprincipale& w = b.eleves();
        // This option starts on, unlike the other two, so the first trigger switches it off.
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
        // Clicking the right answer moves the exercise on, which loads new pictures.
        Banc::cliquer(w.mots()[w.exercice().bonne()]);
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
            // Closed before the next pass, or its wait would succeed on the menu left open by this
            // one.
            w.PopupMenu1->hide();
        }
    }

    // The menu, opened by a right click and used from the keyboard by its
    // underlined letters: its check marks follow the corner pictures both ways,
    // each letter switches its option and closes the menu, Escape closes it.
    void menu_au_clavier()
    {
        Banc b;
        Tprincipale& w = b.eleves();
        const QString son = w.imgbruit->source(), ecriture = w.imglet->source();
        auto ouvrir = [&] {
            QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(250, 200), w.mapToGlobal(QPoint(250, 200)));
            QApplication::sendEvent(&w, &e);
            QTRY_VERIFY(w.PopupMenu1->isVisible());
        };
        // Waiting for the menu to hide proves that the key was taken; the caller then checks its
        // effect.
        auto touche = [&](Qt::Key k) {
            QTest::keyClick(w.PopupMenu1, k);
            QTRY_VERIFY(w.PopupMenu1->isHidden());
        };
        // In order: click sounds, handwriting, dancing letters.
        auto coches = [&] {
            return QList<bool>{w.Avecsonslorsdesclicks1->isChecked(), w.Affichageencrituremanuelle1->isChecked(),
                               w.Aveclettresdansantes1->isChecked()};
        };
        QCOMPARE(coches(), (QList<bool>{false, false, true}));
        Banc::cliquer(w.imgbruit);
        ouvrir();
        QCOMPARE(coches(), (QList<bool>{true, false, true}));
        touche(Qt::Key_C);
        QVERIFY(!w.bruitage);
        QCOMPARE(w.imgbruit->source(), son);
        Banc::cliquer(w.imglet);
        ouvrir();
        QCOMPARE(coches(), (QList<bool>{false, true, true}));
        touche(Qt::Key_M);
        QVERIFY(!w.manuelle);
        QCOMPARE(w.imglet->source(), ecriture);
        ouvrir();
        touche(Qt::Key_D);
        QVERIFY(!w.dansantes);
        ouvrir();
        QCOMPARE(coches(), (QList<bool>{false, false, false}));
        touche(Qt::Key_Escape);
        QCOMPARE(coches(), (QList<bool>{false, false, false}));
        QVERIFY(b.lecteur.joues.isEmpty());
    }

    // The sentence to complete stays whole and readable: the widest sentence of
    // the content fits the window, and no dancing picture, on either side,
    // covers it while it is said or after.
    void phrase_jamais_cachee()
    {
        installerPolices();
        Banc b;
        for (int n = 1; n <= 26; ++n) {
            const QString nom = QStringLiteral("donnees/%1trans.gif").arg(n);
            // QFile::copy refuses to overwrite, so any file of that name goes first.
            b.contenu.supprimer(nom);
            QVERIFY(QFile::copy(QStringLiteral(KIMBALO_DATA "/") + nom, b.contenu.hote(nom)));
        }
        Tprincipale& w = b.eleves();
        QVERIFY(w.dansantes);
        QFile f(QStringLiteral(KIMBALO_SOURCE "/content/phrases.txt"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Measured in pixels with the label's own font, because the sentence with the most
        // characters need not be the widest.
        const QFontMetrics mesure(w.Label2->font());
        QString large;
        for (const QString& l : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
            const QString p = l.trimmed();
            // Blank lines and those starting with # or [ are not candidates.
            if (p.isEmpty() || p.startsWith(QLatin1Char('#')) || p.startsWith(QLatin1Char('['))) continue;
            if (mesure.horizontalAdvance(p) > mesure.horizontalAdvance(large)) large = p;
        }
        // All 250 records hold the same sentence, so whichever one is drawn, the widest is shown.
        b.contenu.ecrireRecords(QStringLiteral("donnees/phrases.lec"), QList<QByteArray>(250, versCp1252(large)),
                                TaillePhrase);
        Banc::cliquer(w.elev5);
        b.hasard.suite = {0, 0, 0, 1, 1, 2, 2, 0, 0};
        Banc::cliquer(w.exe1);
        QCOMPARE(w.Label2->caption(), large);
        QVERIFY(w.Label2->isVisible());
        QVERIFY2(w.Label2->x() >= 0 && w.Label2->x() + w.Label2->width() <= w.width(), qPrintable(large));
        // A hidden letter counts as clear of the sentence.
        auto libre = [&] { return w.Lettre->isHidden() || !w.Lettre->geometry().intersects(w.Label2->geometry()); };
        bool librePendant = true;
        // Once false, librePendant stays false, so one overlap during any of the calls below is
        // still known at the final check.
        b.lecteur.pendant = [&](const QByteArray&) { librePendant = librePendant && libre(); };
        for (unsigned cote : {0u, 1u})
            for (unsigned n = 0; n < 26; ++n) {
                // Side first, then picture counted from 0: {1, 25} is side 1, image 26. The loops
                // cover 2 x 26 = 52 cases.
                b.hasard.suite = {cote, n};
                w.lison("choisim", true);
                QVERIFY2(libre(), qPrintable(QStringLiteral("%1, image %2").arg(cote).arg(n + 1)));
            }
        QVERIFY(librePendant);
        // Switching the letters on again does not bring it over the sentence.
        w.Aveclettresdansantes1Click();
        // The second call switches the letters back on, so the option is active for the last
        // check.
        w.Aveclettresdansantes1Click();
        QVERIFY(libre());
        // Without a sentence, the letter dances at its place again.
        w.Label2->hide();
        // With the sentence hidden the letter must show, so a letter that simply stayed hidden
        // would not pass.
        b.hasard.suite = {0, 25};
        w.lison("eleve", true);
        QVERIFY(w.Lettre->isVisible());
    }
};

// The tests use widgets, so they need the QApplication this macro creates.
QTEST_MAIN(TestOptions)
#include "test_options.moc"
