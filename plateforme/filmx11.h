// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The frames of a dancing picture kept on the X server, each drawn once over
// what lies behind the picture: a frame change is then one copy there, with no
// paint and no pixels sent (through the toolkit, each frame costs a paint of the
// place, a copy of its pixels and their sending, a third of a millisecond; in
// the scaled board of full screen, a paint of the view besides). Only under X11,
// on a screen of one pixel per point; anything else repaints through the
// toolkit. Its owner drops it as soon as anything behind or over the picture may
// have changed, and it is made again at the next frame.
#include <QRect>
#include <functional>
#include <memory>
#include <vector>

class QWidget;

class FilmX11
{
public:
    // Draws `controle`'s window where the control lies (as it is, or scaled in
    // the one view that shows it), once with each frame that `trame(k)` makes
    // current (k from 0 to trames - 1), and keeps those drawings on the server;
    // null where that cannot be done.
    static std::unique_ptr<FilmX11> preparer(QWidget* controle, int trames, const std::function<void(int)>& trame);
    ~FilmX11();
    FilmX11(const FilmX11&) = delete;
    FilmX11& operator=(const FilmX11&) = delete;

    // Shows frame `k`; false if the control no longer stands where it was drawn.
    bool montrer(QWidget* controle, int k) const;

private:
    FilmX11() = default;
    struct Serveur;
    std::unique_ptr<Serveur> m_serveur;
    QRect m_place;                  // in the window, in pixels
    std::vector<quint32> m_images;  // one server picture a frame
};
