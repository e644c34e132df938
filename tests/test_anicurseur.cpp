// SPDX-License-Identifier: GPL-3.0-or-later
// The animated pointers: the builder's three files, the reader on damaged and
// unusual files, and the player as the application's pointer.
#include <QApplication>
#include <QWidget>
#include "options/anicurseur.h"
#include "options/curseuranime.h"

#include <QBuffer>
#include <cstdlib>
#include <QCursor>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QPixmap>
#include <QProcess>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

namespace {

// Low byte first, the byte order of RIFF, icon and DIB fields; 0x0102 is appended as 02 01.
// Shifting by hand gives the same bytes on any host.
void u16(QByteArray& o, quint16 v)
{
    o.append(char(v & 0xFF));
    o.append(char(v >> 8));
}
void u32(QByteArray& o, quint32 v)
{
    for (int i = 0; i < 4; ++i) o.append(char((v >> (8 * i)) & 0xFF));
}
// Builds one RIFF chunk: four-character id, size, data. The size counts the data alone, not the
// zero byte that brings an odd chunk to an even length: "abc" gives size 3 but takes 12 bytes in
// all. Passing pad as false leaves that byte out, for the test of a misaligned file.
QByteArray morceau(const char* id, const QByteArray& d, bool pad = true)
{
    QByteArray o(id, 4);
    u32(o, quint32(d.size()));
    o.append(d);
    if (pad && d.size() % 2) o.append('\0');
    return o;
}

// Within 5x3 each pixel gets its own colour, so swapped channels, a flipped image or shifted
// columns show up as a mismatch. The corner (4, 2) is red 170, green 140, blue 80, with no channel
// leaving 0 to 255.
QRgb couleurTest(int x, int y) { return qRgb(40 * x + 10, 60 * y + 20, 200 - 30 * x); }
bool masqueTest(int x, int y) { return x == y || x == 4; }  // 1: transparent
// Over 5x3 the sum runs from 0 to 4 + 2 * 2 = 8, then wraps at the palette size: with two colours
// only the parity of x remains.
int indiceTest(int x, int y, int n) { return (x + 2 * y) % n; }
// The red and green terms leave 0 to 255 for large indices; qRgb keeps their low eight bits, so
// the colour stays well defined. The builder and the expected values share this function and so
// agree.
QRgb paletteTest(int i) { return qRgb(17 * i, 255 - 13 * i, (i * 71) % 256); }

// A 5x3 DIB (odd width, so rows are padded) in the given depth, with its mask.
QByteArray dib(int bits, bool alpha = false, int w = 5, int h = 3)
{
    QByteArray o;
    // Up to 8 bits the pixels are palette indices and the table is written in full, 16 entries for
    // 4 bits. Deeper images have none.
    const int nbPal = bits <= 8 ? (1 << bits) : 0;
    u32(o, 40);
    u32(o, quint32(w));
    // An icon's DIB stacks the colour rows and the mask rows under one header, so the height is
    // announced doubled: 6 for 3 visible rows.
    u32(o, quint32(2 * h));
    u16(o, 1);
    u16(o, quint16(bits));
    // Compression, image size, two resolutions, colours used and colours important. Zero means
    // uncompressed for the first and a full palette for the colours used.
    for (int i = 0; i < 6; ++i) u32(o, 0);
    for (int i = 0; i < nbPal; ++i) {
        const QRgb c = paletteTest(i);
        o.append(char(qBlue(c))).append(char(qGreen(c))).append(char(qRed(c))).append('\0');
    }
    // Rows are rounded up to whole groups of 32 bits. Five pixels at 24 bits are 120 bits, hence
    // 16 bytes; at 4 bits they are 20 bits, hence 4 bytes. The mask has its own stride, at one bit
    // per pixel.
    const int pas = ((w * bits + 31) / 32) * 4, pasMasque = ((w + 31) / 32) * 4;
    // DIB rows are stored from the bottom up, so the last row goes out first; the mask below
    // follows the same order.
    for (int y = h - 1; y >= 0; --y) {
        QByteArray rang(pas, '\0');
        for (int x = 0; x < w; ++x) {
            const QRgb c = couleurTest(x, y);
            if (bits == 32) {
                rang[4 * x] = char(qBlue(c)), rang[4 * x + 1] = char(qGreen(c)), rang[4 * x + 2] = char(qRed(c));
                // Alpha runs 5, 55, 105, 155, 205 across the row. Without it the byte is zero in
                // all pixels, the case where transparency has to come from the mask.
                rang[4 * x + 3] = char(alpha ? 50 * x + 5 : 0);
            } else if (bits == 24) {
                rang[3 * x] = char(qBlue(c)), rang[3 * x + 1] = char(qGreen(c)), rang[3 * x + 2] = char(qRed(c));
            } else {
                const int i = indiceTest(x, y, nbPal), bit = x * bits;
                // Indices are packed from the high bits down. At 4 bits, x = 0 is shifted by 4
                // into the high half of byte 0 and x = 1 by 0 into its low half. The OR keeps the
                // pixels already placed in the same byte.
                rang[bit / 8] = char(uchar(rang[bit / 8]) | (i << (8 - bits - bit % 8)));
            }
        }
        o.append(rang);
    }
    for (int y = h - 1; y >= 0; --y) {
        // One bit per pixel, leftmost in the high bit. Row 0 has x = 0 and x = 4 transparent,
        // which gives 0x80 | 0x08 = 0x88.
        QByteArray rang(pasMasque, '\0');
        for (int x = 0; x < w; ++x)
            if (masqueTest(x, y)) rang[x / 8] = char(uchar(rang[x / 8]) | (0x80 >> (x % 8)));
        o.append(rang);
    }
    return o;
}

// Wraps an image in an icon directory with a single entry. Type 2 is a cursor, whose entry carries
// the hot spot; type 1 is an icon, where the same two fields have another meaning.
QByteArray cur(const QByteArray& image, int hx = 1, int hy = 2, quint16 type = 2)
{
    QByteArray o;
    u16(o, 0);
    u16(o, type);
    u16(o, 1);
    // The entry says 5x3 whatever the image holds. The 7x4 PNG frame goes through here too, so its
    // test also requires the size to be taken from the image itself.
    o.append(char(5)).append(char(3)).append('\0').append('\0');
    u16(o, quint16(hx));
    u16(o, quint16(hy));
    u32(o, quint32(image.size()));
    // The image starts right after the 6-byte header and the 16-byte entry: 6 + 16 = 22.
    u32(o, 22);
    return o + image;
}

// The header chunk's data, nine 32-bit fields or 36 bytes. The default delay jif is in sixtieths
// of a second, so 6 is 100 ms. In the flags, 1 says the frames are icons and 2 that a sequence is
// present. Changing cb alters only the announced size, not the bytes written.
QByteArray anih(quint32 images, quint32 pas, quint32 jif = 6, quint32 drapeaux = 1, quint32 cb = 36)
{
    QByteArray o;
    u32(o, cb);
    u32(o, images);
    u32(o, pas);
    for (int i = 0; i < 4; ++i) u32(o, 0);
    u32(o, jif);
    u32(o, drapeaux);
    return o;
}

QByteArray liste(const QList<quint32>& v)
{
    QByteArray o;
    for (quint32 x : v) u32(o, x);
    return o;
}

QByteArray fram(const QList<QByteArray>& icones)
{
    QByteArray o("fram");
    for (const QByteArray& i : icones) o += morceau("icon", i);
    return o;
}

// The RIFF size leaves out the first 8 bytes but includes the four of "ACON", hence the + 4.
QByteArray riff(const QByteArray& corps)
{
    QByteArray o("RIFF");
    u32(o, quint32(corps.size() + 4));
    return o + "ACON" + corps;
}

// Two frames, three steps, with rates and a sequence: the reference for the damaged variants.
QByteArray aniValide()
{
    // The frames differ in depth and transparency, one with alpha and one with palette and mask,
    // so that cutting or altering this file reaches both decoding paths.
    return riff(morceau("anih", anih(2, 3, 6, 3)) + morceau("rate", liste({6, 12, 0})) +
                morceau("seq ", liste({1, 0, 1})) + morceau("LIST", fram({cur(dib(32, true)), cur(dib(4))})));
}

// Overwrites four bytes in place, low byte first, so later offsets do not move. The position
// counts from the start of the array given, be it a chunk, a DIB or a whole file, and pos + 3 must
// lie inside it.
void remplacer32(QByteArray& o, qsizetype pos, quint32 v)
{
    for (int i = 0; i < 4; ++i) o[pos + i] = char((v >> (8 * i)) & 0xFF);
}

// Reads the pointer on top of the application's override stack. A null image stands for no
// override and equals none of the filled test pictures. The conversion to ARGB32 matters because
// QImage comparison also looks at the format.
QImage pointeurActuel()
{
    const QCursor* c = QGuiApplication::overrideCursor();
    return c ? c->pixmap().toImage().convertToFormat(QImage::Format_ARGB32) : QImage();
}

}  // namespace

// Qt Test runs each private slot as a test; a slot ending in _data supplies the rows for the slot
// of the same name.
class TestAniCurseur : public QObject
{
    Q_OBJECT
private slots:
    void fichiers_du_constructeur();
    void images_data();
    void images();
    void valide_lu();
    void endommages_data();
    void endommages();
    void tout_prefixe_refuse();
    void lecteur();
    void lecteur_image_unique();
    void repos_du_pointeur();
};

void TestAniCurseur::fichiers_du_constructeur()
{
    // The folder and the files built in it are deleted when this object goes, so it must outlive
    // the reads below.
    QTemporaryDir dossier;
    QVERIFY(dossier.isValid());
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(KIMBALO_BUILD "/kimbalo-data", {"curseurs", dossier.path()});
    // False if the builder could not start or is still running after 60 seconds. The kind of exit
    // is checked before the code, which means something only after a normal exit.
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);

    QList<QRgb> teintes;
    for (int n = 1; n <= 3; ++n) {
        QFile f(dossier.filePath(QString("donnees/kv-arrow%1.ani").arg(n)));
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(f.fileName()));
        const QByteArray octets = f.readAll();
        const auto a = lireAni(octets);
        QVERIFY(a);
        QVERIFY(a->images.size() >= 4 && a->images.size() <= 8);
        QCOMPARE(a->sequence.size(), a->delaisMs.size());
        // With fewer steps than images some image could not be shown; the marks below then check
        // that each one really appears in the sequence.
        QVERIFY(a->sequence.size() >= a->images.size());
        QList<bool> montree(a->images.size(), false);
        for (int k : a->sequence) montree[k] = true;
        QVERIFY(!montree.contains(false));
        for (int d : a->delaisMs) QVERIFY(d >= 20 && d <= 2000);

        for (const ImageCurseur& i : a->images) {
            QCOMPARE(i.image.size(), QSize(32, 32));
            QCOMPARE(i.image.format(), QImage::Format_ARGB32);
            // The hot spot is the tip: an opaque outline pixel with only
            // transparent pixels above and to the left of it.
            QCOMPARE(i.pointChaud, a->images[0].pointChaud);
            const QPoint t = i.pointChaud;
            QVERIFY(t.x() <= 3 && t.y() <= 3);
            QVERIFY2(qAlpha(i.image.pixel(t)) >= 128, "pointe transparente");
            // One row and one column beside the tip are left out of the check. With the tip at (2,
            // 2), columns and rows below index 1 must be fully transparent, while index 1 may hold
            // some of the outline.
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x)
                    if (x < t.x() - 1 || y < t.y() - 1) QCOMPARE(qAlpha(i.image.pixel(x, y)), 0);
        }
        // Compares the first image with the one halfway through the sequence, so a file whose
        // drawing does not change is caught.
        QVERIFY(a->images[0].image != a->images[a->sequence[a->sequence.size() / 2]].image);

        // Qt's own icon reader sees the same first frame, alpha included.
        const qsizetype debut = octets.indexOf("icon") + 8;
        QBuffer tampon;
        // The data starts 8 bytes after the "icon" id begins, and its size sits in the 4 bytes
        // just before it. The buffer takes its contents before being opened, since QBuffer ignores
        // setData once open.
        tampon.setData(octets.mid(debut, qFromLittleEndian<quint32>(octets.constData() + debut - 4)));
        tampon.open(QIODevice::ReadOnly);
        QImageReader qt(&tampon, "cur");
        const QImage autre = qt.read().convertToFormat(QImage::Format_ARGB32);
        QVERIFY2(!autre.isNull(), qPrintable(qt.errorString()));
        QCOMPARE(autre, a->images[0].image);

        // The body colour, sampled inside the arrow, differs from file to file.
        teintes.append(a->images[0].image.pixel(6, 14));

        // The same pointer drawn at 2 and 3 times the size, for boards shown larger:
        // same frames and timing, the hot spot on the same tip, the same drawing.
        for (int r = 2; r <= 3; ++r) {
            QFile g(dossier.filePath(QString("donnees/kv-arrow%1@%2x.ani").arg(n).arg(r)));
            QVERIFY2(g.open(QIODevice::ReadOnly), qPrintable(g.fileName()));
            const auto fin = lireAni(g.readAll());
            QVERIFY(fin);
            QCOMPARE(fin->images.size(), a->images.size());
            QCOMPARE(fin->sequence, a->sequence);
            QCOMPARE(fin->delaisMs, a->delaisMs);
            for (int k = 0; k < fin->images.size(); ++k) {
                const ImageCurseur& i = fin->images[k];
                QCOMPARE(i.image.size(), QSize(32 * r, 32 * r));
                // The hot spot is in pixels of its own image, so it grows with it: (2, 1) becomes
                // (4, 2) at twice the size.
                QCOMPARE(i.pointChaud, a->images[k].pointChaud * r);
                QVERIFY2(qAlpha(i.image.pixel(i.pointChaud)) >= 128, "pointe transparente");
                const QImage reduite = i.image.scaled(32, 32, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                           .convertToFormat(QImage::Format_ARGB32);
                // Sums the alpha differences between the reduced drawing and the small one; the
                // test wants their mean over the 1024 pixels below 40 out of 255. That allows for
                // smoothing at the edges but not for a shape moved or drawn otherwise.
                long ecart = 0;
                for (int y = 0; y < 32; ++y)
                    for (int x = 0; x < 32; ++x)
                        ecart += std::abs(qAlpha(reduite.pixel(x, y)) - qAlpha(a->images[k].image.pixel(x, y)));
                QVERIFY2(ecart / (32 * 32) < 40, qPrintable(QString::number(ecart / (32 * 32))));
            }
        }
    }
    // All three pairs are compared, because the first and third could match while both differ from
    // the second.
    QVERIFY(teintes[0] != teintes[1] && teintes[1] != teintes[2] && teintes[0] != teintes[2]);
}

void TestAniCurseur::images_data()
{
    QTest::addColumn<int>("bits");
    QTest::addColumn<bool>("alpha");
    QTest::newRow("1 bit, masque") << 1 << false;
    QTest::newRow("4 bits, masque") << 4 << false;
    QTest::newRow("8 bits, masque") << 8 << false;
    QTest::newRow("24 bits, masque") << 24 << false;
    QTest::newRow("32 bits, alpha") << 32 << true;
    QTest::newRow("32 bits, alpha nul donc masque") << 32 << false;
}

void TestAniCurseur::images()
{
    QFETCH(int, bits);
    QFETCH(bool, alpha);
    const auto a = lireAni(riff(morceau("anih", anih(1, 1)) + morceau("LIST", fram({cur(dib(bits, alpha))}))));
    QVERIFY(a);
    const QImage& img = a->images[0].image;
    QCOMPARE(img.size(), QSize(5, 3));
    QCOMPARE(a->images[0].pointChaud, QPoint(1, 2));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            QRgb attendu = bits <= 8 ? paletteTest(indiceTest(x, y, 1 << bits)) : couleurTest(x, y);
            // Alpha wins over the mask: pixel (0, 0) is masked, yet with alpha it must keep its
            // colour at alpha 5. Without alpha a masked pixel must be zero in its colour too, not
            // merely transparent.
            if (alpha) attendu = qRgba(qRed(attendu), qGreen(attendu), qBlue(attendu), 50 * x + 5);
            else if (masqueTest(x, y)) attendu = qRgba(0, 0, 0, 0);
            QCOMPARE(img.pixel(x, y), attendu);
        }
}

void TestAniCurseur::valide_lu()
{
    const auto a = lireAni(aniValide());
    QVERIFY(a);
    QCOMPARE(a->images.size(), 2);
    QCOMPARE(a->sequence, QList<int>({1, 0, 1}));
    // Rates are in sixtieths of a second: 6 gives 100 ms and 12 gives 200 ms.
    QCOMPARE(a->delaisMs, QList<int>({100, 200, 20}));  // a zero rate gets the minimum

    // Without "rate" every step lasts the header's default; without "seq " frames play in order.
    const auto b = lireAni(riff(morceau("anih", anih(2, 2, 30)) + morceau("LIST", fram({cur(dib(8)), cur(dib(1))}))));
    QVERIFY(b);
    QCOMPARE(b->sequence, QList<int>({0, 1}));
    // The header's 30 sixtieths make 500 ms.
    QCOMPARE(b->delaisMs, QList<int>({500, 500}));

    // An icon frame (not a cursor) turns about its centre.
    const auto c = lireAni(riff(morceau("anih", anih(1, 1)) + morceau("LIST", fram({cur(dib(24), 0, 0, 1)}))));
    QVERIFY(c);
    // Integer halves of 5x3: 5 / 2 = 2 and 3 / 2 = 1.
    QCOMPARE(c->images[0].pointChaud, QPoint(2, 1));

    // A name list with an odd-sized, padded entry is skipped.
    QByteArray info = "INFO" + morceau("INAM", "abc");
    const auto d =
        lireAni(riff(morceau("LIST", info) + morceau("anih", anih(1, 1)) + morceau("LIST", fram({cur(dib(24))}))));
    QVERIFY(d);

    // A PNG-compressed frame.
    QImage png(7, 4, QImage::Format_ARGB32);
    png.fill(qRgba(10, 200, 30, 128));
    QBuffer tampon;
    tampon.open(QIODevice::WriteOnly);
    QVERIFY(png.save(&tampon, "PNG"));
    const auto e = lireAni(riff(morceau("anih", anih(1, 1)) + morceau("LIST", fram({cur(tampon.data())}))));
    QVERIFY(e);
    // An exact comparison, so the half-transparent alpha of 128 must come through decoding
    // unchanged.
    QCOMPARE(e->images[0].image, png);
}

void TestAniCurseur::endommages_data()
{
    QTest::addColumn<QByteArray>("octets");
    const QByteArray bon = aniValide();
    const QByteArray image32 = cur(dib(32, true)), image4 = cur(dib(4));
    // Assembles a file from its parts in a fixed order. The header and frame list are given bare
    // and wrapped here, while rate and seq come already wrapped, so that an empty array leaves the
    // whole chunk out.
    auto avec = [](const QByteArray& entete, const QByteArray& rate, const QByteArray& seq, const QByteArray& f) {
        return riff(morceau("anih", entete) + rate + seq + morceau("LIST", f));
    };
    const QByteArray rate = morceau("rate", liste({6, 12, 0})), seq = morceau("seq ", liste({1, 0, 1}));

    QTest::newRow("vide") << QByteArray();
    QTest::newRow("coupé dans l'en-tête RIFF") << bon.left(10);
    QTest::newRow("coupé dans anih") << bon.left(30);
    QTest::newRow("coupé dans une image") << bon.left(bon.size() / 2);
    // The file ends with a mask row of 4 bytes; three of them are removed.
    QTest::newRow("coupé dans le dernier masque") << bon.left(bon.size() - 3);
    {
        // RIFF size brought in line with the cut: then the frame list points past the end.
        QByteArray o = bon.left(bon.size() - 20);
        // The size field excludes the 8 bytes of "RIFF" and of itself.
        remplacer32(o, 4, quint32(o.size() - 8));
        QTest::newRow("liste au-delà de la fin") << o;
    }
    // The form type follows the 8-byte RIFF header. The copy is needed because replace works in
    // place.
    QTest::newRow("pas ACON") << QByteArray(bon).replace(8, 4, "WAVE");
    // Here the chunk is really short while its first field still says 36; the next row is the
    // reverse, 36 bytes that claim 40.
    QTest::newRow("anih de 32 octets") << avec(anih(2, 3, 6, 3).left(32), rate, seq, fram({image32, image4}));
    QTest::newRow("anih annonce 40") << avec(anih(2, 3, 6, 3, 40), rate, seq, fram({image32, image4}));
    // The two headers are identical, so what is refused is the repetition, not a contradiction
    // between them.
    QTest::newRow("deux anih") << riff(morceau("anih", anih(1, 1)) + morceau("anih", anih(1, 1)) +
                                       morceau("LIST", fram({image4})));
    QTest::newRow("sans anih") << riff(morceau("LIST", fram({image4})));
    QTest::newRow("sans images") << riff(morceau("anih", anih(1, 1)));
    QTest::newRow("sans AF_ICON") << avec(anih(2, 3, 6, 2), rate, seq, fram({image32, image4}));
    QTest::newRow("trois images annoncées, deux données") << avec(anih(3, 3, 6, 3), rate, seq, fram({image32, image4}));
    QTest::newRow("une image annoncée, deux données") << avec(anih(1, 3, 6, 3), rate, seq, fram({image32, image4}));
    QTest::newRow("zéro image") << avec(anih(0, 3, 6, 3), rate, seq, fram({}));
    QTest::newRow("un million de pas") << avec(anih(2, 1000000, 6, 3), rate, seq, fram({image32, image4}));
    // With two images the valid indices are 0 and 1.
    QTest::newRow("séquence hors des images")
        << avec(anih(2, 3, 6, 3), rate, morceau("seq ", liste({1, 2, 0})), fram({image32, image4}));
    QTest::newRow("séquence trop courte")
        << avec(anih(2, 3, 6, 3), rate, morceau("seq ", liste({1, 0})), fram({image32, image4}));
    QTest::newRow("délais trop nombreux")
        << avec(anih(2, 3, 6, 3), morceau("rate", liste({1, 2, 3, 4})), seq, fram({image32, image4}));
    // Flag 2 is absent, so the frames would play in order, which calls for as many steps as
    // images; here there are 3 steps for 2.
    QTest::newRow("pas sans séquence ≠ images") << avec(anih(2, 3, 6, 1), rate, {}, fram({image32, image4}));
    {
        QByteArray o = rate;
        // Offset 4 of a chunk is its size. This chunk's data starts at byte 64 of the file, and 64
        // + 0xFFFFFFF0 wraps to 48 in 32 bits, so a bound computed at that width would look
        // acceptable.
        remplacer32(o, 4, 0xFFFFFFF0u);
        QTest::newRow("taille de morceau immense") << avec(anih(2, 3, 6, 3), o, seq, fram({image32, image4}));
    }
    // The next chunk starts right after "abc". A reader that skips the expected padding byte lands
    // one byte inside its id.
    QTest::newRow("morceau impair sans remplissage")
        << riff(morceau("JUNK", "abc", false) + morceau("anih", anih(1, 1)) + morceau("LIST", fram({image4})));
    QTest::newRow("image de 300 pixels") << avec(anih(1, 1), {}, {}, fram({cur(dib(1, false, 300, 2))}));
    {
        QByteArray d = dib(32, true);
        // Offset 4 of the DIB is the width and offset 8 the doubled height. The pixel data stays
        // that of 5x3.
        remplacer32(d, 4, 100000);
        QTest::newRow("largeur immense") << avec(anih(1, 1), {}, {}, fram({cur(d)}));
        d = dib(32, true);
        // As a signed number this is -2147483648, whose opposite does not fit in 32 bits.
        remplacer32(d, 8, 0x80000000u);
        QTest::newRow("hauteur négative") << avec(anih(1, 1), {}, {}, fram({cur(d)}));
        d = dib(32, true);
        // The height covers image and mask together, so an odd value cannot be split in two.
        remplacer32(d, 8, 5);
        QTest::newRow("hauteur impaire") << avec(anih(1, 1), {}, {}, fram({cur(d)}));
        d = dib(8);
        remplacer32(d, 32, 4);  // 4 colours used, yet indices go up to 7
        QTest::newRow("indice hors de la palette") << avec(anih(1, 1), {}, {}, fram({cur(d)}));
        d = dib(8);
        // Offset 32 is the number of colours used; 8 bits can tell apart at most 256.
        remplacer32(d, 32, 300);
        QTest::newRow("palette trop grande") << avec(anih(1, 1), {}, {}, fram({cur(d)}));
        d = dib(4);
        d[14] = 2;  // 2 bits per pixel
        QTest::newRow("profondeur inconnue") << avec(anih(1, 1), {}, {}, fram({cur(d)}));
        d = dib(24);
        remplacer32(d, 16, 1);  // RLE
        QTest::newRow("compressée") << avec(anih(1, 1), {}, {}, fram({cur(d)}));
    }
    {
        QByteArray c = image4;
        // Offset 18 holds the image's position in the icon. The icon is 150 bytes and its image
        // 128, so from 40 it would end at 168.
        remplacer32(c, 18, 40);  // image offset past the icon
        QTest::newRow("image hors de l'icône") << avec(anih(1, 1), {}, {}, fram({c}));
        c = image4;
        // Offset 14 holds the image's size: 22 + 150 = 172 goes past the 150 bytes there are.
        remplacer32(c, 14, quint32(c.size()));  // image size too large for its offset
        QTest::newRow("taille d'image trop grande") << avec(anih(1, 1), {}, {}, fram({c}));
        c = image4;
        // Offset 4 is the low byte of the entry count. A directory of 200 entries would need 6 +
        // 200 * 16 = 3206 bytes.
        c[4] = char(200);  // 200 entries announced, one given
        QTest::newRow("répertoire d'icône menteur") << avec(anih(1, 1), {}, {}, fram({c}));
        c = image4;
        c[2] = 3;
        QTest::newRow("ni icône ni curseur") << avec(anih(1, 1), {}, {}, fram({c}));
        // The PNG signature and the start of its header chunk, without that chunk's contents. The
        // length 16 is given because the text contains zero bytes, where a plain string would
        // stop.
        QTest::newRow("PNG tronqué") << avec(anih(1, 1), {}, {},
                                             fram({cur(QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16))}));
    }
}

void TestAniCurseur::endommages()
{
    QFETCH(QByteArray, octets);
    QVERIFY(!lireAni(octets));
}

void TestAniCurseur::tout_prefixe_refuse()
{
    const QByteArray bon = aniValide();
    // The whole file must be accepted first; otherwise a reader that refuses everything would pass
    // the loop.
    QVERIFY(lireAni(bon));
    for (qsizetype n = 0; n < bon.size(); ++n) QVERIFY2(!lireAni(bon.left(n)), qPrintable(QString::number(n)));
}

void TestAniCurseur::lecteur()
{
    AniCurseur a;
    QImage rouge(8, 8, QImage::Format_ARGB32), bleu(8, 8, QImage::Format_ARGB32);
    rouge.fill(qRgb(255, 0, 0));
    bleu.fill(qRgb(0, 0, 255));
    a.images = {{rouge, QPoint(1, 2)}, {bleu, QPoint(1, 2)}};
    a.sequence = {0, 1};
    a.delaisMs = {20, 20};
    // The override stack must be empty at the start, so that the pointers seen below are the
    // player's.
    QVERIFY(!QGuiApplication::overrideCursor());

    QWindow fenetre;
    fenetre.resize(50, 50);
    {
        // The block sets the player's lifetime: its destructor runs at the closing brace, and the
        // check after it finds the override removed.
        CurseurAnime c(a);
        c.fixerRepos(3600 * 1000);  // the pointer at rest is the next test's
        QVERIFY(QGuiApplication::overrideCursor());
        QCOMPARE(QGuiApplication::overrideCursor()->hotSpot(), QPoint(1, 2));
        QCOMPARE(pointeurActuel(), rouge);

        fenetre.show();
        fenetre.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&fenetre));
        QTRY_VERIFY(c.anime());
        QTRY_COMPARE(c.pas(), 1);
        // The step and the picture are compared with no return to the event loop between them, so
        // a timer cannot advance the animation in the meantime.
        QCOMPARE(pointeurActuel(), bleu);
        QTRY_COMPARE(c.pas(), 0);
        QCOMPARE(pointeurActuel(), rouge);

        // Nothing of ours active: the animation rests. (The offscreen platform
        // never deactivates the application itself, so the change is announced.)
        emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
        QVERIFY(!c.anime());
        const int pas = c.pas();
        // Time enough for five steps of 20 ms, had the animation kept running.
        QTest::qWait(100);
        QCOMPARE(c.pas(), pas);
        emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
        QVERIFY(c.anime());
        QTRY_VERIFY(c.pas() != pas);

        // The pointer outside our windows: the animation rests too.
        QWidget large;
        // The events are sent directly to a widget that is not shown, so no real pointer is
        // involved. sendEvent delivers before returning, which is why the state can be checked at
        // once and the events can live on the stack.
        QEvent sortie(QEvent::Leave), entree(QEvent::Enter);
        QApplication::sendEvent(&large, &sortie);
        QVERIFY(!c.anime());
        QApplication::sendEvent(&large, &entree);
        QVERIFY(c.anime());
    }
    QVERIFY(!QGuiApplication::overrideCursor());
}

void TestAniCurseur::lecteur_image_unique()
{
    QWindow fenetre;
    fenetre.show();
    fenetre.requestActivate();
    // The window must be active before the player is made; otherwise the stillness checked below
    // could come from an inactive application rather than from the single picture.
    QVERIFY(QTest::qWaitForWindowActive(&fenetre));
    AniCurseur a;
    QImage vert(4, 4, QImage::Format_ARGB32);
    vert.fill(qRgb(0, 255, 0));
    a.images = {{vert, QPoint(0, 0)}};
    // Three steps on one image: the number of distinct pictures decides whether to animate, not
    // the number of steps.
    a.sequence = {0, 0, 0};
    a.delaisMs = {20, 20, 20};
    {
        CurseurAnime c(a);
        QCOMPARE(pointeurActuel(), vert);
        QVERIFY(!c.anime());  // one still picture needs no timer
        // A pointer pushed over ours outlives it.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    // restoreOverrideCursor removes whatever is on top, so a player calling it blindly when
    // destroyed would have taken the wait pointer away.
    QVERIFY(QGuiApplication::overrideCursor());
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // Removes the pointer this test pushed: the stack belongs to the application and outlasts the
    // test.
    QGuiApplication::restoreOverrideCursor();
}

// A still pointer ends its cycle on the first picture and stays there, with no
// timer, until the user moves it; a control moving under it does not wake it.
void TestAniCurseur::repos_du_pointeur()
{
    AniCurseur a;
    QImage rouge(8, 8, QImage::Format_ARGB32), bleu(8, 8, QImage::Format_ARGB32), vert(8, 8, QImage::Format_ARGB32);
    rouge.fill(qRgb(255, 0, 0));
    bleu.fill(qRgb(0, 0, 255));
    vert.fill(qRgb(0, 255, 0));
    // Three different colours, so stopping on the first picture cannot be mistaken for stopping on
    // another.
    a.images = {{rouge, QPoint(0, 0)}, {bleu, QPoint(0, 0)}, {vert, QPoint(0, 0)}};
    a.sequence = {0, 1, 2};
    a.delaisMs = {20, 20, 20};
    QWindow fenetre;
    fenetre.resize(50, 50);
    fenetre.show();
    fenetre.requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(&fenetre));

    CurseurAnime c(a);
    // A cycle lasts 60 ms, so the 100 ms of rest run out during the second one. The player must
    // then finish that cycle to stop at step 0, not freeze where it is.
    c.fixerRepos(100);
    QVERIFY(c.anime());
    QTRY_VERIFY(!c.anime());
    QCOMPARE(c.pas(), 0);
    QCOMPARE(pointeurActuel(), rouge);

    QMouseEvent pousse(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&fenetre, &pousse);  // not the user's: it rests on
    QVERIFY(!c.anime());
    QTest::qWait(60);
    QCOMPARE(c.pas(), 0);

    // Moved: it plays on for as long as the pointer has not rested its time.
    c.fixerRepos(400);
    // This move goes through the window system's path and arrives as a spontaneous event, unlike
    // the one given to sendEvent above. That is what marks it as the user's.
    QTest::mouseMove(&fenetre, QPoint(10, 10));
    QVERIFY(c.anime());
    // Half of the 400 ms rest time, yet more than three cycles of 60 ms: the animation must run
    // past the end of a cycle while the rest time has not elapsed.
    QTest::qWait(200);
    QVERIFY(c.anime());
    QTRY_VERIFY(!c.anime());
    QCOMPARE(c.pas(), 0);
}

// Supplies main: it creates the application object the pointers and windows need, then runs the
// slots. The generated moc file is included afterwards because the Q_OBJECT class is declared in
// this source rather than in a header.
QTEST_MAIN(TestAniCurseur)
#include "test_anicurseur.moc"
