// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A picture control: loads a BMP or GIF by program path (or a compiled-in
// resource), draws it at its own size from its top-left corner with its
// transparency, plays multi-frame GIFs in a loop, reports left clicks.
// Where the control is shown larger (a scaled board, a screen of more pixels per
// point), it draws the picture's finer drawing "X@2x.bmp" or "X@3x.bmp" when one
// lies beside it, at the control's size: the choice is made at loading for where
// the control is shown, and again at a paint that finds it shown at another scale.
#include <QBasicTimer>
#include <QImage>
#include <QRegion>
#include <QWidget>
#include <memory>

class BmpEnBandes;
class FilmX11;
#include <vector>

// The reader format ("gif", "bmp", "png") that a picture file's first bytes
// announce; empty for any other.
QByteArray formatImage(const QByteArray& debut);
// The picture in file or resource `chemin`, read in the format its first bytes
// tell (null if unreadable).
QImage lireImage(const QString& chemin);
// A resource compiled in uncompressed that is a BMP of 24 bits a pixel whose
// lines run from the top and start on 4-byte boundaries (as the content builder
// writes them), seen in place in the program's own pages rather than decoded
// into a copy: the system reads those again from the program's file once given
// back (rendrePages). Null for any other resource, and for a file.
QImage projeterBmp(const QString& chemin);
// Gives back the memory pages of a picture that projeterBmp() returned, and only
// of such a picture: its pixels stay readable.
void rendrePages(const QImage& image);
// The same picture in the smallest form it is drawn from without a pixel changed:
// one byte a pixel (a table of colours) for at most 256 colours each wholly
// opaque or wholly clear, as every GIF is; three for an opaque picture of more
// colours; else four, premultiplied. Its pixel ratio is kept.
QImage compacter(const QImage& image);

class KimImage : public QWidget
{
    Q_OBJECT
public:
    explicit KimImage(QWidget* parent, const QRect& boite, bool autoTaille = false);
    ~KimImage() override;

    // Loads the picture of a program path ("donnees\letang.gif"); the control
    // takes the picture's size when it sizes itself to its picture. Throws KimErreur
    // naming the file when it is missing or is not a picture.
    void charger(const QByteArray& programme);
    // A picture stored with the layout (":/art/elev0.gif"); a missing one leaves
    // the control empty.
    void chargerRessource(const QString& ressource);
    // Takes a copy of another control's picture (first frame of an animation).
    void copier(const KimImage& autre);

    // Paints `ici` (in control pixels) of what it shows with `p`, whose origin is
    // the control's top-left corner, as the control paints itself.
    void peindre(QPainter& p, const QRegion& ici);

    // What it shows (the current frame of an animation), as kept: see compacter().
    QImage image() const;
    QString source() const { return m_source; }  // what was loaded last

    // A multi-frame picture, decoded once per file and shared by every control
    // that shows it: a frame change is one timer and one repaint of the control.
    struct Film;

signals:
    void clic();

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;
    void moveEvent(QMoveEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void timerEvent(QTimerEvent* e) override;

private:
    void installer(const QString& hote, const QString& affiche, bool lever, double echelle);
    void adapter(double echelle);  // the drawing for that scale, if it is another one
    QSize taillePixels() const;    // the picture's size in its own pixels
    QSize tailleAffichee() const;  // the picture's size in control pixels

    void demarrer();
    void oublierX11();  // drops the frames kept on the X server; made again at the next frame
    // The picture (frame `trame` of an animation) scaled once to `taille` device pixels.
    const QImage& ajustee(size_t trame, QSize taille);

    // Whether m_image is still the picture seen in its file (not a copy of it).
    bool projetee() const { return m_pixelsProjetes && m_image.constBits() == m_pixelsProjetes; }

    bool m_autoTaille;
    QImage m_image;
    const uchar* m_pixelsProjetes = nullptr;  // where m_image's pixels lie when seen in place
    // A large BMP drawn from its file, a band at a time; m_image is then null.
    std::shared_ptr<BmpEnBandes> m_bandes;
    std::shared_ptr<const Film> m_film;  // every frame, once it has first changed
    QString m_hoteFilm;                  // an animation whose frames are still to read
    int m_delaiPremiere = 100;           // ms the first frame stays
    int m_trame = 0;
    QBasicTimer m_minuterie;
    int m_delaiMinuterie = 0;  // ms between its ticks
    QString m_source;
    QString m_hote;           // the picture's own file, as the system names it
    int m_resolution = 1;     // pixels of the loaded drawing per control pixel
    double m_echelleVue = 1;  // the scale the drawing was chosen for
    struct Ajustees
    {
        const Film* film = nullptr;  // what they were made from
        qint64 image = 0;
        QSize taille;
        std::vector<QImage> images;  // one per frame, made when first drawn
    };
    Ajustees m_ajustees;
    // The frames kept on the X server (see filmx11.h), once tried since the
    // control last moved, showed or changed picture.
    std::unique_ptr<FilmX11> m_x11;
    bool m_x11Essaye = false;
    bool m_enPreparation = false;  // its frames are being drawn for the server
};
