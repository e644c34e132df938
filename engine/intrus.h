// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Moves a drawn distractor index away from the items that look or sound like the
// asked one (a small vowel and its capital, neighbours in the letter lists,
// "an"/"en"/"am", "eau"/"au", "to"/"tau").
#include <QtGlobal>

quint16 ajustintrus(quint16 typeexe, quint16 numexe, quint16 tirage, quint16 v);
