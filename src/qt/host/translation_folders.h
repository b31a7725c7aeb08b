// Where a translation of the preview may lie besides the library's own resource.
#pragma once

#include <QString>
#include <QStringList>

namespace folivex::qt {

// The resource compiled into the library.
inline const QString kTranslationResource = QStringLiteral(":/folivex/translations");

// The share/folivex/translations folders of the installations a file may lie in: the file's
// folder and the two above it (<prefix>/lib, <prefix>/lib64, <prefix>/lib/<multiarch>,
// <prefix>/bin), each with share/folivex/translations below it. Nearest first, each once.
QStringList TranslationFoldersAround(const QString& file);

}  // namespace folivex::qt
