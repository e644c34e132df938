// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal.h"

// Defines, once for the whole program, the logging categories that QT_LOGGING_RULES matches by
// these strings.
Q_LOGGING_CATEGORY(lcSon, "kimbalo.son")
Q_LOGGING_CATEGORY(lcKimbalo, "kimbalo")
