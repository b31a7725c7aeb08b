#include "qt/viewer/panel_text_fit.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>

namespace folivex::qt {

namespace {
// QLineEdit keeps this much free on each side of its text, and a pixel for the cursor.
constexpr double kSideMargin = 2;
constexpr double kCursorRoom = 2;
// The smallest size a text is shrunk to, in points.
constexpr double kSmallestPoints = 3;
constexpr double kPointStep = 0.25;
}  // namespace

double PanelTextFit::roomFor(const QLineEdit* box) {
  QStyleOptionFrame option;
  option.initFrom(box);
  option.rect = box->rect();
  option.lineWidth =
      box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
  option.midLineWidth = 0;
  option.state |= QStyle::State_Sunken;
  if (box->isReadOnly()) option.state |= QStyle::State_ReadOnly;
  option.features = QStyleOptionFrame::None;
  const QRect contents = box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box);
  const QMargins margins = box->textMargins();
  return contents.width() - margins.left() - margins.right() - 2 * kSideMargin - kCursorRoom;
}

void PanelTextFit::watch(QLineEdit* box) {
  boxes_.push_back(Box{box, box->font(), std::nullopt, -1, std::nullopt});
  box->installEventFilter(this);
  connect(box, &QLineEdit::textChanged, this, [this, box] {
    for (Box& b : boxes_)
      if (b.box == box) fitOne(b);
  });
  fitOne(boxes_.back());
}

bool PanelTextFit::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  const bool newRoom =
      type == QEvent::Resize || type == QEvent::StyleChange || type == QEvent::ScreenChangeInternal;
  // A font set from outside is fitted again with the next text, whatever it is.
  if (!newRoom && type != QEvent::FontChange) return QObject::eventFilter(watched, event);
  for (Box& b : boxes_) {
    if (b.box != watched) continue;
    b.fittedText.reset();
    if (!newRoom) continue;
    b.room = -1;
    b.metrics.reset();
    fitOne(b);
  }
  return QObject::eventFilter(watched, event);
}

void PanelTextFit::fitOne(Box& b) {
  QLineEdit* box = b.box;
  if (!box) return;
  if (b.room < 0) b.room = roomFor(box);
  const QString text = box->text();
  if (b.fittedText == text) return;
  QFont font = b.designed;
  double points = font.pointSizeF() > 0 ? font.pointSizeF() : 9;
  font.setPointSizeF(points);
  if (!b.metrics) b.metrics.emplace(font);
  // The designed size when the text fits in it, as it mostly does; else the largest that fits.
  if (b.metrics->horizontalAdvance(text) > b.room) {
    while (points > kSmallestPoints && QFontMetricsF(font).horizontalAdvance(text) > b.room) {
      points -= kPointStep;
      font.setPointSizeF(points);
    }
  }
  if (box->font() != font) box->setFont(font);
  b.fittedText = text;
}

}  // namespace folivex::qt
