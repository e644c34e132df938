#pragma once
// Plays an animated cursor as the pointer of every window of the program.
#include "anicurseur.h"

#include <QObject>
#include <QTimer>

class CurseurAnime : public QObject {
    Q_OBJECT
public:
    explicit CurseurAnime(AniCurseur curseur, QObject* parent = nullptr);
    ~CurseurAnime() override;

private:
    AniCurseur m_curseur;
};
