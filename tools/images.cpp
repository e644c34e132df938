// SPDX-License-Identifier: GPL-3.0-or-later
// kimbalo-data images CONTENU DONNEES: one picture per word record in the two
// scripts, images/manuelle/ (French school cursive) and images/anglaise/ (print
// script), sized to the answer box of the categories that show it.
#include "commande.h"
#include "contenu.h"

#include "engine/noms.h"
#include "plateforme/chemin.h"
#include "principa/catalogue.h"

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
#include <stdexcept>

namespace {

constexpr int k_hauteur = k_hauteurMot;
constexpr int k_marge = 5;
constexpr int k_margeCote = 8;     // the box's frame is close on the sides
const QColor k_encre(18, 22, 78);  // dark navy, softer than pure black on white

struct Image
{
    QString texte;  // what is written: the record without its minu/maju prefix
    int largeur = 0;
    Source source;
};

struct Ecriture
{
    QString dossier;  // "manuelle" or "anglaise"
    QString famille;
    QFont::Weight graisse;
    double trait;  // extra pen width around the outline, relative to the x-height
    double marge;  // vertical margin in pixels
};

const Ecriture k_ecritures[] = {
    // The cursive's strokes are hairlines: they are thickened by a pen. Its
    // x-height is a quarter of its full height, as on ruled school paper, so it
    // takes the whole height of the box.
    {QStringLiteral("manuelle"), QStringLiteral("Ecolier_court"), QFont::Normal, 0.16, 2},
    {QStringLiteral("anglaise"), QStringLiteral("Andika"), QFont::Normal, 0.04, k_marge},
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

double hauteurX(const Ecriture& e, double pixels)
{
    QPainterPath x;
    x.addText(0, 0, police(e, pixels), QStringLiteral("x"));
    return x.boundingRect().height();
}

// The outline and the pen that thickens it, at the given size.
struct Trace
{
    QPainterPath chemin;
    double plume = 0;
    QRectF encre() const { return chemin.boundingRect().adjusted(-plume / 2, -plume / 2, plume / 2, plume / 2); }
};

Trace tracer(const QString& texte, const Ecriture& e, double pixels)
{
    return {contour(texte, police(e, pixels)), e.trait * hauteurX(e, pixels)};
}

// The largest size at which the text fits the box with its margins.
double tailleMax(const QString& texte, const Ecriture& e, int largeur)
{
    const double essai = 100;
    const QRectF r = tracer(texte, e, essai).encre();
    return essai * std::min((largeur - 2.0 * k_margeCote) / r.width(), (k_hauteur - 2.0 * e.marge) / r.height());
}

// One size per script and box width, so that the pictures of a category look
// alike: the size at which a letter with an ascender and one with a descender
// fill the box's height, lowered so that most words fit at it. Only the
// longest words are drawn smaller.
double tailleDeClasse(const Ecriture& e, const QList<QString>& textes, int largeur)
{
    const double plafond = tailleMax(QStringLiteral("lp"), e, 10000);
    QList<double> tailles;
    for (const QString& t : textes) tailles.append(tailleMax(t, e, largeur));
    std::sort(tailles.begin(), tailles.end());
    const double plupart = tailles.isEmpty() ? plafond : tailles[int(tailles.size() * 0.4)];
    return std::min(plafond, plupart);
}

QImage dessiner(const QString& texte, int largeur, const Ecriture& e, double taille)
{
    Trace t = tracer(texte, e, std::min(taille, tailleMax(texte, e, largeur)));
    const QRectF r = t.encre();
    QImage image(largeur, k_hauteur, QImage::Format_RGB888);
    image.fill(Qt::white);
    QPainter peintre(&image);
    peintre.setRenderHint(QPainter::Antialiasing);
    peintre.translate(largeur / 2.0 - r.center().x(), k_hauteur / 2.0 - r.center().y());
    peintre.fillPath(t.chemin, k_encre);
    if (t.plume > 0) peintre.strokePath(t.chemin, QPen(k_encre, t.plume, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    peintre.end();
    return image;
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
                Image im{depuisCp1252(joue), categorie(c).largeurMot, l.sourcesMots[c][e]};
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
        QMap<int, QList<QString>> textesParLargeur;
        for (const Image& im : parNom) textesParLargeur[im.largeur].append(im.texte);
        QMap<int, double> tailles;
        for (auto t = textesParLargeur.cbegin(); t != textesParLargeur.cend(); ++t)
            tailles[t.key()] = tailleDeClasse(e, t.value(), t.key());
        for (auto it = parNom.cbegin(); it != parNom.cend(); ++it) {
            QByteArray octets;
            QBuffer tampon(&octets);
            tampon.open(QIODevice::WriteOnly);
            if (!dessiner(it->texte, it->largeur, e, tailles[it->largeur]).save(&tampon, "BMP"))
                throw std::runtime_error(QStringLiteral("%1.bmp : codage BMP impossible").arg(it.key()).toStdString());
            ecrireSiChange(dossier.filePath(it.key() + QStringLiteral(".bmp")), octets);
        }
        // A word taken out of the lessons takes its picture with it.
        for (const QString& f : dossier.entryList({QStringLiteral("*.bmp")}, QDir::Files)) {
            if (!parNom.contains(f.chopped(4)) && !QFile::remove(dossier.filePath(f)))
                throw std::runtime_error(
                    QStringLiteral("%1 : suppression impossible").arg(dossier.filePath(f)).toStdString());
        }
    }
    return 0;
}

const Commande c("images", "CONTENU DONNEES : dessine les images des mots (images/manuelle, images/anglaise)", &images);

}  // namespace
