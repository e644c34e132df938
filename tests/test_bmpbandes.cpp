// SPDX-License-Identifier: GPL-3.0-or-later
// A large BMP drawn from its file a band at a time: the same pixels as the
// picture read whole, whichever way its lines are stored; files it cannot read
// that way are left to the ordinary reader; small places are kept once read.
#include "plateforme/bmpbandes.h"

#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

namespace {

QImage motif(int largeur, int hauteur)
{
    QImage i(largeur, hauteur, QImage::Format_RGB32);
    QRandomGenerator g(largeur * 1000 + hauteur);
    for (int y = 0; y < hauteur; ++y)
        for (int x = 0; x < largeur; ++x) i.setPixel(x, y, 0xFF000000u | (g.generate() & 0xFFFFFFu));
    return i;
}

// A BMP as the content builder or another program writes it: lines from the
// top or from the bottom, `bits` a pixel, pixels starting at `debut`.
QByteArray bmp(const QImage& image, bool duHaut, int bits = 24, int debut = 56, quint32 compression = 0)
{
    const int ligne = ((image.width() * bits + 31) / 32) * 4;
    QByteArray o(debut, '\0');
    auto mettre16 = [&o](int i, quint16 v) { qToLittleEndian(v, o.data() + i); };
    auto mettre32 = [&o](int i, qint32 v) { qToLittleEndian(v, o.data() + i); };
    o[0] = 'B';
    o[1] = 'M';
    mettre32(2, debut + ligne * image.height());
    mettre32(10, debut);
    mettre32(14, 40);
    mettre32(18, image.width());
    mettre32(22, duHaut ? -image.height() : image.height());
    mettre16(26, 1);
    mettre16(28, quint16(bits));
    mettre32(30, qint32(compression));
    for (int k = 0; k < image.height(); ++k) {
        const int y = duHaut ? k : image.height() - 1 - k;
        QByteArray l(ligne, '\0');
        for (int x = 0; x < image.width() && bits == 24; ++x) {
            const QRgb c = image.pixel(x, y);
            l[3 * x] = char(qBlue(c));
            l[3 * x + 1] = char(qGreen(c));
            l[3 * x + 2] = char(qRed(c));
        }
        o.append(l);
    }
    return o;
}

QString ecrire(const QTemporaryDir& d, const QString& nom, const QByteArray& contenu)
{
    QFile f(d.filePath(nom));
    if (!f.open(QIODevice::WriteOnly) || f.write(contenu) != contenu.size()) return {};
    return f.fileName();
}

// Rewrites the picture in `chemin` all green, in place, as a file already open
// sees it; the green picture.
QImage reverdir(const QString& chemin, const QImage& avant, bool duHaut)
{
    QImage apres = avant;
    apres.fill(Qt::darkGreen);
    QFile f(chemin);
    if (!f.open(QIODevice::ReadWrite) || f.write(bmp(apres, duHaut)) <= 0) return {};
    return apres;
}

// What `zone` of `b` looks like drawn over a grey board of its size.
QImage dessinee(BmpEnBandes& b, const QRect& zone)
{
    QImage planche(b.taille(), QImage::Format_RGB32);
    planche.fill(Qt::gray);
    QPainter p(&planche);
    b.dessiner(p, zone);
    return planche;
}
QImage attendue(const QImage& image, const QRect& zone)
{
    QImage planche(image.size(), QImage::Format_RGB32);
    planche.fill(Qt::gray);
    QPainter p(&planche);
    const QRect r = zone.intersected(image.rect());
    if (!r.isEmpty()) p.drawImage(r.topLeft(), image, r);
    return planche;
}

}  // namespace

class TestBmpEnBandes : public QObject
{
    Q_OBJECT
private slots:
    // Widths whose lines need padding, heights that end within a band, a
    // picture of one line; stored either way.
    void memesPixels_data()
    {
        QTest::addColumn<QSize>("taille");
        QTest::addColumn<bool>("duHaut");
        QTest::addColumn<QRect>("zone");
        QTest::newRow("mur, du haut") << QSize(792, 573) << true << QRect(10, 248, 105, 105);
        QTest::newRow("mur, du bas") << QSize(792, 573) << false << QRect(600, 240, 110, 110);
        QTest::newRow("lignes complétées, du bas") << QSize(5, 70) << false << QRect(1, 30, 3, 40);
        QTest::newRow("lignes complétées, du haut") << QSize(37, 33) << true << QRect(-5, -5, 100, 100);
        QTest::newRow("une ligne") << QSize(40, 1) << false << QRect(0, 0, 40, 1);
        QTest::newRow("hors de l'image") << QSize(64, 64) << true << QRect(70, 0, 10, 10);
    }
    void memesPixels()
    {
        QFETCH(QSize, taille);
        QFETCH(bool, duHaut);
        QFETCH(QRect, zone);
        QTemporaryDir d;
        const QImage image = motif(taille.width(), taille.height());
        const QString chemin = ecrire(d, QStringLiteral("mur.bmp"), bmp(image, duHaut));
        auto b = BmpEnBandes::ouvrir(chemin);
        QVERIFY(b);
        QCOMPARE(b->taille(), taille);
        QCOMPARE(b->tout().convertToFormat(QImage::Format_RGB32), image);
        // The toolkit reads the same file to the same pixels.
        QCOMPARE(QImage(chemin).convertToFormat(QImage::Format_RGB32), image);
        QCOMPARE(b->lignes(taille.height() - 1, 5).convertToFormat(QImage::Format_RGB32),
                 image.copy(0, taille.height() - 1, taille.width(), 1));
        QCOMPARE(dessinee(*b, zone), attendue(image, zone));
        QCOMPARE(dessinee(*b, zone), attendue(image, zone));  // again, from what was kept
        QCOMPARE(dessinee(*b, QRect(QPoint(0, 0), taille)), image);
    }

    // Anything else goes to the ordinary reader.
    void autresFichiers_data()
    {
        QTest::addColumn<QByteArray>("contenu");
        const QImage i = motif(20, 10);
        QTest::newRow("8 bits") << bmp(i, true, 8);
        QTest::newRow("32 bits") << bmp(i, true, 32);
        QTest::newRow("compressé") << bmp(i, true, 24, 56, 1);
        QTest::newRow("tronqué") << bmp(i, true).left(56 + 60 * 9 + 10);
        QTest::newRow("pixels dans l'en-tête") << bmp(i, true).remove(54, 2).replace(10, 1, QByteArray(1, 40));
        QTest::newRow("largeur nulle") << bmp(QImage(0, 0, QImage::Format_RGB32), true);
        QTest::newRow("PNG") << QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(100, 'x');
        QTest::newRow("vide") << QByteArray();
    }
    void autresFichiers()
    {
        QFETCH(QByteArray, contenu);
        QTemporaryDir d;
        QVERIFY(!BmpEnBandes::ouvrir(ecrire(d, QStringLiteral("x.bmp"), contenu)));
    }

    void absentOuRessource()
    {
        QVERIFY(!BmpEnBandes::ouvrir(QStringLiteral("/nulle/part/mur.bmp")));
        QVERIFY(!BmpEnBandes::ouvrir(QStringLiteral(":/mur.bmp")));
    }

    // A small place drawn again comes from memory (kept at its second time):
    // changed in its file since, it still shows as read then, while a place
    // never kept shows the change. A large place is never kept, and what is
    // kept stays bounded.
    void petitesPlacesGardees()
    {
        QTemporaryDir d;
        const QImage avant = motif(792, 573);
        const QString chemin = ecrire(d, QStringLiteral("mur.bmp"), bmp(avant, true));
        auto b = BmpEnBandes::ouvrir(chemin);
        QVERIFY(b);
        const QRect lettre(10, 248, 105, 105);
        dessinee(*b, lettre);
        QCOMPARE(b->pixelsGardes(), 0);  // drawn once: not worth keeping yet
        dessinee(*b, lettre);
        QVERIFY(b->pixelsGardes() > 0);
        dessinee(*b, QRect(0, 0, 792, 573));
        const qint64 gardes = b->pixelsGardes();
        const QImage apres = reverdir(chemin, avant, true);
        QVERIFY(!apres.isNull());
        QCOMPARE(dessinee(*b, lettre.adjusted(2, 2, -2, -2)), attendue(avant, lettre.adjusted(2, 2, -2, -2)));
        QCOMPARE(b->pixelsGardes(), gardes);
        const QRect ailleurs(400, 20, 50, 50);
        QCOMPARE(dessinee(*b, ailleurs), attendue(apres, ailleurs));
        for (int x = 0; x < 792; x += 90)
            for (int y = 0; y < 573; y += 90) dessinee(*b, QRect(x, y, 90, 90));
        QVERIFY(b->pixelsGardes() <= BmpEnBandes::k_pixelsGardes);
    }

    // What an item changes on the exercise screen, drawn in turn again and again,
    // stays kept all together: the row of words and both marks.
    void placesDUnElementGardeesEnsemble()
    {
        QTemporaryDir d;
        const QImage avant = motif(792, 573);
        const QString chemin = ecrire(d, QStringLiteral("mur.bmp"), bmp(avant, false));
        auto b = BmpEnBandes::ouvrir(chemin);
        QVERIFY(b);
        const QRect places[] = {QRect(82, 191, 626, 54), QRect(10, 248, 104, 104), QRect(600, 248, 104, 104)};
        for (int tour = 0; tour < 3; ++tour)
            for (const QRect& r : places) dessinee(*b, r);
        QVERIFY(!reverdir(chemin, avant, false).isNull());
        for (const QRect& r : places) QCOMPARE(dessinee(*b, r), attendue(avant, r));
    }

    // A file cut short after it was opened: the lines it lost come out white.
    void fichierRaccourci()
    {
        QTemporaryDir d;
        const QImage image = motif(100, 80);
        const QByteArray contenu = bmp(image, true);
        const QString chemin = ecrire(d, QStringLiteral("mur.bmp"), contenu);
        auto b = BmpEnBandes::ouvrir(chemin);
        QVERIFY(b);
        QVERIFY(QFile::resize(chemin, 56 + 300 * 40));
        const QImage lues = b->tout().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(lues.copy(0, 0, 100, 40), image.copy(0, 0, 100, 40));
        QCOMPARE(lues.pixel(50, 60), qRgb(255, 255, 255));
    }
};

QTEST_MAIN(TestBmpEnBandes)
#include "test_bmpbandes.moc"
