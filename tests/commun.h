// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the window tests share: a player that records what it is asked to play,
// a scripted random source, and a small content folder written on the fly.
#include "engine/enregistrements.h"
#include "hasard_scripte.h"
#include "plateforme/chemin.h"
#include "plateforme/erreur.h"
#include "principa/legendes.h"
#include "principa/tprincipale.h"
#include "sound/lecteur.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

// Records what it is asked to play. A recording ends at once, so that a handler
// runs to its end inside the click; with `retenir` set, the recordings stay
// playing until the test lets them go (liberer), so that input really comes
// while the voice speaks.
struct LecteurEnregistreur : Lecteur
{
    QList<QByteArray> joues;
    std::function<void(const QByteArray&)> pendant;  // runs as each recording starts
    bool retenir = false;
    quint64 enCours = 0;  // the last recording held

    // Lets every held recording end; their handlers go on from there.
    void liberer()
    {
        if (enCours) entendu(std::exchange(enCours, 0));
    }
    bool parle() const { return occupe(); }
    QByteArray dernier() const { return joues.isEmpty() ? QByteArray() : joues.last(); }

protected:
    void demarrer(const QByteArray& programme, quint64 numero) override
    {
        joues << programme;
        if (pendant) pendant(programme);
        if (!QFile::exists(cheminHote(programme)))
            throw KimErreur(QStringLiteral("Impossible de lire l'enregistrement « %1 » : fichier introuvable.")
                                .arg(cheminAffiche(programme)));
        if (retenir) enCours = numero;
        else entendu(numero);
    }
    void couper() override { enCours = 0; }
};

// A content folder: every lesson record of category c is "c<c>r<n>", with a
// picture in both scripts, the decorations, and a recording for every name.
class Contenu
{
public:
    Contenu()
    {
        QDir d(m_dir.path());
        d.mkpath(QStringLiteral("donnees"));
        d.mkpath(QStringLiteral("images/anglaise"));
        d.mkpath(QStringLiteral("images/manuelle"));
        d.mkpath(QStringLiteral("sons"));
        for (const char* f :
             {"imgfond256.bmp", "imgfond16m.bmp", "bruitag1.gif", "bruitag2.gif", "letang.gif", "letman.gif"})
            image(QStringLiteral("donnees/") + QLatin1String(f), 10, 10);
        for (int n = 1; n <= 26; ++n) image(QStringLiteral("donnees/%1trans.gif").arg(n), 40 + n, 50);
        for (int c = 0; c <= 5; ++c) {
            QList<QByteArray> recs;
            for (int n = 0; n < (c == 5 ? 50 : 100); ++n)
                recs << QByteArray("c") + QByteArray::number(c) + "r" + QByteArray::number(n);
            lecon(c, recs);
        }
        QList<QByteArray> phrases;
        for (int n = 0; n < 250; ++n) phrases << "Phrase " + QByteArray::number(n) + " _____.";
        ecrireRecords(QStringLiteral("donnees/phrases.lec"), phrases, TaillePhrase);
    }
    QString chemin() const { return m_dir.path(); }
    QString hote(const QString& relatif) const { return m_dir.filePath(relatif); }

    // Writes a lesson file and the pictures its records name.
    void lecon(int categorie, const QList<QByteArray>& recs)
    {
        ecrireRecords(QStringLiteral("donnees/repere%1.lec").arg(categorie), recs, TailleMot);
        for (const QByteArray& r : recs) {
            QByteArray nom = (categorie == 4 && r == "eau") ? QByteArray("eau2") : r;
            for (const char* s : {"anglaise", "manuelle"})
                image(QStringLiteral("images/%1/%2.bmp").arg(QLatin1String(s), depuisCp1252(nom)),
                      categorie == 3 || categorie == 4 ? 154 : 104, 54);
        }
    }
    void ecrireRecords(const QString& relatif, const QList<QByteArray>& recs, int taille)
    {
        QByteArray tout;
        for (const QByteArray& r : recs) {
            QByteArray rec(taille, '\0');
            rec[0] = char(r.size());
            rec.replace(1, r.size(), r);
            tout += rec.left(taille);
        }
        ecrire(relatif, tout);
    }
    // A white picture. A folder holds a thousand of them in a few sizes: each
    // size is encoded once per test program, not once per file.
    void image(const QString& relatif, int w, int h)
    {
        static QHash<quint64, QByteArray> codees;
        QByteArray& png = codees[quint64(w) << 32 | quint64(h)];
        if (png.isEmpty()) {
            QImage img(w, h, QImage::Format_RGB32);
            img.fill(Qt::white);
            QBuffer b(&png);
            b.open(QIODevice::WriteOnly);
            img.save(&b, "PNG");
        }
        ecrire(relatif, png);
    }
    void ecrire(const QString& relatif, const QByteArray& octets)
    {
        QFile f(m_dir.filePath(relatif));
        if (!f.open(QIODevice::WriteOnly)) qFatal("écriture impossible");
        f.write(octets);
    }
    void supprimer(const QString& relatif) { QFile::remove(m_dir.filePath(relatif)); }
    // The recordings exist only where a test says so; the recording player checks.
    void son(const QByteArray& nom)
    {
        ecrire(QStringLiteral("sons/") + depuisCp1252(nom) + QStringLiteral(".mp3"), "x");
    }

private:
    QTemporaryDir m_dir;
};

// Runs a test inside a content folder, with the error box replaced by a list.
struct Banc
{
    Contenu contenu;
    LecteurEnregistreur lecteur;
    HasardScripte hasard;
    QStringList erreurs;
    QString ancienDossier = QDir::currentPath();
    Rapporteur ancienRapporteur;
    std::unique_ptr<Tprincipale> p;

    Banc()
    {
        QDir::setCurrent(contenu.chemin());
        ancienRapporteur = installerRapporteur([this](const QString& m) { erreurs << m; });
        for (const char* s :
             {"manege", "eleve", "choiexe", "clique", "choisim", "revoir", "ocbien", "super", "genial", "cjuste",
              "faux", "trompe", "passa", "recomm", "finexe", "tbien", "cbien", "faute", "fin"})
            contenu.son(s);
        for (int k = 0; k < 7; ++k) contenu.son("click" + QByteArray::number(k));
        for (int c = 0; c <= 5; ++c)
            for (int n = 0; n < 100; ++n) contenu.son("c" + QByteArray::number(c) + "r" + QByteArray::number(n));
        for (int k = 1; k <= 140; ++k) contenu.son("p" + QByteArray::number(k).rightJustified(3, '0'));
    }
    ~Banc()
    {
        p.reset();
        installerRapporteur(ancienRapporteur);
        QDir::setCurrent(ancienDossier);
    }
    Tprincipale& creer()
    {
        p = std::make_unique<Tprincipale>(lecteur, hasard);
        return *p;
    }
    // The window after its reveal: the pupil screen.
    Tprincipale& eleves()
    {
        Tprincipale& w = creer();
        w.show();
        w.premier = false;
        w.Timer1Timer();
        lecteur.joues.clear();
        return w;
    }
    // Clicks a control as the child would, through the event loop's entry.
    static void cliquer(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(2, 2)); }
};

// Green, yellow or red, by the colour at the middle of a mark as it is drawn.
inline QString teinte(QWidget* marque)
{
    const QImage img = marque->grab().toImage();
    const QColor c = img.pixelColor(img.width() / 2, img.height() / 2);
    const int r = c.red(), g = c.green(), b = c.blue();
    if (g > r + 50 && g > b + 50) return QStringLiteral("vert");
    if (r > g + 80 && r > b + 80) return QStringLiteral("rouge");
    if (r > 150 && g > 120 && b < g - 60) return QStringLiteral("jaune");
    return QStringLiteral("?");
}
