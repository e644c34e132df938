// SPDX-License-Identifier: GPL-3.0-or-later
#include "contenu.h"

#include "engine/enregistrements.h"
#include "engine/noms.h"
#include "plateforme/chemin.h"
#include "engine/catalogue.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringConverter>
#include <QTextStream>
#include <stdexcept>

namespace {

[[noreturn]] void erreur(const QString& fichier, int ligne, const QString& probleme)
{
    throw std::runtime_error(QStringLiteral("%1:%2 : %3").arg(fichier).arg(ligne).arg(probleme).toStdString());
}

struct Ligne
{
    // Counted from 1 in the file as written, skipped lines included, so that a message points to
    // the line an editor shows.
    int numero;
    QString texte;  // without surrounding blanks
};

// The useful lines of a content file: blank lines and '#' comments skipped.
QList<Ligne> lignesUtiles(const QString& dossier, const QString& fichier)
{
    QFile f(QDir(dossier).filePath(fichier));
    if (!f.open(QIODevice::ReadOnly))
        erreur(fichier, 0, QStringLiteral("impossible d'ouvrir le fichier (%1)").arg(f.errorString()));
    const QByteArray octets = f.readAll();
    auto decodeur = QStringDecoder(QStringDecoder::Utf8);
    // The decoder converts only when its result becomes a QString. Naming that type here makes the
    // conversion happen before hasError is asked; with auto the error test would come too early.
    const QString texte = decodeur(octets);
    if (decodeur.hasError()) erreur(fichier, 0, QStringLiteral("le fichier n'est pas écrit en UTF-8"));
    QList<Ligne> lignes;
    const QStringList brutes = texte.split(QLatin1Char('\n'));
    for (int i = 0; i < brutes.size(); ++i) {
        // Trimming also removes the carriage return left by a file with Windows line ends, since
        // the split is on the line feed alone.
        QString l = brutes[i].trimmed();
        // The mark is not a blank for trimmed, so it would hide a '#' or a '[' at the start of the
        // first line. Blanks that followed it need the second trim.
        if (l.startsWith(QChar(0xFEFF)))  // byte order mark some editors write
            l = l.mid(1).trimmed();
        if (l.isEmpty() || l.startsWith(QLatin1Char('#'))) continue;
        lignes.append({i + 1, l});
    }
    return lignes;
}

// A text that goes into a record: one byte per character in Windows-1252, no
// control character, at most `max` characters.
void verifierTexte(const QString& texte, int max, const QString& fichier, int ligne)
{
    // Reached for example by "chat, , chien", whose middle item is empty once trimmed.
    if (texte.isEmpty()) erreur(fichier, ligne, QStringLiteral("texte vide"));
    for (QChar ch : texte) {
        const char16_t u = ch.unicode();
        bool ok = true;
        // Converted one character at a time so that the message can name the one at fault.
        versCp1252(QString(ch), &ok);
        // The ranges are Unicode numbers, not Windows-1252 bytes. The euro sign is U+20AC and is
        // not caught by them although its byte is 0x80, while the control characters U+0080 to
        // U+009F are refused even if the conversion accepts them.
        if (!ok || u < 0x20 || (u >= 0x7F && u < 0xA0))
            erreur(fichier, ligne,
                   QStringLiteral("« %1 » contient le caractère « %2 » (U+%3), qui n'existe pas dans le jeu "
                                  "de caractères Windows-1252")
                       .arg(texte, QString(ch))
                       .arg(int(u), 4, 16, QLatin1Char('0')));
    }
    // Each character has been shown to take one byte, so the character count is also the byte
    // count. The callers pass the record size less one.
    if (texte.size() > max)
        erreur(fichier, ligne,
               QStringLiteral("« %1 » a %2 caractères, %3 au plus tiennent dans un enregistrement")
                   .arg(texte)
                   .arg(texte.size())
                   .arg(max));
}

// The program's hint of each exercise lists its items in record order, and the
// distractor rules count on that order: a line must give the hint's items, in
// the hint's order ("minua"/"majuA" are the letters "a"/"A").
void verifierBulle(int c, int e, const QStringList& items, const QString& fichier, int ligne)
{
    // Exercises are numbered from 1 and the hints are stored from 0.
    const QString bulle = categorie(c).bulles[size_t(e - 1)];
    QStringList attendus = bulle.split(QLatin1Char(','));
    for (QString& a : attendus) a = a.trimmed();
    // Stops at the shorter list: items beyond the end of the hint are not compared.
    for (int i = 0; i < items.size() && i < attendus.size(); ++i) {
        const QString& item = items[i];
        // The length test limits this to a prefix and one letter: "majuA" is compared as "A",
        // while a longer word such as "minute" is compared whole.
        const bool lettre =
            item.size() == 5 && (item.startsWith(QLatin1String("minu")) || item.startsWith(QLatin1String("maju")));
        if ((lettre ? item.right(1) : item) != attendus[i])
            erreur(fichier, ligne,
                   QStringLiteral("l'élément %1 de l'exercice %2 est « %3 », mais la bulle d'aide de l'exercice, "
                                  "que le programme montre, donne « %4 » à cette place : les éléments doivent "
                                  "suivre l'ordre de la bulle « %5 »")
                       .arg(i + 1)
                       .arg(e)
                       .arg(item, attendus[i], bulle));
    }
}

// Exercises may be written in any order, since each line goes to the slot of its own number. The
// results are put into l only at the end, when the file has passed every test.
void lireCategorie(const QString& dossier, int c, Lecons& l)
{
    const QString fichier = QStringLiteral("categorie%1.txt").arg(c);
    const int nombre = categorie(c).exercices;
    QList<QStringList> mots(nombre);
    // A line number of 0 means the exercise has not been written yet; both the duplicate test and
    // the final search for gaps rely on it.
    QList<Source> sources(nombre);
    static const QRegularExpression forme(QStringLiteral("^(\\d+)\\s*:(.*)$"));
    int derniere = 0;
    for (const Ligne& ligne : lignesUtiles(dossier, fichier)) {
        derniere = ligne.numero;
        const auto m = forme.match(ligne.texte);
        if (!m.hasMatch())
            erreur(fichier, ligne.numero,
                   QStringLiteral("ligne illisible : on attend « numéro d'exercice : mot1, mot2, ..., mot10 »"));
        // A number too large for an int becomes 0 here and is refused by the range test that
        // follows.
        const int e = m.captured(1).toInt();
        if (e < 1 || e > nombre)
            erreur(fichier, ligne.numero,
                   QStringLiteral("exercice %1 : les exercices vont de 1 à %2").arg(e).arg(nombre));
        if (sources[e - 1].ligne != 0)
            erreur(fichier, ligne.numero,
                   QStringLiteral("l'exercice %1 est déjà écrit ligne %2").arg(e).arg(sources[e - 1].ligne));
        QStringList items = m.captured(2).split(QLatin1Char(','));
        for (QString& item : items) item = item.trimmed();
        // The split keeps empty parts, so a comma at the end of the line counts as one item too
        // many.
        if (items.size() != k_elementsParExercice)
            erreur(fichier, ligne.numero,
                   QStringLiteral("l'exercice %1 a %2 éléments au lieu de %3")
                       .arg(e)
                       .arg(items.size())
                       .arg(k_elementsParExercice));
        for (const QString& item : items) {
            verifierTexte(item, TailleMot - 1, fichier, ligne.numero);
            // The words also serve to build the names of picture and sound files, so one that
            // could change the path is refused here, before anything is made from it.
            if (!nomSur(versCp1252(item)))
                erreur(fichier, ligne.numero,
                       QStringLiteral("« %1 » ne peut pas servir de nom de fichier (barre, deux-points ou « .. »)")
                           .arg(item));
        }
        verifierBulle(c, e, items, fichier, ligne.numero);
        mots[e - 1] = items;
        sources[e - 1] = {fichier, ligne.numero};
    }
    // A missing exercise has no line of its own, so the message gives the last useful line of the
    // file, or 0 if there was none.
    for (int e = 0; e < nombre; ++e)
        if (sources[e].ligne == 0) erreur(fichier, derniere, QStringLiteral("il manque l'exercice %1").arg(e + 1));
    l.mots[c] = mots;
    l.sourcesMots[c] = sources;
}

// A block either has five sentences of its own, with lignes giving the line of each at the same
// index, or a reference to another block and both lists empty.
struct Bloc
{
    int ligne = 0;  // of its header; 0 while not written
    QString mot;
    int refE = 0, refI = 0;  // the block whose sentences it reuses, 0 if its own
    QStringList phrases;
    QList<int> lignes;
};

// The sentence number (1..250) of variant v of item i (1-based) of exercise e.
int numeroS(int e, int i, int v) { return numeroPhrase(quint16(e), quint16(i - 1), quint16(v)) + 1; }

// Fills the 250 sentences from the blocks. References are resolved only after the whole file has
// been read, so a block may refer to one written further down. The words of class k_phrases must
// already be in l.
void lirePhrases(const QString& dossier, Lecons& l)
{
    const QString fichier = QStringLiteral("phrases.txt");
    // For "[2.3 chat] = [1.4]" the groups are 2, 3, "chat", 1 and 4. The word is matched as short
    // as possible so that blanks before the bracket stay out of it, and the part after "=" is
    // optional.
    static const QRegularExpression entete(
        QStringLiteral("^\\[\\s*(\\d+)\\.(\\d+)\\s+(.+?)\\s*\\]\\s*(?:=\\s*\\[\\s*(\\d+)\\.(\\d+)\\s*\\])?$"));
    const int exercices = categorie(k_phrases).exercices;
    QList<std::array<Bloc, k_elementsParExercice>> blocs(exercices);
    // The block that receives the sentences, or null where none may come. It points into blocs,
    // which has its full size from the start; growing that list while reading could leave the
    // pointer dangling.
    Bloc* courant = nullptr;
    int derniere = 0;

    // Closes the current block by checking that it has its five sentences. It has to run before
    // courant moves on, so it is called at each header and once more after the last line.
    auto finir = [&](int ligne) {
        if (courant && courant->refE == 0 && courant->phrases.size() != 5)
            erreur(fichier, ligne,
                   QStringLiteral("le bloc commencé ligne %1 a %2 phrases au lieu de 5")
                       .arg(courant->ligne)
                       .arg(courant->phrases.size()));
    };

    for (const Ligne& ligne : lignesUtiles(dossier, fichier)) {
        derniere = ligne.numero;
        if (ligne.texte.startsWith(QLatin1Char('['))) {
            finir(ligne.numero);
            const auto m = entete.match(ligne.texte);
            if (!m.hasMatch())
                erreur(fichier, ligne.numero,
                       QStringLiteral("en-tête de bloc illisible : on attend « [exercice.élément mot] » ou "
                                      "« [exercice.élément mot] = [exercice.élément] »"));
            const int e = m.captured(1).toInt(), i = m.captured(2).toInt();
            if (e < 1 || e > exercices || i < 1 || i > k_elementsParExercice)
                erreur(fichier, ligne.numero,
                       QStringLiteral("[%1.%2] : les exercices vont de 1 à %3, les éléments de 1 à %4")
                           .arg(e)
                           .arg(i)
                           .arg(exercices)
                           .arg(k_elementsParExercice));
            Bloc& b = blocs[e - 1][i - 1];
            // A nonzero header line doubles as the mark that this block has been written.
            if (b.ligne != 0)
                erreur(fichier, ligne.numero,
                       QStringLiteral("le bloc [%1.%2] est déjà écrit ligne %3").arg(e).arg(i).arg(b.ligne));
            b.ligne = ligne.numero;
            b.mot = m.captured(3);
            const QString attendu = l.mots[k_phrases][e - 1][i - 1];
            // The word repeated in the header guards against sentences filed under the wrong item,
            // for instance after the order of a class changed.
            if (b.mot != attendu)
                erreur(fichier, ligne.numero,
                       QStringLiteral("le bloc [%1.%2] porte le mot « %3 », mais categorie5.txt (ligne %4) donne "
                                      "« %5 » à cette place")
                           .arg(e)
                           .arg(i)
                           .arg(b.mot)
                           .arg(l.sourcesMots[k_phrases][e - 1].ligne)
                           .arg(attendu));
            // Groups 4 and 5 are both set or both absent, so one test is enough to tell a
            // reference from a block with its own sentences.
            if (m.hasCaptured(4)) {
                b.refE = m.captured(4).toInt();
                b.refI = m.captured(5).toInt();
                if (b.refE < 1 || b.refE > exercices || b.refI < 1 || b.refI > k_elementsParExercice)
                    erreur(fichier, ligne.numero,
                           QStringLiteral("= [%1.%2] : les exercices vont de 1 à %3, les éléments de 1 à %4")
                               .arg(b.refE)
                               .arg(b.refI)
                               .arg(exercices)
                               .arg(k_elementsParExercice));
                // With no current block, a sentence under a reference is refused by the test
                // below.
                courant = nullptr;
            } else {
                courant = &b;
            }
            continue;
        }
        if (!courant)
            erreur(fichier, ligne.numero,
                   QStringLiteral("phrase hors d'un bloc (un bloc « = [..] » n'a pas de phrases à lui)"));
        // A sixth sentence is refused on its own line; too few can only be noticed when the block
        // is closed.
        if (courant->phrases.size() == 5)
            erreur(fichier, ligne.numero,
                   QStringLiteral("le bloc commencé ligne %1 a plus de 5 phrases").arg(courant->ligne));
        verifierTexte(ligne.texte, TaillePhrase - 1, fichier, ligne.numero);
        if (ligne.texte.count(k_trou) != 1)
            erreur(fichier, ligne.numero,
                   QStringLiteral("la phrase doit contenir le trou « %1 » une fois et une seule").arg(k_trou));
        courant->phrases.append(ligne.texte);
        courant->lignes.append(ligne.numero);
    }
    // No header follows the last block, so it is closed here.
    finir(derniere);

    // The sentence that first uses each recording owns it.
    int proprietaire[141] = {};
    // The sentences are taken in rising order and a slot is filled only while it is 0, so the
    // lowest sentence number becomes the owner. If sentences 1 and 51 shared a recording, 1 would
    // own it.
    for (int s = 1; s <= 250; ++s) {
        const int r = enregistrementPhrase(quint16(s));
        if (r >= 1 && r <= 140 && proprietaire[r] == 0) proprietaire[r] = s;
    }

    l.phrases = QStringList(250);
    l.sourcesPhrases = QList<Source>(250);
    for (int e = 1; e <= exercices; ++e) {
        for (int i = 1; i <= k_elementsParExercice; ++i) {
            const Bloc& b = blocs[e - 1][i - 1];
            if (b.ligne == 0)
                erreur(
                    fichier, derniere,
                    QStringLiteral("il manque le bloc [%1.%2 %3]").arg(e).arg(i).arg(l.mots[k_phrases][e - 1][i - 1]));
            // Stays true only if all five variants own their recordings. It decides whether the
            // block must bring its own sentences or refer to another block.
            bool siens = true;
            for (int v = 0; v < 5; ++v) {
                const int s = numeroS(e, i, v);
                if (proprietaire[enregistrementPhrase(quint16(s))] != s) siens = false;
            }
            if (b.refE == 0) {
                if (!siens) {
                    const int s = numeroS(e, i, 0);
                    const int p = proprietaire[enregistrementPhrase(quint16(s))];
                    // Turns a sentence number back into its block, with 50 sentences to an
                    // exercise and 5 to an item. Sentence 73 gives 72 / 50 + 1 = 2 and 22 / 5 + 1
                    // = 5, so block [2.5].
                    const int pe = (p - 1) / 50 + 1, pi = ((p - 1) % 50) / 5 + 1;
                    erreur(fichier, b.ligne,
                           QStringLiteral("les phrases du bloc [%1.%2] se disent avec les enregistrements du "
                                          "bloc [%3.%4] : écrire « [%1.%2 %5] = [%3.%4] »")
                               .arg(e)
                               .arg(i)
                               .arg(pe)
                               .arg(pi)
                               .arg(b.mot));
                }
                // The five entries exist: finir has refused any block with its own sentences that
                // had another number of them.
                for (int v = 0; v < 5; ++v) {
                    l.phrases[numeroS(e, i, v) - 1] = b.phrases[v];
                    l.sourcesPhrases[numeroS(e, i, v) - 1] = {fichier, b.lignes[v]};
                }
                continue;
            }
            // A block that owns its recordings cannot refer elsewhere, because its sentences are
            // the text those recordings are matched with.
            if (siens)
                erreur(fichier, b.ligne,
                       QStringLiteral("le bloc [%1.%2] a ses propres enregistrements : il doit avoir ses cinq "
                                      "phrases, pas « = [%3.%4] »")
                           .arg(e)
                           .arg(i)
                           .arg(b.refE)
                           .arg(b.refI));
            const Bloc& r = blocs[b.refE - 1][b.refI - 1];
            // References go one step only. This also refuses a block that refers to itself.
            if (r.refE != 0)
                erreur(fichier, b.ligne,
                       QStringLiteral("le bloc [%1.%2] reprend lui-même le bloc [%3.%4] : renvoyer à [%3.%4]")
                           .arg(b.refE)
                           .arg(b.refI)
                           .arg(r.refE)
                           .arg(r.refI));
            for (int v = 0; v < 5; ++v) {
                // Compared variant by variant: the same recordings in another order would put a
                // sentence beside the wrong voice.
                if (enregistrementPhrase(quint16(numeroS(e, i, v))) !=
                    enregistrementPhrase(quint16(numeroS(b.refE, b.refI, v))))
                    erreur(fichier, b.ligne,
                           QStringLiteral("le bloc [%1.%2] ne reprend pas les enregistrements du bloc [%3.%4]")
                               .arg(e)
                               .arg(i)
                               .arg(b.refE)
                               .arg(b.refI));
            }
            // This also stops a reference to a block that was never written: its word is empty and
            // so differs, and the copy below never reads from its empty sentence list.
            if (r.mot != b.mot)
                erreur(fichier, b.ligne,
                       QStringLiteral("le bloc [%1.%2] (« %3 ») reprend les phrases du bloc [%4.%5], dont le mot "
                                      "est « %6 »")
                           .arg(e)
                           .arg(i)
                           .arg(b.mot)
                           .arg(b.refE)
                           .arg(b.refI)
                           .arg(r.mot));
            for (int v = 0; v < 5; ++v) {
                l.phrases[numeroS(e, i, v) - 1] = r.phrases[v];
                // The source given for a reused sentence is the line of the reference, not the
                // line where the sentence itself is written.
                l.sourcesPhrases[numeroS(e, i, v) - 1] = {fichier, b.ligne};
            }
        }
    }
}

}  // namespace

// The lessons are returned only when every file has passed; any fault leaves through the
// exception, so a caller never receives a half-filled result.
Lecons lireContenu(const QString& dossier)
{
    Lecons l;
    for (int c = 0; c < k_nombreCategories; ++c) lireCategorie(dossier, c, l);
    lirePhrases(dossier, l);
    return l;
}
