// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window that shows the board: the one place where the board is scaled.
//
// The board (a widget of fixed size, laid out in its own pixels) is hosted
// unchanged through a graphics proxy; the view draws it at one uniform factor,
// centred (plateforme/echelle.h), and maps every click back to the control drawn
// under it. In a window the factor is 1, or smaller when a scaled desktop leaves
// fewer pixels than the board needs; in full screen it is the largest that fits
// the screen, the margins filled with the board's own wall. Fonts are drawn at
// their real size and pictures pick their finer drawings (plateforme/kimimage.h).
// Keys go to the board as they would in a window.
#include "echelle.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QPointer>
#include <QGraphicsProxyWidget>
#include <functional>
#include <memory>

class Cadre : public QGraphicsView
{
    Q_OBJECT
public:
    // `mur` gives the board's background picture, read at each paint of the margins.
    Cadre(QWidget* planche, std::function<QImage()> mur);
    ~Cadre() override;

    QWidget* planche() const { return m_planche; }
    bool pleinEcran() const { return m_plein; }
    void setPleinEcran(bool oui);
    // How the board maps onto the view's area now.
    Echelle echelle() const { return m_echelle; }

    // The frame showing the window of `w`, if it is shown by one.
    static Cadre* de(const QWidget* w);
    // Paints the place of `controle`, a control of the board, now.
    void repeindre(const QWidget* controle);

    // Shows the window `fenetre` (the splash) inside the frame, above the board
    // and centred on it, scaled with it: a window of its own would stand at the
    // screen's scale, and below a full-screen frame where a window manager puts
    // full-screen windows above the others. It leaves the scene when destroyed.
    void accueillir(QWidget* fenetre);
    // The board's wall has changed (read after the first frame): the margins,
    // drawn until then in the board's plain colour, are drawn again.
    void murChange();

signals:
    // Device pixels per board pixel: the factor times the screen's pixel ratio.
    void echelleChangee(double pixelsParPoint);
    void pleinEcranChange(bool oui);

protected:
    void resizeEvent(QResizeEvent* e) override;
    void drawBackground(QPainter* p, const QRectF& zone) override;
    void closeEvent(QCloseEvent* e) override;
    bool event(QEvent* e) override;

private:
    void fenetre();  // the window size and place, out of full screen
    void appliquer();

    QWidget* m_planche;
    QGraphicsScene m_scene;
    QPointer<QGraphicsProxyWidget> m_proxy;
    std::function<QImage()> m_mur;
    Echelle m_echelle;
    double m_pixelsParPoint = 0;
    bool m_plein = false;
};

// Puts a board that has no frame yet into a new one, which takes the board's
// place on the screen: shown if the board was, above other windows if it was.
std::unique_ptr<Cadre> encadrer(QWidget* planche, std::function<QImage()> mur);

// Device pixels per board pixel where `w` is shown now (1 for a window shown as is
// on an unscaled screen).
double echelleAffichage(const QWidget* w);
// The native window that shows `w`: its frame when it has one, else its window.
QWidget* fenetreHote(QWidget* w);
