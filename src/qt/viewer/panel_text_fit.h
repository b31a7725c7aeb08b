// Text boxes of the window's panels that always show their whole text: the page counter
// ("Pages", up to " 99999/ 99999"), the page box and the zoom list's text. The boxes keep their
// designed geometry; a text wider than its box is shown in a smaller size of the box's font.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QObject>
#include <QPointer>
#include <optional>
#include <vector>

class QLineEdit;

namespace folivex::qt {

class PanelTextFit : public QObject {
  Q_OBJECT

 public:
  PanelTextFit() = default;
  // Keeps box's text within it from now on; its font as it is now is the largest it takes.
  void watch(QLineEdit* box);
  // The width in pixels a text may take in box without being scrolled or cut.
  static double roomFor(const QLineEdit* box);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Box {
    QPointer<QLineEdit> box;
    QFont designed;
    // The designed font's metrics and the room in the box, kept until the box is resized or
    // restyled: a new text (every page shown writes two) then costs one measurement.
    std::optional<QFontMetricsF> metrics;
    double room = -1;
    // The text the box's font was last chosen for: the same page shown again writes the same
    // texts, which need no measurement.
    std::optional<QString> fittedText;
  };
  void fitOne(Box& box);
  std::vector<Box> boxes_;
};

}  // namespace folivex::qt
