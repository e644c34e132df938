// SPDX-License-Identifier: GPL-3.0-or-later
#include "bmpbandes.h"

#include <QPainter>
#include <QtEndian>
#include <algorithm>
#include <cstring>

// Draws an uncompressed 24-bit bitmap straight from its file, in bands of rows, without holding
// the whole picture. Opening checks the header once, and the later offsets and sizes rest on those
// checks. Drawing reads each band the zone touches unless a kept part covers it. A small zone is
// kept only when its columns come up again in the same band, and the least recently used parts go
// once the pixel budget is passed.
std::optional<EnteteBmp24> lireEnteteBmp24(const QByteArray& debutFichier, qint64 tailleFichier)
{
    if (debutFichier.size() < 54 || !debutFichier.startsWith("BM")) return std::nullopt;
    const auto* o = reinterpret_cast<const uchar*>(debutFichier.constData());
    auto mot = [o](int i) { return qFromLittleEndian<quint16>(o + i); };
    auto entier = [o](int i) { return qint64(qFromLittleEndian<qint32>(o + i)); };
    const qint64 largeur = entier(18), hauteur = entier(22);
    EnteteBmp24 e;
    e.debut = entier(10);
    // Rows are padded to a multiple of 4 bytes: a width of 5 needs 15 bytes and takes 16.
    e.ligne = (largeur * 3 + 3) & ~3;
    e.duHaut = hauteur < 0;
    // The caps hold a row to 98304 bytes, and the file must be long enough for every row
    // announced.
    if (entier(14) < 40 || mot(26) != 1 || mot(28) != 24 || entier(30) != 0 || largeur <= 0 || largeur > 32768 ||
        hauteur == 0 || std::abs(hauteur) > 32768 || e.debut < 54 ||
        tailleFichier < e.debut + e.ligne * std::abs(hauteur))
        return std::nullopt;
    e.largeur = int(largeur);
    e.hauteur = int(std::abs(hauteur));
    return e;
}

std::unique_ptr<BmpEnBandes> BmpEnBandes::ouvrir(const QString& chemin)
{
    // A leading colon is a path into the program's embedded resources, not a file on disk.
    if (chemin.startsWith(QLatin1Char(':'))) return nullptr;
    std::unique_ptr<BmpEnBandes> b(new BmpEnBandes);
    b->m_fichier.setFileName(chemin);
    if (!b->m_fichier.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return nullptr;
    const auto entete = lireEnteteBmp24(b->m_fichier.read(54), b->m_fichier.size());
    if (!entete) return nullptr;
    b->m_entete = *entete;
    return b;
}

QImage BmpEnBandes::lignes(int premiere, int nombre) const
{
    // Clamped first, so that the bound for the count below can't be negative: with 100 rows,
    // asking for 64 from row 96 gives 4.
    premiere = std::clamp(premiere, 0, m_entete.hauteur);
    nombre = std::clamp(nombre, 0, m_entete.hauteur - premiere);
    if (nombre == 0) return {};
    QImage image(m_entete.largeur, nombre, QImage::Format_BGR888);
    // The toolkit's lines are as long as the file's: one read fills them all.
    Q_ASSERT(image.bytesPerLine() == m_entete.ligne);
    // In a bottom-up file of 100 rows, the top 10 are file rows 90 to 99, so reading starts at 90.
    const int dansLeFichier = m_entete.duHaut ? premiere : m_entete.hauteur - premiere - nombre;
    const qint64 attendu = m_entete.ligne * nombre;
    qint64 lu = 0;
    if (m_fichier.seek(m_entete.debut + m_entete.ligne * dansLeFichier))
        lu = std::max<qint64>(0, m_fichier.read(reinterpret_cast<char*>(image.bits()), attendu));
    // After a failed seek or a short read the remainder turns white instead of staying
    // uninitialised.
    if (lu < attendu) std::memset(image.bits() + lu, 0xFF, size_t(attendu - lu));
    // Stored from the bottom up: lines exchanged whole through one line's room
    // (not byte by byte, nor through a second copy of the whole).
    if (!m_entete.duHaut) {
        std::vector<uchar> ligne(size_t(m_entete.ligne));
        // With an odd count the middle row is already in its place.
        for (int y = 0; y < nombre / 2; ++y) {
            uchar* haut = image.scanLine(y);
            uchar* bas = image.scanLine(nombre - 1 - y);
            std::memcpy(ligne.data(), haut, ligne.size());
            std::memcpy(haut, bas, ligne.size());
            std::memcpy(bas, ligne.data(), ligne.size());
        }
    }
    return image;
}

QImage BmpEnBandes::bande(int indice) const { return lignes(indice * k_lignesParBande, k_lignesParBande); }

qint64 BmpEnBandes::pixelsGardes() const
{
    qint64 n = 0;
    for (const Morceau& m : m_morceaux) n += qint64(m.pixels.width()) * m.pixels.height();
    return n;
}

void BmpEnBandes::dessiner(QPainter& p, const QRect& zone)
{
    const QRect r = zone.intersected(QRect(QPoint(0, 0), taille()));
    if (r.isEmpty()) return;
    // Judged on the clipped zone, so a large repaint is drawn without being kept.
    const bool garder = qint64(r.width()) * r.height() <= k_petitePlace;
    // Kept by whole columns of 64 pixels: the places a frame changes move a little
    // from one frame to the next.
    const int x0 = r.left() & ~63, x1 = std::min(m_entete.largeur, (r.right() + 64) & ~63);
    for (int indice = r.top() / k_lignesParBande; indice <= r.bottom() / k_lignesParBande; ++indice) {
        const int haut = std::max(r.top(), indice * k_lignesParBande);
        const int bas = std::min(r.bottom(), indice * k_lignesParBande + k_lignesParBande - 1);
        const QRect ici(r.left(), haut, r.width(), bas - haut + 1);
        ++m_horloge;
        // A part serves only if it spans the full width wanted; its height is always that of the
        // whole band.
        auto garde = std::find_if(m_morceaux.begin(), m_morceaux.end(), [&](const Morceau& m) {
            return m.indice == indice && m.x <= ici.left() && m.x + m.pixels.width() > ici.right();
        });
        if (garde != m_morceaux.end()) {
            garde->usage = m_horloge;
            p.drawImage(ici.topLeft(), garde->pixels, ici.translated(-garde->x, -indice * k_lignesParBande));
            continue;
        }
        // The toolkit has a fast path for lines of red, green, blue, not for the
        // file's blue, green, red: turned once, as read.
        QImage lues = bande(indice);
        lues.convertTo(QImage::Format_RGB888);
        p.drawImage(ici.topLeft(), lues, ici.translated(0, -indice * k_lignesParBande));
        if (!garder) continue;
        // The ranges exclude their right end: columns 0 to 64 and 64 to 128 touch without
        // overlapping.
        const auto vu = std::find_if(m_vus.begin(), m_vus.end(),
                                     [&](const Vu& v) { return v.indice == indice && v.x0 < x1 && x0 < v.x1; });
        if (vu == m_vus.end()) {
            // The oldest note makes room for the new one.
            if (m_vus.size() >= k_placesVues) m_vus.erase(m_vus.begin());
            m_vus.push_back({indice, x0, x1});
            continue;
        }
        m_vus.erase(vu);
        // This band's part grows to cover what was kept of it and what is drawn now.
        int gauche = x0, droite = x1;
        // Leaves a single part per band, gaps included: 0 to 64 kept and 128 to 192 drawn become 0
        // to 192. The band just read has all its columns, so widening needs no second read.
        for (auto m = m_morceaux.begin(); m != m_morceaux.end();) {
            if (m->indice == indice) {
                gauche = std::min(gauche, m->x);
                droite = std::max(droite, m->x + int(m->pixels.width()));
                m = m_morceaux.erase(m);
            } else {
                ++m;
            }
        }
        m_morceaux.push_back({indice, gauche, lues.copy(gauche, 0, droite - gauche, lues.height()), m_horloge});
    }
    // Runs after all bands are drawn, so the budget can be passed meanwhile. A part too big on its
    // own goes as well.
    while (pixelsGardes() > k_pixelsGardes) {
        const auto vieux = std::min_element(m_morceaux.begin(), m_morceaux.end(),
                                            [](const Morceau& a, const Morceau& b) { return a.usage < b.usage; });
        m_morceaux.erase(vieux);
    }
}
