// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's diagnostics, one Qt logging category per area, so that a user can
// turn them on or off with QT_LOGGING_RULES (e.g. "kimbalo.*.debug=true").
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcSon)      // "kimbalo.son": the sound output and the recordings
Q_DECLARE_LOGGING_CATEGORY(lcKimbalo)  // "kimbalo": errors told to the user, when no box can show them
