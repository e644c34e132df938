// SPDX-License-Identifier: GPL-3.0-or-later
#include "carnet/fenetrecarnet.h"
#include "engine/marques.h"

#include "carnet/etoile.h"
#include "engine/catalogue.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {
constexpr int k_derniers = 20;  // exercises in the chart
const QColor k_marine(0, 0, 128);

QString nomAffiche(const Enfant& e) { return e.nom.isEmpty() ? QStringLiteral("Sans nom") : e.nom; }

QString bulle(const CaseCarnet& c)
{
    return QStringLiteral("Joué %1 fois\nDernière fois : %2")
        .arg(c.fois)
        .arg(c.derniere.toLocalTime().toString(QStringLiteral("dd/MM/yyyy à HH:mm")));
}

class Courbe : public QWidget
{
public:
    explicit Courbe(const QList<int>& fautes, QWidget* parent) : QWidget(parent), m_fautes(fautes)
    {
        setMinimumHeight(160);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        dessinerCourbe(p, QRectF(rect()).adjusted(4, 4, -4, -4), m_fautes);
    }

private:
    const QList<int>& m_fautes;
};
}

void dessinerCourbe(QPainter& p, const QRectF& cadre, const QList<int>& fautes)
{
    p.save();
    const QFontMetricsF fm(p.font());
    const double marge = fm.horizontalAdvance(QStringLiteral("00")) + 6, bas = fm.height() + 4;
    const QRectF zone = cadre.adjusted(marge, fm.height() / 2, 0, -bas);
    int haut = 6;  // "faute" starts at 6: the scale always shows it
    for (int f : fautes) haut = std::max(haut, f);
    p.setPen(Qt::gray);
    for (int v : {0, 3, 6, haut}) {
        const double y = zone.bottom() - zone.height() * v / haut;
        p.drawLine(QPointF(zone.left(), y), QPointF(zone.right(), y));
        p.drawText(QRectF(cadre.left(), y - fm.height() / 2, marge - 4, fm.height()), Qt::AlignRight,
                   QString::number(v));
    }
    if (fautes.isEmpty()) {
        p.setPen(Qt::black);
        p.drawText(zone, Qt::AlignCenter, QStringLiteral("Aucun exercice joué"));
        p.restore();
        return;
    }
    const double pas = zone.width() / k_derniers;
    for (int i = 0; i < fautes.size(); ++i) {
        const int f = fautes[i];
        const QString remarque = QLatin1String(remarqueFinale(quint16(f)));
        const double h = zone.height() * f / haut;
        const QRectF barre(zone.left() + i * pas + pas * 0.15, zone.bottom() - h, pas * 0.7, h);
        p.fillRect(barre, couleurRemarque(remarque));
        p.setPen(Qt::black);
        p.drawText(QRectF(zone.left() + i * pas, zone.bottom() + 2, pas, fm.height()), Qt::AlignCenter,
                   QString::number(f));
    }
    p.restore();
}

FenetreCarnet::FenetreCarnet(Carnet& carnet, qint64 enfant, QWidget* parent)
    : QDialog(parent), m_carnet(carnet), m_enfant(enfant)
{
    setWindowTitle(QStringLiteral("Carnet de progrès"));
    auto* v = new QVBoxLayout(this);

    auto* haut = new QHBoxLayout;
    haut->addWidget(new QLabel(QStringLiteral("Enfant :"), this));
    m_enfants = new QComboBox(this);
    haut->addWidget(m_enfants, 1);
    const std::pair<const char*, void (FenetreCarnet::*)()> boutons[] = {{"Ajouter…", &FenetreCarnet::ajouter},
                                                                         {"Renommer…", &FenetreCarnet::renommer},
                                                                         {"Supprimer…", &FenetreCarnet::supprimer}};
    for (const auto& [texte, action] : boutons) {
        auto* b = new QPushButton(QString::fromUtf8(texte), this);
        connect(b, &QPushButton::clicked, this, action);
        haut->addWidget(b);
    }
    v->addLayout(haut);

    m_grille = new QTableWidget(6, 10, this);
    m_grille->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grille->setSelectionMode(QAbstractItemView::SingleSelection);
    QStringList lignes, colonnes;
    for (int c = 0; c < 6; ++c) lignes << categorie(c).titre;
    for (int e = 1; e <= 10; ++e) colonnes << QString::number(e);
    m_grille->setVerticalHeaderLabels(lignes);
    m_grille->setHorizontalHeaderLabels(colonnes);
    m_grille->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_grille->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_grille->setMinimumSize(640, 230);
    connect(m_grille, &QTableWidget::cellClicked, this, [this](int r, int c) { choisirExercice(r, c + 1); });
    v->addWidget(m_grille);

    auto* ligneCourbe = new QHBoxLayout;
    m_titreCourbe = new QLabel(this);
    ligneCourbe->addWidget(m_titreCourbe, 1);
    auto* tout = new QPushButton(QStringLiteral("Tout le carnet"), this);
    connect(tout, &QPushButton::clicked, this, [this] { choisirExercice(-1, 0); });
    ligneCourbe->addWidget(tout);
    v->addLayout(ligneCourbe);
    m_courbe = new Courbe(m_fautes, this);
    v->addWidget(m_courbe);

    auto* bas = new QHBoxLayout;
    auto* imprimer = new QPushButton(QStringLiteral("Imprimer…"), this);
    auto* pdf = new QPushButton(QStringLiteral("Enregistrer en PDF"), this);
    auto* fermer = new QPushButton(QStringLiteral("Fermer"), this);
    connect(imprimer, &QPushButton::clicked, this, &FenetreCarnet::imprimer);
    connect(pdf, &QPushButton::clicked, this, &FenetreCarnet::pdf);
    connect(fermer, &QPushButton::clicked, this, &QDialog::accept);
    bas->addWidget(imprimer);
    bas->addWidget(pdf);
    bas->addStretch();
    bas->addWidget(fermer);
    v->addLayout(bas);

    connect(m_enfants, &QComboBox::activated, this,
            [this](int i) { choisirEnfant(m_enfants->itemData(i).toLongLong()); });
    remplir();
}

void FenetreCarnet::choisirEnfant(qint64 id)
{
    m_enfant = id;
    remplir();
}

void FenetreCarnet::choisirExercice(int cat, int exercice)
{
    m_categorie = cat;
    m_exercice = exercice;
    if (cat < 0) m_grille->clearSelection();
    m_fautes = m_carnet.fautesRecentes(m_enfant, cat, exercice, k_derniers);
    m_titreCourbe->setText(cat < 0 ? QStringLiteral("Fautes des %1 derniers exercices : tout le carnet").arg(k_derniers)
                                   : QStringLiteral("Fautes des %1 derniers exercices : %2, exercice %3")
                                         .arg(k_derniers)
                                         .arg(categorie(cat).titre)
                                         .arg(exercice));
    m_courbe->update();
}

void FenetreCarnet::remplir()
{
    const QList<Enfant> enfants = m_carnet.enfants();
    bool present = false;
    for (const Enfant& e : enfants) present = present || e.id == m_enfant;
    if (!present && !enfants.isEmpty()) m_enfant = enfants.first().id;
    m_enfants->clear();
    for (const Enfant& e : enfants) {
        m_enfants->addItem(nomAffiche(e), e.id);
        if (e.id == m_enfant) m_enfants->setCurrentIndex(m_enfants->count() - 1);
    }
    m_cases = m_carnet.grille(m_enfant);
    for (int c = 0; c < 6; ++c)
        for (int e = 1; e <= 10; ++e) {
            auto* it = new QTableWidgetItem;
            if (e > categorie(c).exercices) {
                it->setFlags(Qt::NoItemFlags);
                it->setBackground(QColor(225, 225, 225));
            } else {
                it->setToolTip(QStringLiteral("Pas encore joué"));
            }
            m_grille->setItem(c, e - 1, it);
        }
    for (const CaseCarnet& c : m_cases) {
        QTableWidgetItem* it = m_grille->item(c.categorie, c.exercice - 1);
        if (!it) continue;
        it->setBackground(couleurRemarque(c.meilleure));
        it->setText(QString::number(c.fois));
        it->setTextAlignment(Qt::AlignCenter);
        it->setToolTip(bulle(c));
    }
    choisirExercice(m_categorie, m_exercice);
}

void FenetreCarnet::dessinerPage(QPainter& p, const QRect& page) const
{
    p.save();
    QFont f = p.font();
    f.setPointSizeF(14);
    f.setBold(true);
    p.setFont(f);
    const QFontMetrics fmT(f);
    QString nom;
    for (int i = 0; i < m_enfants->count(); ++i)
        if (m_enfants->itemData(i).toLongLong() == m_enfant) nom = m_enfants->itemText(i);
    p.setPen(k_marine);
    p.drawText(QRect(page.left(), page.top(), page.width(), fmT.height()), Qt::AlignLeft,
               QStringLiteral("Carnet de progrès : %1").arg(nom));
    f.setPointSizeF(9);
    f.setBold(false);
    p.setFont(f);
    const QFontMetrics fm(f);
    // The grid: one row per category, its title first.
    const int y0 = page.top() + fmT.height() * 2, h = fm.height() * 2;
    int titre = 0;
    for (int c = 0; c < 6; ++c) titre = std::max(titre, fm.horizontalAdvance(categorie(c).titre));
    titre += 10;
    const double w = double(page.width() - titre) / 10;
    p.setPen(Qt::black);
    for (int e = 1; e <= 10; ++e)
        p.drawText(QRectF(page.left() + titre + (e - 1) * w, y0, w, h), Qt::AlignCenter, QString::number(e));
    for (int c = 0; c < 6; ++c) {
        const double y = y0 + h * (c + 1);
        p.drawText(QRectF(page.left(), y, titre, h), Qt::AlignVCenter, categorie(c).titre);
        for (int e = 1; e <= categorie(c).exercices; ++e) {
            const QRectF r(page.left() + titre + (e - 1) * w, y, w, h);
            QString texte;
            for (const CaseCarnet& k : m_cases)
                if (k.categorie == c && k.exercice == e) {
                    p.fillRect(r, couleurRemarque(k.meilleure));
                    texte = QString::number(k.fois);
                }
            p.drawRect(r);
            p.drawText(r, Qt::AlignCenter, texte);
        }
    }
    const int yC = y0 + h * 8;
    p.drawText(QRect(page.left(), yC, page.width(), fm.height()), Qt::AlignLeft, m_titreCourbe->text());
    dessinerCourbe(p, QRectF(page.left(), yC + fm.height() * 2, page.width(), page.height() / 3.0), m_fautes);
    p.restore();
}

bool FenetreCarnet::enregistrerPdf(const QString& fichier) const
{
    QPdfWriter pdf(fichier);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    pdf.setTitle(QStringLiteral("Carnet de progrès"));
    pdf.setCreator(QStringLiteral("Kimbalo"));
    QPainter p;
    if (!p.begin(&pdf)) return false;
    dessinerPage(p, QRect(QPoint(0, 0), pdf.pageLayout().paintRectPixels(pdf.resolution()).size()));
    return p.end();
}

void FenetreCarnet::imprimer()
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog d(&printer, this);
    if (d.exec() != QDialog::Accepted) return;
    QPainter p;
    if (!p.begin(&printer)) {
        QMessageBox::warning(this, windowTitle(), QStringLiteral("L'impression n'a pas pu commencer."));
        return;
    }
    dessinerPage(p, printer.pageLayout()
                        .paintRectPixels(printer.resolution())
                        .translated(-printer.pageLayout().paintRectPixels(printer.resolution()).topLeft()));
}

void FenetreCarnet::pdf()
{
    const QString dossier = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString f = QFileDialog::getSaveFileName(this, QStringLiteral("Enregistrer en PDF"),
                                                   QDir(dossier).filePath(QStringLiteral("carnet.pdf")),
                                                   QStringLiteral("PDF (*.pdf)"));
    if (f.isEmpty()) return;
    if (!enregistrerPdf(f))
        QMessageBox::warning(
            this, windowTitle(),
            QStringLiteral("Le fichier « %1 » n'a pas pu être écrit.").arg(QDir::toNativeSeparators(f)));
}

void FenetreCarnet::ajouter()
{
    bool ok = false;
    const QString nom = QInputDialog::getText(this, QStringLiteral("Ajouter un enfant"), QStringLiteral("Prénom :"),
                                              QLineEdit::Normal, QString(), &ok);
    if (!ok || nom.trimmed().isEmpty()) return;
    if (const qint64 id = m_carnet.ajouterEnfant(nom)) m_enfant = id;
    remplir();
}

void FenetreCarnet::renommer()
{
    bool ok = false;
    const QString nom = QInputDialog::getText(this, QStringLiteral("Renommer"), QStringLiteral("Prénom :"),
                                              QLineEdit::Normal, m_enfants->currentText(), &ok);
    if (!ok || nom.trimmed().isEmpty()) return;
    m_carnet.renommerEnfant(m_enfant, nom);
    remplir();
}

void FenetreCarnet::supprimer()
{
    if (m_enfants->count() < 2) {
        QMessageBox::information(this, windowTitle(),
                                 QStringLiteral("Le dernier enfant du carnet ne peut pas être supprimé."));
        return;
    }
    const auto r =
        QMessageBox::question(this, QStringLiteral("Supprimer un enfant"),
                              QStringLiteral("Supprimer « %1 » et tout ce qu'il a fait ? Cela ne peut pas être défait.")
                                  .arg(m_enfants->currentText()),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (r != QMessageBox::Yes) return;
    m_carnet.supprimerEnfant(m_enfant);
    remplir();
}
