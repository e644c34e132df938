// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The fonts of the layouts.
#include <QFont>

// The layouts name Windows fonts; these are their installed look-alikes.
void installerPolices();
// A font of the layouts: family as the layout names it, character height in pixels.
QFont police(const char* famille, int hauteurPx, bool gras = false);
