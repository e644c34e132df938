// SPDX-License-Identifier: GPL-3.0-or-later
// The adult's voice: where the player looks first, how a recording from the
// microphone or a file is made like the built ones, the import's outcomes, the
// command line, and a recording made through SDL's disk driver from a file.
#include "tests/commun.h"
#include "engine/noms.h"
#include "plateforme/chemin.h"
#include "plateforme/erreur.h"
#include "sound/decodage.h"
#include "sound/lecteursdl.h"
#include "sound/sons_mesure.h"
#include "sound/sons_mp3.h"
#include "tests/jouer.h"
#include "voix/echange.h"
#include "voix/fabrique.h"
#include "voix/fenetrevoix.h"
#include "voix/ligne.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <random>

namespace {

// Runs the adult's voice from raw samples to what is played. Most tests build a synthetic voice
// with parole, hand it on as Pcm, WAV or MP3, and judge the outcome with mesurer against the
// limits in the sound headers. Others drive the command line, the recording window and the player,
// and read back the files and the log they leave. Environment variables steer the shared state:
// the default voice folder is set once for the whole run, SDL's driver and the sound log inside
// the last test. Tests that change the working directory count on cleanup to put it back.
const QString k_donnees = QStringLiteral(KIMBALO_DATA);
constexpr int k_f = k_frequenceSons;

// Room noise at `bruit_db` dBFS (RMS) for `bruit_ms`, then a voice-like sound (a
// buzz of harmonics of 180 Hz in three syllables of 250 ms, 120 ms apart) at
// `voix_db`, then the noise again for 600 ms. With `pause_ms`, a silence (the
// noise) of that length after the second syllable: where a sentence's gap is read.
Echantillons parole(double bruit_db, double voix_db, int bruit_ms = 1000, int pause_ms = 0)
{
    // The fixed seed gives the same samples on each call, so a measured level does not drift
    // between runs and two calls with equal arguments return equal sounds, which phraseAvecTon
    // needs for its comparison.
    std::mt19937 gen(7);
    // The mean is zero, so the deviation is the RMS: -50 dBFS gives 32768 * 10^-2.5, about 104.
    std::normal_distribution<double> bruit(0, 32768 * std::pow(10, bruit_db / 20));
    Echantillons s;
    auto ajouterBruit = [&](int ms) {
        // No clamp is needed here: the loudest noise used by the tests, -45 dBFS, has a deviation
        // of about 184, far from the 16-bit limits.
        for (int i = 0; i < k_f * ms / 1000; ++i) s.push_back(int16_t(std::lround(bruit(gen))));
    };
    ajouterBruit(bruit_ms);
    // Sum of 8 harmonics of equal amplitude a: RMS a*2 (sqrt(8/2)); the envelope's mean square is 3/8.
    const double a = 32768 * std::pow(10, voix_db / 20) / 2 / std::sqrt(3.0 / 8);
    // With the default arguments the sound lasts 1000 + 3 * 250 + 3 * 120 + 600 = 2710 ms, of
    // which 990 ms run from the start of the first syllable to the end of the last.
    for (int syllabe = 0; syllabe < 3; ++syllabe) {
        const int n = k_f / 4;
        for (int i = 0; i < n; ++i) {
            // The squared sine starts and ends each syllable at zero, so there is no click at the
            // joins with the noise.
            const double env = std::pow(std::sin(M_PI * i / n), 2);
            double v = 0;
            for (int h = 1; h <= 8; ++h) v += std::sin(2 * M_PI * 180 * h * double(i) / k_f + h);
            // At +3 dBFS a is about 37800 and the sum leaves the 16-bit range. The clamp flattens
            // those peaks at the limits, as an overloaded microphone does; without it the cast
            // would wrap them, and the "clipped" case would not look clipped.
            s.push_back(int16_t(std::clamp(std::lround(a * env * v + bruit(gen)), -32768L, 32767L)));
        }
        // The long pause replaces the usual 120 ms after the second syllable and does not add to
        // them.
        ajouterBruit(syllabe == 1 && pause_ms > 0 ? pause_ms : 120);
    }
    ajouterBruit(600);
    return s;
}

Pcm pcm(const Echantillons& s)
{
    // The rate and channel count must describe what parole produces, mono at k_f, or durations and
    // pitch would be read wrongly.
    Pcm p;
    p.frequence = k_f;
    p.canaux = 1;
    p.echantillons = s;
    return p;
}

// A 16-bit mono WAV file of the samples.
QByteArray wav(const Echantillons& s)
{
    QByteArray o;
    // Copies the integer's bytes as they lie in memory; on a little-endian machine that is the
    // order a RIFF file wants.
    auto u32 = [&](quint32 v) { o.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](quint16 v) { o.append(reinterpret_cast<const char*>(&v), 2); };
    const quint32 donnees = quint32(s.size() * 2);
    o += "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the fmt chunk and 8 for
    // the data chunk's header make the 36 added to the samples' bytes.
    u32(36 + donnees);
    o += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    // Sample rate, then bytes per second: one channel of 2 bytes makes it twice the rate. The
    // block size of 2 and the 16 bits that follow must agree with it.
    u32(k_f);
    u32(k_f * 2);
    u16(2);
    u16(16);
    o += "data";
    u32(donnees);
    o.append(reinterpret_cast<const char*>(s.data()), qsizetype(donnees));
    return o;
}

// A failed QVERIFY2 returns from this helper and not from the test that called it: the test is
// marked failed but runs on to its next check. Relative paths follow the working directory, as the
// command-line test needs.
void ecrire(const QString& chemin, const QByteArray& octets)
{
    QFile f(chemin);
    QVERIFY2(f.open(QIODevice::WriteOnly) && f.write(octets) == octets.size(), qPrintable(chemin));
}

Echantillons lireMp3(const QString& chemin)
{
    QFile f(chemin);
    // A missing file gives no samples and no error of its own, so the caller's checks on the sound
    // have to catch it.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return decoderMp3(f.readAll(), "essai").echantillons;
}

QStringList journal(const QString& chemin)
{
    QFile f(chemin);
    QStringList noms;
    if (!f.open(QIODevice::ReadOnly)) return noms;
    // The sound's name is the fourth field of a log line, fields being separated by single spaces.
    // A name holding a space would be cut there, and a line with fewer fields gives an empty name.
    for (const QByteArray& l : f.readAll().split('\n'))
        if (!l.isEmpty()) noms << QString::fromUtf8(l.split(' ').value(3));
    return noms;
}

}  // namespace

// Qt Test runs the private slots in their order of declaration; a slot ending in _data supplies
// the rows for the slot of the same name. m_tmp lives as long as this object, so what one test
// leaves in the default voice folder is there for the next.
class TestVoix : public QObject
{
    Q_OBJECT
    QTemporaryDir m_tmp;
    // Working directory at the start of the run, which cleanup goes back to after each test.
    QString m_ancien;

private slots:
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        // Must come before a VoixAdulte is built without a folder: the command-line test fills and
        // then empties that default folder, which has to lie under m_tmp and not among the user's
        // own recordings.
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_tmp.filePath(QStringLiteral("xdg"))));
        m_ancien = QDir::currentPath();
        // A failure here stops the whole run, so a wrong content path shows up once instead of as
        // many puzzling failures.
        QVERIFY(QFile::exists(k_donnees + QStringLiteral("/donnees/repere0.lec")));
    }
    // Qt Test calls this even after a test that stopped at a failed check.
    void cleanup() { QDir::setCurrent(m_ancien); }

    // ---- The lookup order ----
    void recherche_data()
    {
        QTest::addColumn<QByteArray>("programme");
        QTest::addColumn<QString>("dossier");
        // An empty path means that no adult's file is looked for.
        QTest::addColumn<QString>("adulte");
        QTest::newRow("praise") << QByteArray("sons\\super.mp3") << "/v"
                                << "/v/super.mp3";
        QTest::newRow("capital letter") << QByteArray("sons\\A.mp3") << "/v"
                                        << "/v/a.mp3";
        // The program's names are in Windows-1252, where E9 is é, while the expected path is
        // Unicode. The c is written as an escape too, because a hexadecimal escape takes in every
        // hex digit that follows and would swallow a plain c.
        QTest::newRow("accented word") << QByteArray("sons\\\xE9\x63ole.mp3") << "/v" << QStringLiteral("/v/école.mp3");
        QTest::newRow("sentence") << QByteArray("sons\\p007.mp3") << "/v"
                                  << "/v/p007.mp3";
        QTest::newRow("not a recording") << QByteArray("donnees\\1trans.gif") << "/v"
                                         << "";
        // A name that climbs out of the voice folder, like the one with a separator below, must
        // give no path at all rather than a corrected one.
        QTest::newRow("a way out") << QByteArray("sons\\..\\x.mp3") << "/v"
                                   << "";
        QTest::newRow("a separator") << QByteArray("sons\\a/b.mp3") << "/v"
                                     << "";
        QTest::newRow("no folder") << QByteArray("sons\\super.mp3") << ""
                                   << "";
    }
    void recherche()
    {
        QFETCH(QByteArray, programme);
        QFETCH(QString, dossier);
        QFETCH(QString, adulte);
        const Recherche r = rechercher(programme, dossier);
        QCOMPARE(r.adulte, adulte);
        QCOMPARE(r.contenu, programme);  // always looked for after the adult's
    }

    // ---- The list ----
    void liste()
    {
        const QList<Enregistrement> l = listerEnregistrements(k_donnees);
        QSet<QString> noms;
        for (const Enregistrement& e : l) {
            // Duplicates are caught while the set is being filled, so a failure names the first
            // repeated recording.
            QVERIFY2(!noms.contains(e.nom), qPrintable(e.nom));  // each file once
            noms.insert(e.nom);
            QVERIFY(!e.texte.isEmpty());
            // Every one of them is a recording the content has.
            QVERIFY2(QFile::exists(cheminHote(fichierSonEntier(versCp1252(e.nom)))) ||
                         QFile::exists(k_donnees + QStringLiteral("/sons/") + e.nom + QStringLiteral(".mp3")),
                     qPrintable(e.nom));
        }
        // These names are confirmed before the result of trouver is dereferenced below for super
        // and ou.
        for (const char* n : {"super", "clique", "faute", "p001", "p140", "ou"})
            QVERIFY2(noms.contains(QLatin1String(n)), n);
        // Sounds that must stay out of the list offered to the adult.
        for (const char* n : {"manege", "click0"}) QVERIFY2(!noms.contains(QLatin1String(n)), n);
        QCOMPARE(trouver(l, QStringLiteral("super"))->texte, QStringLiteral("Super !"));
        QCOMPARE(trouver(l, QStringLiteral("super"))->groupe, Groupe::encouragements);
        QCOMPARE(trouver(l, QStringLiteral("ou"))->groupe, Groupe::syllabes);  // its first category
        // The gap of a sentence is written as a run of five underscores, the mark placeDuTrou is
        // tested with further down.
        QVERIFY(trouver(l, QStringLiteral("p007"))->texte.contains(QStringLiteral("_____")));
        // In group order.
        for (qsizetype i = 1; i < l.size(); ++i) QVERIFY(l[i - 1].groupe <= l[i].groupe);
    }

    // ---- Made like the built ones ----
    void fabrique_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<double>("voix_db");
        QTest::newRow("praise, quiet") << "super" << -38.0;
        QTest::newRow("instruction, loud") << "clique" << -18.0;
        QTest::newRow("word") << "ou" << -30.0;
        // The hardest of the synthetic cases: the voice stands only 10 dB above the -50 dBFS noise
        // that fabrique mixes in.
        QTest::newRow("closing remark, near the noise") << "tbien" << -40.0;
        // -120 is a switch here and not a level: at or below -100 the test takes the built MP3 of
        // that name instead of calling parole.
        QTest::newRow("built, no noise at all") << "ou" << -120.0;
        QTest::newRow("built praise, no noise at all") << "super" << -120.0;
    }
    void fabrique()
    {
        QFETCH(QString, nom);
        QFETCH(double, voix_db);
        const QList<Enregistrement> l = listerEnregistrements(k_donnees);
        // Without noise: the built recording itself, a steady vowel between digital silences,
        // as a file cleaned elsewhere has it.
        const Echantillons brut = voix_db > -100
                                      ? parole(-50, voix_db)
                                      : lireMp3(k_donnees + QStringLiteral("/sons/") + nom + QStringLiteral(".mp3"));
        QVERIFY(!brut.empty());
        // The result is decoded again before it is measured, so the limits are checked on what a
        // player would hear after encoding and not on the samples handed to the encoder.
        const QByteArray mp3 = fabriquerVoix(pcm(brut), *trouver(l, nom));
        const Echantillons s = decoderMp3(mp3, "essai").echantillons;
        const Mesure m = mesurer(s, k_f);
        QVERIFY2(m.tete_ms <= k_teteMaxMs, qPrintable(QString::number(m.tete_ms)));
        // The pause required at the end depends on the recording's name, so the same voice can get
        // a different tail for another entry.
        QVERIFY2(m.queue_ms >= pauseApres(nom), qPrintable(QString::number(m.queue_ms)));
        QVERIFY2(std::abs(m.niveau_db - k_niveauParole) <= k_ecartParole, qPrintable(QString::number(m.niveau_db)));
        QCOMPARE(m.ecretes, 0);
        // The peak is read after a lossy encoding, which can push it slightly over the limit; half
        // a decibel is allowed for that.
        QVERIFY(m.crete_db <= k_creteMax + 0.5);
        // The room's second of noise is gone: what is left is the voice and its pause.
        QVERIFY2(m.duree_s < 1.5 + pauseApres(nom) / 1000.0, qPrintable(QString::number(m.duree_s)));
    }

    void mauvaiseVoix_data()
    {
        QTest::addColumn<double>("bruit_db");
        QTest::addColumn<double>("voix_db");
        QTest::addColumn<QString>("message");
        // A voice at -120 dBFS has an amplitude far below one sample step, so only the noise is
        // left in the sound.
        QTest::newRow("silent") << -70.0 << -120.0 << "silencieux";
        // Same absence of voice in a much louder room: the noise level alone must not pass for
        // speech.
        QTest::newRow("only the room") << -45.0 << -120.0 << "silencieux";
        QTest::newRow("clipped") << -50.0 << 3.0 << "trop fort";
    }
    void mauvaiseVoix()
    {
        QFETCH(double, bruit_db);
        QFETCH(double, voix_db);
        QFETCH(QString, message);
        const Enregistrement e{QStringLiteral("super"), Groupe::encouragements, QStringLiteral("Super !")};
        try {
            preparerVoix(pcm(parole(bruit_db, voix_db)), e);
            // QFAIL returns from the test and throws nothing, so it cannot end up in the catch
            // below.
            QFAIL("accepted");
        } catch (const KimErreur& x) {
            // Only a fragment of the French message is compared, enough to tell the two refusals
            // apart; the rest of the wording can change freely.
            QVERIFY2(x.message().contains(message), qPrintable(x.message()));
        }
    }

    void trou_data()
    {
        QTest::addColumn<QString>("texte");
        // Used as a yes or no: any value but 0 gives the same two pauses, and 0 an empty list.
        QTest::addColumn<int>("pauses");
        QTest::addColumn<int>("attendu_debut");
        QTest::addColumn<int>("attendu_fin");
        // Pauses at 100-200 and 400-700 in a sound of 1000 samples.
        QTest::newRow("gap first") << "_____ est dans le jardin." << 2 << 0 << 0;
        // An empty range at the very end: when the gap closes the sentence, neither of the pauses
        // inside it is taken.
        QTest::newRow("gap last") << "Le chat mange la _____." << 2 << 1000 << 1000;
        // The second pause lasts 300 samples against 100 for the first, so its whole range is
        // expected.
        QTest::newRow("longest pause") << "Le _____ dort." << 2 << 400 << 700;
        // The gap comes after 8 of the text's 20 characters, and 2 of its 5 words, so an empty
        // range is expected at 400 of 1000.
        QTest::newRow("no pause: by the text") << "Le chat _____ le lit" << 0 << 400 << 400;
    }
    void trou()
    {
        QFETCH(QString, texte);
        QFETCH(int, pauses);
        QFETCH(int, attendu_debut);
        QFETCH(int, attendu_fin);
        std::vector<Plage> p;
        if (pauses) p = {{100, 200}, {400, 700}};
        QCOMPARE(placeDuTrou(texte, p, 1000), (Plage{size_t(attendu_debut), size_t(attendu_fin)}));
    }

    // A sentence read with a pause at its gap gets the soft tone there.
    void phraseAvecTon()
    {
        const Enregistrement phrase{QStringLiteral("p001"), Groupe::phrases, QStringLiteral("Le chat _____ du lait.")};
        const Enregistrement mot{QStringLiteral("ou"), Groupe::mots, QStringLiteral("ou")};
        // The same sound goes through twice, with a 500 ms pause after the second syllable. Only
        // the entry differs, a sentence with a gap or a plain word, so any difference in the
        // results comes from it.
        const Echantillons avec = preparerVoix(pcm(parole(-50, -30, 1000, 500)), phrase);
        const Echantillons sans = preparerVoix(pcm(parole(-50, -30, 1000, 500)), mot);
        // The runs of true silence inside the sound (start, length), of 80 ms or more.
        auto silences = [](const Echantillons& e) {
            std::vector<std::pair<size_t, size_t>> r;
            size_t debut = 0;
            for (size_t i = 1; i <= e.size(); ++i) {
                const bool zero = i < e.size() && e[i] == 0;
                // The start moves only when a zero follows a non-zero sample. Silence at the head
                // of the sound therefore leaves debut at 0 and is left out by the test on debut
                // below.
                if (zero && e[i - 1] != 0) debut = i;
                // A run counts when a non-zero sample ends it, so the silence at the tail is left
                // out as well. An empty sound never enters the loop.
                if (!zero && i > 0 && e[i - 1] == 0 && i < e.size() && debut > 0 &&
                    i - debut >= size_t(k_f) * 80 / 1000)
                    r.emplace_back(debut, i - debut);
            }
            return r;
        };
        // Without the tone the pause is one long silence; with it, the tone between two short ones.
        const auto s = silences(sans), a = silences(avec);
        QVERIFY(std::any_of(s.begin(), s.end(), [](auto p) { return p.second > size_t(k_f) * 300 / 1000; }));
        QVERIFY(std::none_of(a.begin(), a.end(), [](auto p) { return p.second > size_t(k_f) * 200 / 1000; }));
        // Exactly two runs, which also makes it valid to index a[0] and a[1] just below.
        QCOMPARE(a.size(), size_t(2));
        // The tone fills the space from the end of the first silence to the start of the second;
        // it should last 350 ms, give or take 10.
        const size_t debut = a[0].first + a[0].second, fin = a[1].first;
        QVERIFY2(std::abs(double(fin - debut) / k_f - 0.35) < 0.01,
                 qPrintable(QString::number(double(fin - debut) / k_f)));
        double p = 0;
        for (size_t k = debut; k < fin; ++k) p += double(avec[k]) * avec[k];
        // Mean square relative to full scale, in decibels: a steady RMS of 1036 would read as
        // about -30 dBFS.
        const double db = 10 * std::log10(p / double(fin - debut) / (32768.0 * 32768.0));
        QVERIFY2(std::abs(db - k_niveauTrou) < 3, qPrintable(QString::number(db)));
        // The added tone must not shift the level of the speech around it.
        QVERIFY(std::abs(mesurer(avec, k_f).niveau_db - k_niveauParole) <= k_ecartParole);
    }

    // ---- Import: one file at a time into a voice that already has "super" and "faux" ----
    void importer_data()
    {
        QTest::addColumn<QString>("fichier");
        // A fourth kind, muet, is a well-formed WAV holding one second of zeros.
        QTest::addColumn<QString>("sorte");  // wav, mp3, abime
        QTest::addColumn<QString>("issue");  // importe, inconnu, refuse
        QTest::newRow("WAV") << "Super.wav"
                             << "wav"
                             << "importe";
        QTest::newRow("MP3") << "genial.mp3"
                             << "mp3"
                             << "importe";
        QTest::newRow("a sentence") << "p012.wav"
                                    << "wav"
                                    << "importe";
        QTest::newRow("unknown name") << "bonjour.wav"
                                      << "wav"
                                      << "inconnu";
        // The bytes are a valid WAV; the extension alone makes the file unknown.
        QTest::newRow("not a sound's extension") << "super.txt"
                                                 << "wav"
                                                 << "inconnu";
        QTest::newRow("a name with a way out") << "..super.wav"
                                               << "wav"
                                               << "inconnu";
        // The three refused rows aim at faux, the name already recorded, to show that a bad file
        // does not destroy a good one.
        QTest::newRow("damaged WAV") << "faux.wav"
                                     << "abime"
                                     << "refuse";
        QTest::newRow("damaged MP3") << "faux.mp3"
                                     << "abime"
                                     << "refuse";
        QTest::newRow("silent") << "faux.wav"
                                << "muet"
                                << "refuse";
    }
    void importer()
    {
        QFETCH(QString, fichier);
        QFETCH(QString, sorte);
        QFETCH(QString, issue);
        QTemporaryDir d;
        const QString source = d.filePath(QStringLiteral("source"));
        QDir().mkpath(source);
        // A folder of its own for each row, so no row sees the recordings of another and the
        // default folder is not touched.
        const VoixAdulte voix(d.filePath(QStringLiteral("voix")));
        const QList<Enregistrement> l = listerEnregistrements(k_donnees);
        const QByteArray ancien = fabriquerVoix(pcm(parole(-60, -20)), *trouver(l, QStringLiteral("faux")));
        // The voice holds this one recording before the import; its bytes are compared at the end.
        voix.garder(QStringLiteral("faux"), ancien);
        QByteArray octets;
        const Echantillons s = parole(-55, -30);
        // The last branch makes the damaged file: a 21-byte stub of a WAV header, then 300 filler
        // bytes. The length is given because the zeros inside the literal would otherwise end it
        // early. The same bytes serve under both .wav and .mp3.
        if (sorte == QLatin1String("wav")) octets = wav(s);
        else if (sorte == QLatin1String("mp3")) octets = encoderMp3(s, k_f);
        else if (sorte == QLatin1String("muet")) octets = wav(Echantillons(k_f, 0));
        else octets = QByteArray("RIFF\x10\0\0\0WAVEfmt \x02\0\0\0\x01", 21) + QByteArray(300, '\x7f');
        ecrire(source + QLatin1Char('/') + fichier, octets);

        const BilanImport b = importerVoix(source, l, voix);
        // The single file must land in exactly one of the three lists, neither lost nor counted
        // twice.
        QCOMPARE(b.importes.size() + b.inconnus.size() + b.refuses.size(), 1);
        QCOMPARE(b.complet(), issue == QLatin1String("importe"));
        QVERIFY(!b.message().isEmpty());
        if (issue == QLatin1String("importe")) {
            // The stored name is the file's without extension, in lower case: Super.wav becomes
            // super.
            const QString nom = QFileInfo(fichier).completeBaseName().toLower();
            QCOMPARE(b.importes, QStringList{nom});
            const Mesure m = mesurer(lireMp3(voix.chemin(nom)), k_f);
            QVERIFY(m.tete_ms <= k_teteMaxMs);
            QVERIFY(std::abs(m.niveau_db - k_niveauParole) <= k_ecartParole);
        } else if (issue == QLatin1String("inconnu")) {
            // An unknown file is reported by its full name, extension included, so the adult can
            // find it.
            QCOMPARE(b.inconnus, QStringList{fichier});
            QVERIFY2(b.message().contains(fichier), qPrintable(b.message()));
        } else {
            // value(0) gives an empty string when the list is empty, so a missing refusal fails
            // the check instead of stopping the program.
            QVERIFY2(b.refuses.value(0).startsWith(fichier), qPrintable(b.refuses.value(0)));
        }
        // Nothing else was written, and the old recording of "faux" is kept unless replaced.
        QStringList attendus{QStringLiteral("faux")};
        if (issue == QLatin1String("importe")) attendus << b.importes;
        attendus.removeDuplicates();
        // Sorted because noms is expected in alphabetical order.
        attendus.sort();
        QCOMPARE(voix.noms(), attendus);
        QFile f(voix.chemin(QStringLiteral("faux")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Compared byte for byte: no row imports faux successfully, so the old file must be
        // untouched in all of them.
        QCOMPARE(f.readAll(), ancien);
    }

    // ---- The command line ----
    void ligne()
    {
        QTemporaryDir d;
        QDir::setCurrent(d.path());  // relative paths are the caller's
        QDir().mkpath(QStringLiteral("envoi"));
        ecrire(QStringLiteral("envoi/super.wav"), wav(parole(-55, -30)));
        ecrire(QStringLiteral("envoi/ou.mp3"), encoderMp3(parole(-55, -25), k_f));
        // -1 says that the arguments hold no voice command, so it is distinct from the results of
        // a command that ran.
        QCOMPARE(executerLigneVoix({QStringLiteral("kimbalo"), QStringLiteral("--plein-ecran")}), -1);
        // The option without its folder is a usage error, 2, as opposed to 1 for a command that
        // ran without full success.
        QCOMPARE(executerLigneVoix({QStringLiteral("kimbalo"), QStringLiteral("--importer-voix")}), 2);
        QCOMPARE(
            executerLigneVoix({QStringLiteral("kimbalo"), QStringLiteral("--importer-voix"), QStringLiteral("envoi")}),
            0);
        const VoixAdulte voix;
        // Confirms that the default folder follows XDG_DATA_HOME before the loop at the end
        // deletes from it.
        QVERIFY(voix.dossier().startsWith(m_tmp.path()));
        QCOMPARE(voix.noms(), (QStringList{QStringLiteral("ou"), QStringLiteral("super")}));
        QCOMPARE(executerLigneVoix(
                     {QStringLiteral("kimbalo"), QStringLiteral("--exporter-voix"), QStringLiteral("sauvegarde")}),
                 0);
        // The export gives .mp3 for both, although super came in as a WAV.
        QCOMPARE(QDir(QStringLiteral("sauvegarde")).entryList(QDir::Files),
                 (QStringList{QStringLiteral("ou.mp3"), QStringLiteral("super.mp3")}));
        // An unknown name is listed and skipped: not a complete success.
        ecrire(QStringLiteral("envoi/inconnu.wav"), wav(parole(-55, -30)));
        QCOMPARE(
            executerLigneVoix({QStringLiteral("kimbalo"), QStringLiteral("--importer-voix"), QStringLiteral("envoi")}),
            1);
        QCOMPARE(
            executerLigneVoix({QStringLiteral("kimbalo"), QStringLiteral("--importer-voix"), QStringLiteral("absent")}),
            1);
        // A folder that cannot be written: a file stands where it should be.
        ecrire(QStringLiteral("fichier"), "x");
        QCOMPARE(executerLigneVoix(
                     {QStringLiteral("kimbalo"), QStringLiteral("--exporter-voix"), QStringLiteral("fichier/sous")}),
                 1);
        // The list of names is taken once, before the first deletion, so removing files does not
        // disturb the loop. Emptying the folder matters because it outlives this test.
        for (const QString& n : voix.noms()) voix.supprimer(n);
        QVERIFY(voix.noms().isEmpty());
    }

    // No microphone: told in French, nothing left open.
    void sansMicro()
    {
        Capture c;
        try {
            c.commencer(QStringLiteral("un micro débranché"), 1);
            QFAIL("opened");
        } catch (const KimErreur& e) {
            QVERIFY2(e.message().startsWith(QStringLiteral("Aucun micro")), qPrintable(e.message()));
        }
        // A failed start must leave the object idle and without samples, as if it had not been
        // called.
        QVERIFY(!c.enCours());
        QVERIFY(c.echantillons().empty());
    }

    // ---- The board is silent and waits while the window is open ----
    void tableauEnPause()
    {
        Banc b;
        Tprincipale& w = b.eleves();
        // A QPointer goes back to null when the dialog is destroyed, which is how the end of the
        // test sees that it was freed.
        QPointer<QDialog> ouverte;
        w.brancherVoix([&](QWidget* parent) {
            ouverte = new QDialog(parent);
            return ouverte.data();
        });
        QVERIFY(w.Voix1 && w.PopupMenu1->actions().contains(w.Voix1));
        // The call returns with the dialog still open, so the window does not block the code that
        // opened it; the checks below depend on that.
        w.Voix1->trigger();
        QVERIFY(ouverte && ouverte->isVisible());
        QVERIFY(w.parole().occupee());
        // A pupil chosen meanwhile (or any tick) waits for the window to close.
        QCOMPARE(w.parole().demander(Entree::controle, [&w] { return w.elev0Click(); }), Sort::differe);
        // Lets the event loop run, so a deferred click that wrongly went ahead would have time to
        // play its sound.
        QTest::qWait(50);
        QVERIFY(b.lecteur.joues.isEmpty());
        ouverte->accept();
        // Closing the window releases the waiting click, whose sound is played once.
        QTRY_COMPARE(b.lecteur.joues, QList<QByteArray>{"sons\\choiexe.mp3"});
        QTRY_VERIFY(!ouverte);  // freed once closed
    }

    // ---- Recorded through SDL (the disk driver reads the microphone from a file), kept, played ----
    void enregistrerEtJouer()
    {
        QTemporaryDir d;
        const Echantillons micro = parole(-50, -36);
        const QString entree = d.filePath(QStringLiteral("micro.raw"));
        // Bare samples without a header, since the disk driver reads the file as the microphone's
        // own stream.
        ecrire(entree, QByteArray(reinterpret_cast<const char*>(micro.data()), qsizetype(micro.size() * 2)));
        // SDL picks its driver when audio is initialised, so these variables must be set before
        // the player and the window exist.
        qputenv("SDL_AUDIODRIVER", "disk");
        qputenv("SDL_DISKAUDIOFILEIN", QFile::encodeName(entree));
        qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(d.filePath(QStringLiteral("sortie.raw"))));
        qputenv("SDL_DISKAUDIODELAY", "0");  // the file is read as fast as it comes
        // The players are given no content folder, only names such as sons\super.mp3, so the
        // working directory has to be the content's.
        QDir::setCurrent(k_donnees);
        const QString dossier = d.filePath(QStringLiteral("voix"));
        {
            // The inner block destroys the window and this player before the driver is changed for
            // the second half. The window goes first, being declared last, as it refers to the
            // player.
            LecteurSdl lecteur;
            lecteur.voixAdulte = dossier;
            FenetreVoix f(lecteur, k_donnees);
            f.pasDecompteMs = 1;
            QVERIFY(f.selectionner(QStringLiteral("super")));
            f.enregistrer();
            // The recording starts only after the countdown, so the test waits for it instead of
            // checking at once.
            QTRY_VERIFY_WITH_TIMEOUT(f.enregistre(), 5000);
            // The longest recording reached (the file then gives silence): it stops by itself.
            QTRY_VERIFY_WITH_TIMEOUT(!f.enregistre(), 20000);
            f.garder();
            QVERIFY2(QFile::exists(dossier + QStringLiteral("/super.mp3")), qPrintable(f.etat()));
            f.accept();
        }
        const Mesure m = mesurer(lireMp3(dossier + QStringLiteral("/super.mp3")), k_f);
        qInfo("gardé : tête %.1f ms, queue %.0f ms, voix %.2f s, niveau %.2f dBFS, crête %.2f dBFS", m.tete_ms,
              m.queue_ms, m.voix_s, m.niveau_db, m.crete_db);
        QVERIFY2(m.tete_ms <= k_teteMaxMs, qPrintable(QString::number(m.tete_ms)));
        QVERIFY2(m.queue_ms >= pauseApres(QStringLiteral("super")), qPrintable(QString::number(m.queue_ms)));
        QVERIFY2(std::abs(m.niveau_db - k_niveauParole) <= k_ecartParole, qPrintable(QString::number(m.niveau_db)));
        QCOMPARE(m.ecretes, 0);

        // The player takes it before the content's; a damaged one is told once and skipped.
        qputenv("SDL_AUDIODRIVER", "dummy");
        qputenv("KIMBALO_ECHELLE_TEMPS", "0.05");
        const QString j = d.filePath(QStringLiteral("journal"));
        qputenv("KIMBALO_JOURNAL_SONS", QFile::encodeName(j));
        // Runs on every way out, a failed check included, so the variables do not reach a later
        // test. Declared before the player, it acts after the player is gone.
        const auto retablir = qScopeGuard([] {
            qunsetenv("KIMBALO_JOURNAL_SONS");
            qunsetenv("KIMBALO_ECHELLE_TEMPS");
        });
        LecteurSdl lecteur;
        lecteur.voixAdulte = dossier;
        QStringList messages;
        lecteur.surVoixAbimee = [&](const QString& m) { messages << m; };
        // Five plays in order: super from the adult, genial with no adult's file, genial twice
        // with a damaged one, then super once the adult's is deleted. The expected log below
        // follows the same order.
        jouerJusquAuBout(lecteur, "sons\\super.mp3");
        jouerJusquAuBout(lecteur, "sons\\genial.mp3");
        ecrire(dossier + QStringLiteral("/genial.mp3"), "pas un mp3");
        jouerJusquAuBout(lecteur, "sons\\genial.mp3");
        jouerJusquAuBout(lecteur, "sons\\genial.mp3");
        VoixAdulte(dossier).supprimer(QStringLiteral("super"));
        jouerJusquAuBout(lecteur, "sons\\super.mp3");
        // The adult's file is logged by its absolute path and the content's by the program's own
        // name, which is how the log tells them apart.
        const QString adulte = QFileInfo(dossier + QStringLiteral("/super.mp3")).absoluteFilePath();
        QCOMPARE(journal(j),
                 (QStringList{adulte, QStringLiteral("sons\\genial.mp3"), QStringLiteral("sons\\genial.mp3"),
                              QStringLiteral("sons\\genial.mp3"), QStringLiteral("sons\\super.mp3")}));
        // The damaged file was met twice but reported once.
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages[0].contains(QStringLiteral("genial.mp3")), qPrintable(messages[0]));
    }
};

// Supplies main with the application object the windows need; the moc file has to follow because
// the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestVoix)
#include "test_voix.moc"
