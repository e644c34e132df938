// SPDX-License-Identifier: GPL-3.0-or-later
// The board drawn larger: the factor and place for a screen, the mapping of a
// point both ways, and the choice of a picture's finer drawing.
#include "plateforme/echelle.h"

#include <QMap>
#include <QTest>

// Qt Test calls each private slot as a test; a slot named with the suffix _data runs before its
// namesake and fills the table of rows, and the test then runs once per row. Every QFETCH must
// match an addColumn in both name and type, or the test aborts at run time rather than at compile
// time.
class TestEchelle : public QObject
{
    Q_OBJECT
private slots:
    void facteur_data()
    {
        QTest::addColumn<QSize>("zone");
        QTest::addColumn<double>("facteur");
        QTest::addColumn<QPoint>("origine");
        // The board is 792 x 573; the height limits every wide screen.
        QTest::newRow("fenêtre") << QSize(792, 573) << 1.0 << QPoint(0, 0);
        QTest::newRow("double") << QSize(1584, 1146) << 2.0 << QPoint(0, 0);
        // The margin is cut down to a whole pixel, not rounded: 792 * 1080 / 573 is about 1492.78,
        // which leaves 427.22 pixels, half of that is 213.61, and the expected origin is 213.
        QTest::newRow("1920x1080") << QSize(1920, 1080) << 1080.0 / 573 << QPoint(213, 0);
        QTest::newRow("1366x768") << QSize(1366, 768) << 768.0 / 573 << QPoint(152, 0);
        QTest::newRow("4K") << QSize(3840, 2160) << 2160.0 / 573 << QPoint(427, 0);
        // A narrow area: the width limits, the board sits in the middle of the height.
        QTest::newRow("portrait") << QSize(1080, 1920) << 1080.0 / 792 << QPoint(0, 569);
        // The factor may fall below 1, here about 0.942, so the board also shrinks to fit. Half
        // the spare width is 106.81, cut to 106.
        QTest::newRow("desktop x2 1920x1080") << QSize(960, 540) << 540.0 / 573 << QPoint(106, 0);
        // An empty area must give the neutral factor 1 and a zero origin, not a factor of 0, by
        // which versPlanche could not map a point back.
        QTest::newRow("vide") << QSize(0, 0) << 1.0 << QPoint(0, 0);
    }
    void facteur()
    {
        QFETCH(QSize, zone);
        QFETCH(double, facteur);
        QFETCH(QPoint, origine);
        const Echelle e = echellePour(zone, QSize(792, 573));
        QVERIFY2(qAbs(e.facteur - facteur) < 1e-9, qPrintable(QString::number(e.facteur)));
        QCOMPARE(e.origine, origine);
        // The empty area keeps factor 1, so the board's corner would lie outside it and the checks
        // below cannot hold.
        if (zone.isEmpty()) return;
        // The board fits, and touches two opposite edges.
        const QPointF bas = e.versEcran(QPointF(792, 573));
        QVERIFY(bas.x() <= zone.width() + 1e-6 && bas.y() <= zone.height() + 1e-6);
        // Compares the margin after the board with the one before it, and one matching axis is
        // enough. At 1920x1080 the cut origin leaves x at 1705.78 - 1920 + 213 = -1.22, outside
        // the tolerance, while the height, which limits, gives 0.
        QVERIFY(qAbs(bas.x() - zone.width() + e.origine.x()) < 1.0 ||
                qAbs(bas.y() - zone.height() + e.origine.y()) < 1.0);
    }

    void allerRetour_data()
    {
        QTest::addColumn<double>("facteur");
        QTest::addColumn<QPoint>("origine");
        QTest::addColumn<QPointF>("planche");
        QTest::addColumn<QPointF>("ecran");
        QTest::newRow("identité") << 1.0 << QPoint(0, 0) << QPointF(189, 500) << QPointF(189, 500);
        // Scaling comes first, then the offset, which is already in screen pixels: 146 * 2 + 10 =
        // 302 and 431 * 2 + 20 = 882.
        QTest::newRow("double, décalé") << 2.0 << QPoint(10, 20) << QPointF(146, 431) << QPointF(302, 882);
        QTest::newRow("1920x1080, élève 0") << 1080.0 / 573 << QPoint(213, 0) << QPointF(189, 500)
                                            << QPointF(213 + 189 * 1080.0 / 573, 500 * 1080.0 / 573);
    }
    void allerRetour()
    {
        QFETCH(double, facteur);
        QFETCH(QPoint, origine);
        QFETCH(QPointF, planche);
        QFETCH(QPointF, ecran);
        // Built directly from the row, so the mapping is tested without depending on echellePour.
        const Echelle e{facteur, origine};
        const QPointF vers = e.versEcran(planche);
        QVERIFY(qAbs(vers.x() - ecran.x()) < 1e-9 && qAbs(vers.y() - ecran.y()) < 1e-9);
        // Starts from the row's screen point, not from vers, so an error in versEcran cannot be
        // cancelled by the opposite error in versPlanche.
        const QPointF retour = e.versPlanche(ecran);
        QVERIFY(qAbs(retour.x() - planche.x()) < 1e-9 && qAbs(retour.y() - planche.y()) < 1e-9);
    }

    // The frame only where the board is scaled.
    void cadre_data()
    {
        QTest::addColumn<bool>("plein");
        QTest::addColumn<double>("pixelsParPoint");
        QTest::addColumn<bool>("cadre");
        QTest::newRow("fenêtre") << false << 1.0 << false;
        QTest::newRow("plein écran") << true << 1.0 << true;
        QTest::newRow("bureau x2") << false << 2.0 << true;
        // A fractional ratio counts as scaling too; a test for 2 or more would miss it.
        QTest::newRow("bureau x1,25") << false << 1.25 << true;
        QTest::newRow("plein écran, bureau x2") << true << 2.0 << true;
    }
    void cadre()
    {
        QFETCH(bool, plein);
        QFETCH(double, pixelsParPoint);
        QFETCH(bool, cadre);
        QCOMPARE(cadreNecessaire(plein, pixelsParPoint), cadre);
    }

    void nom_data()
    {
        QTest::addColumn<QString>("chemin");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("attendu");
        QTest::newRow("bmp") << "donnees/imgfond16m.bmp" << 2 << "donnees/imgfond16m@2x.bmp";
        QTest::newRow("gif 3x") << "donnees/12trans.gif" << 3 << "donnees/12trans@3x.gif";
        QTest::newRow("ressource") << ":/art/elev0.gif" << 2 << ":/art/elev0@2x.gif";
        // With n equal to 1 the path comes back unchanged, without an @1x suffix.
        QTest::newRow("un") << "images/anglaise/bébé.bmp" << 1 << "images/anglaise/bébé.bmp";
        QTest::newRow("point dans le dossier") << "a.b/fond" << 2 << "a.b/fond@2x";
        QTest::newRow("apostrophe et point") << "images/anglaise/c'est.bmp" << 2 << "images/anglaise/c'est@2x.bmp";
    }
    void nom()
    {
        QFETCH(QString, chemin);
        QFETCH(int, n);
        QFETCH(QString, attendu);
        QCOMPARE(nomAResolution(chemin, n), attendu);
    }

    void resolution_data()
    {
        QTest::addColumn<double>("echelle");
        QTest::addColumn<QList<int>>("disponibles");
        QTest::addColumn<int>("attendue");
        const QList<int> toutes{1, 2, 3}, deux{1, 2}, seule{1};
        QTest::newRow("fenêtre") << 1.0 << toutes << 1;
        // A factor a hair above 1 from floating-point division must not call for the 2x drawing.
        QTest::newRow("arrondi du facteur") << 1.000001 << toutes << 1;
        // The smallest drawing at least as large as the scale wins, so a picture is reduced rather
        // than enlarged: 1.2 takes 2, and 2.356 below takes 3.
        QTest::newRow("un peu plus grand") << 1.2 << toutes << 2;
        QTest::newRow("1920x1080") << 1.885 << toutes << 2;
        QTest::newRow("bureau x2") << 2.0 << toutes << 2;
        // The scale counts screen pixels per board point: 2 * 540 / 573 is about 1.885, hence 2.
        QTest::newRow("bureau x2, planche réduite") << 2 * 540.0 / 573 << toutes << 2;
        QTest::newRow("1920x1080 sur bureau x1.25") << 2.356 << toutes << 3;
        // When no drawing is large enough, the largest available is used, here 3 for 3.77.
        QTest::newRow("4K") << 3.77 << toutes << 3;
        QTest::newRow("4K sans 3x") << 3.77 << deux << 2;
        QTest::newRow("image du maître seule") << 1.885 << seule << 1;
        QTest::newRow("plus petit que la planche") << 0.9 << toutes << 1;
    }
    void resolution()
    {
        QFETCH(double, echelle);
        QFETCH(QList<int>, disponibles);
        QFETCH(int, attendue);
        QCOMPARE(resolutionPour(echelle, disponibles), attendue);
    }

    // The files beside a picture decide: a finer drawing counts only when it is
    // exactly n times as large and not older than the picture by more than a minute.
    void choix_data()
    {
        QTest::addColumn<double>("echelle");
        QTest::addColumn<QString>("fichiers");  // name:width:age in seconds, separated by spaces
        QTest::addColumn<QString>("attendu");
        QTest::addColumn<int>("resolution");
        QTest::newRow("fenêtre : rien d'autre") << 1.0 << "m.bmp:104:0 m@2x.bmp:208:0"
                                                << "m.bmp" << 1;
        QTest::newRow("2x") << 1.885 << "m.bmp:104:0 m@2x.bmp:208:0 m@3x.bmp:312:0"
                            << "m@2x.bmp" << 2;
        QTest::newRow("3x") << 2.5 << "m.bmp:104:0 m@2x.bmp:208:0 m@3x.bmp:312:0"
                            << "m@3x.bmp" << 3;
        QTest::newRow("3x absent") << 2.5 << "m.bmp:104:0 m@2x.bmp:208:0"
                                   << "m@2x.bmp" << 2;
        QTest::newRow("image du maître seule") << 2.0 << "m.bmp:104:0"
                                               << "m.bmp" << 1;
        // The third number is added to the file time, so a negative one means older: this 2x
        // drawing is an hour older than the picture and is passed over.
        QTest::newRow("remplacée à la main") << 2.0 << "m.bmp:104:0 m@2x.bmp:208:-3600"
                                             << "m.bmp" << 1;
        QTest::newRow("copiée en une minute") << 2.0 << "m.bmp:104:0 m@2x.bmp:208:-20"
                                              << "m@2x.bmp" << 2;
        // Twice 100 is 200, so a width of 208 is refused and the picture itself is kept.
        QTest::newRow("pas à la bonne taille") << 2.0 << "m.bmp:100:0 m@2x.bmp:208:0"
                                               << "m.bmp" << 1;
        // The 2x should be 208 wide, not 200. The search then goes on to the larger 3x before
        // falling back to the picture.
        QTest::newRow("2x faux, 3x juste") << 2.0 << "m.bmp:104:0 m@2x.bmp:200:0 m@3x.bmp:312:0"
                                           << "m@3x.bmp" << 3;
        // Without the base picture there is no size or time to compare with, so the plain name is
        // returned even though a 2x is listed.
        QTest::newRow("image absente") << 2.0 << "m@2x.bmp:208:0"
                                       << "m.bmp" << 1;
    }
    void choix()
    {
        QFETCH(double, echelle);
        QFETCH(QString, fichiers);
        QFETCH(QString, attendu);
        QFETCH(int, resolution);
        QMap<QString, FichierImage> disque;
        const qint64 maintenant = 1'700'000'000;
        for (const QString& f : fichiers.split(QLatin1Char(' '))) {
            const QStringList p = f.split(QLatin1Char(':'));
            const int w = p[1].toInt();
            // The height follows from the width in integer arithmetic, 104 giving 54, 208 giving
            // 108 and 312 giving 162, so right widths also make exact multiples in height.
            disque.insert(p[0], FichierImage{true, QSize(w, w * 54 / 104), maintenant + p[2].toInt()});
        }
        QStringList examines;
        // The lambda replaces the disk and notes each name asked for. A name missing from the map
        // yields a default-constructed FichierImage, which is how the rows express an absent file.
        const ChoixImage c = choisirImage(QStringLiteral("m.bmp"), echelle, [&](const QString& n) {
            examines << n;
            return disque.value(n);
        });
        QCOMPARE(c.chemin, attendu);
        QCOMPARE(c.resolution, resolution);
        // In a window, loading a picture costs no look at the disk beyond it.
        if (echelle == 1.0) QVERIFY(examines.isEmpty());
    }
};

// Runs the tests without creating an application object, so nothing here may use classes that need
// one, such as QPixmap. The .moc include after it is needed because a class with Q_OBJECT is
// defined in a .cpp file.
QTEST_APPLESS_MAIN(TestEchelle)
#include "test_echelle.moc"
