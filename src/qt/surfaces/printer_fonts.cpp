#include "qt/surfaces/printer_fonts.h"

#include <fontconfig/fontconfig.h>

#include <QFile>
#include <QFontDatabase>
#include <QSet>
#include <QXmlStreamReader>
#include <algorithm>

namespace folivex::qt {

namespace {

const char* const kMetricAliases = "/etc/fonts/conf.d/30-metric-aliases.conf";

// The family fontconfig actually picks for a name, or "" when it picks nothing.
QString matchedFamily(const QString& name) {
  FcPattern* pattern = FcPatternCreate();
  const QByteArray utf8 = name.toUtf8();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(utf8.constData()));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  QString family;
  if (match != nullptr) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(match, FC_FAMILY, 0, &value) == FcResultMatch && value != nullptr) {
      family = QString::fromUtf8(reinterpret_cast<const char*>(value));
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return family;
}

// Every family reachable from name through the alias declarations.
QSet<QString> reachable(const QString& name, const std::map<QString, QStringList>& aliases) {
  QSet<QString> seen;
  QStringList todo{name};
  while (!todo.isEmpty()) {
    const QString next = todo.takeLast();
    const auto it = aliases.find(next);
    if (it == aliases.end()) continue;
    for (const QString& target : it->second) {
      if (!seen.contains(target)) {
        seen.insert(target);
        todo.append(target);
      }
    }
  }
  return seen;
}

// Qt names a family that several foundries provide "Family [foundry]"; the printer offers the
// family once, by its plain name.
QString withoutFoundry(const QString& family) {
  const qsizetype bracket = family.indexOf(QLatin1String(" ["));
  return bracket > 0 && family.endsWith(QChar(']')) ? family.left(bracket) : family;
}

}  // namespace

std::map<QString, QStringList> readMetricAliases(const QString& confPath) {
  std::map<QString, QStringList> aliases;
  QFile file(confPath);
  if (!file.open(QIODevice::ReadOnly)) return aliases;
  QXmlStreamReader xml(&file);
  // Inside an <alias>: its first <family> is the name, the families in prefer/accept/default
  // are its targets.
  QString name;
  bool inAlias = false;
  int targetDepth = 0;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement()) {
      const auto tag = xml.name();
      if (tag == QLatin1String("alias")) {
        inAlias = true;
        name.clear();
        targetDepth = 0;
      } else if (inAlias && (tag == QLatin1String("prefer") || tag == QLatin1String("accept") ||
                             tag == QLatin1String("default"))) {
        ++targetDepth;
      } else if (inAlias && tag == QLatin1String("family")) {
        const QString family = xml.readElementText().trimmed();
        if (targetDepth == 0 && name.isEmpty()) {
          name = family;
        } else if (targetDepth > 0 && !name.isEmpty() && !family.isEmpty()) {
          aliases[name].append(family);
        }
      }
    } else if (xml.isEndElement()) {
      const auto tag = xml.name();
      if (tag == QLatin1String("alias")) {
        inAlias = false;
      } else if (inAlias && (tag == QLatin1String("prefer") || tag == QLatin1String("accept") ||
                             tag == QLatin1String("default"))) {
        --targetDepth;
      }
    }
  }
  return aliases;
}

const QStringList& printerFontNames() {
  static const QStringList names = [] {
    QSet<QString> all;
    for (const QString& f : QFontDatabase::families()) all.insert(withoutFoundry(f));
    const QSet<QString> installed = all;
    // An alias counts only when fontconfig serves it with an installed font that the alias
    // declarations relate to it (either way round: "Helvetica" is served by "Nimbus Sans", which
    // declares itself a Helvetica), i.e. one with the same metrics.
    const auto aliases = readMetricAliases(QString::fromLatin1(kMetricAliases));
    for (const auto& [alias, targets] : aliases) {
      if (all.contains(alias)) continue;
      const QString served = matchedFamily(alias);
      if (served.isEmpty() || !installed.contains(served)) continue;
      if (reachable(alias, aliases).contains(served) ||
          reachable(served, aliases).contains(alias)) {
        all.insert(alias);
      }
    }
    QStringList sorted(all.begin(), all.end());
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
      const int folded = a.compare(b, Qt::CaseInsensitive);
      return folded != 0 ? folded < 0 : a < b;
    });
    return sorted;
  }();
  return names;
}

}  // namespace folivex::qt
