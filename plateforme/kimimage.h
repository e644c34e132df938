// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A picture control: loads a BMP, GIF or PNG by program path (or a compiled-in
// resource), draws it at its own size from its top-left corner with its
// transparency, plays multi-frame GIFs in a loop while shown, reports left clicks.
// The picture is kept one way: its frames at the size and pixel ratio they are
// drawn at, so that a paint is a copy. Where the control is shown larger (a
// scaled board, a screen of more pixels per point), they are made from the
// picture's finer drawing "X@2x.gif" or "X@3x.gif" when one lies beside it: the
// choice is made at loading for where the control is shown, and again at a paint
// that finds it shown at another scale.
#include "lireimage.h"

#include <QBasicTimer>
#include <QWidget>
#include <memory>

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
    // Shows another control's picture (its first frame, for an animation).
    void copier(const KimImage& autre);

    // What it shows (the current frame of an animation), at the pixel ratio it is drawn.
    QImage image() const;
    QString source() const { return m_source; }  // what was loaded last

    // The frames of one file at one scale, decoded once and shared by every
    // control showing them.
    struct Trames;

signals:
    void clic();

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;
    void timerEvent(QTimerEvent* e) override;

private:
    void installer(const QString& hote, const QString& affiche, bool lever, double echelle);
    void montrer(std::shared_ptr<const Trames> trames);
    void demarrer();

    bool m_autoTaille;
    std::shared_ptr<const Trames> m_trames;
    int m_trame = 0;
    QBasicTimer m_minuterie;
    QString m_source;
    QString m_hote;  // the picture's own file, as the system names it, to read it at another scale
};
