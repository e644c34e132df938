// SPDX-License-Identifier: GPL-3.0-or-later
// The content builder's "art" subcommand: the pictures of the main board have
// the sizes, frame counts and timings the layout relies on, transparent
// surroundings, and the background comes in 24-bit and 8-bit BMP.
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Runs the built kimbalo-data program as a separate process and checks the pictures it writes to
// disk. One run of its "art" subcommand fills a temporary folder before the other tests, which
// then only read from it and so do not depend on each other's order. The animation, scaling and
// background tests decode those files with Qt's image readers. The last two tests start the
// program again with folders of their own, one to compare bytes with the first run and one to
// provoke a failure.
const QString outil = QStringLiteral(KIMBALO_BUILD "/kimbalo-data");

// True only for a normal exit with code 0. A program that cannot start or is still running after
// two minutes gives false and leaves erreurs untouched.
bool lancer(const QStringList& arguments, QByteArray* erreurs = nullptr)
{
    QProcess p;
    p.start(outil, arguments);
    if (!p.waitForFinished(120000)) return false;
    // Copied before the exit code is judged, so a caller expecting a failure still gets the
    // message.
    if (erreurs) *erreurs = p.readAllStandardError();
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Reads the depth from the header itself, since a decoded QImage may have another format than its
// file. Returns -1 for a file that is missing, shorter than 30 bytes or not a BMP.
int bitsParPixel(const QString& chemin)
{
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray tete = f.read(30);
    if (tete.size() < 30 || !tete.startsWith("BM")) return -1;
    // The depth is a little-endian 16-bit value at offset 28. The casts to quint8 keep a byte
    // above 127 from being sign-extended.
    return quint8(tete[28]) | (quint8(tete[29]) << 8);
}

}  // namespace

class TestArt : public QObject
{
    Q_OBJECT

    QTemporaryDir dossier;
    QString donnees() const { return dossier.filePath(QStringLiteral("data")); }
    QString res() const { return dossier.filePath(QStringLiteral("res")); }

private slots:
    // Qt Test calls this before the other slots and runs none of them if it fails. The program's
    // error output becomes the failure message.
    void initTestCase()
    {
        QVERIFY(dossier.isValid());
        QByteArray erreurs;
        QVERIFY2(lancer({QStringLiteral("art"), donnees(), res()}, &erreurs), erreurs.constData());
    }

    void gif_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QSize>("taille");
        QTest::addColumn<QList<int>>("delais");  // milliseconds; empty for a still picture
        for (int k = 0; k < 6; ++k)
            QTest::addRow("elev%d", k) << QStringLiteral("elev%1.gif").arg(k) << QSize(87, 142) << QList<int>{};
        QTest::newRow("drap") << QStringLiteral("drap.gif") << QSize(112, 142) << QList<int>{};
        QTest::newRow("perrot") << QStringLiteral("perrot.gif") << QSize(84, 142) << QList<int>{};
        // 22 frames in all: the first stays 1100 ms, the 21 others 80 ms each.
        QList<int> livre{1100};
        for (int i = 1; i < 22; ++i) livre << 80;
        QTest::newRow("livre") << QStringLiteral("livre.gif") << QSize(110, 80) << livre;
        QTest::newRow("stop") << QStringLiteral("stop.gif") << QSize(110, 110) << QList<int>(7, 100);
        QTest::newRow("fleche") << QStringLiteral("fleche.gif") << QSize(108, 108)
                                << QList<int>{120, 120, 120, 120, 120, 50};
    }

    void gif()
    {
        QFETCH(QString, nom);
        QFETCH(QSize, taille);
        QFETCH(QList<int>, delais);
        QImageReader r(res() + u'/' + nom);
        QCOMPARE(r.format(), QByteArray("gif"));
        QCOMPARE(r.size(), taille);
        // A still picture has an empty list of delays but must hold one frame.
        const int attendues = delais.isEmpty() ? 1 : int(delais.size());
        QCOMPARE(r.imageCount(), attendues);
        QList<int> lus;
        for (int i = 0; i < attendues; ++i) {
            const QImage img = r.read();
            QVERIFY2(!img.isNull(), qPrintable(r.errorString()));
            QCOMPARE(img.size(), taille);
            // Drawn over the background: a transparent colour around the drawing,
            // and a real drawing in the middle of it.
            QVERIFY(img.hasAlphaChannel());
            int opaques = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x) opaques += qAlpha(img.pixel(x, y)) == 255;
            // Integer division: for 87 by 142, 12354 / 5 gives 2470, so at least 2471 pixels must
            // be fully opaque.
            QVERIFY(opaques > img.width() * img.height() / 5);
            QVERIFY(opaques < img.width() * img.height());
            QCOMPARE(qAlpha(img.pixel(0, 0)), 0);
            // Asked after read(), the reader gives the time the frame just read stays on screen;
            // the order of the two calls matters.
            lus << r.nextImageDelay();
        }
        // A still picture also puts one value in lus, which would never equal its empty list.
        if (!delais.isEmpty()) QCOMPARE(lus, delais);
    }

    // Every picture also drawn at 2 and 3 times its size, for boards shown larger:
    // exactly n times as large, as many frames, and the same drawing.
    void resolutions_data()
    {
        QTest::addColumn<QString>("nom");
        // The row name doubles as the path below the temporary folder.
        for (const char* n :
             {"res/elev0.gif", "res/elev5.gif", "res/drap.gif", "res/perrot.gif", "res/livre.gif", "res/stop.gif",
              "res/fleche.gif", "data/donnees/imgfond16m.bmp", "data/donnees/imgfond256.bmp"})
            QTest::newRow(n) << QString::fromLatin1(n);
    }
    void resolutions()
    {
        QFETCH(QString, nom);
        // Premultiplied: the colour of a transparent pixel, which a GIF leaves open, counts for nothing.
        const int images = QImageReader(dossier.filePath(nom)).imageCount();
        // Loading by path gives the first frame, so an animation is compared on that frame alone,
        // its frame count separately.
        const QImage image = QImage(dossier.filePath(nom)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QVERIFY(!image.isNull());
        for (int n = 2; n <= 3; ++n) {
            const QString fin = dossier.filePath(nom).replace(QRegularExpression(QStringLiteral("\\.(\\w+)$")),
                                                              QStringLiteral("@%1x.\\1").arg(n));
            QImageReader r(fin);
            QCOMPARE(r.size(), image.size() * n);
            QCOMPARE(r.imageCount(), images);
            const QImage grande = r.read();
            QCOMPARE(grande.size(), image.size() * n);
            // Smooth scaling blends neighbouring pixels, bringing the large drawing back to the
            // small one's size for a pixel-by-pixel comparison.
            const QImage reduite = grande.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                                       .scaled(image.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            double ecart = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    // Reading lines as QRgb relies on both images having 32-bit pixels, hence the
                    // conversions above.
                    const QRgb a = reinterpret_cast<const QRgb*>(image.constScanLine(y))[x],
                               b = reinterpret_cast<const QRgb*>(reduite.constScanLine(y))[x];
                    ecart += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                             std::abs(qBlue(a) - qBlue(b)) + std::abs(qAlpha(a) - qAlpha(b));
                }
            // Mean difference per channel on a 0 to 255 scale, over red, green, blue and alpha.
            ecart /= image.width() * image.height() * 4.0;
            QVERIFY2(ecart < 20, qPrintable(QStringLiteral("%1 : écart moyen %2").arg(fin).arg(ecart)));
        }
    }

    void fonds()
    {
        const QString d = donnees() + QStringLiteral("/donnees/");
        QCOMPARE(bitsParPixel(d + QStringLiteral("imgfond16m.bmp")), 24);
        QCOMPARE(bitsParPixel(d + QStringLiteral("imgfond256.bmp")), 8);
        const QImage vrai(d + QStringLiteral("imgfond16m.bmp")), reduit(d + QStringLiteral("imgfond256.bmp"));
        QCOMPARE(vrai.size(), QSize(792, 573));
        QCOMPARE(reduit.size(), QSize(792, 573));
        QVERIFY(reduit.colorCount() <= 256);
        // The same picture: small average difference over the whole board.
        double ecart = 0;
        for (int y = 0; y < 573; ++y)
            for (int x = 0; x < 792; ++x) {
                const QRgb a = vrai.pixel(x, y), b = reduit.pixel(x, y);
                ecart += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
            }
        QVERIFY2(ecart / (792 * 573 * 3) < 4, qPrintable(QString::number(ecart / (792 * 573 * 3))));
        // Navy labels go over the middle of the board: it must stay light.
        double clarte = 0;
        // Samples every third pixel: 120 rows by 264 columns, the same 31680 points as the divisor
        // below.
        for (int y = 60; y < 420; y += 3)
            for (int x = 0; x < 792; x += 3) clarte += qGray(vrai.pixel(x, y));
        QVERIFY(clarte / ((360 / 3) * (792 / 3)) > 200);
    }

    // Two runs give the same files byte for byte.
    void deterministe()
    {
        QTemporaryDir autre;
        QVERIFY(
            lancer({QStringLiteral("art"), autre.filePath(QStringLiteral("d")), autre.filePath(QStringLiteral("r"))}));
        for (const QString& nom : {QStringLiteral("r/elev5.gif"), QStringLiteral("r/livre.gif"),
                                   QStringLiteral("d/donnees/imgfond256.bmp")}) {
            // Maps the short folder names of this run to those of the first: r/elev5.gif is
            // compared with res/elev5.gif.
            QFile a(autre.filePath(nom)),
                b(dossier.filePath(nom.startsWith(u'r') ? QStringLiteral("res") + nom.mid(1)
                                                        : QStringLiteral("data") + nom.mid(1)));
            QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
            QVERIFY2(a.readAll() == b.readAll(), qPrintable(nom));
        }
    }

    // An output folder that cannot be made: non-zero exit, the path in the message.
    void echec()
    {
        QTemporaryDir autre;
        // An ordinary file stands where the output path needs a folder, so creating fichier/res
        // fails whatever the user's permissions.
        QFile bouchon(autre.filePath(QStringLiteral("fichier")));
        QVERIFY(bouchon.open(QIODevice::WriteOnly));
        bouchon.close();
        const QString res = autre.filePath(QStringLiteral("fichier/res"));
        QByteArray erreurs;
        QVERIFY(!lancer({QStringLiteral("art"), autre.filePath(QStringLiteral("d")), res}, &erreurs));
        // Also tells a reported error from a program that never started, which would leave erreurs
        // empty.
        QVERIFY2(QString::fromUtf8(erreurs).contains(res), erreurs.constData());
    }
};

QTEST_MAIN(TestArt)
#include "test_art.moc"
