// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QSize>

// The program needs a screen of at least 800 by 600 pixels.
inline bool ecranSuffisant(QSize ecran) { return ecran.width() >= 800 && ecran.height() >= 600; }
