#include "curseuranime.h"

CurseurAnime::CurseurAnime(AniCurseur curseur, QObject* parent) : QObject(parent), m_curseur(std::move(curseur)) {}
CurseurAnime::~CurseurAnime() = default;
