// Driving a running preview from a test: steps run from a timer while EndDocument's preview loop
// waits for events.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "folivex/preview_print.h"

namespace folivex::qt::testing {

// Steps run one after the other from a timer while the preview loop waits for events; each step
// returns true when it is done (a step that waits for the window returns false until then).
class Script {
 public:
  explicit Script(std::vector<std::function<bool()>> steps) : steps_(std::move(steps)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (next_ < steps_.size() && steps_[next_]()) ++next_;
      if (++ticks_ > 1500) {  // 30 s: the window never got where the script waits
        ADD_FAILURE() << "script stuck at step " << next_;
        next_ = steps_.size();
        if (onStuck) onStuck();
      }
    });
    timer_.start(20);
  }
  bool finished() const { return next_ == steps_.size(); }
  std::function<void()> onStuck;

 private:
  std::vector<std::function<bool()>> steps_;
  std::size_t next_ = 0;
  int ticks_ = 0;
  QTimer timer_;
};

// Runs control.EndDocument() while the steps run from a timer; when the script gets stuck,
// close ends the preview. Fails the test unless the script got through all its steps.
inline void RunScripted(PreviewPrint& control, std::vector<std::function<bool()>> steps,
                        std::function<void()> close) {
  Script script(std::move(steps));
  script.onStuck = std::move(close);
  control.EndDocument();
  EXPECT_TRUE(script.finished());
}

// Pages with the text "Page n" (prefix and number) at the top left, one line each.
inline void RecordTextPages(PreviewPrint& control, int pages, const std::string& prefix = "Page ") {
  for (int p = 1; p <= pages; ++p) {
    if (p > 1) control.NewPage();
    control.setCurrentX(1440);
    control.setCurrentY(1440);
    control.PreviewText(prefix + std::to_string(p), false);
  }
}

// The entries of a folder, hidden ones included (a store lives under TMPDIR while a document is
// recorded).
inline QStringList FolderEntries(const QString& path) {
  return QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

}  // namespace folivex::qt::testing
