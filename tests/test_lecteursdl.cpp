// SPDX-License-Identifier: GPL-3.0-or-later
// The real player, on SDL's disk driver: what it writes to the file is exactly
// what a sound card would have been given.
#include "plateforme/erreur.h"
#include "sound/decodage.h"
#include "sound/lecteursdl.h"
#include "tests/jouer.h"
#include "sound/sons_mp3.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <malloc.h>
#include <new>

namespace {

// The blocks of our own code's containers, through operator new (Qt's containers,
// SDL and mpg123 take theirs from malloc): what is asked for while `g_compter` is
// set, and what is held at any time.
std::atomic<bool> g_compter{false};
std::atomic<size_t> g_demande{0};
std::atomic<long long> g_tenus{0};

}  // namespace

void* operator new(std::size_t n)
{
    if (g_compter) g_demande += n;
    void* p = std::malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    g_tenus += static_cast<long long>(malloc_usable_size(p));
    return p;
}
void operator delete(void* p) noexcept
{
    if (p) g_tenus -= static_cast<long long>(malloc_usable_size(p));
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

namespace {

std::vector<int16_t> ton(double hz, int ms, int frequence)
{
    std::vector<int16_t> s(size_t(frequence) * ms / 1000);
    for (size_t i = 0; i < s.size(); ++i) s[i] = int16_t(12000 * std::sin(2 * M_PI * hz * double(i) / frequence));
    return s;
}

void ecrire(const QString& chemin, const QByteArray& octets)
{
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(octets), octets.size());
}

// Where the whole of `pcm` (mono) lies in the captured stereo stream, from frame
// `depuis`: both channels must carry every sample unchanged. -1 when it is not there.
qsizetype position(const QByteArray& brut, const std::vector<int16_t>& pcm, qsizetype depuis)
{
    const auto* s = reinterpret_cast<const int16_t*>(brut.constData());
    const qsizetype n = brut.size() / qsizetype(sizeof(int16_t) * LecteurSdl::k_canaux);
    const qsizetype m = qsizetype(pcm.size());
    for (qsizetype i = depuis; i + m <= n; ++i) {
        qsizetype k = 0;
        while (k < m && s[(i + k) * 2] == pcm[size_t(k)] && s[(i + k) * 2 + 1] == pcm[size_t(k)]) ++k;
        if (k == m) return i;
    }
    return -1;
}

// What the device must be given for a recording: its decoded samples at the
// device's rate, as stereo frames (a mono sample in both channels).
std::vector<int16_t> attendu(const QByteArray& programme)
{
    const Pcm p = reechantillonner(decoderFichierMp3(programme), LecteurSdl::k_frequence);
    const size_t trames = p.echantillons.size() / size_t(p.canaux);
    std::vector<int16_t> s(trames * 2);
    for (size_t i = 0; i < trames; ++i)
        for (size_t k = 0; k < 2; ++k) s[i * 2 + k] = p.echantillons[i * size_t(p.canaux) + (p.canaux == 1 ? 0 : k)];
    return s;
}

// Where the whole of `trames` (stereo frames) lies in the captured stream, from
// frame `depuis`, sample for sample. -1 when it is not there.
qsizetype positionTrames(const QByteArray& brut, const std::vector<int16_t>& trames, qsizetype depuis)
{
    const auto* s = reinterpret_cast<const int16_t*>(brut.constData());
    const qsizetype n = brut.size() / qsizetype(sizeof(int16_t) * LecteurSdl::k_canaux);
    const qsizetype m = qsizetype(trames.size()) / 2;
    for (qsizetype i = depuis; i + m <= n; ++i)
        if (std::equal(trames.begin(), trames.end(), s + i * 2)) return i;
    return -1;
}

// The disk driver's pace, in ms per device buffer (4 ms of sound): five times
// slower than real time, so that the interface thread has time to hand a
// recording over at the end of the one before.
constexpr int k_cadence = 20;

// For the cases where nothing has to be handed over at the last moment (the
// next recording is queued long before, or there is none): twice that pace.
auto plusVite()
{
    qputenv("SDL_DISKAUDIODELAY", QByteArray::number(k_cadence / 2));
    return qScopeGuard([] { qputenv("SDL_DISKAUDIODELAY", QByteArray::number(k_cadence)); });
}

}  // namespace

class TestLecteurSdl : public QObject
{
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
        // Lengths that end inside a device buffer; the device's rate, so that the
        // capture must hold every decoded sample as is.
        ecrire(QStringLiteral("sons/grave.mp3"), encoderMp3(ton(440, 290, 48000), 48000));
        ecrire(QStringLiteral("sons/grave22.mp3"), encoderMp3(ton(440, 300, 22050), 22050));
        ecrire(QStringLiteral("sons/aigu.mp3"), encoderMp3(ton(880, 201, 48000), 48000));
        ecrire(QStringLiteral("sons/long.mp3"), encoderMp3(ton(440, 1000, 48000), 48000));
        // A spoken prompt's shape: sound, then a closing pause of its own.
        std::vector<int16_t> pause = ton(660, 250, 48000);
        pause.resize(pause.size() + 48000 * 150 / 1000, 0);
        ecrire(QStringLiteral("sons/pause.mp3"), encoderMp3(pause, 48000));
        // Stereo, each channel its own pitch, ending inside a device buffer.
        const std::vector<int16_t> gauche = ton(440, 230, 48000), droite = ton(660, 230, 48000);
        std::vector<int16_t> stereo(gauche.size() * 2);
        for (size_t i = 0; i < gauche.size(); ++i) {
            stereo[i * 2] = gauche[i];
            stereo[i * 2 + 1] = droite[i];
        }
        ecrire(QStringLiteral("sons/stereo.mp3"), encoderMp3(stereo, 48000, 128, 2));
        ecrire(QStringLiteral("sons/abime.mp3"), QByteArray("ceci n'est pas un enregistrement\n").repeated(50));
        ecrire(QStringLiteral("sons/vide.mp3"), QByteArray());
        qputenv("SDL_AUDIODRIVER", "disk");
        qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(m_dossier.filePath(QStringLiteral("sortie.raw"))));
        // The capture counts samples, not time: a slower pace only leaves the
        // interface thread room when the machine is busy.
        qputenv("SDL_DISKAUDIODELAY", QByteArray::number(k_cadence));
    }

    void cleanupTestCase() { QDir::setCurrent(m_ancien); }

    // The encoder's delay and padding are trimmed: the decoded length is the
    // length that was encoded. A recording at another rate than the device's is
    // resampled to the same duration and pitch.
    void decodage()
    {
        const Pcm p = decoderFichierMp3("sons\\grave22.mp3");
        QCOMPARE(p.frequence, 22050);
        QCOMPARE(p.canaux, 1);
        QCOMPARE(qsizetype(p.echantillons.size()), qsizetype(22050 * 300 / 1000));
        const Pcm r = reechantillonner(p, 48000);
        QCOMPARE(qsizetype(r.echantillons.size()), qsizetype(48000 * 300 / 1000));
        int passages = 0;
        for (size_t i = 1; i < r.echantillons.size(); ++i)
            passages += r.echantillons[i - 1] < 0 && r.echantillons[i] >= 0;
        QVERIFY(std::abs(passages - 132) <= 1);  // still 440 Hz
    }

    // The decoder takes the length from the stream's header: the samples are held
    // in one block of their own size, allocated once, not in a vector grown to up
    // to twice it and then copied.
    void decodage_d_un_bloc_data()
    {
        QTest::addColumn<QByteArray>("programme");
        QTest::addColumn<int>("canaux");
        QTest::addColumn<int>("trames");
        QTest::newRow("mono") << QByteArray("sons\\long.mp3") << 1 << 48000;
        QTest::newRow("mono 22 kHz") << QByteArray("sons\\grave22.mp3") << 1 << 22050 * 300 / 1000;
        QTest::newRow("stéréo") << QByteArray("sons\\stereo.mp3") << 2 << 48000 * 230 / 1000;
    }
    void decodage_d_un_bloc()
    {
        QFETCH(QByteArray, programme);
        QFETCH(int, canaux);
        QFETCH(int, trames);
        g_demande = 0;
        g_compter = true;
        const Pcm p = decoderFichierMp3(programme);
        g_compter = false;
        QCOMPARE(p.canaux, canaux);
        QCOMPARE(qsizetype(p.echantillons.size()), qsizetype(trames) * canaux);
        QCOMPARE(p.echantillons.capacity(), p.echantillons.size());
        const size_t octets = p.echantillons.size() * sizeof(int16_t);
        QVERIFY2(g_demande <= octets + 16384,
                 qPrintable(QStringLiteral("%1 octets demandés pour %2").arg(g_demande.load()).arg(octets)));
    }

    // At the rate it already has, a recording comes back as it is.
    void reechantillonner_meme_frequence_data()
    {
        QTest::addColumn<QByteArray>("programme");
        QTest::addColumn<int>("frequence");
        QTest::newRow("mono 48 kHz") << QByteArray("sons\\grave.mp3") << 48000;
        QTest::newRow("mono 22 kHz") << QByteArray("sons\\grave22.mp3") << 22050;
        QTest::newRow("stéréo 48 kHz") << QByteArray("sons\\stereo.mp3") << 48000;
    }
    void reechantillonner_meme_frequence()
    {
        QFETCH(QByteArray, programme);
        QFETCH(int, frequence);
        const Pcm p = decoderFichierMp3(programme);
        QCOMPARE(p.frequence, frequence);
        const Pcm r = reechantillonner(p, frequence);
        QCOMPARE(r.frequence, p.frequence);
        QCOMPARE(r.canaux, p.canaux);
        QVERIFY(r.echantillons == p.echantillons);
    }

    // While a recording plays, the player holds it once, in its own channels at
    // the device's rate: neither the decoded samples nor a stereo copy of a mono
    // recording stay alongside. On the way there, a recording at the device's rate
    // is never copied: the decoded samples are what the device is given. Without
    // a sound card, where only timers keep the length, nothing is held.
    void memoire_pendant_la_lecture_data()
    {
        QTest::addColumn<QByteArray>("pilote");
        QTest::addColumn<QByteArray>("programme");
        QTest::addColumn<int>("octets");   // held: the recording at 48 kHz in its own channels
        QTest::addColumn<int>("demande");  // the blocks a play needs for it at most
        QTest::newRow("mono") << QByteArray("disk") << QByteArray("sons\\long.mp3") << 48000 * 2 << 48000 * 2;
        QTest::newRow("mono 22 kHz") << QByteArray("disk") << QByteArray("sons\\grave22.mp3") << 48000 * 300 / 1000 * 2
                                     << (22050 + 48000) * 300 / 1000 * 2 + 20000;  // and the resampler's kernels
        QTest::newRow("stéréo") << QByteArray("disk") << QByteArray("sons\\stereo.mp3") << 48000 * 230 / 1000 * 2 * 2
                                << 48000 * 230 / 1000 * 2 * 2;
        QTest::newRow("sans carte son") << QByteArray("dummy") << QByteArray("sons\\long.mp3") << 0 << 48000 * 2;
    }
    void memoire_pendant_la_lecture()
    {
        QFETCH(QByteArray, pilote);
        QFETCH(QByteArray, programme);
        QFETCH(int, octets);
        QFETCH(int, demande);
        qputenv("SDL_AUDIODRIVER", pilote);
        const auto retablir = qScopeGuard([] { qputenv("SDL_AUDIODRIVER", "disk"); });
        const auto rythme = plusVite();
        LecteurSdl lecteur;
        long long pendant = -1;
        QObject portee;  // a late tick never outlives what it reads
        QTimer::singleShot(50, &portee, [&] { pendant = g_tenus; });
        const long long avant = g_tenus;
        g_demande = 0;
        g_compter = true;
        jouerJusquAuBout(lecteur, programme);
        g_compter = false;
        QVERIFY(pendant >= 0);
        QVERIFY2(pendant - avant >= octets - 1024 && pendant - avant <= octets + 16384,
                 qPrintable(QStringLiteral("%1 octets tenus pour %2").arg(pendant - avant).arg(octets)));
        QVERIFY2(g_demande <= size_t(demande) + 16384,
                 qPrintable(QStringLiteral("%1 octets demandés pour %2").arg(g_demande.load()).arg(demande)));
    }

    // Whatever the channels and rate of two recordings queued one behind the
    // other, the device gets each one's samples in both its channels, sample for
    // sample, the second from the frame right after the first, across device
    // buffers and across the change from one to the other.
    void canaux_a_la_suite_data()
    {
        QTest::addColumn<QByteArray>("premier");
        QTest::addColumn<QByteArray>("second");
        QTest::newRow("mono puis stéréo") << QByteArray("sons\\grave.mp3") << QByteArray("sons\\stereo.mp3");
        QTest::newRow("stéréo puis mono") << QByteArray("sons\\stereo.mp3") << QByteArray("sons\\grave.mp3");
        QTest::newRow("stéréo puis stéréo") << QByteArray("sons\\stereo.mp3") << QByteArray("sons\\stereo.mp3");
        QTest::newRow("mono 22 kHz puis mono") << QByteArray("sons\\grave22.mp3") << QByteArray("sons\\aigu.mp3");
        QTest::newRow("mono puis mono 22 kHz") << QByteArray("sons\\aigu.mp3") << QByteArray("sons\\grave22.mp3");
    }
    void canaux_a_la_suite()
    {
        QFETCH(QByteArray, premier);
        QFETCH(QByteArray, second);
        const std::vector<int16_t> a = attendu(premier), b = attendu(second);
        const auto rythme = plusVite();
        {
            LecteurSdl lecteur;
            QObject portee;
            // Handed over while the first plays: it is queued behind it.
            QTimer::singleShot(50, &portee, [&] { jouerJusquAuBout(lecteur, second); });
            jouerJusquAuBout(lecteur, premier);
        }
        QFile f(m_dossier.filePath(QStringLiteral("sortie.raw")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray brut = f.readAll();
        const qsizetype p1 = positionTrames(brut, a, 0);
        QVERIFY(p1 >= 0);
        QCOMPARE(positionTrames(brut, b, p1 + qsizetype(a.size()) / 2), p1 + qsizetype(a.size()) / 2);
    }

    // Two recordings played one after the other come out whole, in order, with
    // less than 10 ms of silence between them.
    void enchainement_sans_trou()
    {
        const std::vector<int16_t> grave = decoderFichierMp3("sons\\grave.mp3").echantillons;
        const std::vector<int16_t> aigu = decoderFichierMp3("sons\\aigu.mp3").echantillons;
        {
            LecteurSdl lecteur;
            jouerJusquAuBout(lecteur, "sons\\grave.mp3");
            jouerJusquAuBout(lecteur, "SONS\\Aigu.mp3");  // found case-blind
        }                                                 // closing the device flushes the capture
        QFile f(m_dossier.filePath(QStringLiteral("sortie.raw")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray brut = f.readAll();
        const qsizetype p1 = position(brut, grave, 0);
        QVERIFY(p1 >= 0);
        const qsizetype p2 = position(brut, aigu, p1 + qsizetype(grave.size()));
        QVERIFY(p2 >= 0);
        const double trou = double(p2 - p1 - qsizetype(grave.size())) * 1000 / LecteurSdl::k_frequence;
        qInfo("silence ajouté entre les deux : %.2f ms", trou);
        QVERIFY2(trou < 10, qPrintable(QStringLiteral("%1 ms").arg(trou)));
    }

    // A recording that closes on its own pause hands the caller back while that
    // pause still plays: what the caller does next (here it is busy for longer
    // than a device buffer) takes place meanwhile, and the next recording follows
    // the pause from the very next sample. The first is heard whole all the same.
    void suite_pendant_la_pause_finale()
    {
        const std::vector<int16_t> pause = decoderFichierMp3("sons\\pause.mp3").echantillons;
        const std::vector<int16_t> aigu = decoderFichierMp3("sons\\aigu.mp3").echantillons;
        {
            LecteurSdl lecteur;
            jouerJusquAuBout(lecteur, "sons\\pause.mp3");
            QThread::msleep(8);
            jouerJusquAuBout(lecteur, "sons\\aigu.mp3");
        }
        QFile f(m_dossier.filePath(QStringLiteral("sortie.raw")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray brut = f.readAll();
        const qsizetype p1 = position(brut, pause, 0);
        QVERIFY(p1 >= 0);
        QCOMPARE(position(brut, aigu, p1), p1 + qsizetype(pause.size()));
    }

    // A recording started while another is playing (a timer tick handled while a
    // handler awaits its voice) is queued behind it: it follows it from the very
    // next sample, never over it, and is heard after it.
    void jouer_pendant_un_autre()
    {
        const std::vector<int16_t> grave = decoderFichierMp3("sons\\grave.mp3").echantillons;
        const std::vector<int16_t> aigu = decoderFichierMp3("sons\\aigu.mp3").echantillons;
        {
            LecteurSdl lecteur;
            const quint64 n1 = lecteur.commencer("sons\\grave.mp3");
            quint64 n2 = 0;
            bool premierEntenduAvant = false;
            QTimer::singleShot(50, [&] { n2 = lecteur.commencer("sons\\aigu.mp3"); });
            QTRY_VERIFY_WITH_TIMEOUT(n2 != 0, 5000);
            QVERIFY(!lecteur.estEntendu(n1));
            while (!lecteur.estEntendu(n2)) {
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
                if (lecteur.estEntendu(n1) && !lecteur.estEntendu(n2)) premierEntenduAvant = true;
            }
            QVERIFY(premierEntenduAvant);
        }
        QFile f(m_dossier.filePath(QStringLiteral("sortie.raw")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray brut = f.readAll();
        const qsizetype p1 = position(brut, grave, 0);
        QVERIFY(p1 >= 0);
        QCOMPARE(position(brut, aigu, 0), p1 + qsizetype(grave.size()));
    }

    // Without a sound card the timers keep each recording's length, scaled for
    // tests by KIMBALO_ECHELLE_TEMPS (anything but a positive number: real time);
    // the journal tells each play in order, with its real length, never two at once.
    void echelle_du_temps_data()
    {
        QTest::addColumn<QByteArray>("echelle");
        QTest::addColumn<double>("facteur");
        QTest::newRow("absente") << QByteArray() << 1.0;
        QTest::newRow("un dixième") << QByteArray("0.1") << 0.1;
        QTest::newRow("un quart") << QByteArray("0.25") << 0.25;
        QTest::newRow("illisible") << QByteArray("vite") << 1.0;
        QTest::newRow("nulle") << QByteArray("0") << 1.0;
    }
    void echelle_du_temps()
    {
        QFETCH(QByteArray, echelle);
        QFETCH(double, facteur);
        const QString journal = m_dossier.filePath(QStringLiteral("journal.txt"));
        QFile::remove(journal);
        qputenv("SDL_AUDIODRIVER", "dummy");
        if (echelle.isNull()) qunsetenv("KIMBALO_ECHELLE_TEMPS");
        else qputenv("KIMBALO_ECHELLE_TEMPS", echelle);
        qputenv("KIMBALO_JOURNAL_SONS", QFile::encodeName(journal));
        const auto retablir = qScopeGuard([] {
            qputenv("SDL_AUDIODRIVER", "disk");
            qunsetenv("KIMBALO_ECHELLE_TEMPS");
            qunsetenv("KIMBALO_JOURNAL_SONS");
        });

        const QList<QByteArray> programmes{"sons\\long.mp3", "sons\\aigu.mp3"};
        const QList<qint64> durees{1000, 201};
        QElapsedTimer montre;
        {
            LecteurSdl lecteur;
            montre.start();
            for (const QByteArray& p : programmes) jouerJusquAuBout(lecteur, p);
        }
        const double ecoule = double(montre.elapsed());
        const double reel = double(durees[0] + durees[1]);
        const double attendu = reel * facteur;
        // Generous bounds: never shorter than asked, and a scaled play stays well
        // clear of the real time however busy the machine.
        const double plafond = facteur < 1 ? (attendu + reel) / 2 : reel + 1500;
        QVERIFY2(ecoule >= attendu - 5 && ecoule < plafond,
                 qPrintable(QStringLiteral("%1 ms au lieu de %2 ms").arg(ecoule).arg(attendu)));

        QFile f(journal);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QList<QByteArray> lignes = f.readAll().split('\n');
        QCOMPARE(lignes.size(), programmes.size() + 1);
        QVERIFY(lignes.last().isEmpty());
        qint64 finPrecedente = 0;
        for (qsizetype i = 0; i < programmes.size(); ++i) {
            const QList<QByteArray> champs = lignes[i].split(' ');
            QCOMPARE(champs.size(), 4);
            const qint64 debut = champs[0].toLongLong(), fin = champs[1].toLongLong();
            QCOMPARE(champs[2].toLongLong(), durees[i]);
            QCOMPARE(champs[3], programmes[i]);
            QCOMPARE(fin - debut, qRound64(double(durees[i]) * facteur));
            // Wall clock against the player's monotonic one: a millisecond apart at most.
            QVERIFY2(debut >= finPrecedente - 1, lignes[i].constData());
            finPrecedente = fin;
        }
    }

    void fichier_illisible_data()
    {
        QTest::addColumn<QByteArray>("programme");
        QTest::newRow("absent") << QByteArray("sons\\absent.mp3");
        QTest::newRow("pas du MP3") << QByteArray("sons\\abime.mp3");
        QTest::newRow("vide") << QByteArray("sons\\vide.mp3");
    }
    void fichier_illisible()
    {
        QFETCH(QByteArray, programme);
        LecteurSdl lecteur;
        try {
            jouerJusquAuBout(lecteur, programme);
            QFAIL("aucune erreur");
        } catch (const KimErreur& e) {
            QVERIFY2(
                e.message().contains(QStringLiteral("« %1 »").arg(QString::fromLatin1(programme).replace(u'\\', u'/'))),
                qPrintable(e.message()));
        }
    }
};

QTEST_GUILESS_MAIN(TestLecteurSdl)
#include "test_lecteursdl.moc"
