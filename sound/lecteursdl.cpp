#include "lecteursdl.h"

struct LecteurSdl::Etat {};
LecteurSdl::LecteurSdl() : d(std::make_unique<Etat>()) {}
LecteurSdl::~LecteurSdl() = default;
void LecteurSdl::jouer(const QByteArray&) {}
