// SPDX-License-Identifier: GPL-3.0-or-later
// The fixed captions: the file the content builder makes holds every one of
// them as a label measures and draws it from its font; a label showing one reads
// no font at all; a damaged file is no file. A label takes the size a plain label
// of that font takes for its text, draws its letters in its colour, within an
// outline of the contour's colour when it has one, and reports a left click.
#include "engine/catalogue.h"
#include "plateforme/kimlabel.h"
#include "principa/legendes.h"

#include <QFile>
#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

namespace {
// The font files the process has mapped: what a font costs once read.
QStringList policesLues()
{
    QFile f(QStringLiteral("/proc/self/maps"));
    if (!f.open(QIODevice::ReadOnly)) return {QStringLiteral("?")};
    QStringList lues;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.endsWith(".ttf") || l.endsWith(".otf") || l.endsWith(".pfb") || l.endsWith(".ttc"))
            lues.append(QString::fromLocal8Bit(l.mid(l.lastIndexOf(' ') + 1)));
    return lues;
}
}  // namespace

class TestPolices : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { installerPolices(); }

    // First, while no font has been read: the splash's and the board's captions
    // come drawn ahead (the file compiled into this test is the built one).
    void sansLirePolice()
    {
        if (!QFile::exists(QStringLiteral("/proc/self/maps"))) QSKIP("no /proc on this system");
        QCOMPARE(policesLues(), QStringList());
        QWidget fenetre;
        fenetre.resize(792, 573);
        std::vector<KimLabel*> labels;
        for (const Legende& l : legendesDessineesDAvance())
            labels.push_back(new KimLabel(&fenetre, {0, 0}, l.texte, l.police, Qt::white));
        for (KimLabel* l : labels) l->show();
        QImage image(fenetre.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        fenetre.render(&image);
        QCOMPARE(policesLues(), QStringList());
        QVERIFY(image.pixel(20, 20) != qRgb(0, 0, 0));  // something was drawn
    }

    // Each caption, drawn ahead and (with " !" added) not: as a plain label of
    // its font, in its colours.
    void legendes_data()
    {
        QTest::addColumn<QFont>("police");
        QTest::addColumn<QString>("texte");
        for (const Legende& l : legendesDessineesDAvance()) {
            QTest::newRow(qPrintable(l.texte)) << l.police << l.texte;
            QTest::newRow(qPrintable(l.texte + QStringLiteral(" !"))) << l.police << l.texte + QStringLiteral(" !");
        }
    }
    void legendes()
    {
        QFETCH(QFont, police);
        QFETCH(QString, texte);
        QLabel vivant;
        vivant.setFont(police);
        vivant.setTextFormat(Qt::PlainText);
        vivant.setMargin(0);
        vivant.setText(texte);
        vivant.adjustSize();
        const QColor encre(0, 0, 128), contour(255, 255, 255), fond(30, 160, 90);
        for (bool avecContour : {false, true}) {
            KimLabel l(nullptr, {0, 0}, QStringLiteral("?"), police, encre);
            l.setCaption(texte);
            QCOMPARE(l.size(), vivant.size());
            QCOMPARE(l.caption(), texte);
            if (avecContour) l.setContour(contour);
            QImage image(l.size(), QImage::Format_RGB32);
            image.fill(fond);
            l.render(&image);
            QSet<QRgb> couleurs;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) couleurs.insert(image.pixel(x, y));
            QVERIFY(couleurs.contains(encre.rgb()));
            QCOMPARE(couleurs.contains(contour.rgb()), avecContour);
            QSignalSpy clics(&l, &KimLabel::clic);
            QTest::mouseClick(&l, Qt::LeftButton, {}, QPoint(2, 2));
            QTest::mouseClick(&l, Qt::RightButton, {}, QPoint(2, 2));
            QCOMPARE(clics.count(), 1);
        }
    }

    // The built file holds each caption, with the outline the font gives now.
    void commeLesPolices()
    {
        QFile f(QStringLiteral(":/art/legendes.dat"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QHash<QString, LegendeDessinee> lues = lireLegendes(f.readAll());
        QCOMPARE(lues.size(), legendesDessineesDAvance().size());
        for (const Legende& l : legendesDessineesDAvance()) {
            QVERIFY2(lues.contains(cleLegende(l.police, l.texte)), qPrintable(l.texte));
            // To a 64th of a pixel: a font engine that has already drawn on
            // the screen places some points one such step aside.
            const QPainterPath lu = lues.value(cleLegende(l.police, l.texte)).chemin;
            const QPainterPath maintenant = dessinerLegende(l.police, l.texte).chemin;
            QCOMPARE(lu.elementCount(), maintenant.elementCount());
            for (int i = 0; i < lu.elementCount(); ++i) {
                const QPainterPath::Element a = lu.elementAt(i), b = maintenant.elementAt(i);
                QCOMPARE(a.type, b.type);
                QVERIFY2(qAbs(a.x - b.x) <= 1 / 64. && qAbs(a.y - b.y) <= 1 / 64., qPrintable(l.texte));
            }
        }
    }

    void fichierAbime_data()
    {
        QTest::addColumn<QByteArray>("contenu");
        const QByteArray bon = ecrireLegendes(legendesDessineesDAvance());
        QTest::newRow("vide") << QByteArray();
        QTest::newRow("tronqué") << bon.left(bon.size() / 2);
        QTest::newRow("autre marque") << QByteArray("XXXX") + bon.mid(4);
        QTest::newRow("compte démesuré") << bon.left(4) + QByteArray("\xff\xff\xff\xff", 4) + bon.mid(8);
    }
    void fichierAbime()
    {
        QFETCH(QByteArray, contenu);
        QVERIFY(lireLegendes(contenu).isEmpty());
        QCOMPARE(lireLegendes(ecrireLegendes(legendesDessineesDAvance())).size(), legendesDessineesDAvance().size());
    }
};

QTEST_MAIN(TestPolices)
#include "test_polices.moc"
