// SPDX-License-Identifier: GPL-3.0-or-later
// The fixed captions in the layouts' fonts: a label takes the size a plain label
// of that font takes for its text, draws its letters in its colour, within an
// outline of the contour's colour when it has one, and reports a left click.
#include "plateforme/kimlabel.h"
#include "engine/catalogue.h"
#include "principa/legendes.h"

#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

class TestPolices : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { installerPolices(); }

    void legendes_data()
    {
        QTest::addColumn<QFont>("police");
        QTest::addColumn<QString>("texte");
        QTest::newRow("titre") << policeTitre() << k_titre;
        QTest::newRow("version") << policeVersion() << k_version;
        QTest::newRow("élèves") << policeLabel1() << k_legendeEleves;
        QTest::newRow("exercices") << policeLabel1() << k_legendeExercices;
        QTest::newRow("exercice 10") << policeExercice() << legendeExercice(10);
        QTest::newRow("choix") << policeChoix() << k_legendeChoix;
        QTest::newRow("titre de catégorie") << policeChoix() << categories()[0].titre;
        QTest::newRow("phrase") << policePhrase() << k_legendePhrase;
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
};

QTEST_MAIN(TestPolices)
#include "test_polices.moc"
