// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The toolkit's own texts in French: the buttons of the message boxes (Oui, Non,
// Annuler), the file, print and input dialogs. Qt's translations come from the
// system (Debian package qt6-translations-l10n); without them those texts stay
// in English and the program goes on.
class QCoreApplication;

// Makes French the default language and loads Qt's translation of its base
// texts. True when it was found. Needs the application object.
bool installerFrancais(QCoreApplication& app);
