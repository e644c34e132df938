// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Names and roles for a screen reader. The board's pictures and clickable
// captions are plain widgets, which the toolkit would present as nameless
// panes: each is given what it is and what it is called, and a control that
// answers a click can be pressed from the screen reader (its own click signal,
// so the same handler and policy as the mouse).
#include <QAccessible>
#include <QString>

class QWidget;

void rendreAccessible(QWidget* controle, QAccessible::Role role, const QString& nom);
