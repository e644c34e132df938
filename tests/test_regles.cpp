// SPDX-License-Identifier: GPL-3.0-or-later
// The pure rules that the window, the content builder and the checker share,
// checked without a window: the category table, the mark colour, the picture
// name of a word and the captions that carry the screen.
#include "engine/noms.h"
#include "engine/catalogue.h"
#include "principa/legendes.h"
#include "engine/marques.h"

#include <QTest>
#include <stdexcept>

Q_DECLARE_METATYPE(CouleurMarque)

class TestRegles : public QObject
{
    Q_OBJECT
private slots:
    void categories_data()
    {
        QTest::addColumn<int>("numero");
        QTest::addColumn<QString>("titre");
        QTest::addColumn<int>("largeur");
        QTest::addColumn<int>("exercices");
        QTest::newRow("lettres") << 0 << "Les lettres" << 104 << 10;
        QTest::newRow("syllabes") << 1 << "Les syllabes" << 104 << 10;
        QTest::newRow("petits mots") << 2 << "Les petits mots" << 104 << 10;
        QTest::newRow("mots I") << 3 << "Les mots (I)" << 154 << 10;
        QTest::newRow("mots II") << 4 << "Les mots (II)" << 154 << 10;
        QTest::newRow("phrases") << 5 << "Phrases à compléter" << 104 << 5;
    }
    void categories()
    {
        QFETCH(int, numero);
        QFETCH(QString, titre);
        QFETCH(int, largeur);
        QFETCH(int, exercices);
        const Categorie& c = categorie(numero);
        QCOMPARE(&c, &::categories()[size_t(numero)]);
        QCOMPARE(int(c.numero), numero);
        QCOMPARE(c.titre, titre);
        QCOMPARE(c.largeurMot, largeur);
        QCOMPARE(c.exercices, exercices);
        QCOMPARE(fichierMots(quint16(numero)), "donnees\\repere" + QByteArray::number(numero) + ".lec");
        // Exactly the category's exercises have a hint, and each hint lists the
        // exercise's ten items.
        for (int e = 0; e < int(c.bulles.size()); ++e) {
            const QString& bulle = c.bulles[size_t(e)];
            QCOMPARE(bulle.isEmpty(), e >= exercices);
            if (!bulle.isEmpty()) QCOMPARE(int(bulle.split(QLatin1Char(',')).size()), k_elementsParExercice);
        }
    }

    // The categories a rule singles out are the ones the table describes so.
    void categories_nommees()
    {
        QCOMPARE(int(::categories().size()), k_nombreCategories);
        QCOMPARE(categorie(k_lettres).titre, QStringLiteral("Les lettres"));
        QCOMPARE(categorie(k_syllabes).titre, QStringLiteral("Les syllabes"));
        QCOMPARE(categorie(k_motsII).titre, QStringLiteral("Les mots (II)"));
        QCOMPARE(categorie(k_phrases).titre, QStringLiteral("Phrases à compléter"));
        QCOMPARE(categorie(k_lettres).largeurMot, k_largeurMot);
        QCOMPARE(k_hauteurMot, 54);
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, categorie(k_nombreCategories));
    }

    // Both rules count wrong clicks: a mark's colour those of one item, the
    // closing remark those of the whole exercise.
    void comptes_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<CouleurMarque>("couleur");
        QTest::addColumn<QByteArray>("remarque");
        QTest::newRow("0") << 0 << CouleurMarque::Vert << QByteArray("tbien");
        QTest::newRow("1") << 1 << CouleurMarque::Jaune << QByteArray("tbien");
        QTest::newRow("2") << 2 << CouleurMarque::Rouge << QByteArray("tbien");
        QTest::newRow("3") << 3 << CouleurMarque::Rouge << QByteArray("cbien");
        QTest::newRow("5") << 5 << CouleurMarque::Rouge << QByteArray("cbien");
        QTest::newRow("6") << 6 << CouleurMarque::Rouge << QByteArray("faute");
        QTest::newRow("au plus haut") << 65535 << CouleurMarque::Rouge << QByteArray("faute");
    }
    void comptes()
    {
        QFETCH(int, n);
        QFETCH(CouleurMarque, couleur);
        QFETCH(QByteArray, remarque);
        QCOMPARE(couleurMarque(quint16(n)), couleur);
        QCOMPARE(QByteArray(remarqueFinale(quint16(n))), remarque);
    }

    void taille_marque() { QCOMPARE(k_tailleMarque, QSize(25, 12)); }

    void mot_image_data()
    {
        QTest::addColumn<QByteArray>("mot");
        QTest::addColumn<int>("categorie");
        QTest::addColumn<QByteArray>("image");
        QTest::newRow("eau des mots II") << QByteArray("eau") << 4 << QByteArray("eau2");
        QTest::newRow("eau des syllabes") << QByteArray("eau") << 1 << QByteArray("eau");
        QTest::newRow("eau des mots I") << QByteArray("eau") << 3 << QByteArray("eau");
        QTest::newRow("eau des phrases") << QByteArray("eau") << 5 << QByteArray("eau");
        QTest::newRow("Eau") << QByteArray("Eau") << 4 << QByteArray("Eau");
        QTest::newRow("eaux") << QByteArray("eaux") << 4 << QByteArray("eaux");
        QTest::newRow("déjà eau2") << QByteArray("eau2") << 4 << QByteArray("eau2");
        QTest::newRow("un autre mot") << QByteArray("seau") << 4 << QByteArray("seau");
    }
    void mot_image()
    {
        QFETCH(QByteArray, mot);
        QFETCH(int, categorie);
        QFETCH(QByteArray, image);
        QCOMPARE(motImage(mot, quint16(categorie)), image);
        // The picture path is built from the same name.
        QCOMPARE(cheminImage(mot, false, quint16(categorie)), "images\\anglaise\\" + image + ".bmp");
    }

    // The pause and the parrot compare Label1 with these texts: they are exact.
    void legendes()
    {
        QCOMPARE(k_legendeEleves, QString::fromUtf8("Clique sur une \xC3\xA9l\xC3\xA8ve"));
        QCOMPARE(k_legendeExercices, QStringLiteral("Choisis un exercice"));
    }
};

QTEST_GUILESS_MAIN(TestRegles)
#include "test_regles.moc"
