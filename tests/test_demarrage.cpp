// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up: the screen test, the background by colour depth, the first idle pass
// with the welcome sound, the reveal tick, the stored layout, the error box.
#include "commun.h"

#include "app/demarrage.h"
#include "apropo/tapp.h"
#include "presen/tpresent.h"
#include "pristop/tprinstop.h"

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>

class TestDemarrage : public QObject
{
    Q_OBJECT
private slots:
    void ecran_data()
    {
        QTest::addColumn<QSize>("taille");
        QTest::addColumn<bool>("normal");
        QTest::newRow("800x600") << QSize(800, 600) << true;
        QTest::newRow("799x600") << QSize(799, 600) << false;
        QTest::newRow("800x599") << QSize(800, 599) << false;
        QTest::newRow("1920x1080") << QSize(1920, 1080) << true;
        QTest::newRow("640x480") << QSize(640, 480) << false;
    }
    void ecran()
    {
        QFETCH(QSize, taille);
        QFETCH(bool, normal);
        QCOMPARE(ecranSuffisant(taille), normal);
    }

    void fond_data()
    {
        QTest::addColumn<int>("bits");
        QTest::addColumn<QByteArray>("fichier");
        QTest::newRow("8") << 8 << QByteArray("donnees\\imgfond256.bmp");
        QTest::newRow("16") << 16 << QByteArray("donnees\\imgfond256.bmp");
        QTest::newRow("24") << 24 << QByteArray("donnees\\imgfond16m.bmp");
        QTest::newRow("32") << 32 << QByteArray("donnees\\imgfond16m.bmp");
    }
    void fond()
    {
        QFETCH(int, bits);
        QFETCH(QByteArray, fichier);
        QCOMPARE(fondPourProfondeur(bits), fichier);
    }

    // Welcome once, premier cleared only after the sound, reveal once.
    void chronologie()
    {
        Banc b;
        Tpresent present;
        Tprincipale& w = b.creer();
        w.present = &present;
        w.show();
        QVERIFY(w.premier);
        QVERIFY(w.Timer1->isActive());
        QCOMPARE(w.Timer1->interval(), 6000);
        QCOMPARE(present.Timer1->interval(), 5000);
        QCOMPARE(w.exercice().ancien(), quint16(100));
        QCOMPARE(w.exercice().numexe(), quint16(1));
        QVERIFY(!w.bruitage && !w.manuelle && w.dansantes);
        for (QWidget* c : w.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            QCOMPARE(!c->isHidden(), c == w.imgfond);

        bool premierPendant = false, splashPendant = false;
        b.lecteur.pendant = [&](const QByteArray&) {
            premierPendant = w.premier;
            splashPendant = present.isVisible();
        };
        w.appidle();
        QCOMPARE(b.lecteur.joues, QList<QByteArray>{"sons\\manege.mp3"});
        QVERIFY(premierPendant && splashPendant);
        QVERIFY(!w.premier);
        w.appidle();
        QCOMPARE(b.lecteur.joues.size(), 1);
        b.lecteur.pendant = nullptr;

        // The idle pass also comes by itself, once, when the loop has nothing to do.
        QTRY_COMPARE(b.lecteur.joues.size(), 1);

        w.Timer1Timer();
        QVERIFY(!w.Timer1->isActive());
        QVERIFY(w.windowHandle()->flags() & Qt::WindowStaysOnTopHint);
        QVERIFY(w.isVisible());
        for (QWidget* c : std::initializer_list<QWidget*>{w.Label1, w.drap, w.perrot, w.imgbruit, w.imglet, w.elev0,
                                                          w.elev1, w.elev2, w.elev3, w.elev4, w.elev5})
            QVERIFY(c->isVisible());
        QCOMPARE(w.Label1->caption(), k_legendeEleves);
        QCOMPARE(w.Label1->x(), (792 - w.Label1->width()) / 2);
        QCOMPARE(b.lecteur.dernier(), QByteArray("sons\\eleve.mp3"));
        QVERIFY(b.erreurs.isEmpty());
    }

    // The welcome sound that fails is told once and the pass is not retried.
    void accueil_en_echec()
    {
        Banc b;
        b.contenu.supprimer(QStringLiteral("sons/manege.mp3"));
        Tprincipale& w = b.creer();
        w.appidle();
        w.appidle();
        QCOMPARE(b.lecteur.joues.size(), 1);
        QCOMPARE(b.erreurs.size(), 1);
        QVERIFY(b.erreurs[0].contains(QStringLiteral("« sons/manege.mp3 »")));
        QVERIFY(!w.premier);
    }

    void disposition_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QRect>("boite");
        QTest::newRow("imgfond") << "imgfond" << QRect(0, 0, 792, 573);
        QTest::newRow("drap") << "drap" << QRect(0, 431, 112, 142);
        QTest::newRow("perrot") << "perrot" << QRect(708, 431, 84, 142);
        QTest::newRow("elev0") << "elev0" << QRect(146, 431, 87, 142);
        QTest::newRow("elev5") << "elev5" << QRect(586, 431, 87, 142);
        QTest::newRow("mo1") << "mo1" << QRect(120, 191, 104, 54);
        QTest::newRow("mo3") << "mo3" << QRect(568, 191, 104, 54);
        QTest::newRow("n1") << "n1" << QRect(767, 180, 25, 12);
        QTest::newRow("n10") << "n10" << QRect(767, 72, 25, 12);
        QTest::newRow("imgbruit") << "imgbruit" << QRect(0, 0, 84, 66);
        QTest::newRow("imglet") << "imglet" << QRect(708, 0, 84, 66);
        QTest::newRow("exe1") << "exe1" << QRect(44, 152, 0, 0);
        QTest::newRow("exe10") << "exe10" << QRect(636, 192, 0, 0);
        QTest::newRow("exe6") << "exe6" << QRect(44, 192, 0, 0);
    }
    void disposition()
    {
        QFETCH(QString, nom);
        QFETCH(QRect, boite);
        Banc b;
        Tprincipale& w = b.creer();
        const QMap<QString, QWidget*> controles{{"imgfond", w.imgfond},   {"drap", w.drap},     {"perrot", w.perrot},
                                                {"elev0", w.elev0},       {"elev5", w.elev5},   {"mo1", w.mo1},
                                                {"mo3", w.mo3},           {"n1", w.n1},         {"n10", w.n10},
                                                {"imgbruit", w.imgbruit}, {"imglet", w.imglet}, {"exe1", w.exe1},
                                                {"exe10", w.exe10},       {"exe6", w.exe6}};
        QWidget* c = controles.value(nom);
        QCOMPARE(c->pos(), boite.topLeft());
        if (boite.width() > 0) QCOMPARE(c->size(), boite.size());
        QCOMPARE(w.size(), QSize(792, 573));
        QVERIFY(w.windowFlags() & Qt::FramelessWindowHint);
    }

    // Stacking order: a later control draws over an earlier one.
    void empilement()
    {
        Banc b;
        Tprincipale& w = b.creer();
        const QList<QWidget*> ordre = {w.imgfond, w.Label1, w.drap,   w.mo1,   w.livre,  w.n1,       w.exe1,
                                       w.elev2,   w.choix,  w.fleche, w.elev0, w.Label2, w.imgbruit, w.Lettre};
        const QObjectList enfants = w.children();
        for (int k = 1; k < ordre.size(); ++k)
            QVERIFY2(enfants.indexOf(ordre[k - 1]) < enfants.indexOf(ordre[k]), qPrintable(QString::number(k)));
        QCOMPARE(w.Label1->x(), (792 - w.Label1->width()) / 2);
    }

    void menu()
    {
        Banc b;
        Tprincipale& w = b.creer();
        const QList<QAction*> items = w.PopupMenu1->actions();
        QCOMPARE(items.size(), 8);
        QCOMPARE(items[0]->text(), QStringLiteral("Avec sons lors des &clicks"));
        QCOMPARE(items[1]->text(), QStringLiteral("Affichage en écriture &manuelle"));
        QCOMPARE(items[2]->text(), QStringLiteral("Avec lettres ou chiffres &dansants"));
        QCOMPARE(items[3]->text(), QStringLiteral("&Plein écran"));
        QCOMPARE(items[4]->text(), QStringLiteral("Jeu avec un &seul contacteur"));
        QCOMPARE(items[5]->text(), QStringLiteral("&Vitesse du défilement"));
        QVERIFY(items[5]->menu());
        QVERIFY(items[6]->isSeparator());
        QCOMPARE(items[7]->text(), QStringLiteral("&A propos..."));
        QVERIFY(!items[0]->isChecked() && !items[1]->isChecked() && items[2]->isChecked() && !items[3]->isChecked() &&
                !items[4]->isChecked());
    }

    // A failing step in a handler reaches the error box; the window goes on.
    void erreur_dans_un_handler()
    {
        Banc b;
        Tprincipale& w = b.eleves();
        b.contenu.supprimer(QStringLiteral("donnees/repere3.lec"));
        Banc::cliquer(w.elev3);
        Banc::cliquer(w.exe4);
        QCOMPARE(b.erreurs.size(), 1);
        QVERIFY2(b.erreurs[0].contains(QStringLiteral("« donnees/repere3.lec »")), qPrintable(b.erreurs[0]));
        QVERIFY(w.exe1->isHidden());  // comexe stopped after hiding the choice
        Banc::cliquer(w.drap);
        QVERIFY(w.livre->isVisible());
        QCOMPARE(b.erreurs.size(), 1);
    }

    // "A propos..." opened during the splash: the splash closes at 5 s and the
    // pupils appear at 6 s behind the About window, which only OK or Enter closes.
    // On the tests' clock, a tenth of the time (chronologie has the real ticks).
    void apropos_pendant_le_demarrage()
    {
        qputenv("KIMBALO_ECHELLE_TEMPS", "0.1");
        const auto retablir = qScopeGuard([] { qunsetenv("KIMBALO_ECHELLE_TEMPS"); });
        Banc b;
        Tpresent present;
        Tprincipale& w = b.creer();
        QCOMPARE(w.Timer1->interval(), 600);
        QCOMPARE(present.Timer1->interval(), 500);
        TApp app(&w);
        w.present = &present;
        w.App = &app;
        QElapsedTimer horloge;
        horloge.start();
        w.show();
        garde([&] { w.appidle(); });  // the first idle pass: the splash and the welcome sound
        QVERIFY(!w.premier && present.isVisible());
        // Times from the window's creation, on the tests' clock.
        auto a = [&](int ms) { return std::max(0, ms / 10 - int(horloge.elapsed())); };
        bool ouvert = false, ferme = false;
        QTimer::singleShot(a(1000), &w, [&] { w.Apropos1->trigger(); });
        QTimer::singleShot(a(1200), &app,
                           [&] { ouvert = app.isVisible() && present.isVisible() && w.elev0->isHidden(); });
        bool splashFerme = false, revele = false, echapResiste = false;
        QTimer::singleShot(a(5600), &app, [&] { splashFerme = !present.isVisible(); });
        QTimer::singleShot(a(6600), &app, [&] {
            revele = w.elev0->isVisible() && w.Label1->isVisible() && b.lecteur.dernier() == "sons\\eleve.mp3";
            QTest::keyClick(&app, Qt::Key_Escape);
            echapResiste = app.isVisible();
            QTest::keyClick(&app, Qt::Key_Return);
            ferme = !app.isVisible();
        });
        QTRY_VERIFY_WITH_TIMEOUT(ferme, 10000);
        QVERIFY(ouvert);
        QVERIFY(splashFerme);
        QVERIFY(revele);
        QVERIFY(echapResiste);
        QCOMPARE(b.lecteur.joues, (QList<QByteArray>{"sons\\manege.mp3", "sons\\eleve.mp3"}));
        QVERIFY(!w.Timer1->isActive());
        QVERIFY(b.erreurs.isEmpty());
    }

    // The warning keeps its window and its sense, with advice that fits this
    // desktop, and every line is read whole in its box.
    void avertissement()
    {
        Tprinstop f;
        QCOMPARE(f.windowTitle(), QStringLiteral("AVERTISSEMENT"));
        const QString texte = f.Memo1->toPlainText();
        const QStringList lignes = texte.split(QLatin1Char('\n'));
        QCOMPARE(lignes.size(), 8);
        QVERIFY2(texte.contains(QStringLiteral("800 × 600 pixels")), qPrintable(texte));
        QVERIFY2(texte.contains(QStringLiteral("réglages d'affichage du système")), qPrintable(texte));
        for (const char* windows : {"800*600", "Démarrer", "Panneau de configuration", "Paramètres"})
            QVERIFY2(!texte.contains(QString::fromUtf8(windows)), windows);
        QCOMPARE(f.Button1->text(), QStringLiteral("Terminer"));
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        const QFontMetrics fm(f.Memo1->font());
        for (const QString& l : lignes)
            QVERIFY2(fm.horizontalAdvance(l) < f.Memo1->viewport()->width() - 8, qPrintable(l));
        QTest::mouseClick(f.Button1, Qt::LeftButton);
        QVERIFY(!f.isVisible());
    }

    // The splash says it is done only once it has been shown and closed: before
    // that a tick closes it hidden and it stays to be shown.
    void splash_termine()
    {
        Tpresent present;
        QSignalSpy fin(&present, &Tpresent::termine);
        present.Timer1Timer();
        QCOMPARE(fin.count(), 0);
        QVERIFY(present.Timer1->isActive());
        present.show();
        present.Timer1Timer();
        QVERIFY(!present.isVisible());
        QVERIFY(!present.Timer1->isActive());
        QCOMPARE(fin.count(), 1);
    }

    void apropos()
    {
        Banc b;
        Tprincipale& w = b.creer();
        TApp app(&w);
        w.App = &app;
        w.Apropos1Click();
        // Open, modal, and not waited for: the handler has returned.
        QVERIFY(app.isVisible());
        QVERIFY(app.isModal());
        QTest::keyClick(&app, Qt::Key_Return);
        QVERIFY(!app.isVisible());
        QCOMPARE(app.Label1->text(), QStringLiteral("KIMBALO"));
        QVERIFY(app.BitBtn1->isDefault());
    }

    // The splash's title and version stand on its sign's panel, centred, not
    // over its border; in the fonts the program installs (last: they stay).
    void splash_enseigne()
    {
        installerPolices();
        Tpresent present;
        for (QLabel* l : {static_cast<QLabel*>(present.Label1), static_cast<QLabel*>(present.Label2)}) {
            const QRect r = l->geometry();
            const QString ou =
                QStringLiteral("%1 : %2,%3 %4x%5").arg(l->text()).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
            QVERIFY2(k_enseigneTitre.contains(r), qPrintable(ou));
            QVERIFY2(qAbs(r.center().x() - k_enseigneTitre.center().x()) <= 1, qPrintable(ou));
        }
        QVERIFY(present.Label1->geometry().bottom() < present.Label2->y());
        // Together in the middle of the panel, as much room above as below.
        const int dessus = present.Label1->y() - k_enseigneTitre.top();
        const int dessous = k_enseigneTitre.bottom() - present.Label2->geometry().bottom();
        QVERIFY2(qAbs(dessus - dessous) <= 1,
                 qPrintable(QStringLiteral("%1 au-dessus, %2 au-dessous").arg(dessus).arg(dessous)));
    }
};

QTEST_MAIN(TestDemarrage)
#include "test_demarrage.moc"
