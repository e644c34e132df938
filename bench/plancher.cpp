// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of a start-up: what any Qt Widgets program with sound pays before its
// board shows. The toolkit, SDL's sound subsystem started, and one empty window of
// the board's size. bench/plancher.sh measures it beside Kimbalo in the same run.
//
// With --anime FILE.gif it also plays that animation in a child control of the
// picture's size, the way a bare program would: every frame decoded once, one
// timer per frame change, the control repainted whole. That is the floor of an
// idle board showing a dancing letter. With --echelle F as well, the frames are
// scaled by F once, as the board shows them in full screen.
//
// Built as plancher_garni, it also shows and keeps what any board of this kind
// shows and keeps, the way a bare program would: with --garni FOND.bmp, that
// picture behind the window, a caption in the board's two typefaces, and an
// SQLite file opened and read. What Kimbalo holds beyond it is its own.
#include <QApplication>
#include <QBasicTimer>
#include <QImageReader>
#include <QPainter>
#include <QTimerEvent>
#include <QWidget>
#include <vector>

#include <SDL.h>

#ifdef PLANCHER_GARNI
#include <QLabel>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#endif

namespace {
class Film : public QWidget
{
public:
    Film(QWidget* parent, const QString& fichier, double echelle) : QWidget(parent)
    {
        QImageReader lecteur(fichier);
        for (int i = 0; i < 1000 && lecteur.canRead(); ++i) {
            const QImage trame = lecteur.read();
            if (trame.isNull()) break;
            const QSize taille = (QSizeF(trame.size()) * echelle).toSize();
            m_trames.push_back(trame.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                                   .scaled(taille, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
            const int ms = lecteur.nextImageDelay();
            m_delais.push_back(ms <= 10 ? 100 : ms);
        }
        if (m_trames.empty()) return;
        resize(m_trames[0].size());
        if (m_trames.size() > 1) m_minuterie.start(m_delais[0], Qt::CoarseTimer, this);
    }

protected:
    void timerEvent(QTimerEvent*) override
    {
        m_trame = (m_trame + 1) % m_trames.size();
        m_minuterie.start(m_delais[m_trame], Qt::CoarseTimer, this);
        repaint();
    }
    void paintEvent(QPaintEvent*) override
    {
        if (!m_trames.empty()) QPainter(this).drawImage(0, 0, m_trames[m_trame]);
    }

private:
    std::vector<QImage> m_trames;
    std::vector<int> m_delais;
    size_t m_trame = 0;
    QBasicTimer m_minuterie;
};
}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    const bool son = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    QWidget fenetre(nullptr, Qt::FramelessWindowHint);
    fenetre.setFixedSize(792, 573);
    const QStringList args = QCoreApplication::arguments();
    const qsizetype e = args.indexOf(QStringLiteral("--echelle"));
    const double echelle = e > 0 && e + 1 < args.size() ? args[e + 1].toDouble() : 1;
    if (const qsizetype i = args.indexOf(QStringLiteral("--anime")); i > 0 && i + 1 < args.size())
        (new Film(&fenetre, args[i + 1], echelle > 0 ? echelle : 1))->move(10, 300);
#ifdef PLANCHER_GARNI
    QTemporaryDir dossier;
    if (const qsizetype i = args.indexOf(QStringLiteral("--garni")); i > 0 && i + 1 < args.size()) {
        auto* fond = new QLabel(&fenetre);
        fond->setPixmap(QPixmap::fromImage(QImage(args[i + 1])));
        fond->setGeometry(0, 0, 792, 573);
        const std::pair<const char*, int> textes[] = {{"Comic Neue", 27}, {"Liberation Sans", 29}};
        int y = 64;
        for (const auto& [famille, taille] : textes) {
            auto* texte = new QLabel(QStringLiteral("Clique sur une élève"), &fenetre);
            QFont f(QString::fromLatin1(famille));
            f.setPixelSize(taille);
            f.setBold(true);
            texte->setFont(f);
            texte->adjustSize();
            texte->move(280, y);
            y += 2 * taille;
        }
        QSqlDatabase base = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
        base.setDatabaseName(dossier.filePath(QStringLiteral("plancher.sqlite")));
        if (base.open()) {
            QSqlQuery q(base);
            q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS t (x INTEGER)"));
            q.exec(QStringLiteral("INSERT INTO t VALUES (1)"));
            q.exec(QStringLiteral("SELECT x FROM t"));
            q.next();
        }
    }
#endif
    fenetre.show();
    const int r = app.exec();
    if (son) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return r;
}
