// Driving a running preview from a test: steps run from a timer while EndDocument's preview loop
// waits for events.
#pragma once

#include <gtest/gtest.h>

#include <QTimer>
#include <functional>
#include <vector>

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

}  // namespace folivex::qt::testing
