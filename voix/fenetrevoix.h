// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// « Voix… »: every recording the program says, grouped, with its text and whose
// voice it is; the adult listens, records (a countdown, a level meter, Stop, 15 s
// at most, a choice of microphone), keeps or deletes, imports and exports. A
// view over voix/: the list, the making and the storage are widget-free.
#include "voix/capture.h"
#include "voix/liste.h"
#include "voix/rangement.h"

#include <QDialog>
#include <QTimer>

class LecteurSdl;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class FenetreVoix : public QDialog
{
    Q_OBJECT
public:
    // `contenu`: the content folder whose recordings are listed. The adult's
    // recordings go to the player's folder (lecteur.voixAdulte).
    FenetreVoix(LecteurSdl& lecteur, const QString& contenu, QWidget* parent = nullptr);
    ~FenetreVoix() override;

    // The countdown's step (tests shorten it).
    int pasDecompteMs = 1000;

    // The recording selected, or empty.
    QString selection() const;
    bool selectionner(const QString& nom);
    bool enregistre() const { return m_capture.enCours(); }
    QString etat() const;  // the line under the list: the countdown, what went wrong

    void ecouter();
    void enregistrer();
    void arreter();
    void garder();
    void supprimer();
    // From and to a folder; without one a folder dialog asks for it.
    void importer(QString dossier = {});
    void exporter(QString dossier = {});

protected:
    void done(int r) override;

private:
    void remplir();
    void actualiser();
    void decompter();
    void suivre();
    void dire(const QString& texte);

    LecteurSdl& m_lecteur;
    VoixAdulte m_voix;
    QList<Enregistrement> m_liste;
    Capture m_capture;
    QByteArray m_enAttente;  // made, not kept yet
    QString m_nomEnAttente;
    int m_compte = 0;
    QTimer m_decompte;  // runs only during the countdown
    QTimer m_suivi;     // runs only while recording
    QTreeWidget* m_arbre;
    QComboBox* m_micros;
    QLabel* m_etat;
    QProgressBar* m_niveau;
    QPushButton *m_ecouter, *m_enregistrer, *m_arreter, *m_garder, *m_supprimer;
};
