// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The board's wall, at the top and at the foot of its gradient: the content
// builder paints it into the background picture, and the window shows its colour
// in its first frame, before that picture is read just after.
#include <QColor>

inline constexpr QRgb k_murHaut = qRgb(255, 247, 222);
inline constexpr QRgb k_murBas = qRgb(255, 241, 208);
