// SPDX-License-Identifier: GPL-3.0-or-later
#include "intrus.h"

#include "engine/catalogue.h"

// Returns a drawn index as it is, or shifted when it would clash with the asked one in certain
// letter and syllable lists. It treats that index alone, so two different draws may come out
// equal, and a caller that needs distinct pictures compares them afterwards.
quint16 ajustintrus(quint16 typeexe, quint16 numexe, quint16 tirage, quint16 v)
{
    const int d = int(v) - int(tirage);
    if (typeexe == k_lettres) {
        // Both forms of a vowel play one recording: neither stands beside the other.
        if (numexe == 7 && d == 5) v = quint16(v - 1);
        else if (numexe == 7 && d == -5) v = quint16(v + 1);
        if (numexe >= 8 && numexe <= 10 && (d == 1 || d == -1)) {
            // With 7 asked, 8 becomes 4; these shifts keep 0 to 9 in range.
            if (v <= 1) v = quint16(v + 4);
            else if (v <= 6) v = quint16(v + 3);
            else v = quint16(v - 4);
        }
    } else if (typeexe == k_syllabes) {
        if (numexe == 1) {
            if (tirage == 3 && (v == 5 || v == 7)) v = quint16(v - 1);
            else if (tirage == 5 && (v == 3 || v == 7)) v = quint16(v - 1);
            else if (tirage == 7 && (v == 3 || v == 5)) v = quint16(v - 1);
            else if (tirage == 1 && v == 9) v = 8;
            else if (tirage == 9 && v == 1) v = 0;
        } else if (numexe == 2) {
            if (tirage == 2 && v == 3) v = 4;
            else if (tirage == 3 && v == 2) v = 1;
        }
    }
    return v;
}
