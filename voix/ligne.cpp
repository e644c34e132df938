// SPDX-License-Identifier: GPL-3.0-or-later
#include "voix/ligne.h"

#include "app/contenu.h"
#include "plateforme/erreur.h"
#include "voix/echange.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>
#include <memory>

namespace {

// Runs the two voice actions of the command line, from the search for an option to the exit
// status. That search comes first, so a start without either option returns -1 before an
// application object or a folder object is made. Export needs only the two folders, while import
// first finds the content folder and lists its recordings. A KimErreur thrown on the way is caught
// here and becomes a message and status 1.
void dire(FILE* sortie, const QString& texte) { std::fprintf(sortie, "%s\n", texte.toLocal8Bit().constData()); }

}  // namespace

int executerLigneVoix(const QStringList& arguments)
{
    const QString importer = QStringLiteral("--importer-voix"), exporter = QStringLiteral("--exporter-voix");
    // The search starts after the program's name and stops at the first option found; whatever
    // follows it is taken as the folder, even the other option.
    const qsizetype i = [&] {
        for (qsizetype k = 1; k < arguments.size(); ++k)
            if (arguments[k] == importer || arguments[k] == exporter) return k;
        return qsizetype(-1);
    }();
    if (i < 0) return -1;
    if (i + 1 >= arguments.size()) {
        dire(stderr,
             QStringLiteral("kimbalo : %1 demande un dossier, par exemple « kimbalo %1 ~/voix ».").arg(arguments[i]));
        return 2;
    }
    // The folder where the program was started: no display, no window.
    std::unique_ptr<QCoreApplication> app;
    int argc = 1;
    char nom[] = "kimbalo";
    char* argv[] = {nom, nullptr};
    // Qt allows one application object per process, and applicationDirPath() below needs it.
    if (!QCoreApplication::instance()) app = std::make_unique<QCoreApplication>(argc, argv);
    const QString dossier = QDir::current().absoluteFilePath(arguments[i + 1]);
    const VoixAdulte voix;
    try {
        if (arguments[i] == exporter) {
            const int n = exporterVoix(dossier, voix);
            dire(stdout, QStringLiteral("%1 enregistrement(s) de la voix exporté(s) dans « %2 ».")
                             .arg(n)
                             .arg(QDir::toNativeSeparators(dossier)));
            return 0;
        }
        // The recordings' names come from the content, found as the program finds it.
        const QString contenu = chercherContenu(QDir::currentPath(), QCoreApplication::applicationDirPath());
        if (contenu.isEmpty()) {
            dire(stderr, messageContenuIntrouvable(
                             dossiersContenuPossibles(QDir::currentPath(), QCoreApplication::applicationDirPath())));
            return 1;
        }
        // A partial import still returns its summary, but on the error output and with status 1.
        const BilanImport b = importerVoix(dossier, listerEnregistrements(contenu), voix);
        dire(b.complet() ? stdout : stderr, b.message());
        return b.complet() ? 0 : 1;
    } catch (const KimErreur& e) {
        dire(stderr, e.message());
        return 1;
    }
}
