// SPDX-License-Identifier: GPL-3.0-or-later
// Whole walks on the real window over the real content (build/data): what a
// child sees and hears through an exercise of each category, and damaged
// content met on the way. What the lesson files hold is read here again, by the
// test's own reading of their records, and the pictures on the board are told
// by their pixels against the picture files.
#include "commun.h"
#include "sound/lecteursdl.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>

namespace {
const QString k_donnees = QStringLiteral(KIMBALO_DATA);
const QList<QByteArray> k_eloges = {"sons\\ocbien.mp3", "sons\\super.mp3", "sons\\genial.mp3", "sons\\cjuste.mp3"};
const QList<QByteArray> k_corrections = {"sons\\faux.mp3", "sons\\trompe.mp3", "sons\\passa.mp3", "sons\\recomm.mp3"};

// Record n of a lesson file of `taille`-byte records: a length byte, then the text.
QByteArray record(const QString& fichier, int taille, int n)
{
    QFile f(fichier);
    if (!f.open(QIODevice::ReadOnly) || !f.seek(qint64(n) * taille)) return {};
    const QByteArray r = f.read(taille);
    return r.isEmpty() ? QByteArray() : r.mid(1, quint8(r[0]));
}

// Sentence number (1 to 250) to recording number (1 to 140).
int enregistrement(int s)
{
    static const int table[][3] = {{1, 90, 1},     {91, 95, 16},    {96, 100, 41},  {101, 150, 91},  {151, 155, 76},
                                   {156, 160, 56}, {161, 165, 16},  {166, 170, 36}, {171, 175, 61},  {176, 180, 41},
                                   {181, 185, 6},  {186, 190, 1},   {191, 195, 71}, {196, 200, 46},  {201, 205, 21},
                                   {206, 210, 91}, {211, 215, 66},  {216, 220, 1},  {221, 225, 101}, {226, 230, 51},
                                   {231, 235, 86}, {236, 240, 136}, {241, 245, 31}, {246, 250, 6}};
    for (const auto& t : table)
        if (s >= t[0] && s <= t[1]) return t[2] + s - t[0];
    return 0;
}

// How many pixels of two pictures of one size differ by more than a small tolerance.
int ecart(const QImage& a, const QImage& b)
{
    if (a.size() != b.size()) return a.width() * a.height();
    int n = 0;
    for (int y = 0; y < a.height(); ++y) {
        const QRgb* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const QRgb* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            if (qAbs(qRed(p[x]) - qRed(q[x])) > 40 || qAbs(qGreen(p[x]) - qGreen(q[x])) > 40 ||
                qAbs(qBlue(p[x]) - qBlue(q[x])) > 40)
                ++n;
    }
    return n;
}

// One exercise of the real content as the test reads it: its ten records, their
// pictures in both scripts, and what the prompt of each item may say.
struct Lecon
{
    int categorie, exercice;
    QList<QByteArray> recs;
    QList<QImage> images[2];           // [0] default script, [1] handwriting
    QList<QList<QByteArray>> dits;     // the recordings each item's prompt may end with
    QList<QList<QByteArray>> phrases;  // category 5: the item's five sentences

    Lecon(int c, int e) : categorie(c), exercice(e)
    {
        for (int i = 0; i < 10; ++i) {
            const QByteArray t =
                record(k_donnees + QStringLiteral("/donnees/repere%1.lec").arg(c), TailleMot, (e - 1) * 10 + i);
            recs << t;
            const QString nom = depuisCp1252(c == 4 && t == "eau" ? QByteArray("eau2") : t);
            for (int s = 0; s < 2; ++s) {
                const QString f =
                    k_donnees + QStringLiteral("/images/%1/%2.bmp")
                                    .arg(s ? QStringLiteral("manuelle") : QStringLiteral("anglaise"), nom);
                QImage img(f);
                if (img.isNull()) qFatal("%s : image illisible", qPrintable(f));
                images[s] << img.convertToFormat(QImage::Format_RGB32);
            }
            QList<QByteArray> d, p;
            if (c < 5) {
                const QByteArray mot = (t.startsWith("minu") || t.startsWith("maju")) && t.size() == 5 ? t.mid(4) : t;
                d << "sons\\" + mot.toLower() + ".mp3";
            } else {
                for (int v = 0; v < 5; ++v) {
                    const int s = (e - 1) * 50 + i * 5 + v + 1;
                    d << "sons\\p" + QByteArray::number(enregistrement(s)).rightJustified(3, '0') + ".mp3";
                    p << record(k_donnees + QStringLiteral("/donnees/phrases.lec"), TaillePhrase, s - 1);
                }
            }
            dits << d;
            phrases << p;
        }
    }

    // The item whose picture a box shows, in script `s` (-1: none of them).
    int item(const QImage& vu, int s) const
    {
        int meilleur = -1, min = vu.width() * vu.height() / 100 + 1;  // at most 1 % of the pixels apart
        for (int i = 0; i < 10; ++i)
            if (const int n = ecart(vu, images[s][i]); n < min) min = n, meilleur = i;
        return meilleur;
    }
};

// The real window over the real content, its voice ending each recording at once.
struct BancReel
{
    LecteurEnregistreur lecteur;
    HasardScripte hasard;
    QStringList erreurs;
    QString ancienDossier = QDir::currentPath();
    Rapporteur ancienRapporteur;
    std::unique_ptr<Tprincipale> p;

    explicit BancReel(const QString& dossier = k_donnees)
    {
        QDir::setCurrent(dossier);
        ancienRapporteur = installerRapporteur([this](const QString& m) { erreurs << m; });
    }
    ~BancReel()
    {
        p.reset();
        installerRapporteur(ancienRapporteur);
        QDir::setCurrent(ancienDossier);
    }
    Tprincipale& eleves()
    {
        p = std::make_unique<Tprincipale>(lecteur, hasard);
        p->show();
        p->premier = false;
        p->Timer1Timer();
        lecteur.joues.clear();
        return *p;
    }
};
}  // namespace

class TestCategories : public QObject
{
    Q_OBJECT
private slots:
    // One whole exercise: for every item the three boxes show pictures of the
    // exercise, in the chosen script, at the category's place and width; the
    // picture of the item the prompt names is the right one, and the drawing
    // rules hold; item 3 is first answered with one wrong picture, item 6 with
    // two, item 8 with the same wrong picture twice: each wrong answer is a
    // correction that changes nothing on the board, each right one a praise
    // and the next item's prompt, its mark in the colour of its tries, the
    // later marks hidden; the sentences stand under the pictures in the
    // sentence category only; after the tenth come the closing words and the
    // pupils, marks hidden.
    void categories_data()
    {
        QTest::addColumn<int>("categorie");
        QTest::addColumn<int>("exercice");
        QTest::addColumn<bool>("manuelle");
        QTest::newRow("lettres 8") << 0 << 8 << false;
        QTest::newRow("syllabes 1, manuelle") << 1 << 1 << true;
        QTest::newRow("petits mots 7") << 2 << 7 << false;
        QTest::newRow("mots (I) 10") << 3 << 10 << false;
        QTest::newRow("mots (II) 4, manuelle") << 4 << 4 << true;
        QTest::newRow("phrases 3") << 5 << 3 << false;
    }
    void categories()
    {
        QFETCH(int, categorie);
        QFETCH(int, exercice);
        QFETCH(bool, manuelle);
        const Lecon lecon(categorie, exercice);
        BancReel b;
        Tprincipale& w = b.eleves();
        if (manuelle) {
            const QImage coin = w.imglet->grab().toImage();
            Banc::cliquer(w.imglet);
            QVERIFY2(w.imglet->grab().toImage() != coin, "le bouton d'écriture ne change pas d'image");
        }
        const int script = manuelle ? 1 : 0;
        Banc::cliquer(w.eleves()[size_t(categorie)]);
        QCOMPARE(b.lecteur.joues, QList<QByteArray>{"sons\\choiexe.mp3"});
        for (KimImage* e : w.eleves()) QVERIFY(e->isHidden());
        b.lecteur.joues.clear();
        Banc::cliquer(w.exercices()[size_t(exercice - 1)]);

        const bool large = categorie == 3 || categorie == 4;
        const int largeur = large ? 154 : 104;
        const QList<int> gauches = large ? QList<int>{82, 318, 554} : QList<int>{120, 344, 568};
        const QByteArray consigne = categorie == 5 ? "sons\\choisim.mp3" : "sons\\clique.mp3";
        QList<QByteArray> entendu = b.lecteur.joues;  // what set this item off: [praise,] instruction, item
        int ancien = -1, fautes = 0;
        for (int item = 1; item <= 10; ++item) {
            const QString ou = QStringLiteral("item %1").arg(item);
            // The board of this item.
            QCOMPARE(entendu.size(), item == 1 ? 2 : 3);
            if (item > 1) QVERIFY2(k_eloges.contains(entendu[0]), entendu[0].constData());
            QCOMPARE(entendu[entendu.size() - 2], consigne);
            const QByteArray dit = entendu.last().toLower();  // the content folder is read blind to case
            std::array<int, 3> vus{};
            for (int k = 0; k < 3; ++k) {
                KimImage* m = w.mots()[size_t(k)];
                QVERIFY(m->isVisible());
                QCOMPARE(m->geometry(), QRect(gauches[k], 191, largeur, 54));
                const QImage vu = m->grab().toImage().convertToFormat(QImage::Format_RGB32);
                vus[size_t(k)] = lecon.item(vu, script);
                QVERIFY2(vus[size_t(k)] >= 0, qPrintable(ou + QStringLiteral(", case %1 : aucune image de l'exercice "
                                                                             "dans l'écriture choisie")
                                                                  .arg(k + 1)));
            }
            // The boxes showing an item whose prompt is what was said.
            QList<int> bonnes;
            for (int k = 0; k < 3; ++k)
                if (lecon.dits[vus[size_t(k)]].contains(dit)) bonnes << k;
            QVERIFY2(!bonnes.isEmpty(),
                     qPrintable(ou + QStringLiteral(" : « %1 » n'est dans aucune case").arg(QString::fromLatin1(dit))));
            // Two items may share a recording (a small and a capital letter).
            const int bonne = bonnes.size() == 1 ? bonnes[0] : w.exercice().bonne();
            QVERIFY(bonnes.contains(bonne));
            const int t = vus[size_t(bonne)];
            // The drawing rules: never the item asked just before; the others never
            // the item itself, nor, in the exercises of look-alikes, its look-alikes.
            QVERIFY2(t != ancien, qPrintable(ou));
            QSet<int> interdits;
            if (categorie == 0 && exercice == 7) interdits = {t + 5};
            if (categorie == 0 && exercice >= 8) interdits = {t - 1, t + 1};
            if (categorie == 1 && exercice == 1) {
                if (t == 3 || t == 5 || t == 7) interdits = QSet<int>{3, 5, 7} - QSet<int>{t};
                if (t == 1 || t == 9) interdits = {10 - t};
            }
            if (categorie == 1 && exercice == 2 && (t == 2 || t == 3)) interdits = {5 - t};
            for (int k = 0; k < 3; ++k)
                if (k != bonne) {
                    QVERIFY2(vus[size_t(k)] != t, qPrintable(ou));
                    QVERIFY2(!interdits.contains(vus[size_t(k)]), qPrintable(ou));
                }
            // The sentence, one of the item's five, under the pictures.
            if (categorie == 5) {
                const int v = int(lecon.dits[t].indexOf(dit));
                QVERIFY(w.Label2->isVisible());
                QCOMPARE(w.Label2->caption(), depuisCp1252(lecon.phrases[t][v]));
                QVERIFY(w.Label2->y() >= 191 + 54);
            } else {
                QVERIFY(w.Label2->isHidden());
            }
            for (int k = item - 1; k < 10; ++k) QVERIFY2(w.notes()[size_t(k)]->isHidden(), qPrintable(ou));

            // Wrong answers first on items 3, 6 and 8.
            QList<int> fausses;
            for (int k = 0; k < 3; ++k)
                if (!bonnes.contains(k)) fausses << k;
            QList<int> essais;
            if (item == 3) essais = fausses.mid(0, 1);
            if (item == 6) essais = fausses.mid(0, 2);
            if (item == 8) essais = QList<int>(2, fausses.value(0, -1));
            essais.removeAll(-1);
            for (int k : essais) {
                b.lecteur.joues.clear();
                Banc::cliquer(w.mots()[size_t(k)]);
                QCOMPARE(b.lecteur.joues.size(), 1);
                QVERIFY2(k_corrections.contains(b.lecteur.joues[0]), b.lecteur.joues[0].constData());
                for (int j = 0; j < 3; ++j)
                    QCOMPARE(
                        lecon.item(w.mots()[size_t(j)]->grab().toImage().convertToFormat(QImage::Format_RGB32), script),
                        vus[size_t(j)]);
                QVERIFY(w.notes()[size_t(item - 1)]->isHidden());
            }
            fautes += int(essais.size());
            b.lecteur.joues.clear();
            Banc::cliquer(w.mots()[size_t(bonne)]);
            entendu = b.lecteur.joues;
            ancien = t;
            if (item < 10) {
                KimImage* marque = w.notes()[size_t(item - 1)];
                QVERIFY(marque->isVisible());
                const QString attendue = essais.isEmpty()     ? QStringLiteral("vert")
                                         : essais.size() == 1 ? QStringLiteral("jaune")
                                                              : QStringLiteral("rouge");
                QCOMPARE(teinte(marque), attendue);
            }
        }
        // The closing words, graded by the wrong answers (five, or four when two
        // items shared a recording), then the pupils.
        QVERIFY(fautes >= 3 && fautes <= 5);
        QCOMPARE(entendu.size(), 4);
        QVERIFY(k_eloges.contains(entendu[0]));
        QCOMPARE(entendu.mid(1), (QList<QByteArray>{"sons\\finexe.mp3", "sons\\cbien.mp3", "sons\\eleve.mp3"}));
        for (KimImage* e : w.eleves()) QVERIFY(e->isVisible());
        for (KimImage* n : w.notes()) QVERIFY(n->isHidden());
        for (KimImage* m : w.mots()) QVERIFY(m->isHidden());
        QCOMPARE(w.Label1->caption(), k_legendeEleves);
        QVERIFY2(b.erreurs.isEmpty(), qPrintable(b.erreurs.join('\n')));
    }

    // Damaged content, met where the child meets it: the adult is told once,
    // naming the file, and the board goes on: the flag says « fin » and shows
    // the pause, the stop sign closes the window. The real player on SDL's
    // silent driver, the recordings at a twentieth of their length, so that an
    // empty recording fails as it does in the program.
    void contenu_abime_data()
    {
        QTest::addColumn<QString>("cas");
        QTest::addColumn<QStringList>("avant");  // controls clicked before the one that meets the damage
        QTest::addColumn<QString>("clic");
        QTest::addColumn<QString>("nomme");  // what the message names
        QTest::newRow("leçon tronquée") << "lecon" << QStringList{"elev2"} << "exe10"
                                        << "donnees/repere2.lec";
        QTest::newRow("image illisible") << "image" << QStringList{"elev3"} << "exe1"
                                         << "images/anglaise/";
        QTest::newRow("enregistrement vide") << "son" << QStringList{} << "elev0"
                                             << "sons/choiexe.mp3";
        QTest::newRow("dossier absent") << "dossier" << QStringList{"imglet", "elev0"} << "exe1"
                                        << "images/manuelle";
    }
    void contenu_abime()
    {
        QFETCH(QString, cas);
        QFETCH(QStringList, avant);
        QFETCH(QString, clic);
        QFETCH(QString, nomme);
        QTemporaryDir d;
        const QString copie = d.filePath(QStringLiteral("data"));
        // The content again, made of links but for the folders to be broken.
        const QStringList reels{QStringLiteral("donnees"), QStringLiteral("images"), QStringLiteral("images/anglaise"),
                                QStringLiteral("sons")};
        std::function<void(const QString&)> lier = [&](const QString& rel) {
            QDir().mkpath(copie + QLatin1Char('/') + rel);
            for (const QFileInfo& f :
                 QDir(k_donnees + QLatin1Char('/') + rel).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
                const QString r = rel.isEmpty() ? f.fileName() : rel + QLatin1Char('/') + f.fileName();
                if (f.isDir() && reels.contains(r)) lier(r);
                else QVERIFY(QFile::link(f.absoluteFilePath(), copie + QLatin1Char('/') + r));
            }
        };
        lier(QString());
        auto remplacer = [&](const QString& rel, const QByteArray& octets) {
            QFile::remove(copie + QLatin1Char('/') + rel);
            QFile f(copie + QLatin1Char('/') + rel);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(octets);
        };
        if (cas == "lecon") {
            QFile f(k_donnees + QStringLiteral("/donnees/repere2.lec"));
            QVERIFY(f.open(QIODevice::ReadOnly));
            remplacer(QStringLiteral("donnees/repere2.lec"), f.read(500));
        } else if (cas == "image") {
            for (const char* m : {"mare", "papa", "maman", "école", "vélo", "bus", "rire", "mur", "lire", "sol"})
                remplacer(QStringLiteral("images/anglaise/%1.bmp").arg(QString::fromUtf8(m)),
                          "ceci n'est pas une image");
        } else if (cas == "son") {
            remplacer(QStringLiteral("sons/choiexe.mp3"), {});
        } else {
            QFile::remove(copie + QStringLiteral("/images/manuelle"));
        }

        const QString journal = d.filePath(QStringLiteral("sons.txt"));
        qputenv("KIMBALO_ECHELLE_TEMPS", "0.05");
        qputenv("KIMBALO_JOURNAL_SONS", QFile::encodeName(journal));
        const auto retablir = qScopeGuard([] {
            qunsetenv("KIMBALO_ECHELLE_TEMPS");
            qunsetenv("KIMBALO_JOURNAL_SONS");
        });
        QStringList erreurs;
        const QString ancienDossier = QDir::currentPath();
        QDir::setCurrent(copie);
        const Rapporteur ancien = installerRapporteur([&](const QString& m) { erreurs << m; });
        const auto remettre = qScopeGuard([&] {
            installerRapporteur(ancien);
            QDir::setCurrent(ancienDossier);
        });
        LecteurSdl lecteur;
        HasardScripte hasard;
        Tprincipale w(lecteur, hasard);
        w.show();
        w.premier = false;
        w.Timer1Timer();
        auto silence = [&] { return !w.parole().occupee() && !lecteur.occupe(); };
        QTRY_VERIFY(silence());
        auto dernier = [&] {
            QFile f(journal);
            if (!f.open(QIODevice::ReadOnly)) return QByteArray();
            const QList<QByteArray> lignes = f.readAll().trimmed().split('\n');
            return lignes.last().split(' ').value(3);
        };
        const QMap<QString, QWidget*> controles{{"elev0", w.elev0},   {"elev2", w.elev2}, {"elev3", w.elev3},
                                                {"imglet", w.imglet}, {"exe1", w.exe1},   {"exe10", w.exe10}};
        for (const QString& c : avant) {
            Banc::cliquer(controles.value(c));
            QTRY_VERIFY(silence());
        }
        QVERIFY(erreurs.isEmpty());
        Banc::cliquer(controles.value(clic));
        QTRY_VERIFY(silence());
        QCOMPARE(erreurs.size(), 1);
        QVERIFY2(erreurs[0].contains(nomme), qPrintable(erreurs[0]));
        QVERIFY(w.isVisible());

        Banc::cliquer(w.drap);
        QTRY_VERIFY(silence());
        QCOMPARE(dernier(), QByteArray("sons\\fin.mp3"));
        QVERIFY(w.livre->isVisible() && w.stop->isVisible());
        QSignalSpy fermee(&w, &Tprincipale::fermee);
        Banc::cliquer(w.stop);
        QTRY_COMPARE(fermee.count(), 1);
        QVERIFY(!w.isVisible());
        QCOMPARE(erreurs.size(), 1);
    }
};

QTEST_MAIN(TestCategories)
#include "test_categories.moc"
