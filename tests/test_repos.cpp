// SPDX-License-Identifier: GPL-3.0-or-later
// Idle means idle. On the pupil screen, shown through its frame at the window's
// size or scaled as in full screen, nothing runs on a timer while nothing moves:
// no timer registered, none firing, no repaint, no other thread waking. A
// dancing letter costs its own frame changes and nothing more: only its ticks,
// repaints of its own rectangle only, and still no other thread waking (a
// picture scaled smoothly at each paint wakes the toolkit's worker threads).
#include "commun.h"

#include "plateforme/cadre.h"
#include "plateforme/plateforme.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QGraphicsScene>
#include <QLabel>
#include <QPaintEvent>

namespace {
// What reaches every object of the program: ticks by receiver, and every paint
// with its region.
class Espion : public QObject
{
public:
    QList<QObject*> tics;
    QList<std::pair<QWidget*, QRegion>> peintures;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Timer) tics << o;
        if (e->type() == QEvent::Paint && o->isWidgetType())
            peintures << std::pair{static_cast<QWidget*>(o), static_cast<QPaintEvent*>(e)->region()};
        return false;
    }
};

// Wake-ups so far (voluntary context switches) of every thread of the process
// but the main one, by thread id.
QMap<QString, qint64> reveilsDesAutresFils()
{
    QMap<QString, qint64> r;
    const QString principal = QString::number(QCoreApplication::applicationPid());
    for (const QString& fil : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (fil == principal) continue;
        QFile f(QStringLiteral("/proc/self/task/%1/status").arg(fil));
        if (!f.open(QIODevice::ReadOnly)) continue;  // ended meanwhile
        for (const QByteArray& ligne : f.readAll().split('\n'))
            if (ligne.startsWith("voluntary_ctxt_switches:")) r[fil] = ligne.mid(24).trimmed().toLongLong();
    }
    return r;
}

// The threads that woke since `avant` (a thread that ended or began counts).
QStringList reveilles(const QMap<QString, qint64>& avant)
{
    QStringList r;
    const QMap<QString, qint64> apres = reveilsDesAutresFils();
    for (auto it = apres.begin(); it != apres.end(); ++it)
        if (avant.value(it.key(), -1) != it.value()) r << it.key();
    return r;
}

// Every object of the program that could hold a timer.
QList<QObject*> objets(const Cadre& cadre)
{
    QList<QObject*> r{qApp, cadre.scene()};
    r += qApp->findChildren<QObject*>();
    for (QWidget* w : QApplication::topLevelWidgets()) {
        r << w;
        r += w->findChildren<QObject*>();
    }
    return r;
}

// The pupil screen in its frame, of size `taille`, with the real dancing letters.
struct Montage
{
    Banc banc;
    std::unique_ptr<Cadre> cadre;

    Tprincipale& monter(QSize taille)
    {
        for (int n = 1; n <= 26; ++n) {
            const QString nom = QStringLiteral("donnees/%1trans.gif").arg(n);
            banc.contenu.supprimer(nom);
            if (!QFile::copy(QStringLiteral(KIMBALO_DATA "/") + nom, banc.contenu.hote(nom)))
                qFatal("copie impossible de %s", qPrintable(nom));
        }
        Tprincipale& w = banc.creer();
        cadre = std::make_unique<Cadre>(&w, [&w] { return w.imgfond->image(); });
        cadre->setFixedSize(taille);
        cadre->show();
        if (!QTest::qWaitForWindowExposed(cadre.get()) ||
            !QTest::qWaitFor([&] { return cadre->viewport()->size() == taille; }))
            qFatal("cadre jamais affiché à sa taille");
        w.premier = false;
        w.Timer1Timer();
        return w;
    }
    ~Montage() { cadre.reset(); }
};
}  // namespace

class TestRepos : public QObject
{
    Q_OBJECT
private slots:
    void sansLettre_data() { tailles(); }
    void sansLettre()
    {
        QFETCH(QSize, taille);
        Montage m;
        Tprincipale& w = m.monter(taille);
        QVERIFY(w.dansantes);
        w.Aveclettresdansantes1Click();
        QVERIFY(!w.dansantes);
        QVERIFY(w.Lettre->isHidden());
        QTest::qWait(100);  // the screen's last repaint

        for (QObject* o : objets(*m.cadre))
            QVERIFY2(QAbstractEventDispatcher::instance()->registeredTimers(o).isEmpty(),
                     qPrintable(QStringLiteral("minuterie de %1 « %2 »")
                                    .arg(QLatin1String(o->metaObject()->className()), o->objectName())));
        Espion espion;
        qApp->installEventFilter(&espion);
        const auto avant = reveilsDesAutresFils();
        QTest::qWait(300);
        qApp->removeEventFilter(&espion);
        for (QObject* o : std::as_const(espion.tics)) QFAIL(o->metaObject()->className());
        for (const auto& p : std::as_const(espion.peintures)) QFAIL(p.first->metaObject()->className());
        QCOMPARE(reveilles(avant), QStringList());
    }

    void lettre_data() { tailles(); }
    void lettre()
    {
        QFETCH(QSize, taille);
        Montage m;
        Tprincipale& w = m.monter(taille);
        QVERIFY(w.dansantes);
        QVERIFY(w.Lettre->isVisible());
        Espion espion;
        qApp->installEventFilter(&espion);
        // Its first frame change reads the frames: then the steady state.
        QTRY_VERIFY(espion.tics.count(w.Lettre) >= 2);
        espion.tics.clear();
        espion.peintures.clear();
        const auto avant = reveilsDesAutresFils();
        QTRY_VERIFY(espion.tics.count(w.Lettre) >= 3);
        qApp->removeEventFilter(&espion);
        const QStringList autres = reveilles(avant);

        QCOMPARE(espion.tics.count(w.Lettre), espion.tics.size());
        // Drawn where the letter is, on the board and on the screen, and no more
        // often than it changes.
        const QRect lettre = w.Lettre->geometry();
        const QRect ecran = m.cadre->mapFromScene(QRectF(lettre)).boundingRect().adjusted(-2, -2, 2, 2);
        int vues = 0;
        for (const auto& [widget, region] : std::as_const(espion.peintures)) {
            if (widget == m.cadre->viewport()) {
                ++vues;
                QVERIFY2(ecran.contains(region.boundingRect()), qPrintable(rect(region.boundingRect())));
            } else {
                QVERIFY2(widget == &w || w.isAncestorOf(widget), widget->metaObject()->className());
                const QRect planche = region.boundingRect().translated(widget->mapTo(&w, QPoint(0, 0)));
                QVERIFY2(lettre.adjusted(-2, -2, 2, 2).contains(planche),
                         qPrintable(rect(planche) + QStringLiteral(" sur ") + rect(lettre)));
            }
        }
        QVERIFY(vues >= 1);
        QVERIFY(vues <= espion.tics.size() + 1);
        QCOMPARE(autres, QStringList());
    }

    // The repaint before a sound paints what changed, now, and nothing else: a
    // pupil hidden repaints its place, not the whole board.
    void repeintureCeQuiAChange()
    {
        QWidget fenetre;
        fenetre.resize(400, 300);
        auto* a = new QLabel(QStringLiteral("a"), &fenetre);
        auto* b = new QLabel(QStringLiteral("b"), &fenetre);
        a->setGeometry(10, 10, 50, 20);
        b->setGeometry(300, 200, 50, 20);
        fenetre.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fenetre));
        QCoreApplication::processEvents();
        Espion espion;
        qApp->installEventFilter(&espion);
        Update(&fenetre);
        QVERIFY2(espion.peintures.isEmpty(), "rien n'a changé, rien ne doit être repeint");
        a->hide();
        Update(&fenetre);
        qApp->removeEventFilter(&espion);
        QRegion peint;
        for (const auto& [w, r] : espion.peintures) {
            QVERIFY2(w != b, "une étiquette inchangée est repeinte");
            peint += r.translated(w->mapTo(&fenetre, QPoint()));
        }
        QVERIFY2((QRegion(a->geometry()) - peint).isEmpty(),
                 "la place de l'étiquette cachée n'est pas repeinte à temps");
        QVERIFY(QRect(0, 0, 400, 300).contains(peint.boundingRect()));
        QVERIFY2(!peint.contains(b->geometry()), "toute la fenêtre est repeinte");
    }

private:
    static void tailles()
    {
        QTest::addColumn<QSize>("taille");
        QTest::newRow("fenêtre") << QSize(792, 573);
        QTest::newRow("plein écran 1024x768") << QSize(1024, 768);
        QTest::newRow("plein écran 1920x1080") << QSize(1920, 1080);
    }
    static QString rect(const QRect& r)
    {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }
};

QTEST_MAIN(TestRepos)
#include "test_repos.moc"
