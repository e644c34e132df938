// SPDX-License-Identifier: GPL-3.0-or-later
// Under X11 a dancing letter's frames are kept on the server: after each frame
// change the screen shows what the toolkit would paint there, with no paint of
// the letter at all; once something behind it changes, the next frames show
// that too; in the scaled board of full screen as in a window. Run on a virtual
// X screen by test_lettre_x11.sh; skipped elsewhere.
#include "plateforme/cadre.h"
#include "plateforme/kimimage.h"

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QtTest>

namespace {
class Peintures : public QObject
{
public:
    int n = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) ++n;
        return false;
    }
};
}  // namespace

class TestFilmX11 : public QObject
{
    Q_OBJECT
    QString m_ancien;

private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) QSKIP("only on an X server");
        m_ancien = QDir::currentPath();
        QVERIFY(QDir::setCurrent(QStringLiteral(KIMBALO_DATA)));
    }
    void cleanupTestCase()
    {
        if (!m_ancien.isEmpty()) QDir::setCurrent(m_ancien);
    }

    void tramesSurLeServeur()
    {
        QWidget fenetre;
        fenetre.setWindowFlag(Qt::FramelessWindowHint);
        fenetre.setFixedSize(300, 200);
        KimImage mur(&fenetre, QRect(0, 0, 300, 200));
        mur.charger("donnees\\imgfond16m.bmp");
        mur.show();
        KimImage lettre(&fenetre, QRect(40, 30, 10, 10), true);
        lettre.charger("donnees\\7trans.gif");  // 8 frames of 100 ms
        lettre.show();
        fenetre.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fenetre));
        Peintures peintures;
        lettre.installEventFilter(&peintures);
        const QRect place = lettre.geometry();
        auto trameSuivante = [&] {
            const QImage avant = lettre.image();
            QTRY_VERIFY_WITH_TIMEOUT(lettre.image() != avant, 1000);
            QCoreApplication::processEvents();
        };
        // What the screen shows there after each of `n` frames, and the frame.
        auto filmer = [&](int n) {
            QList<QPair<QImage, QImage>> vues;
            for (int k = 0; k < n; ++k) {
                trameSuivante();
                vues.append({fenetre.screen()
                                 ->grabWindow(fenetre.winId(), place.x(), place.y(), place.width(), place.height())
                                 .toImage()
                                 .convertToFormat(QImage::Format_RGB32),
                             lettre.image()});
            }
            return vues;
        };
        // The frame over what lies behind it: the wall, else the window's colour.
        auto attendu = [&](const QImage& trame) {
            QImage i(place.size(), QImage::Format_RGB32);
            i.fill(fenetre.palette().color(QPalette::Window));
            QPainter p(&i);
            if (mur.isVisible()) p.drawImage(QPoint(0, 0), mur.image(), place);
            p.drawImage(QPoint(0, 0), trame);
            return i;
        };
        trameSuivante();  // its frames are read and sent to the server
        trameSuivante();
        const int peintes = peintures.n;
        const auto vues = filmer(10);
        QCOMPARE(peintures.n, peintes);  // no paint of the letter: a copy on the server
        QSet<QByteArray> differentes;
        for (const auto& [ecran, trame] : vues) {
            QCOMPARE(ecran, attendu(trame));
            differentes.insert(QByteArray(reinterpret_cast<const char*>(ecran.constBits()), int(ecran.sizeInBytes())));
        }
        QVERIFY(differentes.size() > 2);  // the frames do change on the screen

        mur.hide();  // what lies behind changes
        trameSuivante();
        for (const auto& [ecran, trame] : filmer(4)) QCOMPARE(ecran, attendu(trame));
    }

    // Scaled by a factor that is not whole, the letter on no whole pixel: each
    // frame copied on the server is, pixel for pixel, what the view paints
    // when the toolkit draws the board itself.
    void tramesAgrandiesSurLeServeur()
    {
        QWidget planche;
        planche.setFixedSize(300, 200);
        KimImage mur(&planche, QRect(0, 0, 300, 200));
        mur.charger("donnees\\imgfond16m.bmp");
        KimImage lettre(&planche, QRect(41, 33, 10, 10), true);
        lettre.charger("donnees\\7trans.gif");
        mur.show();
        lettre.show();
        std::unique_ptr<Cadre> cadre = encadrer(&planche, [&] { return mur.image(); });
        cadre->setPleinEcran(true);
        planche.show();
        cadre->show();
        QVERIFY(QTest::qWaitForWindowExposed(cadre.get()));
        QTRY_COMPARE(cadre->size(), cadre->screen()->size());
        QVERIFY(cadre->echelle().facteur > 2 && cadre->echelle().facteur < 2.2);
        Peintures peintures;
        lettre.installEventFilter(&peintures);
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
        auto trameSuivante = [&] {
            const QImage avant = lettre.image();
            QTRY_VERIFY_WITH_TIMEOUT(lettre.image() != avant, 1000);
            QCoreApplication::processEvents();
        };
        trameSuivante();
        QSet<QByteArray> differentes;
        for (int k = 0; k < 6; ++k) {
            const int peintes = peintures.n;
            trameSuivante();
            QCOMPARE(peintures.n, peintes);  // a copy on the server, no paint
            const QImage copiee = ecran();
            cadre->viewport()->repaint();  // the toolkit draws the same frame
            QVERIFY(peintures.n > peintes);
            QCOMPARE(copiee, ecran());
            differentes.insert(
                QByteArray(reinterpret_cast<const char*>(copiee.constBits()), int(copiee.sizeInBytes())));
        }
        QVERIFY(differentes.size() > 2);
    }
};

QTEST_MAIN(TestFilmX11)
#include "test_filmx11.moc"
