// The real player, on SDL's disk driver: what it writes to the file is exactly
// what a sound card would have been given.
#include "plateforme/erreur.h"
#include "sound/decodage.h"
#include "sound/lecteursdl.h"
#include "tools/sons_mp3.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {

std::vector<int16_t> ton(double hz, int ms, int frequence)
{
    std::vector<int16_t> s(size_t(frequence) * ms / 1000);
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = int16_t(12000 * std::sin(2 * M_PI * hz * double(i) / frequence));
    return s;
}

void ecrire(const QString& chemin, const QByteArray& octets)
{
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(octets), octets.size());
}

struct Segment {
    qsizetype debut, fin;  // frames, [debut, fin)
    int passages = 0;      // rising zero crossings of the left channel
};

// The sounding runs of a captured stream: runs of frames above a threshold,
// split by silences of more than a millisecond.
QList<Segment> segments(const QByteArray& brut)
{
    const auto* s = reinterpret_cast<const int16_t*>(brut.constData());
    const qsizetype n = brut.size() / qsizetype(sizeof(int16_t) * LecteurSdl::k_canaux);
    const qsizetype coupure = LecteurSdl::k_frequence / 1000;
    QList<Segment> r;
    qsizetype dernier = -coupure - 1;
    for (qsizetype i = 0; i < n; ++i) {
        const int16_t g = s[i * LecteurSdl::k_canaux];
        if (std::abs(int(g)) < 400)
            continue;
        if (i - dernier > coupure)
            r.append({i, i + 1});
        r.last().fin = i + 1;
        dernier = i;
    }
    for (Segment& seg : r)
        for (qsizetype i = seg.debut + 1; i < seg.fin; ++i)
            if (s[(i - 1) * LecteurSdl::k_canaux] < 0 && s[i * LecteurSdl::k_canaux] >= 0)
                ++seg.passages;
    return r;
}

} // namespace

class TestLecteurSdl : public QObject {
    Q_OBJECT

    QTemporaryDir m_dossier;
    QString m_ancien;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dossier.isValid());
        QVERIFY(QDir(m_dossier.path()).mkpath(QStringLiteral("sons")));
        m_ancien = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_dossier.path()));
        // Two tones at different rates, so that the conversion to the device's
        // format is part of what is checked.
        ecrire(QStringLiteral("sons/grave.mp3"), encoderMp3(ton(440, 300, 22050), 22050));
        ecrire(QStringLiteral("sons/aigu.mp3"), encoderMp3(ton(880, 200, 48000), 48000));
        ecrire(QStringLiteral("sons/abime.mp3"), QByteArray("ceci n'est pas un enregistrement\n").repeated(50));
        ecrire(QStringLiteral("sons/vide.mp3"), QByteArray());
        qputenv("SDL_AUDIODRIVER", "disk");
        qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(m_dossier.filePath(QStringLiteral("sortie.raw"))));
        // The capture counts samples, not time: a slower pace only leaves the
        // interface thread room when the machine is busy.
        qputenv("SDL_DISKAUDIODELAY", "20");
    }

    void cleanupTestCase() { QDir::setCurrent(m_ancien); }

    // The encoder's delay and padding are trimmed: the decoded length is the
    // length that was encoded.
    void decodageSansDecalage()
    {
        const Pcm p = decoderFichierMp3("sons\\grave.mp3");
        QCOMPARE(p.frequence, 22050);
        QCOMPARE(p.canaux, 1);
        QCOMPARE(qsizetype(p.echantillons.size()), qsizetype(22050 * 300 / 1000));
    }

    void enchainementSansTrou()
    {
        {
            LecteurSdl lecteur;
            lecteur.jouer("sons\\grave.mp3");
            lecteur.jouer("SONS\\Aigu.mp3");  // found case-blind
        }  // closing the device flushes the capture
        QFile f(m_dossier.filePath(QStringLiteral("sortie.raw")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QList<Segment> segs = segments(f.readAll());
        QCOMPARE(segs.size(), 2);

        const double ms = 1000.0 / LecteurSdl::k_frequence;
        const double duree1 = double(segs[0].fin - segs[0].debut) * ms;
        const double duree2 = double(segs[1].fin - segs[1].debut) * ms;
        const double trou = double(segs[1].debut - segs[0].fin) * ms;
        qInfo("durées %.2f ms et %.2f ms, silence ajouté entre les deux : %.2f ms", duree1, duree2, trou);
        // Whole and in order: 440 Hz for 300 ms, then 880 Hz for 200 ms.
        QVERIFY(std::abs(duree1 - 300) < 3);
        QVERIFY(std::abs(duree2 - 200) < 3);
        QVERIFY(std::abs(segs[0].passages - 132) <= 2);
        QVERIFY(std::abs(segs[1].passages - 176) <= 2);
        QVERIFY2(trou < 10, qPrintable(QStringLiteral("%1 ms").arg(trou)));
    }

    void fichierIllisible_data()
    {
        QTest::addColumn<QByteArray>("programme");
        QTest::newRow("absent") << QByteArray("sons\\absent.mp3");
        QTest::newRow("pas du MP3") << QByteArray("sons\\abime.mp3");
        QTest::newRow("vide") << QByteArray("sons\\vide.mp3");
    }
    void fichierIllisible()
    {
        QFETCH(QByteArray, programme);
        LecteurSdl lecteur;
        try {
            lecteur.jouer(programme);
            QFAIL("aucune erreur");
        } catch (const KErreur& e) {
            QVERIFY2(e.message().contains(QStringLiteral("« %1 »").arg(QString::fromLatin1(programme))),
                     qPrintable(e.message()));
        }
    }
};

QTEST_GUILESS_MAIN(TestLecteurSdl)
#include "test_lecteursdl.moc"
