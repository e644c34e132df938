// SPDX-License-Identifier: GPL-3.0-or-later
// The picture control: what it draws, where and at what scale, with its
// transparency; its messages. An animated picture costs its frame changes and
// nothing more: one tick and one repaint of its own rectangle per frame, the
// frames of the file in their order, decoded once, nothing at all while hidden.
#include "plateforme/cadre.h"
#include "plateforme/erreur.h"
#include "plateforme/kimimage.h"

#include <QDir>
#include <QElapsedTimer>
#include <QImageReader>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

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

    // Drawn at its size or larger (a scaled board), a picture shows its file's
    // pixels, smoothly scaled once to the size it covers, over what lies behind
    // where it is transparent; a region asks for those places and no others; a
    // mark copies the picture of its colour.
    void dessinee_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<double>("echelle");
        QTest::newRow("élève, transparent") << QStringLiteral(KIMBALO_BUILD "/res/elev0.gif") << 1.0;
        QTest::newRow("élève, agrandie") << QStringLiteral(KIMBALO_BUILD "/res/elev0.gif") << 1.29;
        QTest::newRow("mur") << QStringLiteral(KIMBALO_DATA "/donnees/imgfond16m.bmp") << 1.0;
        QTest::newRow("mur agrandi") << QStringLiteral(KIMBALO_DATA "/donnees/imgfond16m.bmp") << 1.29;
        QTest::newRow("mur en 256 couleurs, agrandi") << QStringLiteral(KIMBALO_DATA "/donnees/imgfond256.bmp") << 1.5;
        QTest::newRow("présentation") << QStringLiteral(KIMBALO_BUILD "/res/present.bmp") << 1.0;
        QTest::newRow("marque") << QStringLiteral(KIMBALO_BUILD "/res/vert.bmp") << 1.0;
        QTest::newRow("icône") << QStringLiteral(KIMBALO_BUILD "/res/icone.png") << 1.0;
    }
    void dessinee()
    {
        QFETCH(QString, source);
        QFETCH(double, echelle);
        QTemporaryDir dossier;  // alone: no finer drawing beside it
        const QString fichier = dossier.filePath(QFileInfo(source).fileName());
        QVERIFY(QFile::copy(source, fichier));
        QImage lue = QImageReader(fichier).read();
        QVERIFY(!lue.isNull());
        lue = lue.convertToFormat(lue.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB888);
        QWidget fond;
        KimImage i(&fond, QRect(0, 0, 10, 10), true);
        i.chargerRessource(fichier);
        QCOMPARE(i.size(), lue.size());
        QCOMPARE(i.source(), fichier);
        const QSize taille(qRound(i.width() * echelle), qRound(i.height() * echelle));
        const QColor vert(30, 160, 90);
        auto vue = [&](KimImage& k, const QRegion& places) {
            QImage v(taille, QImage::Format_RGB32);
            v.fill(vert);
            if (echelle == 1.0) {
                k.render(&v, places.boundingRect().topLeft(), places);  // the region drawn in its place
                return v;
            }
            QPainter p(&v);
            p.scale(echelle, echelle);
            k.render(&p, QPoint(), places);
            return v;
        };
        QImage attendue(taille, QImage::Format_RGB32);
        attendue.fill(vert);
        QPainter(&attendue).drawImage(0, 0, lue.scaled(taille, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        QCOMPARE(vue(i, QRegion(i.rect())), attendue);
        if (lue.hasAlphaChannel()) QVERIFY(attendue.pixelColor(0, 0) == vert);  // seen through
        if (echelle != 1.0) return;
        const QRegion places = QRegion(4, 3, 12, 7) + QRegion(lue.width() - 9, 2, 5, 6);
        const QImage v = vue(i, places);
        for (int y = 0; y < v.height(); ++y)
            for (int x = 0; x < v.width(); ++x)
                QCOMPARE(v.pixel(x, y), places.contains(QPoint(x, y)) ? attendue.pixel(x, y) : vert.rgb());
        KimImage copie(&fond, QRect(0, 0, lue.width(), lue.height()));
        copie.copier(i);
        QCOMPARE(vue(copie, QRegion(copie.rect())), attendue);
        QCOMPARE(copie.source(), fichier);
    }

    // A missing picture, or a file that is not one, is told by its program path.
    void erreurs_data()
    {
        QTest::addColumn<QByteArray>("contenu");  // empty: no file
        QTest::addColumn<QString>("raison");
        QTest::newRow("absente") << QByteArray() << QStringLiteral("fichier introuvable");
        QTest::newRow("texte") << QByteArray("ceci n'est pas une image") << QStringLiteral("pas une image lisible");
        QTest::newRow("GIF tronqué") << QByteArray("GIF89a\x10\x00\x10\x00", 10)
                                     << QStringLiteral("pas une image lisible");
    }
    void erreurs()
    {
        QFETCH(QByteArray, contenu);
        QFETCH(QString, raison);
        QTemporaryDir dossier;
        QVERIFY(QDir(dossier.path()).mkdir(QStringLiteral("donnees")));
        QVERIFY(
            QFile::copy(QStringLiteral("donnees/7trans.gif"), dossier.filePath(QStringLiteral("donnees/7trans.gif"))));
        const QString ici = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dossier.path()));
        if (!contenu.isEmpty()) {
            QFile f(QStringLiteral("donnees/abime.gif"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(contenu);
        }
        QWidget fond;
        KimImage i(&fond, QRect(0, 0, 10, 10), true);
        i.charger("donnees\\7trans.gif");  // still shown when the next one fails
        QString message;
        try {
            i.charger("donnees\\abime.gif");
        } catch (const KimErreur& e) {
            message = e.message();
        }
        QDir::setCurrent(ici);
        QVERIFY2(message.contains(QStringLiteral("« donnees/abime.gif »")), qPrintable(message));
        QVERIFY2(message.contains(raison), qPrintable(message));
        QVERIFY(!i.image().isNull());
        i.chargerRessource(QStringLiteral(":/art/absente.gif"));  // a missing resource: no message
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

    // After each frame change the window shows exactly the new frame over what
    // lies behind it.
    void ecranExactApresChaqueTrame()
    {
        QImageReader r(QStringLiteral("donnees/7trans.gif"));
        QList<QImage> trames;
        while (r.canRead()) trames << r.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(trames.size(), 8);
        QColor fondCouleur(30, 160, 90);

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
        for (int k = 1; k <= 8; ++k) {
            if (k == 5) {  // what lies behind changes: the next frames show it
                pal.setColor(QPalette::Window, fondCouleur = QColor(200, 40, 40));
                fond.setPalette(pal);
            }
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
        }
    }

    // Reloaded before each prompt, or shown by two controls, a dancing letter is
    // decoded once.
    void decodeeUneFois()
    {
        QWidget fond;
        KimImage a(&fond, QRect(0, 0, 10, 10), true), b(&fond, QRect(0, 0, 10, 10), true);
        a.charger(k_lettre);
        const uchar* pixels = a.image().constBits();
        a.charger(k_lettre);
        b.charger(k_lettre);
        QCOMPARE(a.image().constBits(), pixels);
        QCOMPARE(b.image().constBits(), pixels);
    }

    // In the board scaled by a factor that is not whole (full screen), each frame
    // change shows on the screen exactly what a whole repaint of the view shows,
    // and the frames do change there.
    void tramesAgrandies()
    {
        QWidget planche;
        planche.setFixedSize(300, 200);
        KimImage mur(&planche, QRect(0, 0, 300, 200));
        mur.charger("donnees\\imgfond16m.bmp");
        KimImage lettre(&planche, QRect(41, 33, 10, 10), true);
        lettre.charger(k_lettre);
        mur.show();
        lettre.show();
        std::unique_ptr<Cadre> cadre = encadrer(&planche, [&] { return mur.image(); });
        cadre->setPleinEcran(true);
        planche.show();
        cadre->show();
        QVERIFY(QTest::qWaitForWindowExposed(cadre.get()));
        QTRY_VERIFY(cadre->echelle().facteur > 1.5);
        QVERIFY(cadre->echelle().facteur != std::floor(cadre->echelle().facteur));
        const QRect place = cadre->viewportTransform()
                                .mapRect(QRectF(lettre.geometry()))
                                .toAlignedRect()
                                .translated(cadre->viewport()->mapTo(cadre.get(), QPoint(0, 0)));
        auto ecran = [&] {
            return cadre->screen()
                ->grabWindow(cadre->winId(), place.x(), place.y(), place.width(), place.height())
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        };
        QSet<QByteArray> differentes;
        for (int k = 0; k < 5; ++k) {
            const QImage avant = lettre.image();
            QTRY_VERIFY_WITH_TIMEOUT(lettre.image() != avant, 1000);
            QCoreApplication::processEvents();  // the view's repaint of the change
            const QImage vue = ecran();
            cadre->viewport()->repaint();
            QCOMPARE(vue, ecran());
            differentes.insert(QByteArray(reinterpret_cast<const char*>(vue.constBits()), int(vue.sizeInBytes())));
        }
        QVERIFY(differentes.size() > 2);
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
