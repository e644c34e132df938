// SPDX-License-Identifier: GPL-3.0-or-later
// The board's real sound flow, on the built content: the real window, the real
// player on SDL's disk driver at real-time pace, clicks as the child makes them.
//   - click → first sample of the answer's recording handed to the device, and
//     → its first audible sample (that recording's own leading silence added);
//   - the silence the program adds between two recordings of the flow, above all
//     between the praise and the next item's instruction (the next item's record
//     and pictures are read in between): counted in samples in the captured
//     output, beyond the pauses the recordings carry themselves.
// Run: cmake --build build --target bench_enchainement && build/bench_enchainement
// (offscreen by default; under an X server with QT_QPA_PLATFORM=xcb the paints are real).
#include "bench/capture.h"
#include "engine/hasard.h"
#include "engine/noms.h"
#include "plateforme/chemin.h"
#include "plateforme/erreur.h"
#include "plateforme/plateforme.h"
#include "principa/tprincipale.h"
#include "sound/decodage.h"
#include "sound/lecteursdl.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

qint64 maintenant()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The real player, with what was played, in order, and when it reached the device.
struct Temoin : LecteurSdl
{
    QList<QByteArray> joues;
    std::vector<LecteurSdl::Remise> remises;
    Temoin()
    {
        surEntendu = [this](quint64, Remise r) { remises.push_back(r); };
    }

protected:
    void demarrer(const QByteArray& programme, quint64 numero) override
    {
        LecteurSdl::demarrer(programme, numero);
        joues << programme;
    }
};

// A recording as the device gets it: 48 kHz, left channel.
const std::vector<int16_t>& pcm(const QByteArray& programme)
{
    static QHash<QByteArray, std::vector<int16_t>> memoire;
    auto it = memoire.find(programme);
    if (it == memoire.end()) {
        const Pcm p = reechantillonner(decoderFichierMp3(programme), LecteurSdl::k_frequence);
        std::vector<int16_t> gauche(p.echantillons.size() / size_t(p.canaux));
        for (size_t i = 0; i < gauche.size(); ++i) gauche[i] = p.echantillons[i * size_t(p.canaux)];
        it = memoire.insert(programme, std::move(gauche));
    }
    return *it;
}

using capture::premierAudible;
using capture::trouver;

bool louange(const QByteArray& p)
{
    for (const char* l : {"ocbien", "super", "genial", "cjuste"})
        if (p == fichierSon(l)) return true;
    return false;
}

struct Serie
{
    std::vector<double> v;
    void operator<<(double x) { v.push_back(x); }
    QByteArray texte() const
    {
        if (v.empty()) return "aucune mesure";
        std::vector<double> t = v;
        std::sort(t.begin(), t.end());
        double s = 0;
        for (double x : t) s += x;
        return QString::asprintf("%zu mesures : min %.2f ms, médiane %.2f ms, moyenne %.2f ms, max %.2f ms", t.size(),
                                 t.front(), t[t.size() / 2], s / double(t.size()), t.back())
            .toUtf8();
    }
};

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir tmp;
    const QString brut = tmp.filePath(QStringLiteral("sortie.raw"));
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(brut));
    QApplication app(argc, argv);
    installerPolices();
    if (!QDir::setCurrent(QStringLiteral(KIMBALO_DATA))) {
        std::fprintf(stderr, "Dossier de données introuvable : %s\n", KIMBALO_DATA);
        return 1;
    }
    int erreurs = 0;
    installerRapporteur([&](const QString& m) {
        ++erreurs;
        std::fprintf(stderr, "%s\n", qPrintable(m));
    });

    const int exercices = qEnvironmentVariableIsSet("KIMBALO_BENCH_EXERCICES")
                              ? qEnvironmentVariableIntValue("KIMBALO_BENCH_EXERCICES")
                              : 2;
    Serie louangeConsigne, autres;
    // Click → sound, by what was clicked.
    const QList<QByteArray> genres = {"élève", "exercice", "réponse fausse", "réponse juste"};
    std::vector<Serie> clicRemise(size_t(genres.size())), clicAudible(size_t(genres.size()));
    QList<QByteArray> joues;
    QSet<qsizetype> debutsDeClic;
    {
        Temoin lecteur;
        HasardVrai hasard;
        Tprincipale w(lecteur, hasard);
        w.show();
        w.premier = false;
        w.parole().demander(Entree::tic, [&w] { return w.Timer1Timer(); });

        // Each click: when it was made and which recording answered it first.
        struct Clic
        {
            qint64 ns;
            qsizetype premier;
            size_t genre;
        };
        std::vector<Clic> clics;
        auto cliquer = [&](QWidget* c, size_t genre) {
            // A child answers what it heard: never within a fifth of a second of its end.
            while (w.parole().occupee()) QTest::qWait(5);
            QTest::qWait(200);
            clics.push_back({maintenant(), lecteur.joues.size(), genre});
            QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(5, 5));
        };
        for (int e = 0; e < exercices; ++e) {
            cliquer(w.eleves()[size_t(e % 6)], 0);
            cliquer(w.exercices()[size_t(e % 5)], 1);
            for (int item = 0; item < 10; ++item) {
                // One wrong answer on every third item, then the right one.
                if (item % 3 == 1) cliquer(w.mots()[size_t((w.exercice().bonne() + 1) % 3)], 2);
                cliquer(w.mots()[w.exercice().bonne()], 3);
            }
        }
        while (w.parole().occupee()) QTest::qWait(5);
        for (const Clic& c : clics) {
            if (c.premier >= qsizetype(lecteur.remises.size())) continue;
            debutsDeClic.insert(c.premier);
            const LecteurSdl::Remise r = lecteur.remises[size_t(c.premier)];
            const double remise = double(r.ns - c.ns) / 1e6 + double(r.trame) * 1000 / LecteurSdl::k_frequence;
            clicRemise[c.genre] << remise;
            clicAudible[c.genre] << remise + double(premierAudible(pcm(lecteur.joues[c.premier]))) * 1000 /
                                                 LecteurSdl::k_frequence;
        }

        joues = lecteur.joues;
    }
    // The player has closed the device: the capture is whole.
    QFile f(brut);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "Sortie du pilote disk illisible : %s\n", qPrintable(brut));
        return 1;
    }
    const QByteArray octets = f.readAll();
    std::vector<int16_t> capture(size_t(octets.size()) / 2);
    std::memcpy(capture.data(), octets.constData(), capture.size() * 2);
    qsizetype position = 0, finPrecedent = -1;
    for (qsizetype i = 0; i < joues.size(); ++i) {
        const std::vector<int16_t>& m = pcm(joues[i]);
        const qsizetype debut = trouver(capture, m, position);
        if (debut < 0) {
            std::fprintf(stderr, "%s introuvable dans la sortie\n", joues[i].constData());
            return 1;
        }
        // Recordings handed over one after the other in a handler; a click's
        // first recording follows silence the child made by waiting.
        if (finPrecedent >= 0 && !debutsDeClic.contains(i)) {
            const double trou = double(debut - finPrecedent) * 1000 / LecteurSdl::k_frequence;
            if (louange(joues[i - 1]) && joues[i] == fichierSon("clique")) louangeConsigne << trou;
            else autres << trou;
        }
        finPrecedent = debut + qsizetype(m.size());
        position = finPrecedent;
    }
    for (size_t g = 0; g < size_t(genres.size()); ++g) {
        std::printf("Clic sur %s → premier échantillon remis au périphérique : %s\n", genres[qsizetype(g)].constData(),
                    clicRemise[g].texte().constData());
        std::printf("  → premier échantillon audible (silence de tête de l'enregistrement compris) : %s\n",
                    clicAudible[g].texte().constData());
    }
    std::printf("Silence ajouté entre la félicitation et la consigne de l'élément suivant : %s\n",
                louangeConsigne.texte().constData());
    std::printf("Silence ajouté entre les autres enregistrements enchaînés : %s\n", autres.texte().constData());
    return erreurs == 0 ? 0 : 1;
}
