// SPDX-License-Identifier: GPL-3.0-or-later
#include "voix/fenetrevoix.h"

#include "engine/noms.h"
#include "plateforme/chemin.h"
#include "plateforme/erreur.h"
#include "sound/lecteursdl.h"
#include "voix/echange.h"
#include "voix/fabrique.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {
// The window drives one recording at a time through countdown, capture, processing and keeping.
// enregistrer() starts m_decompte, whose last tick opens the microphone and starts m_suivi;
// arreter(), called by the button or by suivre() when the recording is full, turns the samples
// into an MP3 held in m_enAttente. Nothing is stored until garder() hands those bytes to m_voix.
// actualiser() derives the state of the buttons, the tree and the microphone choice from the
// capture, the countdown, the selection and the pending bytes, so it must run after a change to
// any of them.
constexpr int k_nom = Qt::UserRole;
constexpr int k_suiviMs = 50;  // the level meter's pace while recording
}

// The player is held by reference and is still used in done(), so it must outlive the window.
FenetreVoix::FenetreVoix(LecteurSdl& lecteur, const QString& contenu, QWidget* parent)
    : QDialog(parent), m_lecteur(lecteur), m_voix(lecteur.voixAdulte)
{
    setWindowTitle(QStringLiteral("Voix"));
    resize(720, 560);
    auto* v = new QVBoxLayout(this);
    auto* aide = new QLabel(QStringLiteral(
        "Choisissez une phrase, cliquez sur « Enregistrer », lisez le texte après le compte à rebours, puis "
        "« Arrêter ». Écoutez, et « Garder » si cela vous convient. Dans les phrases, marquez un petit temps à la "
        "place du trou : un son doux l'y remplacera."));
    aide->setWordWrap(true);
    v->addWidget(aide);
    m_arbre = new QTreeWidget;
    m_arbre->setHeaderLabels(
        {QStringLiteral("Enregistrement"), QStringLiteral("Texte à lire"), QStringLiteral("Voix")});
    m_arbre->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    v->addWidget(m_arbre, 1);

    auto* micro = new QHBoxLayout;
    micro->addWidget(new QLabel(QStringLiteral("Micro :")));
    m_micros = new QComboBox;
    micro->addWidget(m_micros, 1);
    // The row joins the dialog's layout before its widgets are shown or hidden below: a widget
    // shown without a parent would open as a window of its own.
    v->addLayout(micro);
    const QStringList micros = Capture::micros();
    m_micros->addItems(micros);
    // The choice only when there is one to make.
    for (int i = 0; i < micro->count(); ++i)
        if (QWidget* w = micro->itemAt(i)->widget()) w->setVisible(micros.size() >= 2);

    m_niveau = new QProgressBar;
    m_niveau->setRange(0, 100);
    m_niveau->setTextVisible(false);
    v->addWidget(m_niveau);
    m_etat = new QLabel;
    m_etat->setWordWrap(true);
    v->addWidget(m_etat);

    auto* boutons = new QHBoxLayout;
    m_ecouter = new QPushButton(QStringLiteral("&Écouter"));
    m_enregistrer = new QPushButton(QStringLiteral("&Enregistrer"));
    m_arreter = new QPushButton(QStringLiteral("&Arrêter"));
    m_garder = new QPushButton(QStringLiteral("&Garder"));
    m_supprimer = new QPushButton(QStringLiteral("&Supprimer"));
    m_supprimer->setToolTip(QStringLiteral("Revenir à la voix de synthèse"));
    for (QPushButton* b : {m_ecouter, m_enregistrer, m_arreter, m_garder, m_supprimer}) boutons->addWidget(b);
    v->addLayout(boutons);
    auto* bas = new QHBoxLayout;
    auto* importer = new QPushButton(QStringLiteral("&Importer un dossier…"));
    auto* exporter = new QPushButton(QStringLiteral("E&xporter vers un dossier…"));
    auto* fermer = new QPushButton(QStringLiteral("&Fermer"));
    bas->addWidget(importer);
    bas->addWidget(exporter);
    bas->addStretch(1);
    bas->addWidget(fermer);
    v->addLayout(bas);

    connect(m_ecouter, &QPushButton::clicked, this, &FenetreVoix::ecouter);
    connect(m_enregistrer, &QPushButton::clicked, this, &FenetreVoix::enregistrer);
    connect(m_arreter, &QPushButton::clicked, this, &FenetreVoix::arreter);
    connect(m_garder, &QPushButton::clicked, this, &FenetreVoix::garder);
    connect(m_supprimer, &QPushButton::clicked, this, &FenetreVoix::supprimer);
    // Lambdas, because clicked carries a bool that the QString parameter cannot take; called
    // without an argument, the method asks for the folder. The this-> is needed since the local
    // button has the same name.
    connect(importer, &QPushButton::clicked, this, [this] { this->importer(); });
    connect(exporter, &QPushButton::clicked, this, [this] { this->exporter(); });
    connect(fermer, &QPushButton::clicked, this, &QDialog::accept);
    // Moving to another row changes which buttons apply, so the whole state is computed again.
    connect(m_arbre, &QTreeWidget::currentItemChanged, this, &FenetreVoix::actualiser);
    connect(m_arbre, &QTreeWidget::itemDoubleClicked, this, &FenetreVoix::ecouter);
    connect(&m_decompte, &QTimer::timeout, this, &FenetreVoix::decompter);
    connect(&m_suivi, &QTimer::timeout, this, &FenetreVoix::suivre);
    m_suivi.setInterval(k_suiviMs);

    // A content folder that cannot be listed still gives a window, with an empty tree and the
    // reason shown below it.
    try {
        m_liste = listerEnregistrements(contenu);
    } catch (const KimErreur& e) {
        dire(e.message());
    }
    remplir();
    // Written only when the line is still empty, so that it does not replace the reason a failed
    // listing has just given.
    if (m_liste.isEmpty() && m_etat->text().isEmpty()) dire(QStringLiteral("Aucun enregistrement à lister."));
}

FenetreVoix::~FenetreVoix() = default;

// Accepting and rejecting a dialog both end here, so the timers, the microphone and the player
// stop whichever way it closes. The capture is closed directly and not through arreter(), which
// would process a recording nobody is waiting for.
void FenetreVoix::done(int r)
{
    m_decompte.stop();
    m_suivi.stop();
    m_capture.arreter();
    m_lecteur.arreter();
    QDialog::done(r);
}

void FenetreVoix::dire(const QString& texte) { m_etat->setText(texte); }
QString FenetreVoix::etat() const { return m_etat->text(); }

// Rebuilds the tree from m_liste. A heading is added each time the group changes from one entry to
// the next, so the list must keep the entries of a group together or the group would get several
// headings.
void FenetreVoix::remplir()
{
    // Read before clear(), which destroys the current item and the selection with it.
    const QString choisi = selection();
    m_arbre->clear();
    QTreeWidgetItem* groupe = nullptr;
    Groupe actuel{};
    for (const Enregistrement& e : m_liste) {
        if (!groupe || e.groupe != actuel) {
            actuel = e.groupe;
            groupe = new QTreeWidgetItem(m_arbre, {titreGroupe(e.groupe)});
            // Enabled but not selectable. A heading also carries no k_nom data, so selection()
            // gives an empty name for it and the actions stay off.
            groupe->setFlags(Qt::ItemIsEnabled);
            // Groups that come before lettres in the enum start open, the others folded.
            groupe->setExpanded(e.groupe < Groupe::lettres);
        }
        auto* l = new QTreeWidgetItem(groupe, {e.nom, e.texte, QString()});
        l->setData(0, k_nom, e.nom);
    }
    if (!choisi.isEmpty()) selectionner(choisi);
    actualiser();
}

void FenetreVoix::actualiser()
{
    for (int g = 0; g < m_arbre->topLevelItemCount(); ++g)
        for (int i = 0; i < m_arbre->topLevelItem(g)->childCount(); ++i) {
            QTreeWidgetItem* l = m_arbre->topLevelItem(g)->child(i);
            l->setText(2, m_voix.existe(l->data(0, k_nom).toString()) ? QStringLiteral("la vôtre")
                                                                      : QStringLiteral("de synthèse"));
        }
    const QString nom = selection();
    // The countdown counts as busy too: the microphone is not open yet, but the row to be recorded
    // is already chosen.
    const bool occupe = m_capture.enCours() || m_decompte.isActive();
    m_ecouter->setEnabled(!nom.isEmpty() && !occupe);
    m_enregistrer->setEnabled(!nom.isEmpty() && !occupe);
    m_arreter->setEnabled(occupe);
    // The pending recording belongs to one name. Made for "super", it cannot be kept while another
    // row is selected, but going back to "super" offers it again.
    m_garder->setEnabled(!occupe && !m_enAttente.isEmpty() && m_nomEnAttente == nom);
    m_supprimer->setEnabled(!occupe && !nom.isEmpty() && m_voix.existe(nom));
    m_micros->setEnabled(!occupe);
    // Locking the tree keeps the selection still from the countdown to the end of the recording;
    // decompter() and arreter() read the name from it only when they need it.
    m_arbre->setEnabled(!occupe);
}

QString FenetreVoix::selection() const
{
    const QTreeWidgetItem* l = m_arbre->currentItem();
    return l ? l->data(0, k_nom).toString() : QString();
}

// Only the argument is lowered, so the names in the list are expected in lower case. Returns
// false, with the selection unchanged, when no row matches.
bool FenetreVoix::selectionner(const QString& nom)
{
    for (int g = 0; g < m_arbre->topLevelItemCount(); ++g)
        for (int i = 0; i < m_arbre->topLevelItem(g)->childCount(); ++i) {
            QTreeWidgetItem* l = m_arbre->topLevelItem(g)->child(i);
            if (l->data(0, k_nom).toString() != nom.toLower()) continue;
            m_arbre->topLevelItem(g)->setExpanded(true);
            m_arbre->setCurrentItem(l);
            m_arbre->scrollToItem(l);
            return true;
        }
    return false;
}

// Plays what the selected row would give. The program passed to the player is the same in both
// branches; a pending recording is heard by pointing the player's adult folder at a temporary one
// that holds it.
void FenetreVoix::ecouter()
{
    const QString nom = selection();
    if (nom.isEmpty() || m_capture.enCours()) return;
    m_lecteur.arreter();
    const QByteArray programme = fichierSonEntier(versCp1252(nom));
    try {
        if (m_nomEnAttente == nom && !m_enAttente.isEmpty()) {
            // The recording not kept yet, through the player as the child would hear it.
            QTemporaryDir essai;
            ecrireAtomique(QDir(essai.path()).filePath(nom + QStringLiteral(".mp3")), m_enAttente);
            const QString dossier = std::exchange(m_lecteur.voixAdulte, essai.path());
            m_lecteur.commencer(programme);  // decoded at once: the folder may go
            m_lecteur.voixAdulte = dossier;
        } else {
            m_lecteur.commencer(programme);
        }
    } catch (const KimErreur& e) {
        dire(e.message());
    }
}

void FenetreVoix::enregistrer()
{
    if (selection().isEmpty() || m_capture.enCours() || m_decompte.isActive()) return;
    m_lecteur.arreter();  // nothing played is recorded
    // The former attempt is dropped now, so if the countdown is stopped or the new recording
    // refused, there is nothing left to keep.
    m_enAttente.clear();
    m_nomEnAttente.clear();
    m_compte = 3;
    dire(QStringLiteral("Prêt ? %1…").arg(m_compte));
    m_decompte.start(pasDecompteMs);
    // After the timer's start, since actualiser() tells a countdown by isActive().
    actualiser();
}

void FenetreVoix::decompter()
{
    // The 3 is already shown by enregistrer(): the ticks show 2, then 1, and the third opens the
    // microphone, 3 seconds after the click at the default step.
    if (--m_compte > 0) {
        dire(QStringLiteral("Prêt ? %1…").arg(m_compte));
        return;
    }
    // Stopped before the microphone is tried: if opening it throws, actualiser() finds nothing
    // busy and the buttons come back.
    m_decompte.stop();
    try {
        // With one microphone or none the choice is hidden, and the empty name asks for the
        // system's default.
        m_capture.commencer(m_micros->count() > 1 ? m_micros->currentText() : QString(), k_dureeMaxS);
        // The result of trouver is used unchecked: the selected row was filled from m_liste, which
        // does not change after the constructor.
        dire(QStringLiteral("Parlez : « %1 »").arg(trouver(m_liste, selection())->texte));
        m_suivi.start();
    } catch (const KimErreur& e) {
        dire(e.message());
    }
    actualiser();
}

void FenetreVoix::suivre()
{
    // The peak is capped at 1 before scaling, so 0.5 shows as 50 and the bar stays within its
    // range.
    m_niveau->setValue(int(std::min(1.0, m_capture.crete()) * 100));
    if (m_capture.plein()) arreter();
}

void FenetreVoix::arreter()
{
    // Stopped during the countdown: nothing was captured, so there is nothing to process.
    if (m_decompte.isActive()) {
        m_decompte.stop();
        dire(QString());
        actualiser();
        return;
    }
    if (!m_capture.enCours()) return;
    m_suivi.stop();
    m_capture.arreter();
    m_niveau->setValue(0);
    const QString nom = selection();
    Pcm brut;
    // The rate and the single channel must describe what Capture delivers, since the samples
    // themselves carry neither.
    brut.frequence = k_frequenceSons;
    brut.canaux = 1;
    brut.echantillons = m_capture.echantillons();
    try {
        // When the voice is refused this throws before either member is set; m_enAttente, emptied
        // by enregistrer(), stays empty and « Garder » stays off.
        m_enAttente = fabriquerVoix(brut, *trouver(m_liste, nom));
        m_nomEnAttente = nom;
        dire(QStringLiteral("Écoutez-le, puis « Garder » s'il vous convient, ou enregistrez de nouveau."));
    } catch (const KimErreur& e) {
        dire(e.message());
    }
    actualiser();
}

void FenetreVoix::garder()
{
    if (m_enAttente.isEmpty() || m_nomEnAttente != selection()) return;
    try {
        m_voix.garder(m_nomEnAttente, m_enAttente);
        // Cleared only once storing has succeeded: after a failure the recording is still pending
        // and can be kept again.
        m_enAttente.clear();
        dire(QStringLiteral("Gardé : l'enfant l'entendra avec votre voix."));
    } catch (const KimErreur& e) {
        dire(e.message());
    }
    actualiser();
}

void FenetreVoix::supprimer()
{
    const QString nom = selection();
    if (nom.isEmpty()) return;
    try {
        // Only the stored recording goes; one still pending for this name remains and can be kept
        // afterwards.
        m_voix.supprimer(nom);
        dire(QStringLiteral("Supprimé : la voix de synthèse revient."));
    } catch (const KimErreur& e) {
        dire(e.message());
    }
    actualiser();
}

void FenetreVoix::importer(QString dossier)
{
    if (dossier.isEmpty())
        dossier = QFileDialog::getExistingDirectory(this, QStringLiteral("Importer les enregistrements d'un dossier"));
    if (dossier.isEmpty()) return;
    try {
        dire(importerVoix(dossier, m_liste, m_voix).message());
    } catch (const KimErreur& e) {
        dire(e.message());
    }
    // Any row may have changed voice, and actualiser() asks for each of them again.
    actualiser();
}

void FenetreVoix::exporter(QString dossier)
{
    if (dossier.isEmpty())
        dossier = QFileDialog::getExistingDirectory(this, QStringLiteral("Exporter votre voix vers un dossier"));
    if (dossier.isEmpty()) return;
    try {
        const int n = exporterVoix(dossier, m_voix);
        dire(QStringLiteral("%1 enregistrement(s) exporté(s) dans « %2 ».")
                 .arg(n)
                 .arg(QDir::toNativeSeparators(dossier)));
    } catch (const KimErreur& e) {
        dire(e.message());
    }
}
