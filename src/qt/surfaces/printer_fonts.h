// The font names a printer offers: Qt's font families plus the metric-compatible alias names
// that fontconfig serves with an installed font ("Arial" by Liberation Sans, and so on).
#pragma once

#include <QString>
#include <QStringList>
#include <map>

namespace folivex::qt {

// Alias name -> the family names it may be served by, directly or through other aliases, as the
// given fontconfig file declares them (<alias><family>X</family> with prefer, accept and default
// lists). A file that cannot be read gives an empty map.
std::map<QString, QStringList> readMetricAliases(const QString& confPath);

// The printer font list, sorted case-insensitively (then exactly) without duplicates, so that a
// containment search finds the shorter of two related names first ("Courier" before
// "Courier New"). Computed once per process.
const QStringList& printerFontNames();

}  // namespace folivex::qt
