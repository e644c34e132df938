// SPDX-License-Identifier: GPL-3.0-or-later
// kimbalo-data images CONTENU DONNEES: one picture per word record in the two
// scripts, images/manuelle/ (French school cursive) and images/anglaise/ (print
// script), sized to the answer box of the categories that show it, and its
// sharper versions X@2x.bmp and X@3x.bmp for enlarged boards. Within a class
// (script, box width, letters or words) every picture has the same baseline row
// and the same size (reglure.h); the few words narrowed or drawn smaller are
// listed.
#include "commande.h"
#include "contenu.h"
#include "reglure.h"

#include "engine/noms.h"
#include "plateforme/chemin.h"
#include "engine/catalogue.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>

namespace {

constexpr int k_hauteur = k_hauteurBoite;
constexpr int k_marge = 5;
const QColor k_encre(18, 22, 78);  // dark navy, softer than pure black on white

struct Image
{
    QString texte;  // what is written: the record without its minu/maju prefix
    int largeur = 0;
    Source source;
    unsigned categories = 0;  // bit c: shown by category c
};

struct Ecriture
{
    QString dossier;  // "manuelle" or "anglaise"
    QString famille;
    QFont::Weight graisse;
    double trait;  // extra pen width around the outline, relative to the x-height
    double marge;  // vertical margin in pixels
    bool reduire;  // may the widest words be drawn smaller
};

const Ecriture k_ecritures[] = {
    // The cursive's strokes are hairlines: they are thickened by a pen. Its
    // x-height is a quarter of its full height, as on ruled school paper, so it
    // takes the whole height of the box.
    {QStringLiteral("manuelle"), QStringLiteral("Ecolier_court"), QFont::Normal, 0.16, 2, false},
    {QStringLiteral("anglaise"), QStringLiteral("Andika"), QFont::Normal, 0.04, k_marge, true},
};

QFont police(const Ecriture& e, double pixels)
{
    QFont f(e.famille);
    f.setPixelSize(std::max(1, int(std::lround(pixels))));
    f.setWeight(e.graisse);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferOutline);
    return f;
}

// The outline of the text at the given size, baseline at y = 0. The fonts'
// apostrophes are hairlines a child does not see: each one is replaced by a
// filled comma-shaped mark, as a teacher writes it on the board.
QPainterPath contour(const QString& texte, const QFont& f)
{
    const QFontMetricsF fm(f);
    QPainterPath chemin;
    QPainterPath grand;
    grand.addText(0, 0, f, QStringLiteral("l"));
    const double hautLettre = grand.boundingRect().top();  // negative: ascender top
    const double px = f.pixelSize();
    const double r = px * 0.075;
    double x = 0;
    const QStringList morceaux = texte.split(QLatin1Char('\''));
    for (int i = 0; i < morceaux.size(); ++i) {
        if (i > 0) {
            x += r * 0.9;
            const double cx = x + r, cy = hautLettre + r * 1.1;
            QPainterPath marque;
            marque.addEllipse(QPointF(cx, cy), r, r);
            // The tail: from the right of the drop down to the left.
            QPainterPath queue;
            queue.moveTo(cx + r, cy);
            queue.cubicTo(cx + r * 1.1, cy + r * 1.8, cx - r * 0.2, cy + r * 2.9, cx - r * 0.9, cy + r * 3.2);
            queue.cubicTo(cx - r * 0.1, cy + r * 2.3, cx + r * 0.1, cy + r * 1.5, cx - r * 0.4, cy + r * 0.8);
            queue.closeSubpath();
            chemin.addPath(marque.united(queue));
            x += 2 * r + r * 1.2;
        }
        if (!morceaux[i].isEmpty()) {
            chemin.addText(x, 0, f, morceaux[i]);
            x += fm.horizontalAdvance(morceaux[i]);
        }
    }
    return chemin.simplified();
}

// Outlines are traced once at this size and scaled: without hinting a font's
// outline is linear in its size, and the 2x and 3x pictures are then exactly
// the 1x drawing at twice and three times the size, not scaled bitmaps.
constexpr double k_reference = 200;
// A word too wide for its box at the class's size is first narrowed, at most
// by this much, before it is drawn smaller.
constexpr double k_serrageMax = 0.85;

double hauteurX(const Ecriture& e, double pixels)
{
    QPainterPath x;
    x.addText(0, 0, police(e, pixels), QStringLiteral("x"));
    return x.boundingRect().height();
}

// The outline at the reference size, baseline at y = 0, and the pen that
// thickens it.
struct Trace
{
    QPainterPath chemin;
    double plume = 0;
    bool capitales = false;
    // The ink at the given size, narrowed horizontally by serrage (1 = not narrowed).
    QRectF encre(double taille = k_reference, double serrage = 1) const
    {
        const double f = taille / k_reference;
        const QRectF r = chemin.boundingRect();
        const double p = plume * f / 2;
        return QRectF(r.left() * f * serrage - p, r.top() * f - p, r.width() * f * serrage + 2 * p,
                      r.height() * f + 2 * p);
    }
};

Trace tracer(const QString& texte, const Ecriture& e)
{
    return {contour(texte, police(e, k_reference)), e.trait * hauteurX(e, k_reference),
            std::any_of(texte.cbegin(), texte.cend(), [](QChar c) { return c.isUpper(); })};
}

// One class's ruling at 1x: every picture of the class is written at this size
// with its baseline on this row; at scale k, k times both.
struct Reglure
{
    double taille = 0;
    int ligne = 0;
};

// How one word is drawn at scale 1: its size (the class's unless it must be
// drawn smaller) and its horizontal narrowing.
struct Ajustement
{
    double taille = 0;
    double serrage = 1;
};

int largeurUtile(int largeur) { return largeur - 2 * k_margeCote; }

// The tallest ascender and deepest descender of the small letters of a class,
// at the given size. Capitals are left out: the school cursive's capitals have
// loops far taller than any small letter's, and would make every word small.
struct Hampes
{
    double monte = 0, descend = 0;
};
Hampes hampes(const QList<Trace>& traces, double taille)
{
    Hampes h;
    for (const Trace& t : traces) {
        if (t.capitales) continue;
        const QRectF r = t.encre(taille);
        h.monte = std::max(h.monte, -r.top());
        h.descend = std::max(h.descend, r.bottom());
    }
    return h;
}

// One word at its class's ruling: narrowed if too wide, at most by
// k_serrageMax, then drawn smaller if it must, about its baseline (a capital
// taller than the small letters' room is drawn smaller too).
Ajustement ajuster(const Trace& t, const Reglure& r, int largeur, const Ecriture& e)
{
    Ajustement a{r.taille, 1};
    const QRectF encre = t.encre(r.taille);
    if (encre.width() > largeurUtile(largeur)) a.serrage = largeurUtile(largeur) / encre.width();
    double reduction = std::min(1.0, a.serrage / k_serrageMax);
    a.serrage = std::max(a.serrage, k_serrageMax);
    if (-encre.top() > r.ligne - e.marge + 1e-6) reduction = std::min(reduction, (r.ligne - e.marge) / -encre.top());
    if (encre.bottom() > k_hauteur - e.marge - r.ligne + 1e-6)
        reduction = std::min(reduction, (k_hauteur - e.marge - r.ligne) / encre.bottom());
    a.taille *= reduction;
    return a;
}

// The largest size at which the tallest ascender and the deepest descender of
// the class fit the box's height with the margins. In print, also no larger
// than the size at which most words fit the width without being narrowed
// more than k_serrageMax (the widest few are drawn smaller); the cursive is
// never drawn smaller (its e would look like another word's l), so every one
// of its words must fit once narrowed.
double tailleDeClasse(const Ecriture& e, const QList<Trace>& traces, int largeur)
{
    QList<double> tailles;
    for (const Trace& t : traces)
        tailles.append(k_reference * largeurUtile(largeur) / (k_serrageMax * t.encre().width()));
    const Hampes h = hampes(traces, k_reference);
    double taille =
        h.monte + h.descend > 0 ? k_reference * (k_hauteur - 2 * e.marge) / (h.monte + h.descend) : k_reference;
    std::sort(tailles.begin(), tailles.end());
    if (!tailles.isEmpty()) taille = std::min(taille, tailles[e.reduire ? tailles.size() / 20 : 0]);
    return taille;
}

// The size, at most taille, at which the class's ascenders and descenders fit
// on either side of the baseline row ligne.
double tailleLogeable(const Ecriture& e, const QList<Trace>& traces, double taille, int ligne)
{
    const Hampes h = hampes(traces, taille);
    if (h.monte > ligne - e.marge) taille *= (ligne - e.marge) / h.monte;
    if (h.descend > k_hauteur - e.marge - ligne) taille *= (k_hauteur - e.marge - ligne) / h.descend;
    return taille;
}

// The ruling of every class of a script. The baseline row is a whole row
// (every picture's letters then sit on the same pixels) and the size is
// lowered, if need be, until the ascenders and descenders fit on either side
// of it. The cursive keeps one x-height everywhere: its e must never look like
// another picture's l.
QMap<Classe, Reglure> reglerClasses(const Ecriture& e, const QMap<Classe, QList<Trace>>& parClasse)
{
    QMap<Classe, Reglure> reglures;
    auto uneTaille = [&] {
        if (e.reduire) return;
        double plusPetite = std::numeric_limits<double>::max();
        for (const Reglure& r : reglures) plusPetite = std::min(plusPetite, r.taille);
        for (Reglure& r : reglures) r.taille = plusPetite;
    };
    for (auto c = parClasse.cbegin(); c != parClasse.cend(); ++c)
        reglures[c.key()].taille = tailleDeClasse(e, c.value(), c.key().largeur);
    uneTaille();
    for (auto c = parClasse.cbegin(); c != parClasse.cend(); ++c) {
        // The row nearest the centre of the ascenders and descenders, above or below it.
        Reglure& r = reglures[c.key()];
        const Hampes h = hampes(c.value(), r.taille);
        const double centre = (k_hauteur - h.monte - h.descend) / 2 + h.monte;
        Reglure meilleure;
        for (const int ligne : {int(std::floor(centre)), int(std::ceil(centre))}) {
            const double taille = tailleLogeable(e, c.value(), r.taille, ligne);
            if (taille > meilleure.taille) meilleure = {taille, ligne};
        }
        r = meilleure;
    }
    uneTaille();
    return reglures;
}

// The picture at scale k: white, the ink in navy blended into white. The 1x
// picture stays in full colour, as every reader of the content expects; the
// sharper versions are stored as 8-bit palette colours (the blend of each
// antialiased pixel), a third of the size.
QImage dessiner(const Trace& t, const Ajustement& a, const Reglure& r, int largeur, int k)
{
    const double f = k * a.taille / k_reference;
    const QPainterPath chemin = QTransform::fromScale(f * a.serrage, f).map(t.chemin);
    QImage image(k * largeur, k * k_hauteur, QImage::Format_RGB888);
    image.fill(Qt::white);
    QPainter peintre(&image);
    peintre.setRenderHint(QPainter::Antialiasing);
    peintre.translate(k * largeur / 2.0 - chemin.boundingRect().center().x(), k * r.ligne);
    peintre.fillPath(chemin, k_encre);
    if (t.plume > 0) peintre.strokePath(chemin, QPen(k_encre, t.plume * f, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    peintre.end();
    if (k == 1) return image;

    QImage palette(image.size(), QImage::Format_Indexed8);
    QList<QRgb> couleurs;
    for (int i = 0; i < 256; ++i) {
        auto melange = [i](int c) { return 255 - (255 - c) * i / 255; };
        couleurs.append(qRgb(melange(k_encre.red()), melange(k_encre.green()), melange(k_encre.blue())));
    }
    palette.setColorTable(couleurs);
    const int etendue = 255 - k_encre.red();
    for (int y = 0; y < image.height(); ++y) {
        const uchar* source = image.constScanLine(y);
        uchar* cible = palette.scanLine(y);
        for (int x = 0; x < image.width(); ++x)
            cible[x] = uchar(std::clamp(((255 - source[3 * x]) * 255 + etendue / 2) / etendue, 0, 255));
    }
    return palette;
}

void ecrireSiChange(const QString& chemin, const QByteArray& octets)
{
    QFile ancien(chemin);
    if (ancien.open(QIODevice::ReadOnly) && ancien.readAll() == octets) return;
    ancien.close();
    QSaveFile f(chemin);
    if (!f.open(QIODevice::WriteOnly) || f.write(octets) != octets.size() || !f.commit())
        throw std::runtime_error(
            QStringLiteral("%1 : écriture impossible (%2)").arg(chemin, f.errorString()).toStdString());
}

void ecrireImage(const QImage& image, const QString& chemin)
{
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    if (!image.save(&tampon, "BMP"))
        throw std::runtime_error(QStringLiteral("%1 : codage BMP impossible").arg(chemin).toStdString());
    ecrireSiChange(chemin, octets);
}

int images(const QStringList& arguments)
{
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage : kimbalo-data images CONTENU DONNEES\n");
        return 2;
    }
    const Lecons l = lireContenu(arguments[0]);

    // Every picture name once, with the width of the box that shows it.
    QMap<QString, Image> parNom;
    for (int c = 0; c < k_nombreCategories; ++c) {
        for (int e = 0; e < l.mots[c].size(); ++e) {
            for (const QString& mot : l.mots[c][e]) {
                const QByteArray chemin = cheminImage(versCp1252(mot), true, quint16(c));
                const QByteArray prefixe = "images\\manuelle\\";
                const QString nom = depuisCp1252(chemin.mid(prefixe.size(), chemin.size() - prefixe.size() - 4));
                const QByteArray joue = nomSonJoue(versCp1252(mot));
                Image im{depuisCp1252(joue), largeurBoite(c), l.sourcesMots[c][e], 1u << c};
                auto it = parNom.find(nom);
                if (it == parNom.end()) {
                    parNom.insert(nom, im);
                } else if (it->largeur != im.largeur) {
                    throw std::runtime_error(
                        QStringLiteral("%1:%2 et %3:%4 : l'image « %5.bmp » servirait à deux largeurs (%6 et %7 "
                                       "pixels) ; un même mot ne peut pas être à la fois dans les catégories "
                                       "0, 1, 2, 5 et dans les catégories 3, 4")
                            .arg(it->source.fichier)
                            .arg(it->source.ligne)
                            .arg(im.source.fichier)
                            .arg(im.source.ligne)
                            .arg(nom)
                            .arg(it->largeur)
                            .arg(im.largeur)
                            .toStdString());
                } else {
                    it->categories |= im.categories;
                }
            }
        }
    }

    for (const Ecriture& e : k_ecritures) {
        const QFont f(e.famille);
        if (QFontInfo(f).family() != e.famille)
            throw std::runtime_error(QStringLiteral("police « %1 » introuvable (paquet Debian à installer : voir "
                                                    "cmake/paquets.sh)")
                                         .arg(e.famille)
                                         .toStdString());
        const QDir dossier(QDir(arguments[1]).filePath(QStringLiteral("images/") + e.dossier));
        if (!QDir().mkpath(dossier.path()))
            throw std::runtime_error(
                QStringLiteral("%1 : impossible de créer le dossier").arg(dossier.path()).toStdString());

        QMap<QString, Trace> traces;
        QMap<Classe, QList<Trace>> parClasse;
        for (auto it = parNom.cbegin(); it != parNom.cend(); ++it) {
            const Trace t = tracer(it->texte, e);
            traces.insert(it.key(), t);
            parClasse[classeImage(it->categories)].append(t);
        }
        const QMap<Classe, Reglure> reglures = reglerClasses(e, parClasse);
        // As the check measures them: the row just under the outline's baseline
        // (where the round letters' overshoot falls), the x-height of the ink.
        for (auto r = reglures.cbegin(); r != reglures.cend(); ++r)
            std::printf("images/%s, %s : ligne de base %d, hauteur d'x %.1f pixels\n", qPrintable(e.dossier),
                        qPrintable(r.key().nom()), r->ligne,
                        hauteurX(e, k_reference) * (1 + e.trait) * r->taille / k_reference);

        for (auto it = parNom.cbegin(); it != parNom.cend(); ++it) {
            const Trace& t = traces[it.key()];
            const Reglure& r = reglures[classeImage(it->categories)];
            const Ajustement a = ajuster(t, r, it->largeur, e);
            QStringList ecarts;
            auto pourcent = [](double f) { return std::max(1L, std::lround(100 * (1 - f))); };
            if (a.serrage < 1) ecarts << QStringLiteral("resserré de %1 %").arg(pourcent(a.serrage));
            if (a.taille < r.taille) ecarts << QStringLiteral("réduit de %1 %").arg(pourcent(a.taille / r.taille));
            if (!ecarts.isEmpty())
                std::printf("images/%s/%s.bmp : « %s » %s\n", qPrintable(e.dossier), qPrintable(it.key()),
                            qPrintable(it->texte), qPrintable(ecarts.join(QStringLiteral(" et "))));
            ecrireImage(dessiner(t, a, r, it->largeur, 1), dossier.filePath(it.key() + QStringLiteral(".bmp")));
            for (int k : k_echelles)
                ecrireImage(dessiner(t, a, r, it->largeur, k),
                            dossier.filePath(nomEchelle(it.key(), k) + QStringLiteral(".bmp")));
        }
        // A word taken out of the lessons takes its pictures with it.
        for (const QString& f : dossier.entryList({QStringLiteral("*.bmp")}, QDir::Files)) {
            QString nom = f.chopped(4);
            if (estEchelle(f)) nom.chop(3);
            if (!parNom.contains(nom) && !QFile::remove(dossier.filePath(f)))
                throw std::runtime_error(
                    QStringLiteral("%1 : suppression impossible").arg(dossier.filePath(f)).toStdString());
        }
    }
    std::fflush(stdout);
    return 0;
}

const Commande c("images", "CONTENU DONNEES : dessine les images des mots (images/manuelle, images/anglaise)", &images);

}  // namespace
