// SPDX-License-Identifier: GPL-3.0-or-later
// The decorations drawn by "kimbalo-data decors": the sizes and depths the windows
// count on, the hand-written BMP files read back the right way round, and the
// names of the dancing pictures.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString outil = QStringLiteral(KIMBALO_BUILD "/kimbalo-data");

int bitsParPixel(const QString& chemin)
{
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray e = f.read(30);
    if (e.size() < 30 || !e.startsWith("BM")) return -1;
    return uchar(e[28]) | (uchar(e[29]) << 8);
}

double luminance(QRgb c) { return 0.3 * qRed(c) + 0.59 * qGreen(c) + 0.11 * qBlue(c); }

// Brightest pixel of a rectangle: white text over it must stand out everywhere.
double plusClair(const QImage& img, const QRect& r)
{
    double m = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) m = std::max(m, luminance(img.pixel(x, y)));
    return m;
}

}  // namespace

class TestDecors : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dossier;
    QString m_donnees, m_res;

private slots:
    void initTestCase()
    {
        QVERIFY2(QFile::exists(outil), qPrintable(outil + " manque : construire la cible kimbalo-data"));
        QVERIFY(m_dossier.isValid());
        m_donnees = m_dossier.filePath(QStringLiteral("data"));
        m_res = m_dossier.filePath(QStringLiteral("res"));
        QProcess p;
        p.start(outil, {QStringLiteral("decors"), m_donnees, m_res});
        QVERIFY(p.waitForFinished(120000));
        QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0, p.readAllStandardError().constData());
    }

    void marques_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<int>("rouge");  // expected channel dominance: 1 strong, 0 weak
        QTest::addColumn<int>("vert");
        QTest::newRow("vert") << "vert.bmp" << 0 << 1;
        QTest::newRow("jaune") << "jaune.bmp" << 1 << 1;
        QTest::newRow("rouge") << "rouge.bmp" << 1 << 0;
    }
    void marques()
    {
        QFETCH(QString, nom);
        QFETCH(int, rouge);
        QFETCH(int, vert);
        const QString chemin = m_res + "/" + nom;
        QCOMPARE(bitsParPixel(chemin), 24);
        const QImage img(chemin);
        QCOMPARE(img.size(), QSize(25, 12));
        // The middle of the bar carries its colour; blue is always the weak channel,
        // which also catches a file written in RGB instead of BGR order.
        const QRgb c = img.pixel(12, 6);
        QVERIFY2(qBlue(c) < 100, qPrintable(QString::number(c, 16)));
        QCOMPARE(qRed(c) > 150, bool(rouge));
        QCOMPARE(qGreen(c) > 150, bool(vert));
    }

    void fenetres_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QSize>("taille");
        QTest::addColumn<QList<QRect>>("textes");  // where white captions are drawn
        QTest::newRow("present") << "present.bmp" << QSize(410, 362)
                                 << QList<QRect>{QRect(112, 104, 210, 77), QRect(128, 176, 144, 35)};
        QTest::newRow("apropos") << "apropos.bmp" << QSize(200, 200)
                                 << QList<QRect>{QRect(56, 24, 84, 26), QRect(56, 64, 83, 23), QRect(16, 104, 177, 23)};
    }
    void fenetres()
    {
        QFETCH(QString, nom);
        QFETCH(QSize, taille);
        QFETCH(QList<QRect>, textes);
        const QString chemin = m_res + "/" + nom;
        QCOMPARE(bitsParPixel(chemin), 24);
        const QImage img(chemin);
        QCOMPARE(img.size(), taille);
        for (const QRect& r : textes) QVERIFY2(plusClair(img, r) < 110, qPrintable(nom));
    }

    void avertissement()
    {
        const QString chemin = m_res + "/prinstop.bmp";
        QCOMPARE(bitsParPixel(chemin), 4);
        const QImage img(chemin);
        QCOMPARE(img.size(), QSize(86, 102));
        QVERIFY(img.colorCount() <= 16);
        // Drawn on the window's red; the triangle's tip is at the top, so a picture
        // stored upside down shows red there instead.
        QCOMPARE(img.pixel(1, 1), qRgb(255, 0, 0));
        QCOMPARE(img.pixel(1, 100), qRgb(255, 0, 0));
        QVERIFY(img.pixel(43, 8) != qRgb(255, 0, 0));
    }

    void icones()
    {
        const QImage petite(m_res + "/icone.png");
        QCOMPARE(petite.size(), QSize(32, 32));
        QCOMPARE(petite.format(), QImage::Format_Indexed8);
        QVERIFY(petite.colorCount() <= 16);
        QCOMPARE(qAlpha(petite.pixel(0, 0)), 0);
        for (int cote : {16, 22, 24, 48, 64, 128, 256}) {
            const QImage i(m_res + QStringLiteral("/icone-%1.png").arg(cote));
            QCOMPARE(i.size(), QSize(cote, cote));
            QCOMPARE(qAlpha(i.pixel(0, 0)), 0);
            QCOMPARE(qAlpha(i.pixel(cote / 2, cote / 2)), 255);
        }
    }

    void boutons_data()
    {
        QTest::addColumn<QString>("nom");
        for (const char* n : {"bruitag1.gif", "bruitag2.gif", "letang.gif", "letman.gif"}) QTest::newRow(n) << n;
    }
    void boutons()
    {
        QFETCH(QString, nom);
        const QImage img(m_donnees + "/donnees/" + nom);
        QCOMPARE(img.size(), QSize(84, 66));
        QCOMPARE(qAlpha(img.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(img.pixel(42, 33)), 255);
    }

    void boutons_distincts()
    {
        // Each state must show a different picture, or a toggle would look dead.
        const QString d = m_donnees + "/donnees/";
        QVERIFY(QImage(d + "bruitag1.gif") != QImage(d + "bruitag2.gif"));
        QVERIFY(QImage(d + "letang.gif") != QImage(d + "letman.gif"));
    }

    void dansantes()
    {
        const QDir d(m_donnees + "/donnees");
        for (int n = 1; n <= 26; ++n) {
            const QString nom = QStringLiteral("%1trans.gif").arg(n);
            QImageReader r(d.filePath(nom));
            QVERIFY2(r.canRead(), qPrintable(nom));
            const QSize s = r.size();
            QVERIFY2(s.width() <= 105 && s.height() <= 105 && !s.isEmpty(), qPrintable(nom));
            QVERIFY2(r.imageCount() > 1, qPrintable(nom + " devrait être animée"));
            const QImage premiere = r.read();
            QCOMPARE(qAlpha(premiere.pixel(0, 0)), 0);
        }
        // Only the 26 names the window asks for: no zero-padded or extra numbers.
        const QStringList toutes = d.entryList({QStringLiteral("*trans.gif")}, QDir::Files);
        QCOMPARE(toutes.size(), 26);
    }

    void meme_resultat()
    {
        // A rebuild must not change the files (the palettes of the GIF writer
        // come out of hash tables, whose order varies between runs by default).
        QTemporaryDir t;
        QProcess p;
        p.start(outil,
                {QStringLiteral("decors"), t.filePath(QStringLiteral("data")), t.filePath(QStringLiteral("res"))});
        QVERIFY(p.waitForFinished(120000));
        QCOMPARE(p.exitCode(), 0);
        for (const QString& sous : {QStringLiteral("res"), QStringLiteral("data/donnees")}) {
            const QDir premier(m_dossier.filePath(sous)), second(t.filePath(sous));
            const QStringList noms = premier.entryList(QDir::Files);
            QCOMPARE(second.entryList(QDir::Files), noms);
            for (const QString& n : noms) {
                QFile a(premier.filePath(n)), b(second.filePath(n));
                QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
                QVERIFY2(a.readAll() == b.readAll(), qPrintable(n));
            }
        }
    }

    void echec_nomme_le_fichier()
    {
        // RES is an existing file: no folder can be made there.
        QTemporaryDir t;
        const QString bloque = t.filePath(QStringLiteral("res"));
        QFile f(bloque);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QProcess p;
        p.start(outil, {QStringLiteral("decors"), t.filePath(QStringLiteral("data")), bloque});
        QVERIFY(p.waitForFinished(120000));
        QVERIFY(p.exitCode() != 0);
        QVERIFY2(QString::fromUtf8(p.readAllStandardError()).contains(bloque), "le message doit nommer le chemin");
    }
};

QTEST_GUILESS_MAIN(TestDecors)
#include "test_decors.moc"
