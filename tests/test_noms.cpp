// SPDX-License-Identifier: GPL-3.0-or-later
// Program paths, lesson records and the naming rules of pictures and recordings.
#include "commun.h"

#include "engine/noms.h"

#include <QScopeGuard>

// Checks the chain that leads from a lesson record to a file on disk: the position of a word or
// sentence, the reading of its fixed-size record, the sound or picture name built from it, and the
// host path found for that name. Program names are Windows-1252 bytes with backslashes, while host
// paths are Unicode, so several tables spell the same name both ways. Tests that touch files work
// in a temporary folder made current for the calls, then restore the previous one. The last test
// plays a forbidden name through the whole application.
class TestNoms : public QObject
{
    Q_OBJECT
private slots:
    void cp1252_aller_retour()
    {
        QByteArray tous;
        for (int b = 0; b < 256; ++b) tous.append(char(b));
        const QString u = depuisCp1252(tous);
        // One character for each byte, which is what lets the checks below use the byte value as
        // an index.
        QCOMPARE(u.size(), 256);
        QCOMPARE(u.at(0x80), QChar(0x20AC));
        QCOMPARE(u.at(0x92), QChar(0x2019));
        QCOMPARE(u.at(0x9C), QChar(0x0153));
        QCOMPARE(u.at(0xE9), QChar(0xE9));
        // Windows-1252 assigns no character to 0x81; it passes through as U+0081, otherwise the
        // way back could not restore the 256 bytes.
        QCOMPARE(u.at(0x81), QChar(0x81));
        bool ok = false;
        QCOMPARE(versCp1252(u, &ok), tous);
        QVERIFY(ok);
        // This character does not exist in Windows-1252, so the conversion must report the loss
        // through ok.
        versCp1252(QStringLiteral("日"), &ok);
        QVERIFY(!ok);
    }

    void chemins_hote_data()
    {
        QTest::addColumn<QByteArray>("programme");
        QTest::addColumn<QString>("attendu");  // relative to the folder; empty: missing
        QTest::newRow("exact") << QByteArray("donnees\\imgfond256.bmp") << "donnees/imgfond256.bmp";
        QTest::newRow("casse du fichier") << QByteArray("donnees\\IMGFOND256.BMP") << "donnees/imgfond256.bmp";
        QTest::newRow("casse du dossier") << QByteArray("DONNEES\\imgfond256.bmp") << "donnees/imgfond256.bmp";
        // The literal is cut after \xE9 because a hexadecimal escape takes as many hex digits as
        // follow, and the c of « cole » is one. The other cut literals before such letters have
        // the same reason.
        QTest::newRow("accent cp1252") << QByteArray("images\\anglaise\\\xE9"
                                                     "cole.bmp")
                                       << "images/anglaise/école.bmp";
        // The case is ignored beyond ASCII too: byte 0xC9, É, has to find the é on disk.
        QTest::newRow("accent et casse") << QByteArray("images\\anglaise\\\xC9"
                                                       "COLE.bmp")
                                         << "images/anglaise/école.bmp";
        QTest::newRow("oe et apostrophe") << QByteArray("sons\\c\x92"
                                                        "est \x9C"
                                                        "uf.mp3")
                                          << "sons/c’est œuf.mp3";
        // With just a.mp3 present, the name asked for as A.mp3 falls back on it.
        QTest::newRow("majuscule vers minuscule") << QByteArray("sons\\A.mp3") << "sons/a.mp3";
        QTest::newRow("absent") << QByteArray("sons\\nulle.mp3") << "";
    }
    void chemins_hote()
    {
        QFETCH(QByteArray, programme);
        QFETCH(QString, attendu);
        QTemporaryDir dir;
        const QString ancien = QDir::currentPath();
        QDir(dir.path()).mkpath("donnees");
        QDir(dir.path()).mkpath("images/anglaise");
        QDir(dir.path()).mkpath("sons");
        // The files are created under their Unicode names, as a host disk holds them, and left
        // empty because the test looks at paths alone.
        for (const char* f :
             {"donnees/imgfond256.bmp", "images/anglaise/école.bmp", "sons/c’est œuf.mp3", "sons/a.mp3"}) {
            QFile x(dir.filePath(QString::fromUtf8(f)));
            QVERIFY(x.open(QIODevice::WriteOnly));
        }
        QDir::setCurrent(dir.path());
        // The program path is relative, so it is resolved against the folder that is current
        // during this call.
        const QString hote = cheminHote(programme);
        QDir::setCurrent(ancien);
        if (attendu.isEmpty()) {
            QVERIFY(!QFile::exists(hote));
            // A missing file still yields a path with its separators converted, which leaves the
            // caller a name to put in a message.
            QVERIFY(hote.endsWith(QStringLiteral("sons/nulle.mp3")));
        } else {
            // Canonical forms cancel differences such as a temporary folder reached through a
            // symbolic link. As the previous folder is current again, the path returned must be
            // absolute to be found here.
            QCOMPARE(QFileInfo(hote).canonicalFilePath(), QFileInfo(dir.filePath(attendu)).canonicalFilePath());
        }
    }

    void adresses_data()
    {
        QTest::addColumn<int>("exercice");
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("variante");
        QTest::addColumn<int>("mot");
        QTest::addColumn<int>("phrase");
        QTest::addColumn<QByteArray>("son");
        // A variant of -1 marks a row that checks the word number alone: (4 - 1) * 10 + 7 = 37.
        QTest::newRow("cat 3 exe 4 item 7") << 4 << 7 << -1 << 37 << -1 << QByteArray();
        // Sentences go by five to a word: word (2 - 1) * 10 + 8 = 18, sentence 18 * 5 + 0 = 90.
        // Both numbers count from zero.
        QTest::newRow("exe 2 item 8 var 0") << 2 << 8 << 0 << 18 << 90 << QByteArray("p016");
        // The last sentence of the table: word 49, then 49 * 5 + 4 = 249.
        QTest::newRow("exe 5 item 9 var 4") << 5 << 9 << 4 << 49 << 249 << QByteArray("p010");
        QTest::newRow("exe 3 item 0 var 0") << 3 << 0 << 0 << 20 << 100 << QByteArray("p091");
        QTest::newRow("exe 1 item 0 var 0") << 1 << 0 << 0 << 0 << 0 << QByteArray("p001");
        QTest::newRow("exe 2 item 9 var 4") << 2 << 9 << 4 << 19 << 99 << QByteArray("p045");
        QTest::newRow("exe 4 item 5 var 2") << 4 << 5 << 2 << 35 << 177 << QByteArray("p043");
        QTest::newRow("exe 5 item 7 var 4") << 5 << 7 << 4 << 47 << 239 << QByteArray("p140");
    }
    void adresses()
    {
        QFETCH(int, exercice);
        QFETCH(int, item);
        QFETCH(int, variante);
        QFETCH(int, mot);
        QFETCH(int, phrase);
        QFETCH(QByteArray, son);
        QCOMPARE(int(numeroMot(quint16(exercice), quint16(item))), mot);
        if (variante < 0) return;
        const quint16 p = numeroPhrase(quint16(exercice), quint16(item), quint16(variante));
        QCOMPARE(int(p), phrase);
        // The recording table counts sentences from 1, hence the + 1: sentence 90 is looked up as
        // 91 and gives p016.
        QCOMPARE(nomSonPhrase(enregistrementPhrase(quint16(p + 1))), son);
    }

    // Every sentence has a recording, and the recordings are exactly 1 to 140.
    void table_des_enregistrements()
    {
        QSet<int> vus;
        for (quint16 s = 1; s <= 250; ++s) {
            const quint16 r = enregistrementPhrase(s);
            QVERIFY(r >= 1 && r <= 140);
            vus.insert(r);
        }
        // The range check in the loop plus 140 distinct values prove that no recording is left
        // unused. With 250 sentences, some share one.
        QCOMPARE(vus.size(), 140);
        // Numbers on either side of 1 to 250 give 0, which is no recording, rather than an error.
        QCOMPARE(enregistrementPhrase(0), quint16(0));
        QCOMPARE(enregistrementPhrase(251), quint16(0));
    }

    void noms_sons_data()
    {
        QTest::addColumn<QByteArray>("nom");
        QTest::addColumn<QByteArray>("fichier");
        QTest::addColumn<QByteArray>("entier");
        // After the prefix minu or maju, fichierSon keeps the fifth character; fichierSonEntier
        // keeps the whole name.
        QTest::newRow("minua") << QByteArray("minua") << QByteArray("sons\\a.mp3") << QByteArray("sons\\minua.mp3");
        QTest::newRow("majuA") << QByteArray("majuA") << QByteArray("sons\\A.mp3") << QByteArray("sons\\majuA.mp3");
        // The prefix is compared with its case, so a capital M leaves the name whole.
        QTest::newRow("Minua") << QByteArray("Minua") << QByteArray("sons\\Minua.mp3") << QByteArray("sons\\Minua.mp3");
        QTest::newRow("min") << QByteArray("min") << QByteArray("sons\\min.mp3") << QByteArray("sons\\min.mp3");
        // Four letters leave no fifth character to take, and the name stays as it is.
        QTest::newRow("minu seul") << QByteArray("minu") << QByteArray("sons\\minu.mp3")
                                   << QByteArray("sons\\minu.mp3");
        // An ordinary word that happens to start with the prefix is shortened as well: the fifth
        // letter of « minuscule » is s. Its full name comes from fichierSonEntier.
        QTest::newRow("minuscule") << QByteArray("minuscule") << QByteArray("sons\\s.mp3")
                                   << QByteArray("sons\\minuscule.mp3");
        QTest::newRow("eau") << QByteArray("eau") << QByteArray("sons\\eau.mp3") << QByteArray("sons\\eau.mp3");
        // Sentence recordings are padded to three digits, and their names pass through both
        // functions unchanged.
        QTest::newRow("p007") << nomSonPhrase(7) << QByteArray("sons\\p007.mp3") << QByteArray("sons\\p007.mp3");
        QTest::newRow("p100") << nomSonPhrase(100) << QByteArray("sons\\p100.mp3") << QByteArray("sons\\p100.mp3");
    }
    void noms_sons()
    {
        QFETCH(QByteArray, nom);
        QFETCH(QByteArray, fichier);
        QFETCH(QByteArray, entier);
        QCOMPARE(fichierSon(nom), fichier);
        QCOMPARE(fichierSonEntier(nom), entier);
    }

    void noms_images_data()
    {
        QTest::addColumn<QByteArray>("mot");
        QTest::addColumn<bool>("manuelle");
        QTest::addColumn<int>("categorie");
        QTest::addColumn<QByteArray>("chemin");
        // The exception needs both the exact word « eau » and category 4; the three rows below
        // vary the category, the case and the ending in turn, and each gets the plain name.
        QTest::newRow("eau cat 4") << QByteArray("eau") << false << 4 << QByteArray("images\\anglaise\\eau2.bmp");
        QTest::newRow("eau cat 1") << QByteArray("eau") << false << 1 << QByteArray("images\\anglaise\\eau.bmp");
        QTest::newRow("Eau cat 4") << QByteArray("Eau") << false << 4 << QByteArray("images\\anglaise\\Eau.bmp");
        QTest::newRow("eaux cat 4") << QByteArray("eaux") << false << 4 << QByteArray("images\\anglaise\\eaux.bmp");
        QTest::newRow("10 lettres manuelle") << QByteArray("m\xE9"
                                                           "dicament")
                                             << true << 4
                                             << QByteArray("images\\manuelle\\m\xE9"
                                                           "dicament.bmp");
        // Pictures keep the prefix that fichierSon drops.
        QTest::newRow("minua") << QByteArray("minua") << true << 0 << QByteArray("images\\manuelle\\minua.bmp");
    }
    void noms_images()
    {
        QFETCH(QByteArray, mot);
        QFETCH(bool, manuelle);
        QFETCH(int, categorie);
        QFETCH(QByteArray, chemin);
        QCOMPARE(cheminImage(mot, manuelle, quint16(categorie)), chemin);
        // The longest case reaches the limit exactly: 16 characters for images\manuelle\, 10 for
        // the word and 4 for .bmp make 30.
        QVERIFY(chemin.size() <= 30);
    }

    void dansantes()
    {
        // Unlike the sentence recordings, this number is written without leading zeros.
        QCOMPARE(fichierDansante(7), QByteArray("donnees\\7trans.gif"));
        QCOMPARE(fichierDansante(12), QByteArray("donnees\\12trans.gif"));
    }

    void enregistrements_en_echec_data()
    {
        QTest::addColumn<QByteArray>("contenu");
        QTest::addColumn<int>("numero");
        QTest::addColumn<QString>("raison");
        // Two word records of 11 bytes, each a length byte followed by room for 10 characters. The
        // lengths are 3 and 2.
        QByteArray deux(22, '\0');
        deux[0] = 3;
        deux[11] = 2;
        QTest::newRow("absent") << QByteArray() << 0 << "introuvable";
        // Records count from zero, so number 2 would start at byte 22, just where the data ends.
        QTest::newRow("au-delà de la fin") << deux << 2 << "se termine";
        // Record 1 starts at byte 11 and 16 bytes are kept: its length can be read, but the record
        // is 6 bytes short.
        QTest::newRow("coupé dans l'enregistrement") << deux.left(16) << 1 << "se termine";
        QByteArray abime = deux;
        // A length of 11 exceeds the 10 characters a record can hold, so it is reported as damage
        // and not as a short file.
        abime[11] = 11;
        QTest::newRow("longueur abîmée") << abime << 1 << "endommagé";
    }
    void enregistrements_en_echec()
    {
        QFETCH(QByteArray, contenu);
        QFETCH(int, numero);
        QFETCH(QString, raison);
        QTemporaryDir dir;
        const QString ancien = QDir::currentPath();
        QDir::setCurrent(dir.path());
        QDir().mkpath("donnees");
        // Empty content stands for a file that does not exist, as the row « absent » expects.
        if (!contenu.isEmpty()) {
            QFile f("donnees/repere3.lec");
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(contenu);
        }
        // Stays empty if nothing is thrown, and the checks below then fail.
        QString message;
        try {
            lireEnregistrement("donnees\\repere3.lec", TailleMot, quint32(numero));
        } catch (const KimErreur& e) {
            message = e.message();
        }
        QDir::setCurrent(ancien);
        // The message shows the path with forward slashes although it was asked for with a
        // backslash.
        QVERIFY2(message.contains(QStringLiteral("« donnees/repere3.lec »")), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("enregistrement %1").arg(numero)), qPrintable(message));
        QVERIFY2(message.contains(raison), qPrintable(message));
    }

    // The read from memory is the file read: the same text, or the same message.
    void enregistrements_en_memoire_data()
    {
        QTest::addColumn<QByteArray>("contenu");
        QTest::addColumn<int>("taille");
        QTest::addColumn<int>("numero");
        // Three word records: « dos », then « médicament » filling its 10 characters, then one
        // left at zero whose length makes it an empty word.
        QByteArray mots(33, '\0');
        mots.replace(0, 4,
                     "\x03"
                     "dos");
        mots.replace(11, 11,
                     "\x0am\xe9"
                     "dicament");
        // Two sentence records of 41 bytes: the first has the greatest length, 40, and the second
        // claims 41, one too many.
        QByteArray phrase(82, 'x');
        phrase[0] = 40;
        phrase[41] = 41;
        QTest::newRow("premier mot") << mots << TailleMot << 0;
        QTest::newRow("mot plein") << mots << TailleMot << 1;
        QTest::newRow("mot vide") << mots << TailleMot << 2;
        QTest::newRow("au-delà de la fin") << mots << TailleMot << 3;
        // At 11 bytes a record, this number gives an offset of about 23.6 billion, beyond 32 bits;
        // it must end as a read past the end, not wrap round into the data.
        QTest::newRow("très loin") << mots << TailleMot << int(0x7FFFFFFF);
        QTest::newRow("coupé dans l'enregistrement") << mots.left(30) << TailleMot << 2;
        // Works on a copy, because replace changes the array it is called on and mots serves other
        // rows.
        QTest::newRow("longueur abîmée") << QByteArray(mots).replace(22, 1, "\x0b") << TailleMot << 2;
        QTest::newRow("phrase pleine") << phrase << TaillePhrase << 0;
        QTest::newRow("phrase abîmée") << phrase << TaillePhrase << 1;
        QTest::newRow("vide") << QByteArray() << TailleMot << 0;
    }
    void enregistrements_en_memoire()
    {
        QFETCH(QByteArray, contenu);
        QFETCH(int, taille);
        QFETCH(int, numero);
        // Turns either outcome into bytes, the record's text or the prefixed error message, so
        // that one comparison covers success and failure alike.
        const auto lire = [&](const std::function<QByteArray()>& lecture) {
            try {
                return lecture();
            } catch (const KimErreur& e) {
                return QByteArray("erreur : ") + e.message().toUtf8();
            }
        };
        QTemporaryDir dir;
        const QString ancien = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        // The checks below can leave the method early, and the guard restores the folder on each
        // way out. Declared after dir, it runs before the temporary folder is removed.
        auto retour = qScopeGuard([&] { QDir::setCurrent(ancien); });
        QVERIFY(QDir().mkpath("donnees"));
        QFile f("donnees/repere3.lec");
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(contenu), contenu.size());
        // Closing writes out what QFile still holds in its buffer; the next read opens the file
        // afresh by name.
        f.close();
        const QByteArray fichier("donnees\\repere3.lec");
        // The read from disk serves as the reference, so the table needs no column for the
        // expected result.
        const QByteArray attendu = lire([&] { return lireEnregistrement(fichier, taille, quint32(numero)); });
        QBuffer tampon(&contenu);
        QVERIFY(tampon.open(QIODevice::ReadOnly));
        // The device has no name of its own; fichier is passed so that an error message can match
        // the one from disk.
        QCOMPARE(lire([&] { return lireEnregistrement(tampon, fichier, taille, quint32(numero)); }), attendu);
        // The device stays open for the next read, which gives the same again.
        QVERIFY(tampon.isOpen());
        QCOMPARE(lire([&] { return lireEnregistrement(tampon, fichier, taille, quint32(numero)); }), attendu);
    }

    void noms_surs_data()
    {
        QTest::addColumn<QByteArray>("nom");
        QTest::addColumn<bool>("sur");
        // Apostrophes and accented letters occur in real words and must be accepted.
        QTest::newRow("mot") << QByteArray("c'est") << true;
        QTest::newRow("accent") << QByteArray("\xE9"
                                              "t\xE9")
                                << true;
        QTest::newRow("barre") << QByteArray("..\\..\\x") << false;
        QTest::newRow("oblique") << QByteArray("a/b") << false;
        // Refused on its own, without a separator: it names the parent folder.
        QTest::newRow("point point") << QByteArray("..") << false;
        // A colon could introduce a drive letter on Windows.
        QTest::newRow("lecteur") << QByteArray("C:x") << false;
        QTest::newRow("contrôle") << QByteArray("a\nb") << false;
        QTest::newRow("vide") << QByteArray() << false;
    }
    void noms_surs()
    {
        QFETCH(QByteArray, nom);
        QFETCH(bool, sur);
        QCOMPARE(nomSur(nom), sur);
    }

    // A record that would lead out of its folder is refused, never opened.
    void enregistrement_dangereux_refuse()
    {
        Banc b;
        QList<QByteArray> recs;
        for (int n = 0; n < 100; ++n) recs << "c3r" + QByteArray::number(n);
        // Record 0 is the one exercise 1 reads for item 0, as (1 - 1) * 10 + 0 = 0.
        recs[0] = "..\\..\\x";
        b.contenu.ecrireRecords(QStringLiteral("donnees/repere3.lec"), recs, TailleMot);
        Tprincipale& w = b.eleves();
        Banc::cliquer(w.elev3);
        // Set before the click that starts the exercise, so that the first draw is item 0 and
        // reaches the altered record.
        b.hasard.suite = {0};
        Banc::cliquer(w.exe1);
        QCOMPARE(b.erreurs.size(), 1);
        QVERIFY2(b.erreurs[0].contains(QStringLiteral("refusé")), qPrintable(b.erreurs[0]));
        // The message names the lesson file that held the record, not the path the name would have
        // led to.
        QVERIFY(b.erreurs[0].contains(QStringLiteral("« donnees/repere3.lec »")));
    }
};

// A graphical application is needed here because the last test clicks through the windows.
QTEST_MAIN(TestNoms)
#include "test_noms.moc"
