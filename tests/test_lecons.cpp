// SPDX-License-Identifier: GPL-3.0-or-later
// The lesson-file builder, run as the build runs it. The content check of a
// missing word picture is in test_reglure, beside the pictures it draws once.
#include "engine/enregistrements.h"
#include "engine/noms.h"
#include "plateforme/chemin.h"
#include "engine/catalogue.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "outil.h"

namespace {

// A failed QVERIFY in here returns from this helper alone: the test is marked failed, but its
// caller runs on.
void ecrire(const QString& chemin, const QString& texte)
{
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(texte.toUtf8());
}

// The word of item i (0-based) of exercise e of category c: the item of the
// exercise's hint, as the builder requires ("minua"/"majuA" for the letters).
QString motExemple(int c, int e, int i)
{
    // e counts from 1 and i from 0, so exercise 3 reads bulles[2]. Items are comma-separated, and
    // trimmed() drops the space after each comma.
    const QString item = categorie(c).bulles[size_t(e - 1)].split(QLatin1Char(','))[i].trimmed();
    if (c == 0) return (item[0].isUpper() ? QStringLiteral("maju") : QStringLiteral("minu")) + item;
    return item;
}

// The sentence block that owns the recordings of the block of item i of exercise e.
int blocProprietaire(int e, int i)
{
    // numeroPhrase counts from 0 and enregistrementPhrase takes numbers from 1, hence the + 1. The
    // loop stops at the first sentence with the same recording, at the latest the block's own
    // first one. Five sentences make a block: s = 16 gives block 3.
    const quint16 r = enregistrementPhrase(quint16(numeroPhrase(quint16(e), quint16(i), 0) + 1));
    for (int s = 1;; ++s)
        if (enregistrementPhrase(quint16(s)) == r) return (s - 1) / 5;
}

// A complete content source, with reused sentence blocks where the recording table has them.
void ecrireSource(const QString& dossier)
{
    QDir().mkpath(dossier);
    for (int c = 0; c <= 5; ++c) {
        QString t = QStringLiteral("# catégorie %1\n").arg(c);
        for (int e = 1; e <= (c == 5 ? 5 : 10); ++e) {
            QStringList mots;
            for (int i = 0; i < 10; ++i) mots << motExemple(c, e, i);
            t += QStringLiteral("%1 : %2\n").arg(e).arg(mots.join(QStringLiteral(", ")));
        }
        ecrire(dossier + QStringLiteral("/categorie%1.txt").arg(c), t);
    }
    QString p = QStringLiteral("# phrases\n");
    for (int e = 1; e <= 5; ++e) {
        for (int i = 0; i < 10; ++i) {
            const int b = blocProprietaire(e, i);
            p += QStringLiteral("[%1.%2 %3]").arg(e).arg(i + 1).arg(motExemple(5, e, i));
            // Blocks count from 0 across exercises. Exercise 2 item 9 is block 18; when its owner
            // is block 3, the heading becomes a reference, " = [1.4]", with no sentences under it.
            if (b != (e - 1) * 10 + i) {
                p += QStringLiteral(" = [%1.%2]\n").arg(b / 10 + 1).arg(b % 10 + 1);
                continue;
            }
            p += QLatin1Char('\n');
            // Each sentence carries its rank and its block, so a record read back shows where it
            // came from. It also has the blank the builder requires and an accented letter to
            // convert.
            for (int v = 0; v < 5; ++v) p += QStringLiteral("Phrase %1 du bloc %2, _____ été.\n").arg(v).arg(b);
        }
    }
    ecrire(dossier + QStringLiteral("/phrases.txt"), p);
}

// ligne counts from 1, as in the builder's messages. Splitting and joining on the same character
// keeps the final newline.
void remplacerLigne(const QString& chemin, int ligne, const QString& texte)
{
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QStringList lignes = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    f.close();
    lignes[ligne - 1] = texte;
    ecrire(chemin, lignes.join(QLatin1Char('\n')));
}

class TestLecons : public QObject
{
    Q_OBJECT

private slots:
    // Builds a valid source, then checks the result twice: through the engine's own reading
    // functions, and as raw bytes.
    void aller_retour()
    {
        QTemporaryDir tmp;
        ecrireSource(tmp.filePath(QStringLiteral("src")));
        const Resultat r = lancer(
            {QStringLiteral("lecons"), tmp.filePath(QStringLiteral("src")), tmp.filePath(QStringLiteral("data"))});
        QVERIFY2(r.code == 0, qPrintable(r.sortie));

        const QString ancien = QDir::currentPath();
        QVERIFY(QDir::setCurrent(tmp.filePath(QStringLiteral("data"))));
        // The engine's paths are relative to the current folder. The guard is declared after tmp,
        // so it runs first, even after a failed check, and the folder is left before it is
        // deleted.
        auto retour = qScopeGuard([&] { QDir::setCurrent(ancien); });

        for (int c = 0; c <= 4; ++c)
            for (int e = 1; e <= 10; ++e)
                for (int i = 0; i < 10; ++i)
                    QCOMPARE(lireEnregistrement(fichierMots(quint16(c)), TailleMot, numeroMot(quint16(e), quint16(i))),
                             versCp1252(motExemple(c, e, i)));

        QFile f(QStringLiteral("donnees/repere4.lec"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray octets = f.readAll();
        QCOMPARE(octets.size(), 100 * TailleMot);
        // A record is a length byte, then the word in Windows-1252: 10 and the ten letters of
        // "médicament" fill all 11 bytes. The literal is cut after \xe9 because the following "d"
        // would be read as another hex digit.
        QCOMPARE(octets.mid(numeroMot(8, 3) * TailleMot, TailleMot), QByteArray("\x0am\xe9"
                                                                                "dicament"));
        // A shorter word is padded with zeros: 1 + 3 + 7 = 11 bytes. The size is given because the
        // literal contains zeros.
        QCOMPARE(octets.mid(numeroMot(1, 0) * TailleMot, TailleMot), QByteArray("\x03"
                                                                                "dos\0\0\0\0\0\0\0",
                                                                                11));

        QCOMPARE(QFileInfo(QStringLiteral("donnees/repere5.lec")).size(), qint64(50 * TailleMot));
        // 5 exercises × 10 items × 5 sentences: a reused block still takes its full room in the
        // file.
        QCOMPARE(QFileInfo(QStringLiteral("donnees/phrases.lec")).size(), qint64(250 * TaillePhrase));
        // Exercise 2 item 9 reuses the sentences of exercise 1 item 4.
        QCOMPARE(lireEnregistrement(fichierPhrases(), TaillePhrase, numeroPhrase(2, 8, 3)),
                 versCp1252(QStringLiteral("Phrase 3 du bloc 3, _____ été.")));
    }

    void source_fautive_data()
    {
        QTest::addColumn<QString>("fichier");
        QTest::addColumn<int>("ligne");
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("motif");  // part of the message
        QTest::newRow("trop long") << "categorie3.txt" << 4 << "3 : a, b, c, d, e, f, g, h, i, abcdefghijk"
                                   << "11 caractères";
        // Greek letters have no code in Windows-1252.
        QTest::newRow("hors Windows-1252") << "categorie1.txt" << 11 << "10 : a, b, c, d, e, f, g, h, i, αβ"
                                           << "Windows-1252";
        QTest::newRow("neuf éléments") << "categorie0.txt" << 2 << "1 : a, b, c, d, e, f, g, h, i"
                                       << "9 éléments";
        QTest::newRow("phrase sans trou") << "phrases.txt" << 3 << "Une phrase sans trou."
                                          << "trou";
        // The blank is present here, so the length is what is wrong.
        QTest::newRow("phrase trop longue") << "phrases.txt" << 3 << "Une phrase bien trop longue pour tenir, _____."
                                            << "caractères";
        // The hint of exercise 4 says "râpe, bébé, ...".
        QTest::newRow("ordre de la bulle")
            << "categorie3.txt" << 5 << "4 : bébé, râpe, lave, épée, vite, vole, purée, école, vache, cheval"
            << "l'élément 1 de l'exercice 4 est « bébé »";
        QTest::newRow("orthographe de la bulle")
            << "categorie4.txt" << 5 << "4 : flotte, fume, file, mer, resté, garcon, montagne, moi, fille, copain"
            << "« garcon »";
        // The last two letters are swapped, so the order first breaks at item 9.
        QTest::newRow("lettre de la bulle")
            << "categorie0.txt" << 8 << "7 : minua, minue, minui, minuo, minuu, majuA, majuE, majuI, majuU, majuO"
            << "l'élément 9 de l'exercice 7 est « majuU »";
    }

    void source_fautive()
    {
        QFETCH(QString, fichier);
        QFETCH(int, ligne);
        QFETCH(QString, texte);
        QFETCH(QString, motif);
        QTemporaryDir tmp;
        const QString src = tmp.filePath(QStringLiteral("src"));
        ecrireSource(src);
        remplacerLigne(src + QLatin1Char('/') + fichier, ligne, texte);
        const Resultat r = lancer({QStringLiteral("lecons"), src, tmp.filePath(QStringLiteral("data"))});
        QVERIFY(r.code != 0);
        QVERIFY2(r.sortie.contains(QStringLiteral("%1:%2 ").arg(fichier).arg(ligne)), qPrintable(r.sortie));
        QVERIFY2(r.sortie.contains(motif), qPrintable(r.sortie));
        // The first category's file must be absent even when the fault lies in a later source
        // file.
        QVERIFY(!QFile::exists(tmp.filePath(QStringLiteral("data/donnees/repere0.lec"))));
    }
};

}  // namespace

QTEST_GUILESS_MAIN(TestLecons)
#include "test_lecons.moc"
