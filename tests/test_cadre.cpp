// SPDX-License-Identifier: GPL-3.0-or-later
// The board shown through its frame: a click at a scaled place reaches the
// control drawn there, the finer drawing of a picture is chosen for the scale,
// the margins continue the wall, the full-screen choice is kept, the pointer
// grows with the board.
#include "commun.h"

#include "options/curseuranime.h"
#include "plateforme/cadre.h"
#include "plateforme/reglages.h"
#include "presen/tpresent.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QGraphicsProxyWidget>
#include <QGuiApplication>
#include <QPainter>
#include <QSignalSpy>
#include <QWindow>

namespace {
// A picture file of one colour.
void peindre(Contenu& c, const QString& relatif, QSize taille, QColor couleur)
{
    QImage img(taille, QImage::Format_RGB32);
    img.fill(couleur);
    QVERIFY(img.save(c.hote(relatif), "BMP"));
}

// The board in its frame, shown at `taille`, on the pupil screen.
struct Montage
{
    Banc banc;
    std::unique_ptr<Cadre> cadre;

    Tprincipale& monter(QSize taille)
    {
        Tprincipale& w = banc.creer();
        cadre = std::make_unique<Cadre>(&w, [&w] { return w.imgfond->image(); });
        cadre->show();
        taillee(taille);
        w.premier = false;
        w.Timer1Timer();
        banc.lecteur.joues.clear();
        return w;
    }
    ~Montage() { cadre.reset(); }
    // The frame at that size, once the view has taken it.
    void taillee(QSize taille)
    {
        cadre->setFixedSize(taille);
        QVERIFY(QTest::qWaitFor([&] { return cadre->viewport()->size() == taille; }));
    }
    QPoint ecran(QPointF planche) const { return cadre->echelle().versEcran(planche).toPoint(); }
    void cliquer(QPointF planche) const { QTest::mouseClick(cadre->viewport(), Qt::LeftButton, {}, ecran(planche)); }
    QColor couleur(QPointF planche) const { return cadre->viewport()->grab().toImage().pixelColor(ecran(planche)); }
};
}

class TestCadre : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The settings of these tests stay in a folder of their own.
        QVERIFY(m_config.isValid());
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    }

    // A click at the scaled place of a board point lands on the control drawn there.
    void clic_data()
    {
        QTest::addColumn<QSize>("taille");
        QTest::addColumn<QPointF>("point");  // in board pixels
        QTest::addColumn<int>("categorie");  // the pupil reached, -1 for none
        QTest::addColumn<bool>("bruitage");
        QTest::newRow("fenêtre, élève 1") << QSize(792, 573) << QPointF(277, 500) << 1 << false;
        QTest::newRow("x2, élève 3") << QSize(1584, 1146) << QPointF(453, 500) << 3 << false;
        QTest::newRow("1920x1080, élève 0") << QSize(1920, 1080) << QPointF(189, 500) << 0 << false;
        QTest::newRow("1920x1080, élève 5") << QSize(1920, 1080) << QPointF(629, 560) << 5 << false;
        QTest::newRow("1366x768, élève 4") << QSize(1366, 768) << QPointF(541, 440) << 4 << false;
        QTest::newRow("portrait, élève 2") << QSize(1080, 1920) << QPointF(365, 500) << 2 << false;
        QTest::newRow("1920x1080, bruitage") << QSize(1920, 1080) << QPointF(40, 30) << -1 << true;
        // Either side of the gap between two pupils (elev0 ends at 233, elev1 starts at 234).
        QTest::newRow("x2, dernière colonne d'élève 0") << QSize(1584, 1146) << QPointF(232.2, 500) << 0 << false;
        QTest::newRow("x2, première colonne d'élève 1") << QSize(1584, 1146) << QPointF(234.2, 500) << 1 << false;
        // The margins are wall, not controls.
        QTest::newRow("1920x1080, marge gauche") << QSize(1920, 1080) << QPointF(-50, 500) << -1 << false;
        QTest::newRow("1920x1080, marge droite") << QSize(1920, 1080) << QPointF(850, 30) << -1 << false;
    }
    void clic()
    {
        QFETCH(QSize, taille);
        QFETCH(QPointF, point);
        QFETCH(int, categorie);
        QFETCH(bool, bruitage);
        Montage m;
        Tprincipale& w = m.monter(taille);
        // The view maps the board as the rule does.
        QCOMPARE(m.cadre->mapFromScene(QPointF(0, 0)), m.cadre->echelle().origine);
        QCOMPARE(m.cadre->mapFromScene(QPointF(500, 300)), m.ecran(QPointF(500, 300)));
        m.cliquer(point);
        QVERIFY(m.banc.erreurs.isEmpty());
        if (categorie >= 0) {
            QCOMPARE(int(w.exercice().typeexe()), categorie);
            QCOMPARE(m.banc.lecteur.dernier(), QByteArray("sons\\choiexe.mp3"));
        } else {
            QVERIFY(!w.eleves()[0]->isHidden());  // still the pupil screen
            QVERIFY(m.banc.lecteur.joues.isEmpty());
        }
        QCOMPARE(w.bruitage, bruitage);
    }

    // A right click on the board opens its menu, on a control or on the wall,
    // also while the frame has not given the board the focus yet.
    void menu_data()
    {
        QTest::addColumn<QSize>("taille");
        QTest::addColumn<QPointF>("point");  // in board pixels
        QTest::newRow("fenêtre, élève 1") << QSize(792, 573) << QPointF(277, 500);
        QTest::newRow("fenêtre, mur") << QSize(792, 573) << QPointF(700, 300);
        QTest::newRow("1920x1080, élève 5") << QSize(1920, 1080) << QPointF(629, 560);
    }
    void menu()
    {
        QFETCH(QSize, taille);
        QFETCH(QPointF, point);
        Montage m;
        Tprincipale& w = m.monter(taille);
        m.cadre->scene()->clearFocus();
        const QPoint p = m.ecran(point);
        QContextMenuEvent e(QContextMenuEvent::Mouse, p, m.cadre->viewport()->mapToGlobal(p));
        QApplication::sendEvent(m.cadre->viewport(), &e);
        QTRY_VERIFY(w.PopupMenu1->isVisible());
        w.PopupMenu1->hide();
    }

    // The finer drawing when the board is shown larger, the picture itself when
    // there is none or when it was replaced by hand; the control keeps its size.
    void imagesFines_data()
    {
        QTest::addColumn<QSize>("taille");
        QTest::addColumn<int>("fines");   // 0: none; 2: a 2x drawing; -2: a stale 2x drawing
        QTest::addColumn<QColor>("vue");  // red: the picture; green: its 2x drawing
        const QColor rouge(255, 0, 0), vert(0, 255, 0);
        QTest::newRow("fenêtre") << QSize(792, 573) << 2 << rouge;
        QTest::newRow("x2") << QSize(1584, 1146) << 2 << vert;
        QTest::newRow("1920x1080") << QSize(1920, 1080) << 2 << vert;
        QTest::newRow("image du maître seule") << QSize(1584, 1146) << 0 << rouge;
        QTest::newRow("2x laissée derrière") << QSize(1584, 1146) << -2 << rouge;
    }
    void imagesFines()
    {
        QFETCH(QSize, taille);
        QFETCH(int, fines);
        QFETCH(QColor, vue);
        Montage m;
        Tprincipale& w = m.monter(taille);
        peindre(m.banc.contenu, QStringLiteral("donnees/x.bmp"), QSize(20, 10), Qt::red);
        if (fines) peindre(m.banc.contenu, QStringLiteral("donnees/x@2x.bmp"), QSize(40, 20), Qt::green);
        if (fines < 0) {
            QFile f(m.banc.contenu.hote(QStringLiteral("donnees/x@2x.bmp")));
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(-7200), QFileDevice::FileModificationTime));
        }
        w.Lettre->move(300, 300);
        w.Lettre->charger("donnees\\x.bmp");
        w.Lettre->show();
        QCOMPARE(w.Lettre->size(), QSize(20, 10));
        QCOMPARE(m.couleur(QPointF(310, 305)), vue);
    }

    // A picture loaded while the board was shown as is takes its finer drawing
    // when the board grows, and gives it back when it shrinks.
    void imageAdaptee()
    {
        Montage m;
        Tprincipale& w = m.monter(QSize(792, 573));
        peindre(m.banc.contenu, QStringLiteral("donnees/x.bmp"), QSize(20, 10), Qt::red);
        peindre(m.banc.contenu, QStringLiteral("donnees/x@2x.bmp"), QSize(40, 20), Qt::green);
        w.Lettre->move(300, 300);
        w.Lettre->charger("donnees\\x.bmp");
        w.Lettre->show();
        QCOMPARE(m.couleur(QPointF(310, 305)), QColor(Qt::red));
        m.taillee(QSize(1920, 1080));
        QCOMPARE(m.couleur(QPointF(310, 305)), QColor(Qt::green));
        QCOMPARE(w.Lettre->size(), QSize(20, 10));
        m.taillee(QSize(792, 573));
        QCOMPARE(m.couleur(QPointF(310, 305)), QColor(Qt::red));
    }

    // The margins continue the wall's outer columns; the board is drawn between them.
    void marges()
    {
        Montage m;
        QImage mur(792, 573, QImage::Format_RGB32);
        mur.fill(QColor(200, 200, 200));
        for (int y = 0; y < 573; ++y) {
            mur.setPixelColor(0, y, QColor(0, 0, 255));
            mur.setPixelColor(791, y, QColor(255, 255, 0));
        }
        QVERIFY(mur.save(m.banc.contenu.hote(QStringLiteral("donnees/imgfond16m.bmp")), "BMP"));
        QVERIFY(mur.save(m.banc.contenu.hote(QStringLiteral("donnees/imgfond256.bmp")), "BMP"));
        m.monter(QSize(1920, 1080));
        const QImage vue = m.cadre->viewport()->grab().toImage();
        QCOMPARE(vue.pixelColor(5, 540), QColor(0, 0, 255));
        QCOMPARE(vue.pixelColor(200, 100), QColor(0, 0, 255));
        QCOMPARE(vue.pixelColor(1915, 540), QColor(255, 255, 0));
        QCOMPARE(vue.pixelColor(m.ecran(QPointF(400, 300))), QColor(200, 200, 200));
    }

    // On a 4:3 or 5:4 screen the real board leaves a margin under its rug: it
    // carries the floor on, its boards' colour and the joints between them, and
    // nothing of the rug (its dark rim once ran down there as a smear).
    void margeSousLeTapis_data()
    {
        QTest::addColumn<QSize>("taille");
        QTest::newRow("1280x1024") << QSize(1280, 1024);
        QTest::newRow("1024x768") << QSize(1024, 768);
    }
    void margeSousLeTapis()
    {
        QFETCH(QSize, taille);
        Montage m;
        const QDir donnees(QStringLiteral(KIMBALO_DATA "/donnees"));
        for (const QString& f : donnees.entryList({QStringLiteral("imgfond*.bmp")})) {
            const QString cible = m.banc.contenu.hote(QStringLiteral("donnees/") + f);
            QFile::remove(cible);
            QVERIFY(QFile::copy(donnees.filePath(f), cible));
        }
        const QImage mur(donnees.filePath(QStringLiteral("imgfond16m.bmp")));
        QCOMPARE(mur.size(), QSize(792, 573));
        // The floor by the left wall, clear of the rug, and the darkest of its joints there.
        const QColor sol = mur.pixelColor(20, 572);
        QColor joint = sol;
        for (int x = 24; x <= 36; ++x)
            if (mur.pixelColor(x, 572).value() < joint.value()) joint = mur.pixelColor(x, 572);
        QVERIFY2(joint.value() < sol.value(), "pas de joint de plancher près du mur");
        m.monter(taille);
        const QImage vue = m.cadre->viewport()->grab().toImage();
        const int bas = m.ecran(QPointF(0, 573)).y() + 1;
        QVERIFY2(bas < taille.height() - 4, "pas de marge sous le tableau");
        auto proche = [](QColor a, QColor b) {
            return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                             std::abs(a.blue() - b.blue())}) <= 40;
        };
        int vus = 0;
        for (int y = bas; y < taille.height(); y += 3) {
            // Under the rug, from one end to the other.
            for (int x = m.ecran(QPointF(70, 0)).x(); x <= m.ecran(QPointF(722, 0)).x(); ++x) {
                const QColor c = vue.pixelColor(x, y);
                ++vus;
                QVERIFY2(proche(c, sol) || proche(c, joint),
                         qPrintable(QStringLiteral("marge en %1,%2 : %3 au lieu du plancher %4 ou de ses joints %5")
                                        .arg(x)
                                        .arg(y)
                                        .arg(c.name(), sol.name(), joint.name())));
            }
        }
        QVERIFY(vus > 1000);
    }

    // « Plein écran » in the menu switches the frame and is kept for the next start.
    void pleinEcran()
    {
        Montage m;
        Tprincipale& w = m.monter(QSize(792, 573));
        const QList<QAction*> menu = w.PopupMenu1->actions();
        QCOMPARE(menu.indexOf(w.PleinEcran1), menu.indexOf(w.Aveclettresdansantes1) + 1);
        QVERIFY(w.PleinEcran1->isCheckable() && !w.PleinEcran1->isChecked());
        w.PleinEcran1->trigger();
        QVERIFY(m.banc.erreurs.isEmpty());
        QVERIFY(m.cadre->pleinEcran());
        QVERIFY(m.cadre->windowState() & Qt::WindowFullScreen);
        QVERIFY(w.PleinEcran1->isChecked());
        QVERIFY(Reglages().pleinEcran());
        w.PleinEcran1->trigger();
        QVERIFY(!m.cadre->pleinEcran());
        QVERIFY(!(m.cadre->windowState() & Qt::WindowFullScreen));
        QTRY_COMPARE(m.cadre->size(), QSize(792, 573));
        QVERIFY(!w.PleinEcran1->isChecked());
        QVERIFY(!Reglages().pleinEcran());
    }

    // Without a frame (a window shown as is) the item changes nothing.
    void pleinEcranSansCadre()
    {
        Banc b;
        Tprincipale& w = b.eleves();
        w.PleinEcran1->trigger();
        QVERIFY(!w.PleinEcran1->isChecked());
        QVERIFY(!w.isFullScreen());
    }

    // The board shown as a window of its own gets its frame from the menu: full
    // screen above the other windows as it was, a click lands on the pupil drawn
    // under it, and the menu brings the window back, through that frame.
    void pleinEcranDepuisFenetre()
    {
        Banc b;
        Tprincipale& w = b.eleves();
        QVERIFY(w.isVisible() && w.isWindow());
        QVERIFY(!Cadre::de(&w));
        QCOMPARE(fenetreHote(&w), &w);
        std::unique_ptr<Cadre> cadre;
        int faits = 0;
        w.cadreAuBesoin = [&]() -> Cadre* {
            if (!cadre) {
                ++faits;
                cadre = encadrer(&w, [&w] { return w.imgfond->image(); });
            }
            return cadre.get();
        };
        w.PleinEcran1->trigger();
        QVERIFY(b.erreurs.isEmpty());
        QVERIFY(cadre);
        QCOMPARE(Cadre::de(&w), cadre.get());
        QCOMPARE(fenetreHote(&w), cadre.get());
        QVERIFY(cadre->isVisible() && cadre->pleinEcran());
        QVERIFY(cadre->windowState() & Qt::WindowFullScreen);
        QVERIFY(cadre->windowHandle()->flags() & Qt::WindowStaysOnTopHint);
        QVERIFY(!w.windowHandle() || !w.windowHandle()->isVisible());  // one window on the screen, the frame
        QVERIFY(w.PleinEcran1->isChecked());
        QVERIFY(Reglages().pleinEcran());

        QVERIFY(QTest::qWaitFor([&] { return cadre->viewport()->size() == cadre->size(); }));
        const QPoint p = cadre->echelle().versEcran(QPointF(453, 500)).toPoint();
        QTest::mouseClick(cadre->viewport(), Qt::LeftButton, {}, p);
        QVERIFY(b.erreurs.isEmpty());
        QCOMPARE(int(w.exercice().typeexe()), 3);
        QCOMPARE(b.lecteur.dernier(), QByteArray("sons\\choiexe.mp3"));

        w.PleinEcran1->trigger();
        QVERIFY(!cadre->pleinEcran());
        QTRY_COMPARE(cadre->size(), QSize(792, 573));
        QVERIFY(!w.PleinEcran1->isChecked());
        QVERIFY(!Reglages().pleinEcran());
        w.PleinEcran1->trigger();
        QVERIFY(cadre->pleinEcran());
        QCOMPARE(faits, 1);
        cadre.reset();  // before the board
    }

    // Full screen chosen while the splash shows: the splash goes with the board
    // into its frame, shown there at its scale and centred, as at a full-screen
    // start, rather than staying a window of its own beneath a full-screen board;
    // it still ends at its tick, and the way back to a window keeps it in the frame.
    void pleinEcranPendantAccueil()
    {
        Banc b;
        Tprincipale& w = b.creer();
        w.show();
        auto present = std::make_unique<Tpresent>();
        w.present = present.get();
        present->show();
        QVERIFY(QTest::qWaitForWindowExposed(present.get()));
        std::unique_ptr<Cadre> cadre;
        w.cadreAuBesoin = [&]() -> Cadre* {
            if (!cadre) cadre = encadrer(&w, [&w] { return w.imgfond->image(); });
            return cadre.get();
        };
        w.PleinEcran1->trigger();
        QVERIFY(cadre && cadre->pleinEcran());
        QGraphicsProxyWidget* p = present->graphicsProxyWidget();
        QVERIFY(p);
        QCOMPARE(p->scene(), cadre->scene());
        QVERIFY(present->isVisible() && p->isVisible());
        QVERIFY(!present->windowHandle() || !present->windowHandle()->isVisible());  // off the screen as a window
        QVERIFY(p->zValue() > 0);
        QCOMPARE(p->sceneBoundingRect().center(), QRectF(0, 0, 792, 573).center());
        w.PleinEcran1->trigger();  // back to a window, the splash still in the frame
        QCOMPARE(present->graphicsProxyWidget(), p);
        w.PleinEcran1->trigger();
        QCOMPARE(present->graphicsProxyWidget(), p);
        QSignalSpy fin(present.get(), &Tpresent::termine);
        present->Timer1Timer();
        QCOMPARE(fin.count(), 1);
        QVERIFY(!p->isVisible());
        present.reset();  // the splash before its frame, as the program frees it
        cadre.reset();    // before the board
    }

    // A settings file that cannot be read is moved aside, not overwritten.
    void reglagesAbimes()
    {
        QTemporaryDir d;
        const QString f = d.filePath(QStringLiteral("kimbalo.conf"));
        QFile abime(f);
        QVERIFY(abime.open(QIODevice::WriteOnly));
        abime.write("[affichage\nplein_ecran=true\n");
        abime.close();
        Reglages r(f);
        QVERIFY(!r.misDeCote().isEmpty());
        QVERIFY(QFile::exists(r.misDeCote()));
        QVERIFY(!r.pleinEcran());
        r.setPleinEcran(true);
        QVERIFY(Reglages(f).pleinEcran());
        QVERIFY(Reglages(f).misDeCote().isEmpty());
    }

    // The pointer grows with the board: its finer drawing scaled to the exact size,
    // the hot spot on the same tip.
    void pointeur_data()
    {
        QTest::addColumn<double>("echelle");
        QTest::addColumn<bool>("fin");  // a 2x drawing exists
        QTest::addColumn<QSize>("taille");
        QTest::addColumn<QPoint>("chaud");
        QTest::addColumn<QColor>("couleur");
        const QColor rouge(255, 0, 0), vert(0, 255, 0);
        QTest::newRow("fenêtre") << 1.0 << true << QSize(32, 32) << QPoint(2, 4) << rouge;
        QTest::newRow("x2") << 2.0 << true << QSize(64, 64) << QPoint(4, 8) << vert;
        QTest::newRow("1920x1080") << 1080.0 / 573 << true << QSize(60, 60) << QPoint(4, 8) << vert;
        QTest::newRow("x3 depuis 2x") << 3.0 << true << QSize(96, 96) << QPoint(6, 12) << vert;
        QTest::newRow("x2 sans dessin fin") << 2.0 << false << QSize(64, 64) << QPoint(4, 8) << rouge;
    }
    void pointeur()
    {
        QFETCH(double, echelle);
        QFETCH(bool, fin);
        QFETCH(QSize, taille);
        QFETCH(QPoint, chaud);
        QFETCH(QColor, couleur);
        auto dessin = [](int n, QColor c) {
            AniCurseur a;
            QImage img(32 * n, 32 * n, QImage::Format_ARGB32);
            img.fill(c);
            a.images = {{img, QPoint(2 * n, 4 * n)}};
            a.sequence = {0};
            a.delaisMs = {100};
            return a;
        };
        int lus = 0;
        CurseurAnime c(dessin(1, Qt::red), nullptr, [&](int n) -> std::optional<AniCurseur> {
            ++lus;
            if (!fin || n != 2) return std::nullopt;
            return dessin(2, Qt::green);
        });
        c.mettreAEchelle(echelle);
        const QCursor p = c.pointeur(0);
        QCOMPARE(p.pixmap().size(), taille);
        QCOMPARE(p.hotSpot(), chaud);
        QCOMPARE(p.pixmap().toImage().pixelColor(taille.width() / 2, taille.height() / 2), couleur);
        QCOMPARE(QGuiApplication::overrideCursor()->pixmap().size(), taille);
        // Back to the board as is, without reading anything again.
        const int avant = lus;
        c.mettreAEchelle(1);
        c.mettreAEchelle(echelle);
        QCOMPARE(lus, avant);
        QCOMPARE(c.pointeur(0).pixmap().size(), taille);
    }

private:
    QTemporaryDir m_config;
};

QTEST_MAIN(TestCadre)
#include "test_cadre.moc"
