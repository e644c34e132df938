// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The adult's voice from the command line, with no display and before the
// single-instance check (a running Kimbalo looks the adult's folder up at each
// play, so it takes the change into account):
//   kimbalo --importer-voix DOSSIER   imports a folder of recordings
//   kimbalo --exporter-voix DOSSIER   exports the adult's voice as a folder
// Relative paths are the caller's. Widget-free.
#include <QStringList>

// `arguments` as the program got them, its own name first. Returns -1 when they
// are not a voice action (the program goes on); else the exit status: 0 when
// all went well, 1 when something failed or was skipped (told in French on the
// error output), 2 when the folder is missing.
int executerLigneVoix(const QStringList& arguments);
