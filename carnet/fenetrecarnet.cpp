// SPDX-License-Identifier: GPL-3.0-or-later
#include "carnet/fenetrecarnet.h"
#include "plateforme/accessible.h"
#include "engine/marques.h"

#include "carnet/etoile.h"
#include "echange/echange.h"
#include "echange/fenetreclasse.h"
#include "engine/catalogue.h"
#include "parcours/maitrise.h"
#include "parcours/revision.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QIcon>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

namespace {
// Shows one child's notebook as a grid of results, a chart of the last exercises and lines of
// text, and prints, saves, exports or imports it. remplir() reloads it all from the Carnet for
// m_enfant and ends in choisirExercice(), which reloads the chart alone. They leave what they read
// in m_cases, m_derniers and m_lignesParcours, and dessinerPage() draws from these copies, so
// paper and PDF show what the window shows. An action that changes the children or their exercises
// must call remplir() afterwards.
constexpr int k_derniers = 20;  // exercises in the chart
const QColor k_marine(0, 0, 128);

QString resultat(const QString& remarque)
{
    if (remarque == QLatin1String("tbien")) return QStringLiteral("très bien");
    if (remarque == QLatin1String("cbien")) return QStringLiteral("bien");
    return QStringLiteral("des fautes");
}

QString bulle(const CaseCarnet& c)
{
    return QStringLiteral("Meilleur résultat : %1\nDernier résultat : %2\nJoué %3 fois\nDernière fois : %4")
        .arg(resultat(c.meilleure), resultat(c.dernier))
        .arg(c.fois)
        .arg(c.derniere.toLocalTime().toString(QStringLiteral("dd/MM/yyyy à HH:mm")));
}

// The last result, as a dot in the corner of a cell coloured by the best one:
// a cell all green may hide a last exercise of many faults.
void dessinerPastille(QPainter& p, const QRectF& cellule, const QString& remarque)
{
    const double d = std::min(cellule.height() * 0.42, 14.0);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(couleurRemarque(remarque));
    p.drawEllipse(QRectF(cellule.right() - d - 3, cellule.top() + 3, d, d));
    p.restore();
}

QIcon iconePastille(const QString& remarque)
{
    QPixmap pix(14, 14);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(couleurRemarque(remarque));
    // The circle spans 1.5 to 12.5, so its outline, one pixel wide, runs from 1 to 13 and is not
    // cut by the edge of the pixmap.
    p.drawEllipse(QRectF(1.5, 1.5, 11, 11));
    p.end();
    return QIcon(pix);
}

// Draws a list held by reference: choisirExercice() assigns m_derniers and calls update(), and the
// next paint shows the new bars. The list must outlive any painting, so a temporary must not be
// passed in.
class Courbe : public QWidget
{
public:
    explicit Courbe(const QList<ExerciceCourbe>& exercices, QWidget* parent) : QWidget(parent), m_exercices(exercices)
    {
        setMinimumHeight(300);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        dessinerCourbe(p, QRectF(rect()).adjusted(4, 4, -4, -4), m_exercices);
    }

private:
    const QList<ExerciceCourbe>& m_exercices;
};
}

// One wording for three uses: dessinerCourbe() measures it to reserve room, then draws it, and
// choisirExercice() gives it to screen readers. A revision shows its word where others show their
// number.
QString etiquetteBarre(const ExerciceCourbe& e)
{
    const QString exercice =
        e.exercice == k_exerciceRevision ? QStringLiteral("révision") : QString::number(e.exercice);
    return QStringLiteral("%1 %2, %3")
        .arg(categorie(e.categorie).titre, exercice, e.fin.toLocalTime().toString(QStringLiteral("dd/MM")));
}

// Builds the lines that the window joins into one label and dessinerPage() wraps one by one. The
// moment comes in as a parameter; nothing here reads the clock.
QStringList texteParcours(const Historique& h, const QDateTime& maintenant)
{
    QStringList l;
    l << QStringLiteral("À revoir");
    const QList<ItemARevoir> boites = boitesRevision(h);
    if (boites.isEmpty()) l << QStringLiteral("    Rien à revoir pour l'instant.");
    for (const Categorie& c : categories()) {
        QStringList dus, plusTard;
        for (const ItemARevoir& i : boites) {
            if (i.categorie != c.numero) continue;
            // An item due today already counts as due: on the 10th, one dated the 10th goes in
            // dus, one dated the 11th in plusTard with its date after it.
            if (i.echeance <= maintenant.date()) dus << texteConfusion(i);
            else
                plusTard
                    << QStringLiteral("%1, le %2").arg(texteConfusion(i), i.echeance.toString(QStringLiteral("dd/MM")));
        }
        // Due items come before later ones on the category's line, and a category with neither
        // gets no line.
        if (!dus.isEmpty() || !plusTard.isEmpty())
            l << QStringLiteral("    %1 : %2").arg(c.titre, (dus + plusTard).join(QStringLiteral(" ; ")));
    }
    l << QStringLiteral("Exercices acquis");
    const QMap<CleExercice, Maitrise> m = maitrises(h);
    bool aucun = true;
    for (const Categorie& c : categories()) {
        QStringList n;
        for (int e = 1; e <= c.exercices; ++e)
            if (m.value({c.numero, e}) == Maitrise::acquis) n << QString::number(e);
        if (n.isEmpty()) continue;
        aucun = false;
        l << QStringLiteral("    %1 : %2").arg(c.titre, n.join(QStringLiteral(", ")));
    }
    if (aucun) l << QStringLiteral("    Aucun pour l'instant.");
    // Items kept before their time was, or answered before their prompt ended, have none.
    qint64 total = 0, n = 0;
    for (const ExerciceJoue& e : h)
        for (const ItemJoue& i : e.items)
            if (i.delaiMs > 0) {
                total += i.delaiMs;
                ++n;
            }
    const QLocale francais(QLocale::French, QLocale::France);
    // Answers of 1500 and 2100 ms make 3600 / 2 / 1000, written "1,8" with the French comma
    // whatever the system's locale. With nothing measured n is 0, and the other branch avoids the
    // division.
    l << (n ? QStringLiteral("Temps moyen de réponse : %1 s")
                  .arg(francais.toString(double(total) / double(n) / 1000, 'f', 1))
            : QStringLiteral("Temps moyen de réponse : pas encore mesuré"));
    return l;
}

// simplified() trims the name and turns inner runs of white space, tabs and line ends too, into
// one space; the loop then swaps what a file name cannot hold for dashes. "A/B" gives "A-B", and a
// name of spaces alone ends up as "Enfant".
QString nomPdf(const QString& enfant, const QDate& jour)
{
    QString nom = enfant.simplified();
    // Characters no file system of a desktop takes in a name.
    for (QChar& c : nom)
        if (QStringLiteral("/\\:*?\"<>|").contains(c) || c.category() == QChar::Other_Control) c = QLatin1Char('-');
    if (nom.isEmpty()) nom = QStringLiteral("Enfant");
    return QStringLiteral("Carnet de progrès - %1 - %2.pdf").arg(nom, jour.toString(Qt::ISODate));
}

// Splits the frame into marge on the left for the scale, bas below for counts and turned labels,
// and zone between them for the bars. It serves a widget, a printer and a PDF, so the layout
// starts from the painter's own font and the frame. The painter's state is put back on both ways
// out.
void dessinerCourbe(QPainter& p, const QRectF& cadre, const QList<ExerciceCourbe>& exercices)
{
    p.save();
    const QFontMetricsF fm(p.font());
    if (exercices.isEmpty()) {
        // No scale to cross the words.
        p.setPen(Qt::black);
        p.drawText(cadre, Qt::AlignCenter, QStringLiteral("Aucun exercice joué"));
        p.restore();
        return;
    }
    // Under each bar its count, then its exercise and date, written upwards.
    QFont petite = p.font();
    // pixelSize() is -1 for a font set in points, so the size is reduced in the unit the font
    // uses: 13 pixels become 11 by whole division, 10 points become 8.5.
    if (petite.pixelSize() > 0) petite.setPixelSize(std::max(7, petite.pixelSize() * 85 / 100));
    else petite.setPointSizeF(std::max(5.0, petite.pointSizeF() * 0.85));
    const QFontMetricsF fmP(petite);
    double etiquette = 0;
    for (const ExerciceCourbe& e : exercices) etiquette = std::max(etiquette, fmP.horizontalAdvance(etiquetteBarre(e)));
    // A turned label takes its width as height. The longest one sets the room for all, but at most
    // half the frame, or long titles would leave the bars nothing.
    etiquette = std::min(etiquette + 4, cadre.height() / 2);
    const double marge = fm.horizontalAdvance(QStringLiteral("00")) + 6, bas = fm.height() + 4 + etiquette;
    const QRectF zone = cadre.adjusted(marge, fm.height() / 2, 0, -bas);
    int haut = 6;  // "faute" starts at 6: the scale always shows it
    for (const ExerciceCourbe& e : exercices) haut = std::max(haut, e.fautes);
    p.setPen(Qt::gray);
    // haut is at least 6, so there is no division by zero. With haut at 12, the line for 3 sits a
    // quarter of the way up; with haut at 6, the last two values fall on the same line.
    for (int v : {0, 3, 6, haut}) {
        const double y = zone.bottom() - zone.height() * v / haut;
        p.drawLine(QPointF(zone.left(), y), QPointF(zone.right(), y));
        p.drawText(QRectF(cadre.left(), y - fm.height() / 2, marge - 4, fm.height()), Qt::AlignRight,
                   QString::number(v));
    }
    // The width is shared among k_derniers places however many exercises there are, so bars keep
    // their width and a short list fills from the left. In a zone 600 wide a place is 30 and its
    // bar 21, with 4.5 free on either side. A longer list would run past the right edge.
    const double pas = zone.width() / k_derniers;
    for (int i = 0; i < exercices.size(); ++i) {
        const int f = exercices[i].fautes;
        const QString remarque = QLatin1String(remarqueFinale(quint16(f)));
        const double h = zone.height() * f / haut;
        const QRectF barre(zone.left() + i * pas + pas * 0.15, zone.bottom() - h, pas * 0.7, h);
        if (f > 0) {
            p.fillRect(barre, couleurRemarque(remarque));
        } else {
            // No fault: no bar to draw, a star on the line in its place.
            const double c = std::min(pas * 0.6, 14.0);
            dessinerEtoile(p, QRectF(barre.center().x() - c / 2, zone.bottom() - c - 1, c, c),
                           couleurRemarque(remarque));
        }
        p.setPen(Qt::black);
        p.drawText(QRectF(zone.left() + i * pas, zone.bottom() + 2, pas, fm.height()), Qt::AlignCenter,
                   QString::number(f));
        // The painter is moved and turned for each label, so its state is put back before the next
        // bar; otherwise the shifts and quarter turns would add up.
        p.save();
        p.setFont(petite);
        // Turned a quarter clockwise, its letters centred on the bar.
        p.translate(zone.left() + i * pas + pas / 2 - (fmP.ascent() - fmP.descent()) / 2,
                    zone.bottom() + fm.height() + 6);
        // Once turned, the top of the letters points right, so the baseline was set left of the
        // bar's middle by half of ascent minus descent: with 10 and 2 it lies 4 to the left and
        // the letters spread 6 to each side. The rotation must follow the translation, to turn
        // about that point.
        p.rotate(90);
        p.drawText(QPointF(0, 0), etiquetteBarre(exercices[i]));
        p.restore();
    }
    p.restore();
}

// Builds the widgets, fills them through remplir(), then puts the whole in a scroll area. Widgets
// made with this as parent move under contenu when its layout takes them. enfant may be an unknown
// identifier, since remplir() falls back on the first child, but horloge must be callable:
// remplir() calls it before the constructor returns.
FenetreCarnet::FenetreCarnet(Carnet& carnet, qint64 enfant, QWidget* parent, std::function<QDateTime()> horloge)
    : QDialog(parent), m_carnet(carnet), m_enfant(enfant), m_horloge(std::move(horloge))
{
    setWindowTitle(QStringLiteral("Carnet de progrès"));
    // Opening the window is a chance to write what waits.
    m_carnet.ecrireEnAttente();
    // Everything scrolls inside the window where the screen is too small for it
    // (a scaled desktop): the window itself stays whole on the screen.
    auto* contenu = new QWidget;
    auto* v = new QVBoxLayout(contenu);
    m_etat = new QLabel(this);
    m_etat->setWordWrap(true);
    m_etat->setTextFormat(Qt::PlainText);
    m_etat->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_etat->setStyleSheet(QStringLiteral("color: #a00000"));
    v->addWidget(m_etat);

    auto* haut = new QHBoxLayout;
    auto* etiquette = new QLabel(QStringLiteral("&Enfant :"), this);
    haut->addWidget(etiquette);
    m_enfants = new QComboBox(this);
    etiquette->setBuddy(m_enfants);  // Alt+E, and the list's name for a screen reader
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

    // Row c is category c, from 0, and column c holds exercise c + 1. The 6 and 10 come back in
    // remplir() and dessinerPage(), so they change together.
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
    m_grille->setAccessibleName(QStringLiteral("Exercices joués"));
    // Tab leaves the grid for the next control; the arrows move within it.
    m_grille->setTabKeyNavigation(false);
    connect(m_grille, &QTableWidget::cellClicked, this, [this](int r, int c) { choisirExercice(r, c + 1); });
    // By keyboard: the arrows move in the grid, Enter shows that exercise's faults.
    m_grille->installEventFilter(this);
    v->addWidget(m_grille);

    auto* ligneCourbe = new QHBoxLayout;
    m_titreCourbe = new QLabel(this);
    ligneCourbe->addWidget(m_titreCourbe, 1);
    auto* tout = new QPushButton(QStringLiteral("Tout le carnet"), this);
    // A negative category stands for the whole notebook.
    connect(tout, &QPushButton::clicked, this, [this] { choisirExercice(-1, 0); });
    ligneCourbe->addWidget(tout);
    v->addLayout(ligneCourbe);
    m_courbe = new Courbe(m_derniers, this);
    rendreAccessible(m_courbe, QAccessible::Chart, QString());
    v->addWidget(m_courbe);
    m_parcours = new QLabel(this);
    m_parcours->setObjectName(QStringLiteral("parcours"));
    m_parcours->setWordWrap(true);
    m_parcours->setTextFormat(Qt::PlainText);
    m_parcours->setTextInteractionFlags(Qt::TextSelectableByMouse);
    v->addWidget(m_parcours);

    // The notebook between machines, and the whole class.
    auto* echange = new QHBoxLayout;
    const std::pair<const char*, void (FenetreCarnet::*)()> boutonsEchange[] = {{"Exporter…", &FenetreCarnet::exporter},
                                                                                {"Importer…", &FenetreCarnet::importer},
                                                                                {"Classe…", &FenetreCarnet::classe}};
    for (const auto& [texte, action] : boutonsEchange) {
        auto* b = new QPushButton(QString::fromUtf8(texte), this);
        b->setObjectName(QString::fromUtf8(texte).remove(QChar(0x2026)).toLower());
        connect(b, &QPushButton::clicked, this, action);
        echange->addWidget(b);
    }
    echange->addStretch();
    v->addLayout(echange);

    auto* bas = new QHBoxLayout;
    auto* imprimer = new QPushButton(QStringLiteral("Imprimer…"), this);
    auto* pdf = new QPushButton(QStringLiteral("Enregistrer en PDF…"), this);
    auto* fermer = new QPushButton(QStringLiteral("Fermer"), this);
    connect(imprimer, &QPushButton::clicked, this, &FenetreCarnet::imprimer);
    connect(pdf, &QPushButton::clicked, this, &FenetreCarnet::pdf);
    connect(fermer, &QPushButton::clicked, this, &QDialog::accept);
    fermer->setDefault(true);  // Enter elsewhere closes the window, never adds or removes a child
    bas->addWidget(imprimer);
    bas->addWidget(pdf);
    bas->addStretch();
    bas->addWidget(fermer);
    v->addLayout(bas);

    // activated comes from the user's choice, not from setCurrentIndex(), so remplir() can clear
    // and refill the list without being called back through choisirEnfant().
    connect(m_enfants, &QComboBox::activated, this,
            [this](int i) { choisirEnfant(m_enfants->itemData(i).toLongLong()); });
    // Needs all the widgets above, and comes before the resize() below so that the size hint
    // counts the texts.
    remplir();
    auto* defile = new QScrollArea(this);
    defile->setFrameShape(QFrame::NoFrame);
    // Not a stop of its own for Tab: it follows the focus down the window instead.
    defile->setFocusPolicy(Qt::NoFocus);
    defile->setWidgetResizable(true);
    defile->setWidget(contenu);
    auto* fenetre = new QVBoxLayout(this);
    fenetre->setContentsMargins(0, 0, 0, 0);
    fenetre->addWidget(defile);
    resize(contenu->sizeHint());  // the whole of it, where the screen has room
}

bool FenetreCarnet::eventFilter(QObject* o, QEvent* e)
{
    if (o != m_grille || e->type() != QEvent::KeyPress) return QDialog::eventFilter(o, e);
    const int touche = static_cast<QKeyEvent*>(e)->key();
    if (touche != Qt::Key_Return && touche != Qt::Key_Enter) return false;
    // Taken here: left to the window, Enter would press its default button.
    const QTableWidgetItem* it = m_grille->currentItem();
    // A greyed cell, whose flags remplir() clears, or no current cell at all chooses nothing, yet
    // the key is still consumed.
    if (it && (it->flags() & Qt::ItemIsEnabled)) choisirExercice(it->row(), it->column() + 1);
    return true;
}

// Keeps m_categorie and m_exercice, so the chart goes on showing the same exercise, now for the
// other child.
void FenetreCarnet::choisirEnfant(qint64 id)
{
    m_enfant = id;
    remplir();
}

// Changes what the chart shows and leaves the grid's contents alone. m_derniers is replaced before
// update(), because the chart reads that very list when it paints. When cat is 0 or more, exercice
// counts from 1.
void FenetreCarnet::choisirExercice(int cat, int exercice)
{
    m_categorie = cat;
    m_exercice = exercice;
    if (cat < 0) m_grille->clearSelection();
    m_derniers = m_carnet.derniers(m_enfant, cat, exercice, k_derniers);
    m_titreCourbe->setText(cat < 0 ? QStringLiteral("Fautes des %1 derniers exercices : tout le carnet").arg(k_derniers)
                                   : QStringLiteral("Fautes des %1 derniers exercices : %2, exercice %3")
                                         .arg(k_derniers)
                                         .arg(categorie(cat).titre)
                                         .arg(exercice));
    // What the chart draws, for a screen reader: each bar in words.
    QStringList barres;
    // French keeps the singular for 0 and 1: "0 faute", "1 faute", "2 fautes".
    for (const ExerciceCourbe& e : m_derniers)
        barres << QStringLiteral("%1 : %2 faute%3")
                      .arg(etiquetteBarre(e))
                      .arg(e.fautes)
                      .arg(e.fautes > 1 ? QStringLiteral("s") : QString());
    m_courbe->setAccessibleName(m_titreCourbe->text());
    m_courbe->setAccessibleDescription(barres.isEmpty() ? QStringLiteral("Aucun exercice")
                                                        : barres.join(QStringLiteral(" ; ")));
    m_courbe->update();
}

// The child is settled first, because the grid, the history and the chart are all asked for by its
// identifier.
void FenetreCarnet::remplir()
{
    const QList<Enfant> enfants = m_carnet.enfants();
    bool present = false;
    for (const Enfant& e : enfants) present = present || e.id == m_enfant;
    // After a deletion, or with an unknown identifier, the first child takes over. An empty list
    // leaves m_enfant as it was.
    if (!present && !enfants.isEmpty()) m_enfant = enfants.first().id;
    m_enfants->clear();
    for (const Enfant& e : enfants) {
        m_enfants->addItem(nomAffiche(e), e.id);
        if (e.id == m_enfant) m_enfants->setCurrentIndex(m_enfants->count() - 1);
    }
    m_cases = m_carnet.grille(m_enfant);
    m_lignesParcours = texteParcours(m_carnet.historique(m_enfant), m_horloge());
    m_parcours->setText(m_lignesParcours.join(QLatin1Char('\n')));
    // All 60 cells get a new item. setItem() deletes the one it replaces, so no colour, icon or
    // count of the previous child stays behind.
    for (int c = 0; c < 6; ++c)
        for (int e = 1; e <= 10; ++e) {
            auto* it = new QTableWidgetItem;
            // Without flags the cell is disabled, which eventFilter() tests. A category with 8
            // exercises has columns 9 and 10 greyed.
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
        it->setIcon(iconePastille(c.dernier));
        it->setText(QString::number(c.fois));
        it->setTextAlignment(Qt::AlignCenter);
        it->setToolTip(bulle(c));
    }
    // The path stays here, for the adult: the board's box says it in plain words.
    QStringList etat;
    if (!m_carnet.avertissement().isEmpty()) etat << m_carnet.avertissement();
    if (const int n = m_carnet.enAttente(); n > 0) {
        const QString ou = QDir::toNativeSeparators(m_carnet.chemin());
        // The number goes in before the path: arg() looks for markers in the text so far, so a
        // path holding something like %2 would be altered if it went in first.
        etat << (n == 1 ? QStringLiteral("1 exercice attend d'être écrit dans « %1 »").arg(ou)
                        : QStringLiteral("%1 exercices attendent d'être écrits dans « %2 »").arg(n).arg(ou)) +
                    QStringLiteral(" : Kimbalo réessaiera à la fin du prochain exercice, à l'ouverture de cette "
                                   "fenêtre et en quittant.");
    }
    m_etat->setText(etat.join(QLatin1Char('\n')));
    m_etat->setVisible(!etat.isEmpty());
    choisirExercice(m_categorie, m_exercice);
}

QList<int> FenetreCarnet::fautesAffichees() const
{
    QList<int> r;
    for (const ExerciceCourbe& e : m_derniers) r << e.fautes;
    return r;
}

// Looks in the drop-down list by identifier rather than in the notebook, so it gives the name as
// displayed. An identifier not in the list gives an empty string.
QString FenetreCarnet::nomEnfant() const
{
    for (int i = 0; i < m_enfants->count(); ++i)
        if (m_enfants->itemData(i).toLongLong() == m_enfant) return m_enfants->itemText(i);
    return QString();
}

// The chart drawn is that of the exercise chosen in the window, with its title. Positions are in
// device units and start from the corner of page, for enregistrerPdf() and imprimer() alike.
void FenetreCarnet::dessinerPage(QPainter& p, const QRect& page) const
{
    p.save();
    // Copied from the painter rather than made afresh, so that it carries the device's resolution
    // and the metrics below match what is drawn.
    QFont f = p.font();
    f.setPointSizeF(14);
    f.setBold(true);
    p.setFont(f);
    const QFontMetrics fmT(f);
    const QString nom = nomEnfant();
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
    // The widest title sets the first column and the rest is split in ten: on a page 1000 wide
    // with titre at 200, a cell is 80 wide.
    const double w = double(page.width() - titre) / 10;
    p.setPen(Qt::black);
    for (int e = 1; e <= 10; ++e)
        p.drawText(QRectF(page.left() + titre + (e - 1) * w, y0, w, h), Qt::AlignCenter, QString::number(e));
    for (int c = 0; c < 6; ++c) {
        // The numbers take the first band, so row c starts one band lower. The six rows end at y0
        // + 7 h, where the legend goes.
        const double y = y0 + h * (c + 1);
        p.drawText(QRectF(page.left(), y, titre, h), Qt::AlignVCenter, categorie(c).titre);
        for (int e = 1; e <= categorie(c).exercices; ++e) {
            const QRectF r(page.left() + titre + (e - 1) * w, y, w, h);
            QString texte;
            // An exercise not in m_cases leaves texte empty and gets its frame alone. The fill
            // comes before the dot, the frame and the number, or it would cover them.
            for (const CaseCarnet& k : m_cases)
                if (k.categorie == c && k.exercice == e) {
                    p.fillRect(r, couleurRemarque(k.meilleure));
                    dessinerPastille(p, r, k.dernier);
                    texte = QString::number(k.fois);
                }
            p.drawRect(r);
            p.drawText(r, Qt::AlignCenter, texte);
        }
    }
    p.drawText(QRectF(page.left(), y0 + h * 7 + 2, page.width(), fm.height()), Qt::AlignLeft,
               QStringLiteral("Couleur d'une case : le meilleur résultat ; pastille : le dernier. Nombre : les fois "
                              "où l'exercice a été joué."));
    const int yC = y0 + h * 8 + fm.height();
    p.drawText(QRect(page.left(), yC, page.width(), fm.height()), Qt::AlignLeft, m_titreCourbe->text());
    const QRectF courbe(page.left(), yC + fm.height() * 2, page.width(), page.height() / 2.5);
    dessinerCourbe(p, courbe, m_derniers);
    // The path under the chart, each line wrapped to the page.
    p.setPen(Qt::black);
    double y = courbe.bottom() + fm.height();
    for (const QString& ligne : m_lignesParcours) {
        // What is left of the page under the lines already written. Once it runs out the loop
        // stops, and the lines that remain are not drawn.
        const QRectF place(page.left(), y, page.width(), page.bottom() - y);
        if (place.height() <= 0) break;
        QRectF pris;
        // pris receives the room the wrapped text really took, so a line folded in three pushes
        // the next one down by three.
        p.drawText(place, Qt::AlignLeft | Qt::TextWordWrap, ligne, &pris);
        y += pris.height();
    }
    p.restore();
}

// Returns false when the painter cannot start on the file, for instance in a folder that cannot be
// written; pdf() then tells the user.
bool FenetreCarnet::enregistrerPdf(const QString& fichier) const
{
    QPdfWriter pdf(fichier);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    // Set before begin(), since the drawing area follows from the margins: 15 mm on each side of
    // A4 leaves 180 by 267 mm.
    pdf.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    pdf.setTitle(QStringLiteral("Carnet de progrès"));
    pdf.setCreator(QStringLiteral("Kimbalo"));
    QPainter p;
    if (!p.begin(&pdf)) return false;
    // The painter's origin is already the corner inside the margins, so the rectangle takes the
    // size of the printable area and starts at (0, 0).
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
    // As for the PDF, the area is moved back to (0, 0), or the margins would count twice.
    dessinerPage(p, printer.pageLayout()
                        .paintRectPixels(printer.resolution())
                        .translated(-printer.pageLayout().paintRectPixels(printer.resolution()).topLeft()));
}

void FenetreCarnet::pdf()
{
    const QString dossier = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString f = QFileDialog::getSaveFileName(this, QStringLiteral("Enregistrer en PDF"),
                                                   QDir(dossier).filePath(nomPdf(nomEnfant(), QDate::currentDate())),
                                                   QStringLiteral("PDF (*.pdf)"));
    if (f.isEmpty()) return;
    if (!enregistrerPdf(f))
        QMessageBox::warning(
            this, windowTitle(),
            QStringLiteral("Le fichier « %1 » n'a pas pu être écrit.").arg(QDir::toNativeSeparators(f)));
}

// The dialog has a parent, but the caller owns it: ajouter() and renommer() hold it in a
// unique_ptr, whose deletion also takes it off the parent.
QInputDialog* dialoguePrenom(QWidget* parent, const QString& titre, const QString& prenom)
{
    auto* d = new QInputDialog(parent);
    d->setWindowTitle(titre);
    d->setLabelText(QStringLiteral("Prénom :"));
    d->setTextValue(prenom);
    // Wide enough for its whole title, the program's name that the desktop adds
    // after it and the title bar's buttons: a narrow box had it cut in the middle.
    const QFontMetrics fm(QApplication::font("QMdiSubWindowTitleBar"));
    const QString complet = titre + QStringLiteral(" — ") + QGuiApplication::applicationDisplayName();
    // (Its layout sets its size from its contents: the name field is widened.)
    if (auto* champ = d->findChild<QLineEdit*>()) champ->setMinimumWidth(fm.horizontalAdvance(complet) + 140);
    return d;
}

void FenetreCarnet::ajouter()
{
    std::unique_ptr<QInputDialog> d(dialoguePrenom(this, QStringLiteral("Ajouter un enfant"), QString()));
    const bool ok = d->exec() == QDialog::Accepted;
    const QString nom = d->textValue();
    // A name of spaces alone is dropped like a cancel, without a message.
    if (!ok || nom.trimmed().isEmpty()) return;
    // An identifier of 0 leaves the current child in place; any other makes the new child the one
    // shown.
    if (const qint64 id = m_carnet.ajouterEnfant(nom)) m_enfant = id;
    remplir();
}

void FenetreCarnet::renommer()
{
    std::unique_ptr<QInputDialog> d(dialoguePrenom(this, QStringLiteral("Renommer"), m_enfants->currentText()));
    const bool ok = d->exec() == QDialog::Accepted;
    const QString nom = d->textValue();
    if (!ok || nom.trimmed().isEmpty()) return;
    m_carnet.renommerEnfant(m_enfant, nom);
    remplir();
}

void FenetreCarnet::supprimer()
{
    // Refused before any question, so that remplir() still has a child to fall back on.
    if (m_enfants->count() < 2) {
        QMessageBox::information(this, windowTitle(),
                                 QStringLiteral("Le dernier enfant du carnet ne peut pas être supprimé."));
        return;
    }
    const auto r = QMessageBox::question(
        this, QStringLiteral("Supprimer un enfant"),
        QStringLiteral("Supprimer « %1 » et tout ce qu'il a fait ? Cela ne peut pas être défait.\n\n"
                       "Il n'est supprimé que sur cet ordinateur : un carnet importé d'un autre "
                       "qui le contient le ramène.")
            .arg(m_enfants->currentText()),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (r != QMessageBox::Yes) return;
    m_carnet.supprimerEnfant(m_enfant);
    // The deleted identifier is still in m_enfant; remplir() no longer finds it and goes to the
    // first child.
    remplir();
}

void FenetreCarnet::exporter()
{
    // Which children: all are checked, the adult unchecks.
    QDialog choix(this);
    choix.setWindowTitle(QStringLiteral("Exporter le carnet"));
    auto* v = new QVBoxLayout(&choix);
    v->addWidget(new QLabel(QStringLiteral("Enfants à emporter :"), &choix));
    auto* liste = new QListWidget(&choix);
    for (const Enfant& e : m_carnet.enfants()) {
        auto* it = new QListWidgetItem(nomAffiche(e), liste);
        // The identifier goes with the row, so two children of the same name stay distinct.
        it->setData(Qt::UserRole, e.id);
        it->setCheckState(Qt::Checked);
    }
    v->addWidget(liste);
    auto* boutons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &choix);
    boutons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Exporter…"));
    boutons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuler"));
    connect(boutons, &QDialogButtonBox::accepted, &choix, &QDialog::accept);
    connect(boutons, &QDialogButtonBox::rejected, &choix, &QDialog::reject);
    v->addWidget(boutons);
    if (choix.exec() != QDialog::Accepted) return;
    QList<qint64> ids;
    QStringList noms;
    for (int i = 0; i < liste->count(); ++i)
        if (liste->item(i)->checkState() == Qt::Checked) {
            ids << liste->item(i)->data(Qt::UserRole).toLongLong();
            noms << liste->item(i)->text();
        }
    if (ids.isEmpty()) return;
    const QString dossier = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QString f = QFileDialog::getSaveFileName(this, QStringLiteral("Exporter le carnet"),
                                             QDir(dossier).filePath(nomFichierEchange(noms)),
                                             QStringLiteral("Carnet de Kimbalo (*%1)").arg(extensionEchange()));
    if (f.isEmpty()) return;
    // A name typed without the extension gets it, so that the filter in importer() lists the file.
    if (!f.endsWith(extensionEchange())) f += extensionEchange();
    const BilanEchange b = exporterCarnet(m_carnet, f, ids);
    if (!b.ok) {
        QMessageBox::warning(this, windowTitle(), b.erreur);
        return;
    }
    QMessageBox::information(this, windowTitle(),
                             QStringLiteral("Le carnet de %1 enfant(s) et %2 exercice(s) a été écrit dans « %3 ». "
                                            "Sur l'autre ordinateur : Carnet de progrès, « Importer… ».")
                                 .arg(b.enfants)
                                 .arg(b.exercices)
                                 .arg(QDir::toNativeSeparators(f)));
}

void FenetreCarnet::importer()
{
    const QString dossier = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString f = QFileDialog::getOpenFileName(
        this, QStringLiteral("Importer un carnet"), dossier,
        QStringLiteral("Carnet de Kimbalo (*%1);;Tous les fichiers (*)").arg(extensionEchange()));
    if (f.isEmpty()) return;
    // The question about children of the same name is handed over as a function, so
    // importerFichier() can also run with an answer that opens no box.
    importerFichier(f, [this](const ImportCarnet::Homonyme& h) { return demanderJonction(h.nom); });
}

// True for the joining button alone; closing the box any other way keeps the children apart.
bool FenetreCarnet::demanderJonction(const QString& nom)
{
    QMessageBox q(QMessageBox::Question, QStringLiteral("Importer un carnet"),
                  QStringLiteral("Le carnet importé a un enfant « %1 », et ce carnet aussi, mais ils ont commencé sur "
                                 "deux ordinateurs différents. Est-ce le même enfant ?\n\nRéunis, leurs exercices "
                                 "n'en font qu'un carnet, et la question ne sera plus posée.")
                      .arg(nom),
                  QMessageBox::NoButton, this);
    q.setTextFormat(Qt::PlainText);
    QPushButton* reunir = q.addButton(QStringLiteral("Le même : réunir"), QMessageBox::YesRole);
    q.addButton(QStringLiteral("Deux enfants : garder à part"), QMessageBox::NoRole);
    q.exec();
    return q.clickedButton() == reunir;
}

// Refreshes before telling the outcome, so the window behind the box already shows the new state,
// and does so after a failure too.
BilanEchange FenetreCarnet::importerFichier(const QString& fichier,
                                            const std::function<bool(const ImportCarnet::Homonyme&)>& joindre)
{
    const BilanEchange b = importerCarnet(m_carnet, fichier, joindre);
    remplir();
    if (!b.ok) QMessageBox::warning(this, windowTitle(), b.erreur);
    else QMessageBox::information(this, windowTitle(), b.resume(fichier));
    return b;
}

void FenetreCarnet::classe()
{
    FenetreClasse f(m_carnet, this);
    f.exec();
}
