// SPDX-License-Identifier: GPL-3.0-or-later
#include "lecteursdl.h"

#include "decodage.h"
#include "plateforme/chemin.h"
#include "plateforme/erreur.h"
#include "plateforme/journal.h"
#include "plateforme/temps.h"
#include "voix/rangement.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QFile>
#include <QObject>
#include <QTimer>

#include <SDL.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

namespace {

// A recording ready for the device, at the device's rate: either in the device's
// own format (`canaux` is the device's), or, on a 16-bit device with more channels
// than the recording, as the recording's own 16-bit frames, which the audio thread
// spreads over the device's channels as it copies them (a mono recording thus
// takes half the memory of its stereo form while it plays). Held as 16-bit values
// so that the decoded samples pass in as they are, without a copy; another device
// format fills them byte by byte.
struct Trames
{
    std::vector<int16_t> valeurs;
    size_t taille = 0;  // bytes
    int canaux = 0;
    const Uint8* octets() const { return reinterpret_cast<const Uint8*>(valeurs.data()); }
    Uint8* octets() { return reinterpret_cast<Uint8*>(valeurs.data()); }
};

// One 16-bit frame of `canaux` samples as the device's `sortie` channels: mono goes
// to the first two, stereo to its own two or mixed down for a mono device; any
// further channel is silent. Bytes are copied as they are: no aliasing, any alignment.
void etaler(const Uint8* e, int canaux, Uint8* o, int sortie)
{
    int16_t v[2] = {};
    std::memcpy(v, e, sizeof(int16_t) * size_t(canaux));
    for (int k = 0; k < sortie; ++k) {
        int16_t x = 0;
        if (sortie == 1) x = canaux == 1 ? v[0] : int16_t((int(v[0]) + int(v[1])) / 2);
        else if (k < 2) x = v[canaux == 1 ? 0 : k];
        std::memcpy(o + size_t(k) * sizeof(int16_t), &x, sizeof x);
    }
}

}  // namespace

// What the audio thread and the user-interface thread share, under `verrou`. Our
// own mutex rather than SDL_LockAudioDevice: the callback must never wait on the
// interface thread.
struct LecteurSdl::Etat
{
    std::mutex verrou;
    std::condition_variable arrivee;  // a recording has been handed over
    // The recording the device is being given (see `Trames`), and where the
    // interface thread is told it has been heard (`annonce`, see `jouer`); both
    // positions count its bytes.
    Trames octets;
    size_t position = 0;
    size_t annonce = 0;
    bool actif = false;  // `octets` still has bytes for the device
    // The next one, handed over before the current one has all gone out: it follows
    // it from the very next sample.
    Trames suivant;
    size_t annonceSuivant = 0;
    quint64 numeroSuivant = 0;
    bool suivantPret = false;
    quint64 courant = 0;   // the number of the one in `octets`
    quint64 annonces = 0;  // the last one told to the interface thread
    Uint8 silence = 0;
    Remise remise;  // see `derniereRemise`

    // Interface thread only.
    SDL_AudioDeviceID peripherique = 0;
    SDL_AudioSpec spec{};
    bool sdlInitialise = false;
    bool pilotePret = false;  // a driver is chosen; the device may be closed while idle
    bool factice = false;     // the dummy driver: durations are kept by us
    bool disque = false;      // the disk driver, whose file a reopening would truncate
    bool enPause = true;
    QString raisonSilence;         // why the silent driver stands in for the device
    QDeadlineTimer finFactice{0};  // end of the current play on the dummy driver
    double echelle = 1;            // see `lireEchelle`
    QFile journal;                 // see `noter`
    QSet<QString> abimes;          // the adult's recordings found damaged, told once
    QObject reveil;                // lives in the interface thread; the callback posts to it
    QTimer repos;
    // Recordings started while the next one is already handed over: each is
    // handed over once the one before it has begun.
    struct EnFile
    {
        Trames octets;
        size_t annonce = 0;
        quint64 numero = 0;
    };
    std::deque<EnFile> enFile;
    // On the dummy driver: when each recording started is over, and the timer of the first.
    std::deque<std::pair<QDeadlineTimer, quint64>> finsFactices;
    QTimer fauxTemps;
    std::function<void(quint64)> entendu;  // tells the player (interface thread)
    std::function<void(quint64)> mesure;   // see surEntendu

    static void SDLCALL rappel(void* utilisateur, Uint8* flux, int longueur);
    void lireEchelle();
    void noter(const QByteArray& programme, qint64 debut_ms, qint64 duree_ms, qint64 attente_ms);
    void ouvrir();
    void fermer();
    void donner(EnFile f);  // to the audio thread, whose next slot is free
    void annoncer(quint64 numero);
    void armerFauxTemps();
    void reposSiFini();
    quint64 dernier = 0;  // the last recording started
    quint64 dernierEntendu = 0;
};

// Called by SDL's audio thread for every device buffer. A recording handed over
// while the previous one still has bytes to go out follows it from the very next
// sample; one that ends inside the buffer with nothing queued gives the interface
// thread most of a buffer's time to hand over the next. A sequence is thus played
// without any silence between its recordings, only what they carry themselves.
// The device is still playing the previous buffer meanwhile.
void SDLCALL LecteurSdl::Etat::rappel(void* utilisateur, Uint8* flux, int longueur)
{
    auto* e = static_cast<Etat*>(utilisateur);
    const size_t taille = size_t(longueur);
    const int canauxSortie = e->spec.channels;
    const size_t trame = size_t(SDL_AUDIO_BITSIZE(e->spec.format) / 8) * size_t(canauxSortie);
    size_t ecrits = 0;
    bool attendu = false;  // waited once already for the next recording
    {
        std::unique_lock<std::mutex> g(e->verrou);
        while (ecrits < taille) {
            if (!e->actif) {
                if (!e->suivantPret) break;
                e->octets = std::move(e->suivant);
                e->annonce = e->annonceSuivant;
                e->suivantPret = false;
                e->position = 0;
                e->actif = true;
                e->courant = e->numeroSuivant;
                e->remise = {std::chrono::duration_cast<std::chrono::nanoseconds>(
                                 std::chrono::steady_clock::now().time_since_epoch())
                                 .count(),
                             int(ecrits / trame)};
            }
            // Whole frames: the device's buffer holds whole frames, and so does the recording.
            const int canaux = e->octets.canaux;
            const Uint8* source = e->octets.octets();
            const size_t fin = e->octets.taille;
            if (canaux == canauxSortie) {
                const size_t n = std::min(taille - ecrits, fin - e->position);
                std::memcpy(flux + ecrits, source + e->position, n);
                e->position += n;
                ecrits += n;
            } else {
                const size_t trameSource = sizeof(int16_t) * size_t(canaux);
                const size_t n = std::min((taille - ecrits) / trame, (fin - e->position) / trameSource);
                for (size_t i = 0; i < n; ++i)
                    etaler(source + e->position + i * trameSource, canaux, flux + ecrits + i * trame, canauxSortie);
                e->position += n * trameSource;
                ecrits += n * trame;
            }
            if (e->annonces < e->courant && e->position >= e->annonce) {
                e->annonces = e->courant;
                QMetaObject::invokeMethod(
                    &e->reveil, [e, n = e->courant] { e->annoncer(n); }, Qt::QueuedConnection);
            }
            if (e->position < fin) break;
            e->actif = false;
            // Played: its memory need not wait for the next recording.
            e->octets = {};
            if (!e->suivantPret && !attendu) {
                attendu = true;
                const auto attente = std::chrono::microseconds(750LL * e->spec.samples * 1000 / e->spec.freq);
                e->arrivee.wait_for(g, attente, [e] { return e->suivantPret; });
            }
        }
    }
    std::memset(flux + ecrits, e->silence, taille - ecrits);
}

void LecteurSdl::Etat::ouvrir()
{
    SDL_AudioSpec voulu{};
    voulu.freq = k_frequence;
    voulu.format = AUDIO_S16SYS;
    voulu.channels = k_canaux;
    voulu.samples = k_trames;
    voulu.callback = &Etat::rappel;
    voulu.userdata = this;
    // The buffer size is ours (it bounds the gap between two recordings); the rest
    // may follow the device, we convert when decoding.
    const int changements =
        SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_FORMAT_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE;

    if (pilotePret) {
        // Closed while idle (see `repos`): the driver chosen the first time stays.
        peripherique = SDL_OpenAudioDevice(nullptr, 0, &voulu, &spec, changements);
        if (peripherique == 0)
            throw KimErreur(
                QStringLiteral("Impossible de rouvrir la sortie son : %1.").arg(QString::fromUtf8(SDL_GetError())));
        silence = spec.silence;
        enPause = true;
        return;
    }

    QString raison;
    // SDL would swallow SIGINT and SIGTERM; the program must end on them like any other.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        sdlInitialise = true;
        peripherique = SDL_OpenAudioDevice(nullptr, 0, &voulu, &spec, changements);
        if (peripherique == 0) raison = QString::fromUtf8(SDL_GetError());
    } else {
        raison = QString::fromUtf8(SDL_GetError());
    }
    if (peripherique == 0) {
        // No sound card: the program goes on in silence, with the same timing.
        SDL_AudioQuit();
        if (SDL_AudioInit("dummy") != 0)
            throw KimErreur(
                QStringLiteral("Impossible d'initialiser le son : %1.").arg(QString::fromUtf8(SDL_GetError())));
        peripherique = SDL_OpenAudioDevice(nullptr, 0, &voulu, &spec, changements);
        if (peripherique == 0)
            throw KimErreur(
                QStringLiteral("Impossible d'ouvrir la sortie son : %1.").arg(QString::fromUtf8(SDL_GetError())));
        qCWarning(lcSon).noquote()
            << QStringLiteral("aucune sortie son utilisable (%1) ; les sons seront joués en silence.").arg(raison);
        raisonSilence = raison.isEmpty() ? QStringLiteral("raison inconnue") : raison;
    }
    const char* pilote = SDL_GetCurrentAudioDriver();
    factice = pilote && std::strcmp(pilote, "dummy") == 0;
    disque = pilote && std::strcmp(pilote, "disk") == 0;
    pilotePret = true;
    silence = spec.silence;
    enPause = true;
}

void LecteurSdl::Etat::fermer()
{
    if (peripherique != 0) SDL_CloseAudioDevice(peripherique);
    peripherique = 0;
    if (sdlInitialise) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    else SDL_AudioQuit();
    pilotePret = false;
}

// Tests drive the program without a sound card at a faster pace:
// KIMBALO_ECHELLE_TEMPS=0.1 makes the dummy driver keep a tenth of each
// recording's length (same order, same held input; plateforme/temps.h), and
// KIMBALO_JOURNAL_SONS names a file that gets one line per recording played
// there, "start end length name" (ms since the epoch, then the real length):
// what a capture of the sound would have told.
void LecteurSdl::Etat::lireEchelle()
{
    echelle = echelleDuTemps();
    const QString chemin = qEnvironmentVariable("KIMBALO_JOURNAL_SONS");
    if (!chemin.isEmpty()) {
        journal.setFileName(chemin);
        if (!journal.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
            qWarning("Kimbalo : impossible d'écrire le journal des sons « %s » : %s.", qPrintable(chemin),
                     qPrintable(journal.errorString()));
    }
}

void LecteurSdl::Etat::noter(const QByteArray& programme, qint64 debut_ms, qint64 duree_ms, qint64 attente_ms)
{
    if (!journal.isOpen()) return;
    journal.write(QByteArray::number(debut_ms) + ' ' + QByteArray::number(debut_ms + attente_ms) + ' ' +
                  QByteArray::number(duree_ms) + ' ' + programme + '\n');
}

void LecteurSdl::Etat::donner(EnFile f)
{
    {
        std::lock_guard<std::mutex> g(verrou);
        suivant = std::move(f.octets);
        annonceSuivant = f.annonce;
        numeroSuivant = f.numero;
        suivantPret = true;
    }
    arrivee.notify_one();
    if (enPause) {
        SDL_PauseAudioDevice(peripherique, 0);
        enPause = false;
    }
}

// Recording `numero` has been heard (what is left of it is its closing silence):
// the next one waiting may take the free slot, and the player is told.
void LecteurSdl::Etat::annoncer(quint64 numero)
{
    if (!enFile.empty()) {
        EnFile f = std::move(enFile.front());
        enFile.pop_front();
        donner(std::move(f));
    }
    dernierEntendu = std::max(dernierEntendu, numero);
    reposSiFini();
    if (mesure) mesure(numero);
    if (entendu) entendu(numero);
}

void LecteurSdl::Etat::armerFauxTemps()
{
    if (finsFactices.empty()) return;
    fauxTemps.start(int(finsFactices.front().first.remainingTime()));
}

// Once the last recording started has been heard (what is left is at most its
// closing silence), the device may rest.
void LecteurSdl::Etat::reposSiFini()
{
    if (dernierEntendu >= dernier) repos.start();
}

LecteurSdl::LecteurSdl() : d(std::make_unique<Etat>())
{
    d->lireEchelle();
    d->repos.setSingleShot(true);
    d->repos.setInterval(k_repos_ms);
    // An open device wakes SDL's audio thread at every buffer, paused or not (250
    // times a second with ours): when idle it is closed, and opened again by the
    // next play. The disk driver's is only paused, so that its file stays whole.
    QObject::connect(&d->repos, &QTimer::timeout, &d->reveil, [e = d.get()] {
        if (e->peripherique == 0) return;
        if (!e->disque) {
            SDL_CloseAudioDevice(e->peripherique);  // joins the audio thread
            e->peripherique = 0;
            e->enPause = true;
        } else if (!e->enPause) {
            SDL_PauseAudioDevice(e->peripherique, 1);
            e->enPause = true;
        }
    });
    d->fauxTemps.setSingleShot(true);
    d->fauxTemps.setTimerType(Qt::PreciseTimer);
    QObject::connect(&d->fauxTemps, &QTimer::timeout, &d->reveil, [e = d.get()] {
        while (!e->finsFactices.empty() && e->finsFactices.front().first.hasExpired()) {
            const quint64 n = e->finsFactices.front().second;
            e->finsFactices.pop_front();
            e->annoncer(n);
        }
        e->armerFauxTemps();
    });
    d->entendu = [this](quint64 n) { entendu(n); };
    d->mesure = [this](quint64 n) {
        if (surEntendu) surEntendu(n, derniereRemise());
    };
}

LecteurSdl::~LecteurSdl()
{
    // SDL_CloseAudioDevice joins the audio thread: no callback runs after it.
    if (d->peripherique != 0 || d->sdlInitialise || d->pilotePret) d->fermer();
}

namespace {

// The decoded recording as the device is to get it, converted before it is handed
// over so that the audio thread only copies bytes (spreading a mono recording over
// the device's channels at most). The rate is ours to change (SDL 2.26's stream
// loses samples when it resamples large blocks); SDL converts the sample format
// only for a device that refuses 16-bit. Takes the decoded samples so that they
// are gone once it returns.
Trames convertir(Pcm pcm, const SDL_AudioSpec& spec, const QByteArray& programme)
{
    if (pcm.frequence != spec.freq) pcm = reechantillonner(pcm, spec.freq);
    Trames t;
    if (spec.format == AUDIO_S16SYS && pcm.canaux <= spec.channels) {
        t.canaux = pcm.canaux;
        t.taille = pcm.echantillons.size() * sizeof(int16_t);
        t.valeurs = std::move(pcm.echantillons);
        return t;
    }
    t.canaux = spec.channels;
    const size_t trames = pcm.echantillons.size() / size_t(pcm.canaux);
    const size_t trameS16 = sizeof(int16_t) * size_t(spec.channels);
    t.valeurs.resize(trames * size_t(spec.channels));
    t.taille = t.valeurs.size() * sizeof(int16_t);
    for (size_t i = 0; i < trames; ++i)
        etaler(reinterpret_cast<const Uint8*>(&pcm.echantillons[i * size_t(pcm.canaux)]), pcm.canaux,
               t.octets() + i * trameS16, spec.channels);
    pcm = {};
    if (spec.format == AUDIO_S16SYS) return t;

    SDL_AudioStream* flux =
        SDL_NewAudioStream(AUDIO_S16SYS, spec.channels, spec.freq, spec.format, spec.channels, spec.freq);
    if (!flux || SDL_AudioStreamPut(flux, t.octets(), int(t.taille)) != 0 || SDL_AudioStreamFlush(flux) != 0) {
        const QString pourquoi = QString::fromUtf8(SDL_GetError());
        if (flux) SDL_FreeAudioStream(flux);
        throw KimErreur(
            QStringLiteral("Le son « %1 » ne peut pas être converti : %2.").arg(cheminAffiche(programme), pourquoi));
    }
    const size_t disponibles = size_t(std::max(SDL_AudioStreamAvailable(flux), 0));
    t.valeurs = std::vector<int16_t>((disponibles + 1) / sizeof(int16_t));
    const int lus = SDL_AudioStreamGet(flux, t.octets(), int(disponibles));
    SDL_FreeAudioStream(flux);
    const size_t trame = size_t(SDL_AUDIO_BITSIZE(spec.format) / 8) * size_t(spec.channels);
    t.taille = size_t(std::max(lus, 0));
    t.taille -= t.taille % trame;
    return t;
}

}  // namespace

LecteurSdl::Remise LecteurSdl::derniereRemise() const
{
    std::lock_guard<std::mutex> g(d->verrou);
    return d->remise;
}

void LecteurSdl::demarrer(const QByteArray& programme, quint64 numero)
{
    // Decoding first: a missing or damaged file fails before the device is touched.
    // The adult's own recording comes first; a damaged one is told once and the
    // content's plays instead.
    Pcm pcm;
    QByteArray nomJournal = programme;
    const Recherche r = rechercher(programme, voixAdulte);
    bool adulte = false;
    if (!r.adulte.isEmpty() && QFileInfo::exists(r.adulte)) {
        try {
            QFile f(r.adulte);
            if (!f.open(QIODevice::ReadOnly)) throw KimErreur(f.errorString());
            pcm = decoderMp3(f.readAll(), QFile::encodeName(r.adulte));
            adulte = true;
            nomJournal = QFile::encodeName(r.adulte);
        } catch (const KimErreur& e) {
            if (!d->abimes.contains(r.adulte)) {
                d->abimes.insert(r.adulte);
                const QString message =
                    QStringLiteral("L'enregistrement de votre voix « %1 » est abîmé : la voix de synthèse le "
                                   "remplace. Enregistrez-le de nouveau ou supprimez-le dans « Voix… ».")
                        .arg(QDir::toNativeSeparators(r.adulte));
                qCWarning(lcSon).noquote() << message << e.message();
                if (surVoixAbimee) surVoixAbimee(message);
            }
        }
    }
    if (!adulte) pcm = decoderFichierMp3(r.contenu);
    if (d->peripherique == 0) d->ouvrir();
    if (!d->raisonSilence.isEmpty() && surSilence) std::exchange(surSilence, {})(d->raisonSilence);
    // The decoded samples go with the conversion: only what the device is to get
    // stays while the recording plays.
    Trames octets = convertir(std::move(pcm), d->spec, programme);
    const size_t trame = octets.canaux == d->spec.channels
                             ? size_t(SDL_AUDIO_BITSIZE(d->spec.format) / 8) * size_t(d->spec.channels)
                             : sizeof(int16_t) * size_t(octets.canaux);
    const size_t trames = octets.taille / trame;
    const qint64 duree_ms = qint64(trames) * 1000 / d->spec.freq;
    d->repos.stop();
    d->dernier = numero;

    if (d->factice) {
        // The dummy driver sleeps whole milliseconds per buffer and oversleeps under
        // load: nothing is heard anyway, so the recording's length is kept by a
        // timer, after the end of those started before it. Nothing is handed over
        // either: the recording need not be held meanwhile.
        const qint64 maintenant = QDateTime::currentMSecsSinceEpoch();
        const qint64 avant = d->finsFactices.empty() ? 0 : d->finsFactices.back().first.remainingTime();
        const qint64 attente_ms = qRound64(double(duree_ms) * d->echelle);
        d->noter(nomJournal, maintenant + avant, duree_ms, attente_ms);
        d->finsFactices.emplace_back(QDeadlineTimer(avant + attente_ms, Qt::PreciseTimer), numero);
        if (d->finsFactices.size() == 1) d->armerFauxTemps();
        return;
    }
    if (trames == 0) {
        // Nothing to hear: heard at once, after those before it.
        QMetaObject::invokeMethod(
            &d->reveil, [e = d.get(), numero] { e->annoncer(numero); }, Qt::QueuedConnection);
        return;
    }
    // The caller is told the recording has been heard once what is left of it
    // is its own closing silence, at most k_avance_ms: what the caller does
    // next (the next item's pictures, its instruction) happens while that
    // silence plays, and its next recording follows it without a gap. What the
    // device is given is the whole recording all the same.
    // Counted in whole frames: a frame is silent when all its samples are, and
    // the device's further channels, if any, are silent.
    size_t annonce = octets.taille;
    if (d->spec.format == AUDIO_S16SYS) {
        const size_t avance = size_t(d->spec.freq) * k_avance_ms / 1000;
        const std::vector<int16_t>& v = octets.valeurs;
        size_t queue = 0;
        while (queue < avance * size_t(octets.canaux) && queue < v.size() &&
               std::abs(int(v[v.size() - 1 - queue])) <= k_seuil_silence)
            ++queue;
        queue -= queue % size_t(octets.canaux);
        annonce -= queue * sizeof(int16_t);
    }
    Etat::EnFile f{std::move(octets), annonce, numero};
    bool libre = false;
    {
        std::lock_guard<std::mutex> g(d->verrou);
        libre = !d->suivantPret && d->enFile.empty();
    }
    if (libre) d->donner(std::move(f));
    else d->enFile.push_back(std::move(f));
}

void LecteurSdl::couper()
{
    {
        std::lock_guard<std::mutex> g(d->verrou);
        d->octets = {};
        d->actif = false;
        d->suivant = {};
        d->suivantPret = false;
    }
    d->enFile.clear();
    d->finsFactices.clear();
    d->fauxTemps.stop();
    d->dernierEntendu = d->dernier;
    d->repos.start();
}
