// SPDX-License-Identifier: GPL-3.0-or-later
#include "marques.h"

// Two fixed scales turn a count of wrong clicks into a mark's colour and a remark's name.
CouleurMarque couleurMarque(quint16 erreurs)
{
    if (erreurs == 0) return CouleurMarque::Vert;
    return erreurs == 1 ? CouleurMarque::Jaune : CouleurMarque::Rouge;
}

const char* remarqueFinale(quint16 fautes)
{
    if (fautes < 3) return "tbien";
    return fautes <= 5 ? "cbien" : "faute";
}
