#include "folivex/qt/translations.h"

#include <dlfcn.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QTranslator>
#include <memory>
#include <mutex>

#include "qt/host/translation_folders.h"

#ifdef FOLIVEX_HAS_TRANSLATIONS
// Q_INIT_RESOURCE names a function at the global scope. Called from here, it also makes a static
// library's resource part of every program that installs a translator.
static void InitTranslationResource() {
  Q_INIT_RESOURCE(folivex_translations);
}
#endif

namespace folivex::qt {

QStringList TranslationFoldersAround(const QString& file) {
  QStringList folders;
  if (file.isEmpty()) return folders;
  // By the names alone: a folder above need not exist for one below it to.
  QString dir = QFileInfo(file).absolutePath();
  for (int up = 0; up < 3; ++up) {
    const QString folder = QDir::cleanPath(dir + QStringLiteral("/share/folivex/translations"));
    if (!folders.contains(folder)) folders << folder;
    const QString parent = QFileInfo(dir).path();
    if (parent == dir) break;
    dir = parent;
  }
  return folders;
}

namespace {

// The file this code was loaded from: the shared library, or the program a static one is part of.
const char kHere = 0;
QString LibraryFile() {
  Dl_info info{};
  if (dladdr(&kHere, &info) == 0 || info.dli_fname == nullptr) return {};
  return QString::fromLocal8Bit(info.dli_fname);
}

QPointer<QTranslator>& Installed() {
  static QPointer<QTranslator> translator;
  return translator;
}

}  // namespace

bool installTranslator(const QLocale& locale) {
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr) return false;
#ifdef FOLIVEX_HAS_TRANSLATIONS
  static std::once_flag resource;
  std::call_once(resource, [] { InitTranslationResource(); });
#endif
  QStringList folders{kTranslationResource};
  for (const QString& file : {LibraryFile(), QCoreApplication::applicationFilePath()})
    for (const QString& folder : TranslationFoldersAround(file))
      if (!folders.contains(folder)) folders << folder;

  auto translator = std::make_unique<QTranslator>();
  bool loaded = false;
  for (const QString& folder : folders) {
    if (translator->load(locale, QStringLiteral("folivex"), QStringLiteral("_"), folder)) {
      loaded = true;
      break;
    }
  }
  if (QTranslator* old = Installed()) {
    QCoreApplication::removeTranslator(old);
    delete old;
  }
  if (!loaded) return false;
  translator->setParent(app);
  Installed() = translator.get();
  return QCoreApplication::installTranslator(translator.release());
}

}  // namespace folivex::qt
