// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/lignecommande.h"

#include "voix/ligne.h"
#include "carnet/carnet.h"
#include "echange/echange.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>

namespace {
// Decides what a start from the command line does and gives back texts and a status, which are
// printed in one place at the end. Arguments are read from left to right, and the first one that
// asks for something or is not known settles the result; those that merely tune the board are
// passed over. If none settles it, the status tells the caller to open the board. A new action has
// to be added to the table for the help, to the test that recognises actions, and to the reading
// loop.
struct Option
{
    const char* nom;
    // Empty for an option that takes no argument; the help then shows the name alone.
    const char* argument;
    const char* aide;
};

// Every option, the board's and the actions'; the help is made from it.
constexpr Option k_options[] = {
    {"--plein-ecran", "", "ouvre le tableau en plein écran"},
    {"--exporter-carnet", "FICHIER [ENFANT…]",
     "écrit dans FICHIER (.carnet-kimbalo) le carnet de progrès des enfants nommés, de tous si aucun n'est nommé"},
    {"--importer-carnet", "FICHIER", "ajoute au carnet de progrès de cet ordinateur celui écrit sur un autre"},
    {"--exporter-voix", "DOSSIER", "écrit les enregistrements de la voix dans DOSSIER"},
    {"--importer-voix", "DOSSIER", "prend les enregistrements de la voix dans DOSSIER"},
    {"--version", "", "affiche la version de Kimbalo"},
    {"--help", "", "affiche cette aide"},
};

// The toolkit's own options: Qt takes them from the command line itself.
const QStringList k_optionsQtAvecValeur{QStringLiteral("-platform"),        QStringLiteral("-platformpluginpath"),
                                        QStringLiteral("-platformtheme"),   QStringLiteral("-plugin"),
                                        QStringLiteral("-qwindowgeometry"), QStringLiteral("-qwindowicon"),
                                        QStringLiteral("-qwindowtitle"),    QStringLiteral("-style"),
                                        QStringLiteral("-stylesheet"),      QStringLiteral("-display"),
                                        QStringLiteral("-geometry"),        QStringLiteral("-session")};
// Kept apart from those with a value, because the reading loop must know whether to skip the next
// argument too.
const QStringList k_optionsQtSeules{QStringLiteral("-reverse"), QStringLiteral("-nograb"), QStringLiteral("-dograb"),
                                    QStringLiteral("-sync")};

// Used twice: to decide whether an application object is needed before reading, and in the reading
// loop, where the two notebook actions are already handled and just the voice's reach it.
bool estAction(const QString& a)
{
    return a == QLatin1String("--exporter-carnet") || a == QLatin1String("--importer-carnet") ||
           a == QLatin1String("--exporter-voix") || a == QLatin1String("--importer-voix");
}

// The whole help follows the message, on the error side, so the standard output stays empty for a
// script reading it.
ResultatLigne usage(const QString& message)
{
    return {k_statutUsage, QString(), message + QStringLiteral("\n\n") + texteAide()};
}

ResultatLigne echec(const QString& message) { return {k_statutEchec, QString(), message + QLatin1Char('\n')}; }

ResultatLigne exporter(const QStringList& a, const QString& dossier)
{
    if (a.isEmpty()) return usage(QStringLiteral("L'option « --exporter-carnet » attend un fichier."));
    QString fichier = a.first();
    // The extension is added only when missing, so a name given with or without it leads to the
    // same file.
    if (!fichier.endsWith(extensionEchange())) fichier += extensionEchange();
    fichier = QFileInfo(fichier).absoluteFilePath();
    Carnet carnet(dossier);
    if (!carnet.ouvert()) return echec(carnet.avertissement());
    const QList<Enfant> enfants = carnet.enfants();
    // Stays empty when no name follows the file, which stands for all the children.
    QList<qint64> ids;
    for (const QString& nom : a.mid(1)) {
        // 0 marks a name not found.
        qint64 id = 0;
        for (const Enfant& e : enfants)
            if (nomAffiche(e).compare(nom.trimmed(), Qt::CaseInsensitive) == 0) id = e.id;
        // One unknown name ends the export before anything is written; the names that do exist are
        // listed to help correct it.
        if (!id) {
            QStringList noms;
            for (const Enfant& e : enfants) noms << QStringLiteral("« %1 »").arg(nomAffiche(e));
            return echec(
                QStringLiteral("Aucun enfant ne s'appelle « %1 » dans le carnet de progrès ; ses enfants : %2.")
                    .arg(nom, noms.join(QStringLiteral(", "))));
        }
        ids << id;
    }
    const BilanEchange b = exporterCarnet(carnet, fichier, ids);
    if (!b.ok) return echec(b.erreur);
    // The path is put in last: each arg() searches the text made so far, so a « %2 » within a file
    // name would be taken for a place to fill if a number came after it.
    return {0,
            QStringLiteral("Carnet de progrès de %1 enfant(s) et %2 exercice(s) écrit dans « %3 ».\n")
                .arg(b.enfants)
                .arg(b.exercices)
                .arg(QDir::toNativeSeparators(fichier)),
            QString()};
}

ResultatLigne importer(const QStringList& a, const QString& dossier)
{
    if (a.isEmpty()) return usage(QStringLiteral("L'option « --importer-carnet » attend un fichier."));
    // Export takes names after its file, import does not: a second argument is refused before the
    // notebook is opened.
    if (a.size() > 1) return usage(QStringLiteral("L'option « --importer-carnet » attend un seul fichier."));
    const QString fichier = QFileInfo(a.first()).absoluteFilePath();
    Carnet carnet(dossier);
    // No one to ask here: a namesake from elsewhere is kept apart, and the summary says so.
    const BilanEchange b = importerCarnet(carnet, fichier);
    if (!b.ok) return echec(b.erreur);
    return {0, b.resume(fichier) + QLatin1Char('\n'), QString()};
}
}

void nommerApplication()
{
    // With an organization name, Qt would add a folder of that name to the path of the user's
    // data; empty, it leaves kimbalo/ directly under the share folder.
    QCoreApplication::setOrganizationName(QString());
    QCoreApplication::setApplicationName(QStringLiteral("kimbalo"));
}

QString texteAide()
{
    // Two passes: the descriptions can be aligned only once the widest left column is known.
    int largeur = 0;
    QList<QString> gauches;
    for (const Option& o : k_options) {
        QString g = QLatin1String(o.nom);
        if (*o.argument) g += QLatin1Char(' ') + QString::fromUtf8(o.argument);
        gauches << g;
        largeur = std::max(largeur, int(g.size()));
    }
    QString t = QStringLiteral("Usage : kimbalo [OPTION…]\n"
                               "Kimbalo, un tuteur de lecture pour les enfants de 5 à 7 ans. Sans option, le tableau "
                               "s'ouvre.\n\nOptions :\n");
    // Follows the table in step with the loop, as the left columns were stored in the same order.
    int i = 0;
    for (const Option& o : k_options)
        t += QStringLiteral("  %1  %2\n").arg(gauches[i++].leftJustified(largeur), QString::fromUtf8(o.aide));
    t += QStringLiteral("\nLes chemins sont pris depuis le dossier courant. Un enfant du carnet importé qui porte le "
                        "prénom d'un enfant de cet ordinateur sans être le même est gardé à part ; la fenêtre du "
                        "carnet de progrès propose de les réunir.\n"
                        "Statut de sortie : 0 réussi, 1 échec (le message dit pourquoi), 2 option inconnue ou "
                        "incomplète.\n");
    return t;
}

ResultatLigne executerLigne(const QStringList& arguments, const QString& dossierCarnet)
{
    // Order matters: « --plein-ecran --version » passes over the first and prints the version,
    // while « --help » followed by an unknown option still prints the help.
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) return {0, texteAide(), QString()};
        if (a == QLatin1String("--version"))
            return {0, QStringLiteral("Kimbalo %1\n").arg(QLatin1String(KIMBALO_VERSION)), QString()};
        if (a == QLatin1String("--plein-ecran") || k_optionsQtSeules.contains(a)) continue;
        if (k_optionsQtAvecValeur.contains(a)) {
            // Skips the option's value, as in « -platform offscreen », where « offscreen » would
            // otherwise be refused as unexpected. If the value is missing, the index passes the
            // end and the loop stops.
            ++i;
            continue;
        }
        // All that follows belongs to the action, so a board option placed after it is read as a
        // child's name; placed before, it is passed over.
        if (a == QLatin1String("--exporter-carnet")) return exporter(arguments.mid(i + 1), dossierCarnet);
        if (a == QLatin1String("--importer-carnet")) return importer(arguments.mid(i + 1), dossierCarnet);
        if (estAction(a)) {
            const int statut = executerLigneVoix(QStringList{QStringLiteral("kimbalo")} + arguments);
            // The texts stay empty because the voice's actions print their own messages; a
            // negative status means that none was run.
            if (statut >= 0) return {statut, QString(), QString()};
            return echec(QStringLiteral("L'option « %1 » n'est pas disponible dans cette version de Kimbalo.").arg(a));
        }
        if (a.startsWith(QLatin1Char('-'))) return usage(QStringLiteral("Option inconnue : « %1 ».").arg(a));
        return usage(QStringLiteral("Argument inattendu : « %1 ».").arg(a));
    }
    // The default status, k_statutLancer, with both texts empty.
    return {};
}

int lancerLigne(int argc, char** argv)
{
    // Copied before any application object exists, since Qt removes the options it recognises from
    // argv.
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    if (arguments.isEmpty()) return k_statutLancer;
    // Declared outside the branches: the result is printed after the action's application object
    // is gone.
    ResultatLigne r;
    if (std::any_of(arguments.begin(), arguments.end(), estAction)) {
        // No display: an action runs as well from a terminal without one.
        QCoreApplication app(argc, argv);
        nommerApplication();
        r = executerLigne(arguments);
    } else {
        // Help, version, mistakes and a plain start of the board need no application object, so
        // none is made here.
        r = executerLigne(arguments);
    }
    std::fputs(r.sortie.toLocal8Bit().constData(), stdout);
    std::fputs(r.erreurs.toLocal8Bit().constData(), stderr);
    return r.statut;
}
