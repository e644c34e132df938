// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of a start-up: what any Qt Widgets program with sound pays before its
// board shows. The toolkit, SDL's sound subsystem started, and one empty window of
// the board's size. bench/plancher.sh measures it beside Kimbalo in the same run.
#include <QApplication>
#include <QWidget>

#include <SDL.h>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    const bool son = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    QWidget fenetre(nullptr, Qt::FramelessWindowHint);
    fenetre.setFixedSize(792, 573);
    fenetre.show();
    const int r = app.exec();
    if (son) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return r;
}
