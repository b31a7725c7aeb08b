// The documents the benchmarks draw, written once and played into either side of a comparison:
// the control (ControlSink: the public drawing methods and properties) or a QPainter on a
// QPicture, a QImage or a QPrinter (PainterSink: the same calls as a Qt host would make them).
//
// Every generator is a template over the sink, so that neither side pays for a virtual call the
// other does not, and the texts come from a fixed table built before any clock runs.
#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <QRectF>
#include <QString>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "folivex/preview_print.h"

namespace folivex::bench {

enum class Box { None, Outline, Filled };

constexpr std::int32_t Rgb(int r, int g, int b) {
  return r | (g << 8) | (b << 16);
}

// Page size of every document: letter, portrait, in twips.
constexpr float kPageWidth = 12240;
constexpr float kPageHeight = 15840;

// A fixed table of texts, in both string types.
class Texts {
 public:
  Texts();
  std::size_t size() const { return std_.size(); }
  const std::string& std(std::size_t i) const { return std_[i % std_.size()]; }
  const QString& qt(std::size_t i) const { return qt_[i % qt_.size()]; }

 private:
  std::vector<std::string> std_;
  std::vector<QString> qt_;
};

// Recording on the control through its public members.
class ControlSink {
 public:
  ControlSink(PreviewPrint& control, const Texts& texts) : c_(control), texts_(texts) {}

  void newPage() { c_.NewPage(); }
  void foreColor(std::int32_t color) { c_.setForeColor(color); }
  void drawWidth(std::int16_t width) { c_.setDrawWidth(width); }
  void fontBold(bool bold) { c_.setFontBold(bold); }
  void line(float x1, float y1, float x2, float y2, Box box, std::int32_t color) {
    switch (box) {
      case Box::None:
        c_.PreviewLine(x1, y1, x2, y2);
        break;
      case Box::Outline:
        c_.PreviewLine(x1, y1, x2, y2, std::nullopt, "B");
        break;
      case Box::Filled:
        c_.PreviewLine(x1, y1, x2, y2, color, "BF");
        break;
    }
  }
  // A text at a place of its own: the position is two property writes, as a host makes them.
  void text(float x, float y, std::size_t index) {
    c_.setCurrentX(x);
    c_.setCurrentY(y);
    c_.PreviewText(texts_.std(index), false);
  }
  void pset(float x, float y, std::int16_t width) { c_.PreviewPSet(x, y, width); }
  void circle(float x, float y, float radius) { c_.PreviewCircle(x, y, radius); }

 private:
  PreviewPrint& c_;
  const Texts& texts_;
};

// Painting the same calls with a QPainter, in device units: a twip becomes `scale` device units
// after the origin (in twips) is taken off, rounded to whole units with `wholePixels` (as the
// control places everything on a picture, whose drawing is not antialiased). Pens are
// cosmetic, as the control's are: their widths are device pixels. The painter may be ended and
// begun on another device between pages (newPage runs the hook); the sink then sets its pen and
// font again.
class PainterSink {
 public:
  PainterSink(QPainter& painter, const Texts& texts, const QFont& font, double scale,
              QPointF originTwips, bool antialiased, std::function<void()> nextPage,
              bool wholePixels = false)
      : p_(painter),
        texts_(texts),
        font_(font),
        scale_(scale),
        origin_(originTwips),
        antialiased_(antialiased),
        wholePixels_(wholePixels),
        nextPage_(std::move(nextPage)) {
    applyState();
  }

  void newPage() {
    if (nextPage_) nextPage_();
    applyState();
  }
  void foreColor(std::int32_t color) {
    color_ = toColor(color);
    applyPen();
  }
  void drawWidth(std::int16_t width) {
    width_ = width;
    applyPen();
  }
  void fontBold(bool bold) {
    font_.setBold(bold);
    applyFont();
  }
  void line(float x1, float y1, float x2, float y2, Box box, std::int32_t color) {
    const QPointF a = map(x1, y1);
    const QPointF b = map(x2, y2);
    switch (box) {
      case Box::None:
        p_.drawLine(a, b);
        break;
      case Box::Outline:
        p_.drawRect(QRectF(a, b).normalized());
        break;
      case Box::Filled:
        p_.fillRect(QRectF(a, b).normalized(), toColor(color));
        break;
    }
  }
  void text(float x, float y, std::size_t index) {
    p_.drawText(map(x, y) + QPointF(0, ascent_), texts_.qt(index));
  }
  void pset(float x, float y, std::int16_t width) {
    p_.setPen(QPen(color_, width, Qt::SolidLine, Qt::RoundCap));
    p_.drawPoint(map(x, y));
    applyPen();
  }
  void circle(float x, float y, float radius) {
    const double r = whole(radius * scale_);
    p_.drawEllipse(map(x, y), r, r);
  }

 private:
  static QColor toColor(std::int32_t v) {
    return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
  }
  double whole(double v) const { return wholePixels_ ? std::floor(v + 0.5) : v; }
  QPointF map(float x, float y) const {
    return QPointF(whole((x - origin_.x()) * scale_), whole((y - origin_.y()) * scale_));
  }
  void applyPen() {
    QPen pen(color_, width_);
    pen.setCosmetic(true);
    p_.setPen(pen);
  }
  void applyFont() {
    p_.setFont(font_);
    ascent_ = QFontMetricsF(font_, p_.device()).ascent();
  }
  void applyState() {
    p_.setRenderHint(QPainter::Antialiasing, antialiased_);
    p_.setBrush(Qt::NoBrush);
    applyPen();
    applyFont();
  }

  QPainter& p_;
  const Texts& texts_;
  QFont font_;
  double scale_;
  QPointF origin_;
  bool antialiased_;
  bool wholePixels_;
  std::function<void()> nextPage_;
  QColor color_ = Qt::black;
  int width_ = 1;
  double ascent_ = 0;
};

// The texts a document draws, page by page, in the order it draws them: what a correct print of
// it must hold.
class TextCollector {
 public:
  explicit TextCollector(const Texts& texts) : texts_(texts), pages_(1) {}

  void newPage() { pages_.emplace_back(); }
  void foreColor(std::int32_t) {}
  void drawWidth(std::int16_t) {}
  void fontBold(bool) {}
  void line(float, float, float, float, Box, std::int32_t) {}
  void text(float, float, std::size_t index) { pages_.back().push_back(texts_.std(index)); }
  void pset(float, float, std::int16_t) {}
  void circle(float, float, float) {}

  const std::vector<std::vector<std::string>>& pages() const { return pages_; }

 private:
  const Texts& texts_;
  std::vector<std::vector<std::string>> pages_;
};

// A cheap, repeatable sequence of coordinates.
class Walk {
 public:
  explicit Walk(std::uint32_t seed) : state_(seed) {}
  // A whole number of twips from lo up to below hi.
  float next(int lo, int hi) {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<float>(
        lo + static_cast<int>((state_ >> 8) % static_cast<std::uint32_t>(hi - lo)));
  }

 private:
  std::uint32_t state_;
};

// `calls` drawing calls, `callsPerPage` to a page: per twenty calls eight lines (one outlined and
// one filled box among them), six texts each placed with two position writes, three points and
// three circles, and three property writes (colour, pen width, bold).
template <class Sink>
void MixedCalls(Sink& sink, int calls, int callsPerPage) {
  Walk w(12345);
  for (int i = 0; i < calls; ++i) {
    if (i > 0 && i % callsPerPage == 0) sink.newPage();
    const int k = i % 20;
    if (k == 0) {
      const int g = i / 20;
      sink.foreColor(Rgb(g % 7 * 30, g % 5 * 40, g % 3 * 60));
      sink.drawWidth(static_cast<std::int16_t>(1 + g % 3));
      sink.fontBold(g % 2 == 1);
    }
    const float x = w.next(720, 11000);
    const float y = w.next(720, 15000);
    if (k < 8) {
      const Box box = k == 6 ? Box::Outline : k == 7 ? Box::Filled : Box::None;
      sink.line(x, y, x + w.next(-700, 1200), y + w.next(-300, 900), box, Rgb(200, 215, 240));
    } else if (k < 14) {
      sink.text(x, y, static_cast<std::size_t>(i));
    } else if (k < 17) {
      sink.pset(x, y, static_cast<std::int16_t>(1 + k % 3));
    } else {
      sink.circle(x, y, w.next(60, 900));
    }
  }
}

// The dense page: 10,000 lines and 1,000 texts, a text after every tenth line.
template <class Sink>
void DensePage(Sink& sink) {
  Walk w(777);
  for (int i = 0; i < 10000; ++i) {
    const float x = w.next(720, 11000);
    const float y = w.next(720, 15000);
    sink.line(x, y, x + w.next(-1000, 1000), y + w.next(-1000, 1000), Box::None, 0);
    if (i % 10 == 9)
      sink.text(w.next(720, 10000), w.next(720, 15000), static_cast<std::size_t>(i / 10));
  }
}

// A report page: a heading, twenty rows of two texts over a rule, a filled band, five boxes, five
// circles and ten points (81 drawing calls). The page number only chooses the texts, so two
// documents given the same number draw the same page.
template <class Sink>
void ReportPage(Sink& sink, int page) {
  sink.fontBold(true);
  sink.text(1440, 1000, static_cast<std::size_t>(page));
  sink.fontBold(false);
  sink.line(1440, 1500, 10800, 1900, Box::Filled, Rgb(200, 215, 240));
  for (int r = 0; r < 20; ++r) {
    const float y = 2000 + r * 300.0f;
    sink.text(1440, y, static_cast<std::size_t>(page * 3 + r));
    sink.text(8000, y, static_cast<std::size_t>(page * 7 + r + 1));
    sink.line(1440, y + 270, 10800, y + 270, Box::None, 0);
  }
  for (int b = 0; b < 5; ++b) {
    const float x = 1440 + b * 1900.0f;
    sink.line(x, 8500, x + 1700, 10000, Box::Outline, 0);
    sink.circle(x + 850, 11500, 600);
    sink.pset(x + 400, 13000, 3);
    sink.pset(x + 1300, 13000, 1);
  }
}

template <class Sink>
void ReportDocument(Sink& sink, int pages) {
  for (int p = 1; p <= pages; ++p) {
    if (p > 1) sink.newPage();
    ReportPage(sink, p);
  }
}

}  // namespace folivex::bench
