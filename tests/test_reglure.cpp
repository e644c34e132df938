// SPDX-License-Identifier: GPL-3.0-or-later
// The word pictures of a class sit on one baseline at one size, as the builder
// draws them, and the content check finds a picture that does not, or one that
// is missing. Drawing every picture takes most of the time: it is done once.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include "outil.h"

namespace {

// Words of one exercise of the 154-pixel boxes: without ascenders or
// descenders, with ascenders, with descenders, with both, and too wide.
const QStringList k_mots = {QStringLiteral("nouveau"), QStringLiteral("maman"),  QStringLiteral("coucou"),
                            QStringLiteral("râteau"),  QStringLiteral("gâteau"), QStringLiteral("médicament"),
                            QStringLiteral("phoque"),  QStringLiteral("fille"),  QStringLiteral("dos"),
                            QStringLiteral("toboggan")};
// Those with nothing below the baseline in either script (the cursive's f goes below).
const QStringList k_assis = {QStringLiteral("nouveau"), QStringLiteral("maman"),      QStringLiteral("coucou"),
                             QStringLiteral("râteau"),  QStringLiteral("médicament"), QStringLiteral("dos")};
// Those with nothing above the x-height either, not too wide.
const QStringList k_courts = {QStringLiteral("nouveau"), QStringLiteral("maman"), QStringLiteral("coucou")};

struct Encre
{
    int haut = -1, bas = -1, gauche = -1, droite = -1;
};

// The ink (darker than mid-grey) of the columns from x0 on.
Encre encre(const QImage& image, int x0 = 0)
{
    Encre e;
    for (int y = 0; y < image.height(); ++y)
        for (int x = x0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) >= 128) continue;
            if (e.haut < 0) e.haut = y;
            e.bas = y;
            e.gauche = e.gauche < 0 ? x : std::min(e.gauche, x);
            e.droite = std::max(e.droite, x);
        }
    return e;
}

bool aucuneEncreAuBord(const QImage& image)
{
    for (int x = 0; x < image.width(); ++x)
        if (qGray(image.pixel(x, 0)) < 250 || qGray(image.pixel(x, image.height() - 1)) < 250) return false;
    for (int y = 0; y < image.height(); ++y)
        if (qGray(image.pixel(0, y)) < 250 || qGray(image.pixel(image.width() - 1, y)) < 250) return false;
    return true;
}

class TestReglure : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp;
    QString m_data;
    QString m_sortie;

private slots:
    void initTestCase()
    {
        // The project's own lessons: the words above are all among the whole words
        // (a line must follow its exercise's hint, so the test cannot bring its own).
        const QString src = QStringLiteral(KIMBALO_SOURCE "/content");
        for (const QString& mot : k_mots) {
            bool trouve = false;
            for (const QString& f : {QStringLiteral("categorie3.txt"), QStringLiteral("categorie4.txt")}) {
                QFile fichier(src + QLatin1Char('/') + f);
                QVERIFY(fichier.open(QIODevice::ReadOnly));
                const QString texte = QString::fromUtf8(fichier.readAll());
                const QRegularExpression ligne(QStringLiteral("^\\d+ :.*\\b%1\\b").arg(mot),
                                               QRegularExpression::MultilineOption);
                trouve = trouve || texte.contains(ligne);
            }
            QVERIFY2(trouve, qPrintable(mot));
        }

        m_data = m_tmp.filePath(QStringLiteral("data"));
        QCOMPARE(lancer({QStringLiteral("lecons"), src, m_data}).code, 0);
        const Resultat r = lancer({QStringLiteral("images"), src, m_data});
        QVERIFY2(r.code == 0, qPrintable(r.sortie));
        m_sortie = r.sortie;

        // The check finds nothing to say about the pictures as drawn. Each case
        // below puts back the picture it spoils, byte for byte.
        const Resultat avant = lancer(verification());
        for (const char* f : {"images/", "ligne de base", "hauteur d'x", "@2x", "@3x"})
            QVERIFY2(!avant.sortie.contains(QLatin1String(f)), qPrintable(avant.sortie));
    }

    void uneLigneUneTaille_data()
    {
        QTest::addColumn<QString>("ecriture");
        QTest::addColumn<int>("echelle");
        for (const char* e : {"anglaise", "manuelle"})
            for (int k : {1, 2, 3}) QTest::newRow(qPrintable(QStringLiteral("%1 %2x").arg(e).arg(k))) << e << k;
    }

    void uneLigneUneTaille()
    {
        QFETCH(QString, ecriture);
        QFETCH(int, echelle);
        auto image = [&](const QString& mot) {
            const QString nom = echelle == 1 ? mot : mot + QStringLiteral("@%1x").arg(echelle);
            return QImage(QStringLiteral("%1/images/%2/%3.bmp").arg(m_data, ecriture, nom));
        };
        for (const QString& mot : k_mots) {
            const QImage im = image(mot);
            QVERIFY2(!im.isNull(), qPrintable(mot));
            QCOMPARE(im.size(), QSize(154, 54) * echelle);
            QVERIFY2(aucuneEncreAuBord(im), qPrintable(mot));
        }
        // The same last row for every letter sitting on the baseline.
        const int base = encre(image(k_assis[0])).bas;
        for (const QString& mot : k_assis) QVERIFY2(std::abs(encre(image(mot)).bas - base) <= 1, qPrintable(mot));
        // « gâteau » beside « râteau »: its « âteau » sits on the same row (its g is not centred in).
        const QImage g = image(QStringLiteral("gâteau"));
        const Encre toute = encre(g);
        const Encre ateau = encre(g, toute.gauche + (toute.droite - toute.gauche) * 2 / 5);
        QVERIFY2(std::abs(ateau.bas - base) <= 1, qPrintable(QStringLiteral("%1 / %2").arg(ateau.bas).arg(base)));
        QVERIFY(toute.bas > base + 2 * echelle);
        // The same x-height: the tops of the letters without ascenders.
        const int haut = encre(image(k_courts[0])).haut;
        for (const QString& mot : k_courts) QVERIFY2(std::abs(encre(image(mot)).haut - haut) <= 1, qPrintable(mot));
    }

    void lesMotsTropLargesSontNommes()
    {
        QVERIFY2(m_sortie.contains(QStringLiteral("images/anglaise/médicament.bmp : « médicament » resserré de 15 % et "
                                                  "réduit de")),
                 qPrintable(m_sortie));
        QVERIFY(!m_sortie.contains(QStringLiteral("« maman »")));
        // A word narrowed keeps the class's x-height.
        QVERIFY2(m_sortie.contains(QRegularExpression(QStringLiteral("« nouveau » resserré de \\d+ %\n"))),
                 qPrintable(m_sortie));
    }

    void laVerificationNommeLImageDecalee_data()
    {
        QTest::addColumn<QString>("fichier");
        QTest::addColumn<QString>("faute");
        QTest::addColumn<QString>("nomme");
        QTest::newRow("remontée") << "anglaise/maman.bmp"
                                  << "haut"
                                  << "images/anglaise/maman.bmp : ligne de base";
        QTest::newRow("plus petite") << "manuelle/coucou.bmp"
                                     << "petite"
                                     << "images/manuelle/coucou.bmp : hauteur d'x";
        QTest::newRow("remplacée par l'enseignant") << "anglaise/dos.bmp"
                                                    << "autre taille"
                                                    << "images/anglaise/dos@2x.bmp : image de";
    }

    void laVerificationNommeLImageDecalee()
    {
        QFETCH(QString, fichier);
        QFETCH(QString, faute);
        QFETCH(QString, nomme);
        const QString chemin = m_data + QStringLiteral("/images/") + fichier;
        QFile original(chemin);
        QVERIFY(original.open(QIODevice::ReadOnly));
        const QByteArray octets = original.readAll();
        original.close();
        const QImage im(chemin);
        QImage fausse(im.size(), QImage::Format_RGB888);
        fausse.fill(Qt::white);
        if (faute == QLatin1String("autre taille")) {
            fausse = QImage(100, 50, QImage::Format_RGB888);
            fausse.fill(Qt::white);
        } else {
            // The painter ends before the picture is saved (and is never left on a replaced picture).
            QPainter p(&fausse);
            if (faute == QLatin1String("haut")) {
                p.drawImage(0, -4, im);
            } else {
                p.setRenderHint(QPainter::SmoothPixmapTransform);
                p.drawImage(QRectF(im.width() * 0.15, im.height() * 0.15, im.width() * 0.7, im.height() * 0.7), im);
            }
        }
        QVERIFY(fausse.save(chemin, "BMP"));
        const Resultat apres = lancer(verification());
        remettre(chemin, octets);
        QVERIFY(apres.code != 0);
        QVERIFY2(apres.sortie.contains(nomme), qPrintable(apres.sortie));
    }

    // A missing picture is named, and no picture of the other script.
    void laVerificationNommeLImageManquante()
    {
        const QString chemin = m_data + QStringLiteral("/images/anglaise/médicament.bmp");
        QFile original(chemin);
        QVERIFY(original.open(QIODevice::ReadOnly));
        const QByteArray octets = original.readAll();
        original.close();
        QVERIFY(QFile::remove(chemin));
        const Resultat apres = lancer(verification());
        remettre(chemin, octets);
        QVERIFY(apres.code != 0);
        QVERIFY2(apres.sortie.contains(QStringLiteral("images/anglaise/médicament.bmp")), qPrintable(apres.sortie));
        QVERIFY(!apres.sortie.contains(QStringLiteral("images/manuelle/")));
    }

private:
    QStringList verification() const { return {QStringLiteral("check"), m_data, QStringLiteral("--sans-sons")}; }

    // Puts a spoilt picture back as it was, so that the next case finds the rest untouched.
    static void remettre(const QString& chemin, const QByteArray& octets)
    {
        QFile retour(chemin);
        QVERIFY(retour.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(retour.write(octets), octets.size());
        retour.close();
        QFile relu(chemin);
        QVERIFY(relu.open(QIODevice::ReadOnly));
        QCOMPARE(relu.readAll(), octets);
    }
};

}  // namespace

QTEST_GUILESS_MAIN(TestReglure)
#include "test_reglure.moc"
