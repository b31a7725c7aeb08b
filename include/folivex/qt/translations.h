// The preview's texts in the user's language.
//
// The library carries its translations (German and French) compiled in, and installs them as
// <prefix>/share/folivex/translations/folivex_<language>.qm as well, for hosts that load them with
// a QTranslator of their own. Without a translator every text is the preview's own English one.
#pragma once

#include <QLocale>

#include "folivex/export.h"

namespace folivex::qt {

// Loads the preview's translation for locale (its languages in QLocale::uiLanguages() order: a
// translation for "de" serves de_DE, de_AT and de_CH) and installs it on the application, in
// place of the one an earlier call installed. The translation is found first among those compiled
// into the library, then in the share/folivex/translations folder of the installation the
// library or the program lies in (a language added there needs no new build). Call it once the
// QApplication exists and before the preview is made: a preview takes its texts when it is built.
// Returns whether a translation was installed; for a language without one (English, the
// preview's own, included) nothing is installed and a translation an earlier call installed is
// removed.
FOLIVEX_EXPORT bool installTranslator(const QLocale& locale);

}  // namespace folivex::qt
