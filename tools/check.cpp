// SPDX-License-Identifier: GPL-3.0-or-later
// kimbalo-data check DONNEES [--sans-sons]: checks a built content folder the
// way the program will use it, with the program's own reads and name rules,
// from inside the folder. Every problem is one line naming the file at fault.
#include "commande.h"
#include "reglure.h"

#include "engine/enregistrements.h"
#include "engine/noms.h"
#include "options/anicurseur.h"
#include "plateforme/chemin.h"
#include "plateforme/erreur.h"
#include "principa/catalogue.h"
#include "sound/decodage.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QSet>
#include <cstdio>

namespace {

constexpr int k_hauteurImage = 54;

class Verification
{
public:
    explicit Verification(bool sons) : m_sons(sons) {}

    void probleme(const QString& texte)
    {
        ++m_problemes;
        std::printf("%s\n", texte.toLocal8Bit().constData());
    }

    // Reads a record; records a problem and gives nothing when it fails.
    bool lire(const QByteArray& fichier, int taille, quint32 n, QByteArray& texte)
    {
        try {
            texte = lireEnregistrement(fichier, taille, n);
            return true;
        } catch (const KimErreur& e) {
            probleme(e.message());
            return false;
        }
    }

    void image(const QByteArray& programme, int largeur)
    {
        if (!m_images.contains(programme)) {
            m_images.insert(programme);
            const QString hote = cheminHote(programme);
            if (!QFile::exists(hote)) {
                probleme(QStringLiteral("%1 : image introuvable").arg(cheminAffiche(programme)));
                return;
            }
            const QImage im(hote);
            if (im.isNull()) {
                probleme(QStringLiteral("%1 : image illisible").arg(cheminAffiche(programme)));
                return;
            }
            m_tailles.insert(programme, im.size());
        }
        const QSize s = m_tailles.value(programme);
        if (s.isValid() && (s.width() > largeur || s.height() > k_hauteurImage))
            probleme(QStringLiteral("%1 : image de %2 x %3 pixels, plus grande que sa case (%4 x %5)")
                         .arg(cheminAffiche(programme))
                         .arg(s.width())
                         .arg(s.height())
                         .arg(largeur)
                         .arg(k_hauteurImage));
    }

    void son(const QByteArray& programme)
    {
        if (!m_sons || m_sonsVus.contains(programme)) return;
        m_sonsVus.insert(programme);
        try {
            const Pcm pcm = decoderFichierMp3(programme);
            if (pcm.echantillons.empty())
                probleme(QStringLiteral("%1 : enregistrement vide").arg(cheminAffiche(programme)));
        } catch (const KimErreur& e) {
            probleme(e.message());
        }
    }

    void decor(const QByteArray& programme)
    {
        const QString hote = cheminHote(programme);
        QFile f(hote);
        if (!f.open(QIODevice::ReadOnly)) {
            probleme(QStringLiteral("%1 : décor introuvable").arg(cheminAffiche(programme)));
            return;
        }
        const QByteArray octets = f.readAll();
        bool bon;
        if (programme.endsWith(".ani")) {
            bon = lireAni(octets).has_value();
        } else {
            QImageReader lecteur(hote);
            bon = lecteur.canRead() && !lecteur.read().isNull();
        }
        if (!bon) probleme(QStringLiteral("%1 : décor illisible").arg(cheminAffiche(programme)));
    }

    int problemes() const { return m_problemes; }

private:
    bool m_sons;
    int m_problemes = 0;
    QSet<QByteArray> m_images, m_sonsVus;
    QHash<QByteArray, QSize> m_tailles;
};

const char* const k_sonsFixes[] = {"manege", "eleve",  "choiexe", "clique", "choisim", "ocbien",
                                   "super",  "genial", "cjuste",  "faux",   "trompe",  "passa",
                                   "recomm", "finexe", "tbien",   "cbien",  "faute",   "fin"};

void verifierMot(Verification& v, quint16 c, const QByteArray& fichier, quint32 n, const QByteArray& mot)
{
    if (!nomSur(mot)) {
        v.probleme(QStringLiteral("%1, enregistrement %2 : le nom « %3 » sortirait de son dossier")
                       .arg(cheminAffiche(fichier))
                       .arg(n)
                       .arg(depuisCp1252(mot)));
        return;
    }
    const int largeur = categorie(c).largeurMot;
    v.image(cheminImage(mot, true, c), largeur);
    v.image(cheminImage(mot, false, c), largeur);
    v.son(fichierSon(mot));
}

int check(const QStringList& arguments)
{
    QStringList args = arguments;
    const bool sons = !args.removeAll(QStringLiteral("--sans-sons"));
    if (args.size() != 1) {
        std::fprintf(stderr, "usage : kimbalo-data check DONNEES [--sans-sons]\n");
        return 2;
    }
    if (!QDir::setCurrent(args[0])) {
        std::fprintf(stderr, "%s : dossier introuvable\n", qPrintable(args[0]));
        return 1;
    }
    Verification v(sons);

    for (const Categorie& cat : categories()) {
        const quint16 c = cat.numero;
        for (quint16 e = 1; e <= cat.exercices; ++e) {
            for (quint16 i = 0; i < k_elementsParExercice; ++i) {
                QByteArray mot;
                if (v.lire(fichierMots(c), TailleMot, numeroMot(e, i), mot))
                    verifierMot(v, c, fichierMots(c), numeroMot(e, i), mot);
                if (c != k_phrases) continue;
                for (quint16 var = 0; var < 5; ++var) {
                    const quint16 n = numeroPhrase(e, i, var);
                    QByteArray phrase;
                    v.lire(fichierPhrases(), TaillePhrase, n, phrase);
                    v.son(fichierSon(nomSonPhrase(enregistrementPhrase(quint16(n + 1)))));
                }
            }
        }
    }
    for (quint16 n = 1; n <= 140; ++n) v.son(fichierSon(nomSonPhrase(n)));
    for (const char* nom : k_sonsFixes) v.son(fichierSon(nom));
    for (int k = 0; k <= 6; ++k) v.son(fichierSon("click" + QByteArray::number(k)));

    for (const char* nom : {"imgfond256.bmp", "imgfond16m.bmp", "bruitag1.gif", "bruitag2.gif", "letang.gif",
                            "letman.gif", "kv-arrow1.ani", "kv-arrow2.ani", "kv-arrow3.ani"})
        v.decor(QByteArray("donnees\\") + nom);
    for (unsigned n = 1; n <= 26; ++n) v.decor(fichierDansante(n));

    // The word pictures of a class share one baseline and one size.
    for (const QString& p : verifierReglure(false)) v.probleme(p);

    std::fflush(stdout);
    if (v.problemes() > 0) {
        std::fprintf(stderr, "%d problème(s) dans %s\n", v.problemes(), qPrintable(args[0]));
        return 1;
    }
    std::printf("%s : contenu complet%s\n", qPrintable(args[0]), sons ? "" : " (sons non vérifiés)");
    return 0;
}

const Commande c("check", "DONNEES [--sans-sons] : vérifie un dossier de contenu construit", &check);

}  // namespace
