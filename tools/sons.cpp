// SPDX-License-Identifier: GPL-3.0-or-later
// kimbalo-data sons CONTENU DONNEES: every recording of DONNEES/sons/ as MP3.
//   - the spoken prompts, praise and corrections of content/sons.txt;
//   - one recording per distinct word record of categories 0 to 4, said as a
//     French reader says it (content/prononciation.txt corrects the voice);
//   - p001 .. p140, each sentence with a soft tone for its gap;
//   - the welcome tune "manege", the clicks "click0" .. "click6" and the step
//     "pasdoux" of the ring played by keys or a switch, synthesised.
// A recording whose inputs have not changed is kept: DONNEES/sons/.signatures
// holds what each file was made from.
#include "commande.h"
#include "contenu.h"
#include "sound/sons_mesure.h"
#include "sound/sons_mp3.h"
#include "sound/sons_synthese.h"
#include "sons_textes.h"
#include "sons_voix.h"

#include "engine/noms.h"
#include "plateforme/chemin.h"
#include "plateforme/erreur.h"
#include "sound/decodage.h"
#include "voix/liste.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QSaveFile>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace {

// Bumped whenever the way a recording is made changes, so that all are remade.
constexpr char k_version[] = "kimbalo-sons 6";
constexpr int k_kbits = 64;

// A prompt (Parole) and an item said on its own (Element) differ in pace.
enum class Genre { Parole, Element, Phrase, Manege, Clic, Pas };

bool parle(Genre g) { return g == Genre::Parole || g == Genre::Element || g == Genre::Phrase; }

struct Travail
{
    QString fichier;  // host file name in sons/, e.g. "école.mp3"
    Genre genre;
    QString texte;    // what is said (a sentence keeps its gap), or the click number
    QString origine;  // for messages: where the text comes from
    int pause = 0;    // ms of true silence after it
};

QByteArray signature(const Travail& t, const ReglagesVoix& voix)
{
    QCryptographicHash h(QCryptographicHash::Sha1);
    h.addData(k_version);
    h.addData(QByteArray::number(int(t.genre)));
    h.addData(t.texte.toUtf8());
    h.addData(QByteArray::number(t.pause));
    if (parle(t.genre)) h.addData(voix.signature());
    return h.result().toHex();
}

// Speech at the recordings' rate, its silences cut short, at speech loudness.
Echantillons parler(Voix& voix, const QString& texte, const QString& origine)
{
    Pcm p;
    p.frequence = voix.frequence();
    p.canaux = 1;
    p.echantillons = rogner(voix.dire(texte), voix.frequence(), k_apresVoixMs, k_avantVoixMs);
    if (p.echantillons.empty())
        throw KimErreur(QStringLiteral("%1 : la voix ne dit rien pour « %2 ».").arg(origine, texte));
    return niveler(reechantillonner(p, k_frequenceSons).echantillons, k_frequenceSons, k_niveauParole);
}

Echantillons fabriquerSans(const Travail& t, Voix* voix, const ReglagesVoix& reglages)
{
    switch (t.genre) {
    case Genre::Parole: voix->debit(reglages.debit); return parler(*voix, t.texte, t.origine);
    case Genre::Element: voix->debit(reglages.debitElements); return parler(*voix, t.texte, t.origine);
    case Genre::Phrase: {
        voix->debit(reglages.debit);
        // Each side of the gap is said on its own, the gap is a soft tone under the voice.
        Echantillons s;
        const QStringList morceaux = t.texte.split(k_trou);
        for (qsizetype i = 0; i < morceaux.size(); ++i) {
            if (i > 0) {
                const Echantillons trou = trouSonore(!s.empty());
                s.insert(s.end(), trou.begin(), trou.end());
            }
            const QString m = morceaux[i].trimmed();
            if (std::none_of(m.begin(), m.end(), [](QChar c) { return c.isLetterOrNumber(); }))
                continue;  // only punctuation: nothing to say
            const Echantillons p = parler(*voix, m, t.origine);
            s.insert(s.end(), p.begin(), p.end());
        }
        return niveler(s, k_frequenceSons, k_niveauParole);
    }
    case Genre::Manege: return niveler(manege(), k_frequenceSons, k_niveauBruitage);
    case Genre::Clic: return niveler(clic(t.texte.toInt()), k_frequenceSons, k_niveauBruitage);
    case Genre::Pas: return niveler(pasDoux(), k_frequenceSons, k_niveauBruitage - 2);
    }
    return {};
}

Echantillons fabriquer(const Travail& t, Voix* voix, const ReglagesVoix& reglages)
{
    Echantillons s = fabriquerSans(t, voix, reglages);
    if (t.pause > 0) {
        const Echantillons pause = silence(t.pause + k_margePause);
        s.insert(s.end(), pause.begin(), pause.end());
    }
    return s;
}

QMap<QString, QByteArray> lireSignatures(const QString& chemin)
{
    QMap<QString, QByteArray> r;
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly)) return r;
    for (const QByteArray& l : f.readAll().split('\n')) {
        const qsizetype tab = l.indexOf('\t');
        if (tab > 0) r.insert(QString::fromUtf8(l.left(tab)), l.mid(tab + 1).trimmed());
    }
    return r;
}

void ecrireFichier(const QString& chemin, const QByteArray& octets)
{
    QSaveFile f(chemin);
    if (!f.open(QIODevice::WriteOnly) || f.write(octets) != octets.size() || !f.commit())
        throw KimErreur(QStringLiteral("Écriture impossible du fichier %1 : %2").arg(chemin, f.errorString()));
}

// The recordings to make, from content/.
QList<Travail> travaux(const QString& contenu)
{
    const Lecons lecons = lireContenu(contenu);
    const QMap<QString, QString> prompts = lireTable(contenu, QStringLiteral("sons.txt"));
    const Prononciation prononciation = lirePrononciation(contenu);

    QList<Travail> t;
    QMap<QString, QString> pris;  // file -> origin, to refuse two meanings for one name
    auto ajouter = [&](const Travail& nouveau) {
        const QString cle = nouveau.fichier.toLower();
        if (pris.contains(cle)) {
            if (nouveau.genre == Genre::Element && pris.value(cle).startsWith(QLatin1String("categorie")))
                return;  // the same word again, in another exercise or category
            throw KimErreur(QStringLiteral("%1 et %2 donnent le même enregistrement « %3 ».")
                                .arg(pris.value(cle), nouveau.origine, nouveau.fichier));
        }
        pris.insert(cle, nouveau.origine);
        t.append(nouveau);
    };

    for (const Consigne& c : k_consignes)
        if (!prompts.contains(QLatin1String(c.nom)))
            throw std::runtime_error(
                QStringLiteral("sons.txt:0 : le texte de « %1 » manque").arg(QLatin1String(c.nom)).toStdString());
    for (auto it = prompts.cbegin(); it != prompts.cend(); ++it)
        ajouter({it.key() + QStringLiteral(".mp3"), Genre::Parole, texteDit(it.value(), prononciation),
                 QStringLiteral("sons.txt (%1)").arg(it.key()), pauseApres(it.key())});
    ajouter({QStringLiteral("manege.mp3"), Genre::Manege, QString(), QStringLiteral("l'air du manège"), 0});
    for (int n = 0; n < 7; ++n)
        ajouter(
            {QStringLiteral("click%1.mp3").arg(n), Genre::Clic, QString::number(n), QStringLiteral("les clics"), 0});
    // Not "pas": that is a word of the lessons, and the step must say no word.
    ajouter({QStringLiteral("pasdoux.mp3"), Genre::Pas, QString(), QStringLiteral("le pas de la surbrillance"), 0});

    for (int c = 0; c <= 4; ++c)
        for (qsizetype e = 0; e < lecons.mots[c].size(); ++e)
            for (const QString& mot : lecons.mots[c][e]) {
                // The file the program will ask for, lower case: "majuA" and "minua" share "a.mp3".
                const QString nom = depuisCp1252(nomSonJoue(versCp1252(mot))).toLower();
                ajouter({nom + QStringLiteral(".mp3"), Genre::Element, texteElement(nom, prononciation),
                         QStringLiteral("categorie%1.txt, exercice %2 (« %3 »)").arg(c).arg(e + 1).arg(mot), 0});
            }

    // Recording k is said from the first sentence that uses it.
    for (quint16 s = 1; s <= 250 && s <= lecons.phrases.size(); ++s) {
        const quint16 k = enregistrementPhrase(s);
        const QString fichier = QString::fromLatin1(nomSonPhrase(k)) + QStringLiteral(".mp3");
        if (k == 0 || pris.contains(fichier)) continue;
        pris.insert(fichier, QString());
        t.append({fichier, Genre::Phrase, texteDit(lecons.phrases[s - 1], prononciation),
                  QStringLiteral("phrases.txt, phrase %1").arg(s), 0});
    }
    return t;
}

int sons(const QStringList& arguments)
{
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage : kimbalo-data sons CONTENU DONNEES\n");
        return 2;
    }
    QElapsedTimer chrono;
    chrono.start();
    const QList<Travail> liste = travaux(arguments[0]);
    const QString dossier = QDir(arguments[1]).filePath(QStringLiteral("sons"));
    if (!QDir().mkpath(dossier)) throw KimErreur(QStringLiteral("Création du dossier %1 impossible.").arg(dossier));
    const QString cheminSignatures = QDir(dossier).filePath(QStringLiteral(".signatures"));
    const QMap<QString, QByteArray> anciennes = lireSignatures(cheminSignatures);

    const ReglagesVoix reglages;
    std::unique_ptr<Voix> voix;  // started only when something has to be said
    QMap<QString, QByteArray> signatures;
    int refaits = 0;
    double duree = 0;
    for (const Travail& t : liste) {
        const QByteArray sig = signature(t, reglages);
        signatures.insert(t.fichier, sig);
        const QString chemin = QDir(dossier).filePath(t.fichier);
        if (anciennes.value(t.fichier) == sig && QFileInfo(chemin).size() > 0) continue;
        if (!voix && parle(t.genre)) voix = std::make_unique<Voix>(reglages);
        const Echantillons s = fabriquer(t, voix.get(), reglages);
        const QByteArray mp3 = encoderMp3(s, k_frequenceSons, k_kbits);
        // The player must get back exactly what was encoded: no delay, no padding.
        const Pcm retour = decoderMp3(mp3, QByteArray("sons\\") + versCp1252(t.fichier));
        if (retour.echantillons.size() != s.size())
            throw KimErreur(QStringLiteral("%1 : %2 échantillons encodés, %3 décodés.")
                                .arg(t.fichier)
                                .arg(s.size())
                                .arg(retour.echantillons.size()));
        ecrireFichier(chemin, mp3);
        duree += double(s.size()) / k_frequenceSons;
        ++refaits;
        // The index is rewritten as we go: an interrupted build keeps what it made.
        if (refaits % 25 == 0) {
            QByteArray index;
            for (auto it = signatures.cbegin(); it != signatures.cend(); ++it)
                index += it.key().toUtf8() + '\t' + it.value() + '\n';
            ecrireFichier(cheminSignatures, index);
        }
    }
    QByteArray index;
    for (auto it = signatures.cbegin(); it != signatures.cend(); ++it)
        index += it.key().toUtf8() + '\t' + it.value() + '\n';
    ecrireFichier(cheminSignatures, index);

    // The prompts' texts as written, for the adult who records them in their own voice.
    const QMap<QString, QString> prompts = lireTable(arguments[0], QStringLiteral("sons.txt"));
    QByteArray textes = "# Ce que disent les consignes (fabriqué depuis content/sons.txt).\n";
    for (auto it = prompts.cbegin(); it != prompts.cend(); ++it)
        textes += it.key().toUtf8() + " = " + it.value().toUtf8() + '\n';
    QDir().mkpath(QDir(arguments[1]).filePath(QStringLiteral("donnees")));
    ecrireFichier(QDir(arguments[1]).filePath(QString::fromLatin1(k_textesConsignes)), textes);

    // Recordings that no longer belong to the content go.
    int retires = 0;
    for (const QString& f : QDir(dossier).entryList({QStringLiteral("*.mp3")}, QDir::Files))
        if (!signatures.contains(f) && QFile::remove(QDir(dossier).filePath(f))) ++retires;

    std::printf("Enregistrements : %lld dans %s (%d refaits, %.0f s de son ; %lld inchangés ; %d retirés) en %.1f s\n",
                static_cast<long long>(liste.size()), qPrintable(QDir::toNativeSeparators(dossier)), refaits, duree,
                static_cast<long long>(liste.size() - refaits), retires, chrono.elapsed() / 1000.0);
    return 0;
}

// A plain tone as MP3, for the player's seeds and trials.
int ton(const QStringList& a)
{
    if (a.size() != 4) {
        std::fprintf(stderr, "usage : kimbalo-data ton HZ MS FREQUENCE FICHIER.mp3\n");
        return 2;
    }
    ecrireFichier(a[3], encoderMp3(sinus(a[0].toDouble(), a[1].toInt(), a[2].toInt()), a[2].toInt(), k_kbits));
    return 0;
}

const Commande c_sons("sons", "CONTENU DONNEES : fabrique les enregistrements MP3 de DONNEES/sons/", &sons);
const Commande c_ton("ton", "HZ MS FREQUENCE FICHIER : (essais) un son pur en MP3", &ton);

}  // namespace
