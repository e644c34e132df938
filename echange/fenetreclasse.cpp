// SPDX-License-Identifier: GPL-3.0-or-later
#include "echange/fenetreclasse.h"

#include "carnet/carnet.h"
#include "engine/catalogue.h"

#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// Shows a grid of children against the six categories in a dialog, and gives the same grid out on
// paper or as a CSV file. The constructor computes the rows once into m_lignes; the table, the
// printed page and the CSV all read that copy, so they agree with one another even if the notebook
// changes while the dialog is open. Printing and saving each ask the user first, then hand the
// work to dessinerPage() or enregistrerCsv(), which open no dialog themselves.
const QColor k_marine(0, 0, 128);

QString legende()
{
    return QStringLiteral("Dans chaque case : exercices acquis / en cours / nouveaux, puis les mots à revoir.");
}

QString bulle(const QString& nom, int c, const CaseClasse& k)
{
    // One arg() call with all five texts replaces in a single pass, so a child's name that
    // contains "%3" is shown as typed.
    QString t = QStringLiteral("%1, %2\nAcquis : %3\nEn cours : %4\nNouveaux : %5")
                    .arg(nom, categorie(c).titre, QString::number(k.acquis), QString::number(k.enCours),
                         QString::number(k.nouveaux));
    t += QStringLiteral("\nÀ revoir : %1").arg(k.aRevoir);
    return t;
}
}

FenetreClasse::FenetreClasse(const Carnet& carnet, QWidget* parent)
    : QDialog(parent), m_lignes(grilleClasse(carnet, QDateTime::currentDateTime()))
{
    setWindowTitle(QStringLiteral("Classe"));
    auto* v = new QVBoxLayout(this);
    // Row r of the table is m_lignes[r] and column c is category c; the loops below rely on both.
    m_grille = new QTableWidget(int(m_lignes.size()), 6, this);
    // An edit would change the table alone: printing and the CSV read m_lignes.
    m_grille->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QStringList colonnes, lignes;
    for (int c = 0; c < 6; ++c) colonnes << categorie(c).titre;
    for (const LigneClasse& l : m_lignes) lignes << l.nom;
    m_grille->setHorizontalHeaderLabels(colonnes);
    m_grille->setVerticalHeaderLabels(lignes);
    m_grille->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_grille->setMinimumSize(760, 300);
    for (int r = 0; r < m_lignes.size(); ++r)
        for (int c = 0; c < 6; ++c) {
            const CaseClasse& k = m_lignes[r].categories[size_t(c)];
            auto* it = new QTableWidgetItem(texteCase(k));
            it->setTextAlignment(Qt::AlignCenter);
            it->setToolTip(bulle(m_lignes[r].nom, c, k));
            // The table owns the item from here on.
            m_grille->setItem(r, c, it);
        }
    v->addWidget(m_grille);
    // Kept as a member because dessinerPage() prints the label's text under the grid.
    m_legende = new QLabel(legende(), this);
    m_legende->setWordWrap(true);
    v->addWidget(m_legende);
    auto* bas = new QHBoxLayout;
    auto* imprimer = new QPushButton(QStringLiteral("Imprimer…"), this);
    auto* csv = new QPushButton(QStringLiteral("Enregistrer en CSV…"), this);
    auto* fermer = new QPushButton(QStringLiteral("Fermer"), this);
    connect(imprimer, &QPushButton::clicked, this, &FenetreClasse::imprimer);
    connect(csv, &QPushButton::clicked, this, &FenetreClasse::csv);
    connect(fermer, &QPushButton::clicked, this, &QDialog::accept);
    bas->addWidget(imprimer);
    bas->addWidget(csv);
    bas->addStretch();
    bas->addWidget(fermer);
    v->addLayout(bas);
}

void FenetreClasse::dessinerPage(QPainter& p, const QRect& page) const
{
    // Paired with the restore() at the end, so the caller's font and pen come back unchanged.
    p.save();
    QFont f = p.font();
    f.setPointSizeF(14);
    f.setBold(true);
    p.setFont(f);
    const QFontMetrics fmT(f);
    p.setPen(k_marine);
    p.drawText(QRect(page.left(), page.top(), page.width(), fmT.height()), Qt::AlignLeft,
               QStringLiteral("Classe, le %1").arg(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))));
    f.setPointSizeF(8);
    f.setBold(false);
    p.setFont(f);
    const QFontMetrics fm(f);
    int nom = fm.horizontalAdvance(QStringLiteral("Enfant"));
    for (const LigneClasse& l : m_lignes) nom = std::max(nom, fm.horizontalAdvance(l.nom));
    // The name column fits the longest name plus a margin, but takes at most a quarter of the
    // page: on a page 1000 wide, a name of 320 asks for 330 and gets 250, which leaves 125 for
    // each category.
    nom = std::min(nom + 10, page.width() / 4);
    // Kept fractional: rounding each column down would leave the grid short of the right edge.
    const double w = double(page.width() - nom) / 6;
    // Two lines of text high, so that a long category title can wrap.
    const int h = fm.height() * 2;
    int y = page.top() + fmT.height() * 2;
    p.setPen(Qt::black);
    for (int c = 0; c < 6; ++c)
        p.drawText(QRectF(page.left() + nom + c * w, y, w, h), Qt::AlignCenter | Qt::TextWordWrap, categorie(c).titre);
    y += h;
    // Rows share one height, so once one does not fit, none after it would; the space tested for
    // at the bottom is for the legend.
    for (const LigneClasse& l : m_lignes) {
        // A long class goes on: the rows that do not fit are left to the CSV.
        if (y + h > page.bottom() - fm.height() * 3) break;
        // A name wider than the capped column ends in an ellipsis, a little before the first
        // cell's border.
        p.drawText(QRectF(page.left(), y, nom, h), Qt::AlignVCenter | Qt::AlignLeft,
                   fm.elidedText(l.nom, Qt::ElideRight, nom - 4));
        for (int c = 0; c < 6; ++c) {
            const QRectF r(page.left() + nom + c * w, y, w, h);
            p.drawRect(r);
            p.drawText(r, Qt::AlignCenter, texteCase(l.categories[size_t(c)]));
        }
        y += h;
    }
    p.drawText(QRectF(page.left(), y + fm.height(), page.width(), fm.height() * 3), Qt::AlignLeft | Qt::TextWordWrap,
               m_legende->text());
    p.restore();
}

bool FenetreClasse::enregistrerCsv(const QString& fichier) const
{
    // QSaveFile writes beside the target and replaces it only in commit(). If opening or writing
    // fails, commit() is not reached and a file already under that name stays as it was.
    QSaveFile f(fichier);
    return f.open(QIODevice::WriteOnly) && f.write(csvClasse(m_lignes)) >= 0 && f.commit();
}

void FenetreClasse::imprimer()
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog d(&printer, this);
    if (d.exec() != QDialog::Accepted) return;
    // Declared after the printer, so it is destroyed first: its end finishes the print job while
    // the printer still exists.
    QPainter p;
    if (!p.begin(&printer)) {
        QMessageBox::warning(this, windowTitle(), QStringLiteral("L'impression n'a pas pu commencer."));
        return;
    }
    // The painter's origin is already the corner of the printable area, so the rectangle is moved
    // to (0, 0); otherwise the margins would count twice.
    const QRect zone = printer.pageLayout().paintRectPixels(printer.resolution());
    dessinerPage(p, zone.translated(-zone.topLeft()));
}

void FenetreClasse::csv()
{
    const QString dossier = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The ISO form has no slash, unlike the date printed on the page, so it can stand in a file
    // name.
    const QString nom = QStringLiteral("Classe - %1.csv").arg(QDate::currentDate().toString(Qt::ISODate));
    const QString f = QFileDialog::getSaveFileName(this, QStringLiteral("Enregistrer en CSV"),
                                                   QDir(dossier).filePath(nom), QStringLiteral("Tableur (*.csv)"));
    // An empty name means the user cancelled, which is no error to report.
    if (f.isEmpty()) return;
    if (!enregistrerCsv(f))
        QMessageBox::warning(
            this, windowTitle(),
            QStringLiteral("Le fichier « %1 » n'a pas pu être écrit.").arg(QDir::toNativeSeparators(f)));
}
