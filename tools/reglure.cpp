// SPDX-License-Identifier: GPL-3.0-or-later
// The ruling of the word pictures (reglure.h), and kimbalo-data mesures
// DONNEES, which prints it as measured from the pictures of a content folder.
#include "reglure.h"

#include "commande.h"

#include "engine/enregistrements.h"
#include "engine/noms.h"
#include "plateforme/chemin.h"
#include "plateforme/erreur.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <algorithm>
#include <cstdio>

int largeurBoite(int c) { return categorie(c).largeurMot; }

QString nomEchelle(const QString& nom, int echelle) { return nom + QStringLiteral("@%1x").arg(echelle); }

bool estEchelle(const QString& fichier)
{
    for (int k : k_echelles)
        if (fichier.endsWith(QStringLiteral("@%1x.bmp").arg(k), Qt::CaseInsensitive)) return true;
    return false;
}

QString Classe::nom() const
{
    return QStringLiteral("%1 px, %2").arg(largeur).arg(lettres ? QStringLiteral("lettres") : QStringLiteral("mots"));
}

Classe classeImage(unsigned categories)
{
    int largeur = 0;
    for (int c = 0; c < 6; ++c)
        if (categories & (1u << c)) largeur = std::max(largeur, largeurBoite(c));
    return {largeur, categories == 1u};
}

namespace {

// Letters that may go below the baseline in some script (the school cursive's
// f and z do, and some of its capitals), and those that never rise above the
// x-height (the cursive's p, r and s rise above it).
const QString k_descendantes = QStringLiteral("fgjpqyzçFGJQWYZÇ");
const QString k_courtes = QStringLiteral("acegmnoquvwxyz");
const QString k_sansJambage = QStringLiteral("acemnouvwx");

// The row at which the ink falls most, going down: the bottom of the
// x-height letters above the descenders. Sums over two rows, for antialiasing.
int chute(const QList<int>& p, int de, int a)
{
    int meilleure = -1, rang = -1;
    for (int y = std::max(de, 1); y <= a; ++y) {
        const int d = p[y - 1] + p[y] - p[y + 1] - (y + 2 < p.size() ? p[y + 2] : 0);
        if (d > meilleure) meilleure = d, rang = y;
    }
    return rang;
}

// The bottom rows of the letter-sized pieces of ink (8-connected), leaving out
// dots, accents and apostrophes: pieces less than half as tall as the tallest,
// or ending in the upper half of the ink.
QList<int> basDesLettres(const QImage& gris, int haut, int bas)
{
    const int l = gris.width(), h = gris.height();
    QList<int> etiquette(l * h, -1);
    struct Piece
    {
        int haut, bas;
    };
    QList<Piece> pieces;
    QList<int> pile;
    for (int depart = 0; depart < l * h; ++depart) {
        if (etiquette[depart] >= 0 || gris.constScanLine(depart / l)[depart % l] >= 128) continue;
        Piece p{depart / l, depart / l};
        etiquette[depart] = int(pieces.size());
        pile = {depart};
        while (!pile.isEmpty()) {
            const int i = pile.takeLast(), x = i % l, y = i / l;
            p.haut = std::min(p.haut, y);
            p.bas = std::max(p.bas, y);
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int vx = x + dx, vy = y + dy;
                    if (vx < 0 || vy < 0 || vx >= l || vy >= h) continue;
                    const int v = vy * l + vx;
                    if (etiquette[v] < 0 && gris.constScanLine(vy)[vx] < 128) {
                        etiquette[v] = int(pieces.size());
                        pile.append(v);
                    }
                }
        }
        pieces.append(p);
    }
    int grande = 0;
    for (const Piece& p : pieces) grande = std::max(grande, p.bas - p.haut + 1);
    QList<int> fonds;
    for (const Piece& p : pieces)
        if (2 * (p.bas - p.haut + 1) >= grande && 2 * (p.bas - haut) >= bas - haut) fonds.append(p.bas);
    return fonds;
}

}  // namespace

MesureEncre mesurer(const QImage& image, const QString& texte)
{
    MesureEncre m;
    if (image.isNull()) return m;
    const QImage gris = image.convertToFormat(QImage::Format_Grayscale8);
    QList<int> parRang(gris.height(), 0);
    for (int y = 0; y < gris.height(); ++y) {
        const uchar* ligne = gris.constScanLine(y);
        for (int x = 0; x < gris.width(); ++x) {
            if (ligne[x] >= 128) continue;
            ++parRang[y];
            if (m.haut < 0) m.haut = y;
            m.bas = y;
            m.gauche = m.gauche < 0 ? x : std::min(m.gauche, x);
            m.droite = std::max(m.droite, x);
        }
    }
    if (m.haut < 0) return m;

    bool assise = false, descend = false, court = true, sansJambage = false;
    for (const QChar c : texte) {
        if (c.isLetter() && !k_descendantes.contains(c)) assise = true;
        if (k_descendantes.contains(c)) descend = true;
        if (!k_courtes.contains(c)) court = false;
        if (k_sansJambage.contains(c)) sansJambage = true;
    }
    if (!assise) return m;
    const QList<int> fonds = basDesLettres(gris, m.haut, m.bas);
    if (!descend) {
        m.ligneBase = m.bas;
    } else if (fonds.size() > 1) {
        // Separate letters (print): the highest bottom is that of a letter
        // sitting on the baseline (round letters' overshoot is within the pixel).
        m.ligneBase = *std::min_element(fonds.begin(), fonds.end());
    } else {
        // Joined letters (cursive): where the ink falls at the bottom of the
        // x-height, above the descenders, whose own last rows are left out.
        const int h = m.bas - m.haut + 1;
        m.ligneBase = chute(parRang, m.haut + h / 3, m.bas - std::max(2, h / 8));
    }
    if (court && sansJambage && m.ligneBase > m.haut) m.hauteurX = m.ligneBase - m.haut + 1;
    return m;
}

namespace {

struct Image
{
    QByteArray chemin;  // program path
    QString texte;      // what is written
    unsigned categories = 0;
};

int mediane(QList<int> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

QStringList verifierReglure(bool detail, bool parImage)
{
    QStringList problemes;
    for (const bool manuelle : {true, false}) {
        // Every picture of the script once, with the categories that show it.
        QMap<QByteArray, Image> images;
        for (quint16 c = 0; c <= 5; ++c) {
            for (quint16 e = 1; e <= (c == 5 ? 5 : 10); ++e) {
                for (quint16 i = 0; i < 10; ++i) {
                    QByteArray mot;
                    try {
                        mot = lireEnregistrement(fichierMots(c), TailleMot, numeroMot(e, i));
                    } catch (const KimErreur&) {
                        continue;  // the record check names it
                    }
                    if (!nomSur(mot)) continue;
                    const QByteArray chemin = cheminImage(mot, manuelle, c);
                    Image& im = images[chemin];
                    im.chemin = chemin;
                    im.texte = depuisCp1252(nomSonJoue(mot));
                    im.categories |= 1u << c;
                }
            }
        }

        QMap<Classe, QList<QPair<Image, MesureEncre>>> parClasse;
        for (const Image& im : images) {
            const QImage image(cheminHote(im.chemin));
            if (image.isNull()) continue;  // the picture check names it
            const MesureEncre m = mesurer(image, im.texte);
            if (parImage)
                std::printf("%s\t%s\t%d\t%d\t%d\t%d\n", qPrintable(cheminAffiche(im.chemin)),
                            qPrintable(classeImage(im.categories).nom()), m.ligneBase, m.hauteurX, m.haut, m.bas);
            parClasse[classeImage(im.categories)].append({im, m});

            // The sharper versions: the same picture at k times the size.
            for (int k : k_echelles) {
                const QByteArray nom = im.chemin.chopped(4) + versCp1252(nomEchelle(QString(), k)) + ".bmp";
                const QString hote = cheminHote(nom);
                if (!QFile::exists(hote)) continue;
                const QImage grande(hote);
                if (grande.isNull()) {
                    problemes << QStringLiteral("%1 : image illisible").arg(cheminAffiche(nom));
                } else if (grande.size() != image.size() * k) {
                    problemes << QStringLiteral("%1 : image de %2 x %3 pixels, %4 fois %5 (%6 x %7) attendu")
                                     .arg(cheminAffiche(nom))
                                     .arg(grande.width())
                                     .arg(grande.height())
                                     .arg(k)
                                     .arg(cheminAffiche(im.chemin))
                                     .arg(k * image.width())
                                     .arg(k * image.height());
                } else {
                    const MesureEncre g = mesurer(grande, im.texte);
                    // Rows count from the top: the last row of a letter at 1x is rows k(n+1)-1 at kx.
                    const int attendue = k * (m.ligneBase + 1) - 1;
                    if (m.ligneBase >= 0 && g.ligneBase >= 0 && std::abs(g.ligneBase - attendue) > k)
                        problemes << QStringLiteral("%1 : ligne de base à la rangée %2, %3 fois celle de %4 (%5) "
                                                    "attendu ; l'image n'est plus la même")
                                         .arg(cheminAffiche(nom))
                                         .arg(g.ligneBase)
                                         .arg(k)
                                         .arg(cheminAffiche(im.chemin))
                                         .arg(attendue);
                }
            }
        }

        const char* dossier = manuelle ? "images\\manuelle" : "images\\anglaise";
        for (auto c = parClasse.cbegin(); c != parClasse.cend(); ++c) {
            QList<int> lignes, hauteurs;
            for (const auto& [im, m] : c.value()) {
                if (m.ligneBase >= 0) lignes << m.ligneBase;
                if (m.hauteurX >= 0) hauteurs << m.hauteurX;
            }
            const int ligne = lignes.isEmpty() ? -1 : mediane(lignes);
            const int hauteur = hauteurs.isEmpty() ? -1 : mediane(hauteurs);
            if (detail) {
                auto etendue = [](const QList<int>& v) {
                    if (v.isEmpty()) return QStringLiteral("non mesurée");
                    const auto [mini, maxi] = std::minmax_element(v.begin(), v.end());
                    return QStringLiteral("%1 (de %2 à %3, sur %4 images)")
                        .arg(mediane(v))
                        .arg(*mini)
                        .arg(*maxi)
                        .arg(v.size());
                };
                std::printf("%s, %s : %d images ; ligne de base %s ; hauteur d'x %s\n", dossier,
                            qPrintable(c.key().nom()), int(c.value().size()), qPrintable(etendue(lignes)),
                            qPrintable(etendue(hauteurs)));
            }
            for (const auto& [im, m] : c.value()) {
                if (m.ligneBase >= 0 && std::abs(m.ligneBase - ligne) > 1)
                    problemes << QStringLiteral("%1 : ligne de base à la rangée %2, celle des images de sa classe "
                                                "(%3) est à la rangée %4")
                                     .arg(cheminAffiche(im.chemin))
                                     .arg(m.ligneBase)
                                     .arg(c.key().nom())
                                     .arg(ligne);
                // A word too wide for the box may be drawn smaller: it then fills the width.
                const bool large = m.droite - m.gauche + 1 >= c.key().largeur - 2 * k_margeCote - 2;
                if (m.hauteurX >= 0 && (m.hauteurX - hauteur > 1 || (hauteur - m.hauteurX > 1 && !large)))
                    problemes << QStringLiteral("%1 : hauteur d'x de %2 pixels, celle des images de sa classe (%3) "
                                                "est de %4")
                                     .arg(cheminAffiche(im.chemin))
                                     .arg(m.hauteurX)
                                     .arg(c.key().nom())
                                     .arg(hauteur);
            }
        }
    }
    return problemes;
}

namespace {

int mesures(const QStringList& arguments)
{
    QStringList args = arguments;
    const bool parImage = args.removeAll(QStringLiteral("--images")) > 0;
    if (args.size() != 1) {
        std::fprintf(stderr, "usage : kimbalo-data mesures DONNEES [--images]\n");
        return 2;
    }
    if (!QDir::setCurrent(args[0])) {
        std::fprintf(stderr, "%s : dossier introuvable\n", qPrintable(args[0]));
        return 1;
    }
    const QStringList problemes = verifierReglure(true, parImage);
    for (const QString& p : problemes) std::printf("%s\n", p.toLocal8Bit().constData());
    return problemes.isEmpty() ? 0 : 1;
}

const Commande c("mesures",
                 "DONNEES [--images] : mesure la ligne de base et la hauteur d'x des images des mots, par écriture "
                 "et par case (--images : de chaque image, en colonnes nom, classe, ligne de base, hauteur d'x, "
                 "haut et bas de l'encre)",
                 &mesures);

}  // namespace
