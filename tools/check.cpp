// SPDX-License-Identifier: GPL-3.0-or-later
// kimbalo-data check DONNEES [--sans-sons] [--contenu CONTENU]: checks a built
// content folder the way the program will use it, with the program's own reads
// and name rules, from inside the folder. Every problem is one line naming the
// file at fault. The recordings are also heard in figures (lead, pauses,
// loudness, peaks); with CONTENU, the items of one exercise that the voice says
// alike are named.
#include "commande.h"
#include "reglure.h"
#include "sound/sons_mesure.h"
#include "sons_textes.h"
#include "sons_voix.h"

#include "engine/enregistrements.h"
#include "engine/intrus.h"
#include "engine/noms.h"
#include "options/anicurseur.h"
#include "plateforme/chemin.h"
#include "plateforme/erreur.h"
#include "engine/catalogue.h"
#include "sound/decodage.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Walks a built content folder and counts what is wrong with it. The check function makes that
// folder the current directory, derives file names from the catalogue and the record files, and
// hands them to one Verification, which prints each problem at once and remembers what it has
// already opened. Measurements of the mono recordings pile up there and are compared with one
// another afterwards, so verifierEcoute must run once the recordings have been visited. The result
// is 2 for a wrong command line, 1 for a folder that cannot be entered or any counted problem, and
// 0 otherwise.
constexpr int k_hauteurImage = 54;

// Holds the state of one run: the problem count, the paths already seen and what was learnt from
// them. Pictures and recordings are remembered by program path, because several exercises can lead
// to the same file; decor files are opened on each call.
class Verification
{
public:
    explicit Verification(bool sons) : m_sons(sons) {}

    // Problems go to standard output while the usage and the final count go to the error stream,
    // so the list can be redirected alone. The count kept here decides the result of the command.
    void probleme(const QString& texte)
    {
        ++m_problemes;
        std::printf("%s\n", texte.toLocal8Bit().constData());
    }

    // Reads a record; records a problem and gives nothing when it fails.
    bool lire(const QByteArray& fichier, int taille, quint32 n, QByteArray& texte)
    {
        // A KimErreur becomes one counted problem, so the caller can go on to the next record
        // instead of ending the run at the first bad one.
        try {
            texte = lireEnregistrement(fichier, taille, n);
            return true;
        } catch (const KimErreur& e) {
            probleme(e.message());
            return false;
        }
    }

    // The file is decoded on the first call only, but its size is compared on each call, since the
    // same picture may be asked for with another width.
    void image(const QByteArray& programme, int largeur)
    {
        if (!m_images.contains(programme)) {
            // Marked as seen before the tests, so a missing or unreadable picture is reported once
            // and not again for each word that uses it.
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
        // A picture that failed earlier has no entry here; the default QSize is invalid, and the
        // size test below is then skipped.
        const QSize s = m_tailles.value(programme);
        // A picture may fill its box exactly: 54 pixels high passes, 55 is reported.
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
        // Without sounds nothing is decoded, m_mesures stays empty and verifierEcoute has nothing
        // to judge.
        if (!m_sons || m_sonsVus.contains(programme)) return;
        m_sonsVus.insert(programme);
        try {
            const Pcm pcm = decoderFichierMp3(programme);
            // The empty case is handled first so that mesurer receives at least one sample. A
            // recording with several channels only has to decode: it gets no measurement and takes
            // no part in the loudness comparison.
            if (pcm.echantillons.empty())
                probleme(QStringLiteral("%1 : enregistrement vide").arg(cheminAffiche(programme)));
            else if (pcm.canaux == 1) m_mesures.insert(programme, mesurer(pcm.echantillons, pcm.frequence));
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
            // canRead only looks at the start of the file, so the first picture is really decoded
            // as well; a truncated file can pass the first test alone.
            bon = lecteur.canRead() && !lecteur.read().isNull();
        }
        if (!bon) probleme(QStringLiteral("%1 : décor illisible").arg(cheminAffiche(programme)));
    }

    int problemes() const { return m_problemes; }
    // What each mono recording checked so far sounds like, by program path.
    const QHash<QByteArray, Mesure>& mesures() const { return m_mesures; }

private:
    bool m_sons;
    int m_problemes = 0;
    QSet<QByteArray> m_images, m_sonsVus;
    QHash<QByteArray, QSize> m_tailles;
    QHash<QByteArray, Mesure> m_mesures;
};

// Bare names, without folder or extension; check passes them through fichierSon. The click noises
// and "pasdoux" are added separately there.
const char* const k_sonsFixes[] = {"manege", "eleve",  "choiexe", "clique", "choisim", "revoir", "ocbien",
                                   "super",  "genial", "cjuste",  "faux",   "trompe",  "passa",  "recomm",
                                   "finexe", "tbien",  "cbien",   "faute",  "fin"};

void verifierMot(Verification& v, quint16 c, const QByteArray& fichier, quint32 n, const QByteArray& mot)
{
    // The name is tested before any path is built from it, so a word that would lead out of its
    // folder is reported and no file is opened for it.
    if (!nomSur(mot)) {
        v.probleme(QStringLiteral("%1, enregistrement %2 : le nom « %3 » sortirait de son dossier")
                       .arg(cheminAffiche(fichier))
                       .arg(n)
                       .arg(depuisCp1252(mot)));
        return;
    }
    // The allowed width depends on the class, whereas the height limit is common to all of them.
    // Both forms of the word's picture must fit.
    const int largeur = categorie(c).largeurMot;
    v.image(cheminImage(mot, true, c), largeur);
    v.image(cheminImage(mot, false, c), largeur);
    v.son(fichierSon(mot));
}

// The bare name of a recording: "sons\\clique.mp3" -> "clique".
QString nomSon(const QByteArray& programme)
{
    const QString p = depuisCp1252(programme);
    // Without a backslash lastIndexOf gives -1, and adding 1 keeps the whole text. The last four
    // characters dropped are the ".mp3" extension.
    return p.mid(p.lastIndexOf(QLatin1Char('\\')) + 1).chopped(4);
}

// Separates noises from voices. Noises are left out of the reference level and judged against a
// band below it, so a new noise must be recognised here or it is measured as a voice.
bool bruitage(const QString& nom)
{
    return nom == QLatin1String("manege") || nom == QLatin1String("pasdoux") || nom.startsWith(QLatin1String("click"));
}

// Heard in figures: the child's click is answered at once, a teacher's breath
// comes before the thing to find, every voice is as loud as the others, the
// noises a little below, nothing clips.
void verifierEcoute(Verification& v)
{
    std::vector<double> niveaux;
    for (auto it = v.mesures().cbegin(); it != v.mesures().cend(); ++it)
        if (!bruitage(nomSon(it.key()))) niveaux.push_back(it->niveau_db);
    // Also the way out when the sounds were skipped or only noises were measured: there is no
    // voice level to compare with.
    if (niveaux.empty()) return;
    std::sort(niveaux.begin(), niveaux.end());
    // The median, so that a few recordings far too loud or too soft do not move the reference.
    // With an even count it is the upper of the two middle values: index 2 of 4.
    const double parole = niveaux[niveaux.size() / 2];
    QList<QByteArray> noms = v.mesures().keys();
    // QHash gives its keys in no fixed order; sorting them keeps the report the same from one run
    // to the next.
    std::sort(noms.begin(), noms.end());
    for (const QByteArray& programme : noms) {
        const Mesure& m = v.mesures()[programme];
        const QString nom = nomSon(programme), f = cheminAffiche(programme);
        if (m.tete_ms > k_teteMaxMs)
            v.probleme(QStringLiteral("%1 : %2 ms de silence avant le son, %3 au plus")
                           .arg(f)
                           .arg(m.tete_ms, 0, 'f', 0)
                           .arg(k_teteMaxMs));
        if (m.queue_ms < pauseApres(nom))
            v.probleme(QStringLiteral("%1 : %2 ms de silence à la fin, %3 au moins (une pause avant la suite)")
                           .arg(f)
                           .arg(m.queue_ms, 0, 'f', 0)
                           .arg(pauseApres(nom)));
        if (m.ecretes > 0) v.probleme(QStringLiteral("%1 : %2 échantillon(s) écrêté(s)").arg(f).arg(m.ecretes));
        // Positive when the recording is louder than the median voice, negative when it is softer.
        const double ecart = m.niveau_db - parole;
        // The two limits are distances below the voice, hence the minus signs. With limits of 3
        // and 9, a noise at -5 dB would pass, -2 would be too loud and -10 too soft.
        if (bruitage(nom) && (ecart > -k_sousParoleMin || ecart < -k_sousParoleMax))
            v.probleme(QStringLiteral("%1 : %2 dB par rapport à la voix, entre -%3 et -%4 dB attendus")
                           .arg(f)
                           .arg(ecart, 0, 'f', 1)
                           .arg(k_sousParoleMax)
                           .arg(k_sousParoleMin));
        else if (!bruitage(nom) && std::abs(ecart) > k_ecartParole)
            v.probleme(QStringLiteral("%1 : voix %2 de %3 dB par rapport aux autres enregistrements, %4 dB au plus")
                           .arg(f, ecart > 0 ? QStringLiteral("plus forte") : QStringLiteral("plus faible"))
                           .arg(std::abs(ecart), 0, 'f', 1)
                           .arg(k_ecartParole));
    }
}

// Two items of one exercise that the voice says alike: the child cannot tell
// which picture was asked for, unless the distractor rules never show them
// together. The pairs they keep apart are listed, one a line.
void verifierHomophones(Verification& v, const QString& contenu)
{
    const Prononciation p = lirePrononciation(contenu);
    Voix voix;
    // Sounds already worked out, by lower-case name, so a word found in several exercises goes
    // through the voice only once.
    QHash<QString, QString> lus;
    for (quint16 c = 0; c <= 4; ++c)
        for (quint16 e = 1; e <= 10; ++e) {
            QByteArray mots[10];
            QString sons[10];
            for (quint16 i = 0; i < 10; ++i) {
                // One unreadable record ends the whole comparison; lire has already counted it as
                // a problem.
                if (!v.lire(fichierMots(c), TailleMot, numeroMot(e, i), mots[i])) return;
                const QString nom = depuisCp1252(nomSonJoue(mots[i])).toLower();
                if (!lus.contains(nom)) lus.insert(nom, sonsLus(voix.phonemes(texteElement(nom, p))));
                sons[i] = lus.value(nom);
            }
            // Starting j after i visits each pair once and never compares an item with itself: 45
            // pairs for ten items.
            for (quint16 i = 0; i < 10; ++i)
                for (quint16 j = quint16(i + 1); j < 10; ++j) {
                    if (sons[i] != sons[j]) continue;
                    const QString paire = QStringLiteral("%1, exercice %2 : « %3 » et « %4 » se disent « %5 »")
                                              .arg(cheminAffiche(fichierMots(c)))
                                              .arg(e)
                                              .arg(depuisCp1252(mots[i]), depuisCp1252(mots[j]), sons[i]);
                    if (ajustintrus(c, e, i, j) != j || ajustintrus(c, e, j, i) != i)
                        std::printf("Homophones tenus à l'écart : %s\n", paire.toLocal8Bit().constData());
                    else v.probleme(paire + QStringLiteral(" : l'enfant ne peut pas savoir lequel est demandé"));
                }
        }
}

int check(const QStringList& arguments)
{
    QStringList args = arguments;
    // removeAll returns how many entries it took out, so sons is true when the option is absent,
    // and a repeated option leaves nothing behind.
    const bool sons = !args.removeAll(QStringLiteral("--sans-sons"));
    QString contenu;
    // The option is taken only with a value after it. In "DONNEES --contenu" it stays in the list,
    // which then has two entries and brings up the usage.
    if (const qsizetype k = args.indexOf(QStringLiteral("--contenu")); k >= 0 && k + 1 < args.size()) {
        contenu = QDir(args[k + 1]).absolutePath();  // before the move into DONNEES
        args.remove(k, 2);
    }
    if (args.size() != 1) {
        std::fprintf(stderr, "usage : kimbalo-data check DONNEES [--sans-sons] [--contenu CONTENU]\n");
        return 2;
    }
    // Program paths such as "donnees\\letang.gif" are relative, so the reads below depend on this
    // change of directory.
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
                    // The result is not needed: lire counts a failure itself, and the recording is
                    // looked up by number, not through the text.
                    v.lire(fichierPhrases(), TaillePhrase, n, phrase);
                    // numeroPhrase counts from 0 and enregistrementPhrase from 1, hence the added
                    // 1.
                    v.son(fichierSon(nomSonPhrase(enregistrementPhrase(quint16(n + 1)))));
                }
            }
        }
    }
    // Goes through the 140 numbers directly, whether or not a sentence led to them; those already
    // heard return at once.
    for (quint16 n = 1; n <= 140; ++n) v.son(fichierSon(nomSonPhrase(n)));
    for (const char* nom : k_sonsFixes) v.son(fichierSon(nom));
    for (int k = 0; k <= 6; ++k) v.son(fichierSon("click" + QByteArray::number(k)));
    v.son(fichierSon("pasdoux"));

    for (const char* nom : {"imgfond256.bmp", "imgfond16m.bmp", "bruitag1.gif", "bruitag2.gif", "letang.gif",
                            "letman.gif", "kv-arrow1.ani", "kv-arrow2.ani", "kv-arrow3.ani"})
        v.decor(QByteArray("donnees\\") + nom);
    for (unsigned n = 1; n <= 26; ++n) v.decor(fichierDansante(n));
    verifierEcoute(v);
    if (!contenu.isEmpty()) verifierHomophones(v, contenu);

    // The word pictures of a class share one baseline and one size.
    for (const QString& p : verifierReglure(false)) v.probleme(p);

    // Standard output may be buffered; flushing it puts the problem lines before the final count
    // when both streams end up in the same place.
    std::fflush(stdout);
    if (v.problemes() > 0) {
        std::fprintf(stderr, "%d problème(s) dans %s\n", v.problemes(), qPrintable(args[0]));
        return 1;
    }
    std::printf("%s : contenu complet%s\n", qPrintable(args[0]), sons ? "" : " (sons non vérifiés)");
    return 0;
}

const Commande c("check", "DONNEES [--sans-sons] [--contenu CONTENU] : vérifie un dossier de contenu construit",
                 &check);

}  // namespace
