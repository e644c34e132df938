// SPDX-License-Identifier: GPL-3.0-or-later
// The fixed captions drawn ahead by the content builder: the built file holds
// every one of them as a label measures and draws it from its font; a label
// showing one reads no font at all; a damaged file is no file.
#include "plateforme/kimlabel.h"
#include "principa/legendes.h"

#include <QFile>
#include <QPainter>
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

    // First, while no font has been read: the splash and the board's captions
    // come drawn ahead (the resource compiled into this test is the built one).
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

    // The file made by the builder holds each caption with the size a label
    // takes from its font and the outline the font gives now.
    void commeLesPolices_data()
    {
        QTest::addColumn<QFont>("police");
        QTest::addColumn<QString>("texte");
        for (const Legende& l : legendesDessineesDAvance()) QTest::newRow(qPrintable(l.texte)) << l.police << l.texte;
    }
    void commeLesPolices()
    {
        QFETCH(QFont, police);
        QFETCH(QString, texte);
        QFile f(QStringLiteral(KIMBALO_BUILD "/res/legendes.dat"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QHash<QString, LegendeDessinee> lues = lireLegendes(f.readAll());
        QVERIFY(lues.contains(cleLegende(police, texte)));
        const LegendeDessinee d = lues.value(cleLegende(police, texte));
        QLabel vivant;
        vivant.setFont(police);
        vivant.setTextFormat(Qt::PlainText);
        vivant.setMargin(0);
        vivant.setText(texte);
        vivant.adjustSize();
        QCOMPARE(d.taille, vivant.size());
        QCOMPARE(d.chemin, dessinerLegende(police, texte).chemin);
        // A caption that was not drawn ahead sizes itself from its font.
        KimLabel autre(nullptr, {0, 0}, texte + QStringLiteral(" !"), police, Qt::white);
        vivant.setText(texte + QStringLiteral(" !"));
        vivant.adjustSize();
        QCOMPARE(autre.size(), vivant.size());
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
