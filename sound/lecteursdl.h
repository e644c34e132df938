#pragma once
// The real sound player: libmpg123 decodes, SDL2 plays through one device opened
// once and kept open, so that recordings follow each other without a gap.
#include "lecteur.h"

#include <memory>

class LecteurSdl final : public Lecteur {
public:
    LecteurSdl();
    ~LecteurSdl() override;
    void jouer(const QByteArray& programme) override;

private:
    struct Etat;
    std::unique_ptr<Etat> d;
};
