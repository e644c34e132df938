// SPDX-License-Identifier: GPL-3.0-or-later
// An animated picture costs its frame changes and nothing more: one tick and one
// repaint of its own rectangle per frame, the frames of the file in their order,
// nothing at all while it is hidden.
#include "plateforme/kimimage.h"

#include <QDir>
#include <QElapsedTimer>
#include <QImageReader>
#include <QPaintEvent>
#include <QPainter>
#include <QResource>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Counts what reaches a widget: ticks, paints, and the union of painted regions.
class Compteur : public QObject
{
public:
    int tics = 0;
    int peintures = 0;
    QRegion peint;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Timer) ++tics;
        if (e->type() == QEvent::Paint) {
            ++peintures;
            peint += static_cast<QPaintEvent*>(e)->region();
        }
        return false;
    }
};

const QByteArray k_lettre = "donnees\\7trans.gif";  // 8 frames of 100 ms
}  // namespace

class TestKimImage : public QObject
{
    Q_OBJECT
    QString m_ancien;

private slots:
    void initTestCase()
    {
        m_ancien = QDir::currentPath();
        QVERIFY(QDir::setCurrent(QStringLiteral(KIMBALO_DATA)));
    }
    void cleanupTestCase() { QDir::setCurrent(m_ancien); }

    void formats_data()
    {
        QTest::addColumn<QByteArray>("debut");
        QTest::addColumn<QByteArray>("format");
        QTest::newRow("GIF87a") << QByteArray("GIF87a\x10\x00") << QByteArray("gif");
        QTest::newRow("GIF89a") << QByteArray("GIF89a") << QByteArray("gif");
        QTest::newRow("BMP") << QByteArray("BM\x36\x00") << QByteArray("bmp");
        QTest::newRow("PNG") << QByteArray("\x89PNG\r\n\x1a\n", 8) << QByteArray("png");
        QTest::newRow("JPEG") << QByteArray("\xff\xd8\xff\xe0") << QByteArray();
        QTest::newRow("GIF tronqué") << QByteArray("GIF8") << QByteArray();
        QTest::newRow("PNG tronqué") << QByteArray("\x89PNG") << QByteArray();
        QTest::newRow("vide") << QByteArray() << QByteArray();
    }
    void formats()
    {
        QFETCH(QByteArray, debut);
        QFETCH(QByteArray, format);
        QCOMPARE(formatImage(debut), format);
    }

    // A picture is kept in the smallest form that draws every pixel as before.
    void compacter_data()
    {
        QTest::addColumn<QImage>("image");
        QTest::addColumn<QImage::Format>("forme");
        auto peinte = [](QImage::Format f, int couleurs, int alpha) {
            QImage i(40, 30, f);
            for (int y = 0; y < i.height(); ++y)
                for (int x = 0; x < i.width(); ++x) {
                    const int n = (y * i.width() + x) % couleurs;
                    i.setPixel(x, y, qRgba(n % 7 * 30, n / 7 % 9 * 25, n / 63 * 40, (x + y) % 3 ? 255 : alpha));
                }
            i.setDevicePixelRatio(2);
            return i;
        };
        QTest::newRow("peu de couleurs, opaque") << peinte(QImage::Format_RGB32, 12, 255) << QImage::Format_Indexed8;
        QTest::newRow("256 couleurs et le transparent")
            << peinte(QImage::Format_ARGB32, 255, 0) << QImage::Format_Indexed8;
        QTest::newRow("transparence prémultipliée")
            << peinte(QImage::Format_ARGB32, 12, 0).convertToFormat(QImage::Format_ARGB32_Premultiplied)
            << QImage::Format_Indexed8;
        QTest::newRow("demi-transparence")
            << peinte(QImage::Format_ARGB32, 12, 128) << QImage::Format_ARGB32_Premultiplied;
        QTest::newRow("257 couleurs opaques") << peinte(QImage::Format_RGB32, 257, 255) << QImage::Format_RGB888;
        QTest::newRow("257 couleurs opaques, canal alpha")
            << peinte(QImage::Format_ARGB32, 257, 255) << QImage::Format_RGB888;
        QTest::newRow("257 couleurs et le transparent")
            << peinte(QImage::Format_ARGB32, 257, 0) << QImage::Format_ARGB32_Premultiplied;
        QTest::newRow("8 bits") << peinte(QImage::Format_RGB32, 5, 255).convertToFormat(QImage::Format_Indexed8)
                                << QImage::Format_Indexed8;
    }
    void compacter()
    {
        QFETCH(QImage, image);
        QFETCH(QImage::Format, forme);
        const QImage c = ::compacter(image);
        QCOMPARE(c.format(), forme);
        QCOMPARE(c.size(), image.size());
        QCOMPARE(c.devicePixelRatio(), image.devicePixelRatio());
        QVERIFY(c.sizeInBytes() <= image.sizeInBytes());
        // Drawn over a board, as the controls are, it gives the very same pixels.
        auto sur = [](const QImage& i) {
            QImage planche(i.size(), QImage::Format_RGB32);
            planche.fill(QColor(30, 160, 90));
            QPainter p(&planche);
            p.drawImage(QRect(QPoint(), i.size()), i, i.rect());
            return planche;
        };
        QCOMPARE(sur(c), sur(image));
        QVERIFY(::compacter(QImage()).isNull());
    }

    // The pictures made for the board come in those forms: a GIF in one byte a
    // pixel (each frame of a dancing letter too), the wall in three, as its file
    // holds it.
    void formesDuContenu_data()
    {
        QTest::addColumn<QByteArray>("fichier");
        QTest::addColumn<QImage::Format>("forme");
        QTest::newRow("élève") << QByteArray(KIMBALO_BUILD "/res/elev0.gif") << QImage::Format_Indexed8;
        QTest::newRow("lettre dansante") << k_lettre << QImage::Format_Indexed8;
        QTest::newRow("mur") << QByteArray("donnees\\imgfond16m.bmp") << QImage::Format_BGR888;
        QTest::newRow("mur en 256 couleurs") << QByteArray("donnees\\imgfond256.bmp") << QImage::Format_Indexed8;
    }
    void formesDuContenu()
    {
        QFETCH(QByteArray, fichier);
        QFETCH(QImage::Format, forme);
        QWidget fond;
        fond.resize(800, 600);
        KimImage i(&fond, QRect(0, 0, 10, 10), true);
        if (fichier.startsWith('/')) i.chargerRessource(QString::fromLocal8Bit(fichier));
        else i.charger(fichier);
        QCOMPARE(i.image().format(), forme);
        if (fichier != k_lettre) return;
        i.show();
        fond.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fond));
        const QImage premiere = i.image();
        QTRY_VERIFY_WITH_TIMEOUT(i.image() != premiere, 1000);
        QCOMPARE(i.image().format(), forme);
    }

    // Drawn larger (a scaled board), a picture kept in one byte a pixel is drawn
    // as its full-colour self smoothly scaled once to the size it covers.
    void dessineeAgrandie_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<double>("echelle");
        QTest::addColumn<QImage::Format>("forme");
        // The form the toolkit scales the picture from: a full-colour copy of a
        // picture of one byte a pixel; the wall as its file holds it.
        QTest::addColumn<QImage::Format>("pleine");
        QTest::newRow("élève, transparent") << QStringLiteral(KIMBALO_BUILD "/res/elev0.gif") << 1.29
                                            << QImage::Format_Indexed8 << QImage::Format_ARGB32_Premultiplied;
        QTest::newRow("mur, opaque") << QStringLiteral(KIMBALO_DATA "/donnees/imgfond256.bmp") << 1.5
                                     << QImage::Format_Indexed8 << QImage::Format_ARGB32_Premultiplied;
        QTest::newRow("mur lu de son fichier") << QStringLiteral(KIMBALO_DATA "/donnees/imgfond16m.bmp") << 1.29
                                               << QImage::Format_BGR888 << QImage::Format_BGR888;
    }
    void dessineeAgrandie()
    {
        QFETCH(QString, source);
        QFETCH(double, echelle);
        QFETCH(QImage::Format, forme);
        QFETCH(QImage::Format, pleine);
        QTemporaryDir dossier;  // alone: no finer drawing beside it
        const QString fichier = dossier.filePath(QFileInfo(source).fileName());
        QVERIFY(QFile::copy(source, fichier));
        QWidget fond;
        KimImage i(&fond, QRect(0, 0, 10, 10), true);
        i.chargerRessource(fichier);
        QCOMPARE(i.image().format(), forme);
        const QSize taille(qRound(i.width() * echelle), qRound(i.height() * echelle));
        QImage vue(taille, QImage::Format_RGB32), attendue(taille, QImage::Format_RGB32);
        vue.fill(QColor(30, 160, 90));
        attendue.fill(QColor(30, 160, 90));
        {
            QPainter p(&vue);
            p.scale(echelle, echelle);
            i.render(&p);
        }
        QPainter(&attendue).drawImage(
            0, 0,
            lireImage(fichier).convertToFormat(pleine).scaled(taille, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        QCOMPARE(vue, attendue);
    }

    // Drawn at its size, the wall read from its file a band at a time and the
    // splash picture seen in the program's own pages show the pixels of the
    // pictures read whole; the splash's are not copied.
    void dessineeEnPlace_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("fichier");
        QTest::addColumn<bool>("ressource");
        QTest::newRow("mur") << QStringLiteral(KIMBALO_DATA "/donnees/imgfond16m.bmp")
                             << QStringLiteral(KIMBALO_DATA "/donnees/imgfond16m.bmp") << false;
        QTest::newRow("présentation") << QStringLiteral(":/art/present.bmp")
                                      << QStringLiteral(KIMBALO_BUILD "/res/present.bmp") << true;
        QTest::newRow("marque") << QStringLiteral(":/art/vert.bmp") << QStringLiteral(KIMBALO_BUILD "/res/vert.bmp")
                                << true;
    }
    void dessineeEnPlace()
    {
        QFETCH(QString, source);
        QFETCH(QString, fichier);
        QFETCH(bool, ressource);
        QWidget fond;
        KimImage i(&fond, QRect(0, 0, 10, 10), true);
        i.chargerRessource(source);
        const QImage attendue = lireImage(fichier).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(i.size(), attendue.size());
        QCOMPARE(i.image().convertToFormat(QImage::Format_RGB32), attendue);
        QImage vue(attendue.size(), QImage::Format_RGB32);
        vue.fill(Qt::black);
        {
            QPainter p(&vue);
            i.render(&p);
        }
        QCOMPARE(vue, attendue);
        // Painted where a region asks, place by place: those places exactly, nothing else.
        const QRegion places = QRegion(20, 20, 60, 30) + QRegion(attendue.width() - 50, 40, 40, 40);
        vue.fill(Qt::black);
        {
            QPainter p(&vue);
            p.setClipRegion(places);
            i.peindre(p, places);
        }
        for (int y = 0; y < vue.height(); ++y)
            for (int x = 0; x < vue.width(); ++x)
                QCOMPARE(vue.pixel(x, y), places.contains(QPoint(x, y)) ? attendue.pixel(x, y) : qRgb(0, 0, 0));
        const QImage ici = i.image();
        const QResource r(source);
        QCOMPARE(ici.constBits() >= r.data() && ici.constBits() < r.data() + r.size(), ressource);
        if (ressource) rendrePages(ici);  // given back, still readable
        QCOMPARE(i.image().convertToFormat(QImage::Format_RGB32), attendue);
        // A mark copies the picture of its colour.
        KimImage copie(&fond, QRect(0, 0, attendue.width(), attendue.height()));
        copie.copier(i);
        vue.fill(Qt::black);
        {
            QPainter p(&vue);
            copie.render(&p);
        }
        QCOMPARE(vue, attendue);
    }

    // A picture is read by its own format's reader whatever its name says, and
    // no other picture plugin is loaded for it (first test to read a picture).
    void seulLeLecteurDuFormat()
    {
        QTemporaryDir dossier;
        QVERIFY(dossier.isValid());
        const QString gifNommeBmp = dossier.filePath(QStringLiteral("lettre.bmp"));
        QVERIFY(QFile::copy(QStringLiteral("donnees/7trans.gif"), gifNommeBmp));
        QWidget fond;
        KimImage a(&fond, QRect(0, 0, 10, 10), true), b(&fond, QRect(0, 0, 10, 10), true);
        a.chargerRessource(gifNommeBmp);
        b.chargerRessource(QStringLiteral("donnees/imgfond256.bmp"));
        QCOMPARE(a.image().size(), QImageReader(QStringLiteral("donnees/7trans.gif")).size());
        QVERIFY(!b.image().isNull());
        QFile cartes(QStringLiteral("/proc/self/maps"));
        if (!cartes.open(QIODevice::ReadOnly)) QSKIP("pas de /proc/self/maps");
        const QByteArray charges = cartes.readAll();
        QVERIFY(charges.contains("libqgif"));
        QVERIFY2(!charges.contains("libqjpeg") && !charges.contains("libqico"), "un autre lecteur d'images est chargé");
    }

    void tramesDansLOrdre()
    {
        QImageReader r(QStringLiteral("donnees/7trans.gif"));
        QList<QImage> attendues;
        while (r.canRead()) attendues << r.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(attendues.size(), 8);

        QWidget fond;
        fond.resize(300, 300);
        KimImage lettre(&fond, QRect(10, 20, 105, 105), true);
        lettre.charger(k_lettre);
        QCOMPARE(lettre.size(), attendues[0].size());
        QCOMPARE(lettre.source(), QString::fromLatin1(k_lettre));
        lettre.show();
        fond.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fond));
        QCOMPARE(lettre.image().convertToFormat(QImage::Format_ARGB32_Premultiplied), attendues[0]);
        // Each frame change shows the next frame of the file, and the ninth the first.
        for (int k = 1; k <= 8; ++k) {
            const QImage avant = lettre.image();
            QTRY_VERIFY_WITH_TIMEOUT(lettre.image() != avant, 1000);
            QCOMPARE(lettre.image().convertToFormat(QImage::Format_ARGB32_Premultiplied), attendues[k % 8]);
        }
    }

    void unTicEtUneRepeintureParTrame()
    {
        QWidget fond;
        fond.resize(400, 400);
        KimImage lettre(&fond, QRect(200, 150, 105, 105), true);
        lettre.charger(k_lettre);
        lettre.show();
        fond.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fond));
        QTest::qWait(200);
        Compteur surLettre, surFond;
        lettre.installEventFilter(&surLettre);
        fond.installEventFilter(&surFond);
        QElapsedTimer t;
        t.start();
        QTest::qWait(1000);
        const double trames = t.elapsed() / 100.0;
        QVERIFY2(surLettre.tics >= trames - 2 && surLettre.tics <= trames + 1,
                 qPrintable(QString::number(surLettre.tics)));
        QVERIFY2(surLettre.peintures <= surLettre.tics + 1, qPrintable(QString::number(surLettre.peintures)));
        QCOMPARE(surFond.tics, 0);
        // The board behind is repainted only under the letter (it shows through).
        QVERIFY(QRegion(lettre.geometry()).contains(surFond.peint.boundingRect()) || surFond.peint.isEmpty());
    }

    // A frame change repaints only where the frame differs from the one before,
    // and what the window shows is then exactly the new frame over the board.
    void ecranExactApresChaqueTrame()
    {
        QImageReader r(QStringLiteral("donnees/7trans.gif"));
        QList<QImage> trames;
        while (r.canRead()) trames << r.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(trames.size(), 8);
        const QColor fondCouleur(30, 160, 90);

        QWidget fond;
        fond.resize(300, 300);
        QPalette pal = fond.palette();
        pal.setColor(QPalette::Window, fondCouleur);
        fond.setPalette(pal);
        fond.setAutoFillBackground(true);
        KimImage lettre(&fond, QRect(40, 50, 105, 105), true);
        lettre.charger(k_lettre);
        lettre.show();
        fond.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fond));
        Compteur c;
        lettre.installEventFilter(&c);
        int entieres = 0;
        for (int k = 1; k <= 8; ++k) {
            const QImage avant = lettre.image();
            QTRY_VERIFY_WITH_TIMEOUT(lettre.image() != avant, 1000);
            QCoreApplication::processEvents();  // the repaint it asked for
            const QImage& trame = trames[k % 8];
            QImage attendue(trame.size(), QImage::Format_RGB32);
            attendue.fill(fondCouleur);
            QPainter(&attendue).drawImage(0, 0, trame);
            const QImage vue = fond.screen()
                                   ->grabWindow(fond.winId(), lettre.x(), lettre.y(), trame.width(), trame.height())
                                   .toImage()
                                   .convertToFormat(QImage::Format_RGB32);
            QCOMPARE(vue, attendue);
            if (QRegion(lettre.rect()).subtracted(c.peint).isEmpty()) ++entieres;
            c.peint = QRegion();
        }
        // The letter moves within its box: most changes leave part of it alone.
        QVERIFY2(entieres < 4, qPrintable(QString::number(entieres)));
    }

    void rienQuandCachee()
    {
        QWidget fond;
        fond.resize(300, 300);
        KimImage lettre(&fond, QRect(10, 20, 105, 105), true);
        lettre.charger(k_lettre);
        lettre.show();
        fond.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fond));
        Compteur c;
        lettre.installEventFilter(&c);
        lettre.hide();
        QTest::qWait(400);
        QCOMPARE(c.tics, 0);
        QCOMPARE(c.peintures, 0);
        // Shown again, it moves on; reloaded, it starts from its first frame.
        lettre.show();
        QTRY_VERIFY_WITH_TIMEOUT(c.tics > 0, 1000);
        const QImage premiere = QImageReader(QStringLiteral("donnees/7trans.gif")).read();
        lettre.charger(k_lettre);
        QCOMPARE(lettre.image().convertToFormat(QImage::Format_ARGB32_Premultiplied),
                 premiere.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
};

QTEST_MAIN(TestKimImage)
#include "test_kimimage.moc"
