// SPDX-License-Identifier: GPL-3.0-or-later
// Where the program's windows stand on the screens: the board's menu, opened by
// a right click anywhere on a full-screen board, whole on the screen under the
// click, its last entries (« Qui joue ? », « A propos... ») within reach; the
// board brought back in front by a second start, as it was before it was
// minimised; the notebook a window of its own, whole on the screen. Three
// screens side by side: two of the sizes the menu ran off, 1366 × 768 and
// 1920 × 1080, and a 1366 × 768 one scaled x2 (683 × 384 points).
#include "commun.h"

#include "carnet/carnet.h"
#include "carnet/fenetrecarnet.h"
#include "plateforme/cadre.h"
#include "plateforme/plateforme.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QScreen>
#include <QTemporaryFile>

class TestFenetres : public QObject
{
    Q_OBJECT
private slots:
    void plein_ecran_data()
    {
        QTest::addColumn<int>("ecran");
        QTest::addColumn<QPointF>("point");  // in board pixels
        for (int e : {0, 1}) {
            const QString n = e == 0 ? QStringLiteral("1366x768") : QStringLiteral("1920x1080");
            QTest::addRow("%s, élève 0", qPrintable(n)) << e << QPointF(189, 560);
            QTest::addRow("%s, élève 5", qPrintable(n)) << e << QPointF(629, 540);
            QTest::addRow("%s, perroquet", qPrintable(n)) << e << QPointF(785, 570);
            QTest::addRow("%s, mur en haut", qPrintable(n)) << e << QPointF(400, 120);
            QTest::addRow("%s, drapeau", qPrintable(n)) << e << QPointF(5, 570);
        }
    }
    void plein_ecran()
    {
        QFETCH(int, ecran);
        QFETCH(QPointF, point);
        const QList<QScreen*> ecrans = QGuiApplication::screens();
        QVERIFY(ecrans.size() >= 2);
        QScreen* s = ecrans[ecran];
        Banc b;
        Tprincipale& w = b.creer();
        Cadre cadre(&w, [&w] { return w.imgfond->image(); });
        cadre.setScreen(s);
        cadre.move(s->geometry().topLeft());
        cadre.setPleinEcran(true);
        cadre.show();
        QTRY_COMPARE(cadre.viewport()->size(), s->geometry().size());
        w.premier = false;
        w.Timer1Timer();
        const QPoint ici = cadre.echelle().versEcran(point).toPoint();
        const QPoint global = cadre.viewport()->mapToGlobal(ici);
        QVERIFY(s->geometry().contains(global));
        QContextMenuEvent e(QContextMenuEvent::Mouse, ici, global);
        QApplication::sendEvent(cadre.viewport(), &e);
        QTRY_VERIFY(w.PopupMenu1->isVisible());
        const QRect menu = w.PopupMenu1->geometry();
        const QString ou = QStringLiteral("menu %1,%2 %3x%4 sur %5,%6 %7x%8")
                               .arg(menu.x())
                               .arg(menu.y())
                               .arg(menu.width())
                               .arg(menu.height())
                               .arg(s->availableGeometry().x())
                               .arg(s->availableGeometry().y())
                               .arg(s->availableGeometry().width())
                               .arg(s->availableGeometry().height());
        QVERIFY2(s->availableGeometry().contains(menu), qPrintable(ou));
        // Every entry, the last one included, is drawn inside the menu.
        const QRect dernier = w.PopupMenu1->actionGeometry(w.Apropos1);
        QVERIFY2(w.PopupMenu1->rect().contains(dernier), qPrintable(ou));
        w.PopupMenu1->hide();
    }

    // The notebook, opened from the menu of a full-screen board, is a window of
    // the screen's own, the frame's child: not drawn inside the scaled board,
    // where the dancing letter was drawn over it and its title bar ran off the
    // top. It stands whole within the screen's available area, scrolling inside
    // where the screen is too small for all of it (a desktop scaled x2).
    void carnet_data()
    {
        QTest::addColumn<int>("ecran");
        QTest::newRow("1366x768") << 0;
        QTest::newRow("1920x1080") << 1;
        QTest::newRow("1366x768 agrandi x2") << 2;
    }
    void carnet()
    {
        QFETCH(int, ecran);
        QScreen* s = QGuiApplication::screens().value(ecran);
        QVERIFY(s);
        QTemporaryDir d;
        Carnet carnet(d.path());
        Banc b;
        Tprincipale& w = b.creer();
        w.brancherCarnet(&carnet);
        Cadre cadre(&w, [&w] { return w.imgfond->image(); });
        cadre.setScreen(s);
        cadre.move(s->geometry().topLeft());
        cadre.setPleinEcran(true);
        cadre.show();
        QTRY_COMPARE(cadre.viewport()->size(), s->geometry().size());
        w.premier = false;
        w.Timer1Timer();
        w.Carnetdeprogres1Click();
        FenetreCarnet* f = nullptr;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (auto* c = qobject_cast<FenetreCarnet*>(t)) f = c;
        QVERIFY(f);
        QTRY_VERIFY(f->isVisible());
        QVERIFY(!f->graphicsProxyWidget());
        QVERIFY(f->windowHandle());
        QCOMPARE(f->parentWidget(), &cadre);
        const QRect r = f->frameGeometry(), e = s->availableGeometry();
        QVERIFY2(e.contains(r), qPrintable(QStringLiteral("carnet %1,%2 %3x%4 sur %5,%6 %7x%8")
                                               .arg(r.x())
                                               .arg(r.y())
                                               .arg(r.width())
                                               .arg(r.height())
                                               .arg(e.x())
                                               .arg(e.y())
                                               .arg(e.width())
                                               .arg(e.height())));
        f->close();
    }

    // A second start brings the board back from the taskbar in its former state,
    // raised and active; full screen stays full screen, even when the window
    // manager reported only « minimised » while it was an icon.
    void ramener_data()
    {
        QTest::addColumn<bool>("plein");
        QTest::addColumn<int>("etatMinimise");  // the state the window had as an icon
        QTest::newRow("fenêtre") << false << int(Qt::WindowMinimized);
        QTest::newRow("plein écran") << true << int(Qt::WindowMinimized | Qt::WindowFullScreen);
        QTest::newRow("plein écran oublié") << true << int(Qt::WindowMinimized);
        QTest::newRow("fenêtre, pas minimisée") << false << int(Qt::WindowNoState);
    }
    void ramener()
    {
        QFETCH(bool, plein);
        QFETCH(int, etatMinimise);
        Banc b;
        Tprincipale& w = b.creer();
        Cadre cadre(&w, [&w] { return w.imgfond->image(); });
        cadre.setPleinEcran(plein);
        cadre.show();
        QVERIFY(QTest::qWaitForWindowExposed(&cadre));
        cadre.setWindowState(Qt::WindowStates(etatMinimise));
        QTRY_COMPARE(int(cadre.windowState()), etatMinimise);
        QWidget autre;  // another program's window has the focus meanwhile
        autre.show();
        autre.activateWindow();
        QTRY_VERIFY(autre.isActiveWindow());
        ramenerDevant(fenetreHote(&w), cadre.pleinEcran());
        QVERIFY(!cadre.isMinimized());
        QCOMPARE(cadre.isFullScreen(), plein);
        QVERIFY(cadre.isVisible());
        QTRY_VERIFY(cadre.isActiveWindow());
    }

    void placement_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<QPoint>("attendu");
        QTest::newRow("de la place") << QPoint(100, 100) << QPoint(100, 100);
        QTest::newRow("en bas") << QPoint(100, 700) << QPoint(100, 400);
        QTest::newRow("à droite") << QPoint(1300, 100) << QPoint(1100, 100);
        QTest::newRow("coin bas droit") << QPoint(1365, 767) << QPoint(1165, 467);
        QTest::newRow("à gauche de l'écran") << QPoint(-50, 100) << QPoint(0, 100);
    }
    // Below and right when it fits, flipped otherwise; within a 1366 × 768 area,
    // and against the edge of an area too low for either.
    void placement()
    {
        QFETCH(QPoint, point);
        QFETCH(QPoint, attendu);
        QCOMPARE(placerDans(point, QSize(200, 300), QRect(0, 0, 1366, 768)), attendu);
        QCOMPARE(placerDans(QPoint(10, 150), QSize(200, 300), QRect(0, 0, 1366, 400)), QPoint(10, 100));
    }
};

int main(int argc, char** argv)
{
    // Three screens of the offscreen platform, described in its configuration file.
    QTemporaryFile config(QDir::tempPath() + QStringLiteral("/kimbalo-ecrans-XXXXXX.json"));
    if (!config.open()) return 1;
    config.write(R"({"screens": [
        {"name": "petit", "x": 0, "y": 0, "width": 1366, "height": 768, "logicalDpi": 96, "dpr": 1},
        {"name": "large", "x": 1366, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96, "dpr": 1},
        {"name": "agrandi", "x": 3286, "y": 0, "width": 683, "height": 384, "logicalDpi": 96, "dpr": 2}]})");
    config.flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config.fileName()));
    QApplication app(argc, argv);
    TestFenetres t;
    return QTest::qExec(&t, argc, argv);
}

#include "test_fenetres.moc"
