// A typical report page, as the sample application's invoice pages look: a large coloured
// title, address lines, a filled header band with bold captions, twenty-eight boxed table rows
// with a description and right-aligned quantity, price and amount, a ruled line under the
// table, a right-aligned total, a dotted rule and an italic footer. Drawn either on the control
// (its public members, as a host does) or with a QPainter (on Qt's print preview's printer, or
// on an image), the same page for the same page number.
//
// The page is laid out once, in twips, by TypicalLayout; each side draws what it is told.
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
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "folivex/constants.h"
#include "folivex/preview_print.h"

namespace folivex::bench {

struct TypicalRow {
  std::string description;
  int quantity;
  double price;
};

inline TypicalRow TypicalItem(int page, int row) {
  static const char* const kItems[] = {
      "Mooring rope, 20 m",  "Brass cleat",          "Anchor shackle", "Deck varnish, 1 l",
      "Signal flag set",     "Fender, large",        "Bilge pump",     "Chart of the Solent",
      "Harbour dues, April", "Galvanised chain, 5 m"};
  const int k = page * 7 + row * 3;
  return {kItems[k % 10], 1 + k % 12, 2.5 + (k % 37) * 1.75};
}

inline std::string TypicalMoney(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "$%.2f", v);
  return buf;
}

constexpr int kTypicalRows = 28;

constexpr std::int32_t TypicalRgb(int red, int green, int blue) {
  return red | (green << 8) | (blue << 16);
}

// The page in twips, told to a sink:
//   font(size, bold, italic)  the Arial font of the texts that follow
//   textColor(rgb)            the colour of the texts that follow
//   text(x, y, s)             a text with its top left corner at (x, y)
//   rightText(x, y, s)        a text with its top right corner at (x, y)
//   fill(x1, y1, x2, y2, rgb) a filled box
//   box(x1, y1, x2, y2, rgb)  the outline of a box
//   line(x1, y1, x2, y2, rgb, width, dotted)
template <class Sink>
void TypicalLayout(Sink& s, int page) {
  const float left = 1080, edge = 11160;
  s.font(26, true, false);
  s.textColor(TypicalRgb(20, 40, 110));
  s.text(left, 900, page == 1 ? "INVOICE" : "INVOICE (continued)");
  s.font(10, false, false);
  s.textColor(0);
  s.text(left, 1600, "Folivex Print Works, 12 Harbour Lane, Portsmouth");
  s.text(left, 1850, "Invoice no. 2026-0412   Date: 20 December 2026");
  s.rightText(edge, 1600, "Bill to: Marine Supplies Ltd.");
  s.rightText(edge, 1850, "Page " + std::to_string(page));
  const float top = 2400, height = 400;
  s.fill(left, top, edge, top + height, TypicalRgb(200, 215, 240));
  s.font(10, true, false);
  s.text(left + 120, top + 90, "Description");
  s.rightText(7600, top + 90, "Qty");
  s.rightText(9200, top + 90, "Price");
  s.rightText(edge - 120, top + 90, "Amount");
  s.font(10, false, false);
  float y = top + height;
  double total = 0;
  for (int i = 0; i < kTypicalRows; ++i) {
    const TypicalRow item = TypicalItem(page, i);
    s.box(left, y, edge, y + height, TypicalRgb(120, 120, 120));
    const double amount = item.quantity * item.price;
    total += amount;
    s.text(left + 120, y + 90, item.description);
    s.rightText(7600, y + 90, std::to_string(item.quantity));
    s.rightText(9200, y + 90, TypicalMoney(item.price));
    s.rightText(edge - 120, y + 90, TypicalMoney(amount));
    y += height;
  }
  // The table ends at 14,000 twips; the footer stays clear of the total below it.
  s.line(7800, y + 200, edge, y + 200, 0, 2, false);
  s.font(10, true, false);
  s.text(7800, y + 300, "Total");
  s.rightText(edge - 120, y + 300, TypicalMoney(total));
  s.line(left, 14700, edge, 14700, TypicalRgb(90, 90, 90), 1, true);
  s.font(10, false, true);
  s.text(left, 14800, "Thank you for your business. Payment within 30 days.");
}

// The page on the control: the properties a host writes, each only when it changes on the
// page, and the drawing calls.
class TypicalOnControl {
 public:
  explicit TypicalOnControl(PreviewPrint& control) : r_(control) {}

  void font(float size, bool bold, bool italic) {
    if (!size_) r_.setFontName("Arial");
    if (size_ != size) r_.setFontSize(size);
    if (bold_ != bold) r_.setFontBold(bold);
    if (italic_ != italic) r_.setFontItalic(italic);
    size_ = size;
    bold_ = bold;
    italic_ = italic;
  }
  void textColor(std::int32_t rgb) {
    if (color_ != rgb) r_.setForeColor(rgb);
    color_ = rgb;
  }
  void text(float x, float y, const std::string& s) {
    r_.setCurrentX(x);
    r_.setCurrentY(y);
    r_.PreviewText(s, false);
  }
  void rightText(float x, float y, const std::string& s) { text(x - r_.PreviewTextWidth(s), y, s); }
  void fill(float x1, float y1, float x2, float y2, std::int32_t rgb) {
    r_.PreviewLine(x1, y1, x2, y2, rgb, "BF");
  }
  void box(float x1, float y1, float x2, float y2, std::int32_t rgb) {
    r_.PreviewLine(x1, y1, x2, y2, rgb, "B");
  }
  void line(float x1, float y1, float x2, float y2, std::int32_t rgb, std::int16_t width,
            bool dotted) {
    if (width != 1) r_.setDrawWidth(width);
    if (dotted) r_.setDrawStyle(prvDot);
    r_.PreviewLine(x1, y1, x2, y2, rgb);
    if (dotted) r_.setDrawStyle(prvSolid);
    if (width != 1) r_.setDrawWidth(1);
  }
  // The page ends upright, as the next one starts.
  void end() {
    if (italic_.value_or(false)) r_.setFontItalic(false);
  }

 private:
  PreviewPrint& r_;
  std::optional<float> size_;
  std::optional<bool> bold_, italic_;
  std::optional<std::int32_t> color_;
};

inline void TypicalPage(PreviewPrint& r, int page) {
  TypicalOnControl sink(r);
  TypicalLayout(sink, page);
  sink.end();
}

inline void TypicalDocument(PreviewPrint& r, int pages) {
  for (int p = 1; p <= pages; ++p) {
    if (p > 1) r.NewPage();
    TypicalPage(r, p);
  }
}

// How the QPainter side paints the page.
struct TypicalStyle {
  bool antialiased = true;
  // Lines, outlines and fills in black, texts in their colour: what the control draws in its
  // default draw mode 1.
  bool linesInBlack = false;
  // The dotted lines of a preview's printable area, in device units: one along each edge of
  // this rectangle, from one side of the page to the other, as the control draws them on its
  // picture before a page's records. None when empty.
  QRectF printableArea;
  QSizeF page;
  // Device pixels per logical pixel of a high-density picture: the control's dots are so many
  // device pixels long, and its host measures a right-aligned text's width on the picture's
  // logical resolution (`layoutDevice`, when set), which the painter does too.
  double pixelRatio = 1;
  const QPaintDevice* layoutDevice = nullptr;
};

// The page as the QPainter calls that paint it, in device units (a twip is `scale` device units
// after the origin, in twips, is taken off), made once with every text measured and placed on
// `device`: painting it is those calls and nothing else. Pens are cosmetic, as the control's
// are; the pen and the font are set only where they change.
class TypicalPainting {
 public:
  TypicalPainting(int page, double scale, QPointF origin, const QPaintDevice* device,
                  TypicalStyle style = {})
      : scale_(scale), origin_(origin), device_(device), style_(style) {
    if (!style.printableArea.isEmpty()) printableArea(style.printableArea, style.page);
    TypicalLayout(*this, page);
  }

  void paint(QPainter& p) const {
    p.setRenderHint(QPainter::Antialiasing, style_.antialiased);
    p.setBrush(Qt::NoBrush);
    for (const Op& op : ops_) {
      switch (op.kind) {
        case Op::Pen:
          p.setPen(op.pen);
          break;
        case Op::Font:
          p.setFont(op.font);
          break;
        case Op::Text:
          p.drawText(op.a, op.text);
          break;
        case Op::Rect:
          p.drawRect(op.rect);
          break;
        case Op::Fill:
          p.fillRect(op.rect, op.color);
          break;
        case Op::Line:
          p.drawLine(op.a, op.b);
          break;
      }
    }
  }
  // The texts painted, in order.
  std::vector<QString> texts() const {
    std::vector<QString> out;
    for (const Op& op : ops_)
      if (op.kind == Op::Text) out.push_back(op.text);
    return out;
  }

  // The sink of TypicalLayout.
  void font(float size, bool bold, bool italic) {
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(size);
    f.setBold(bold);
    f.setItalic(italic);
    metrics_.emplace(f, device_);
    layoutMetrics_.emplace(f, style_.layoutDevice ? style_.layoutDevice : device_);
    if (font_ && *font_ == f) return;
    font_ = f;
    Op op(Op::Font);
    op.font = f;
    ops_.push_back(std::move(op));
  }
  void textColor(std::int32_t rgb) { textColor_ = color(rgb); }
  void text(float x, float y, const std::string& s) {
    usePen(textColor_, 1, Qt::SolidLine);
    Op op(Op::Text);
    op.text = QString::fromStdString(s);
    op.a = at(x, y) + QPointF(0, metrics_->ascent());
    ops_.push_back(std::move(op));
  }
  void rightText(float x, float y, const std::string& s) {
    usePen(textColor_, 1, Qt::SolidLine);
    Op op(Op::Text);
    op.text = QString::fromStdString(s);
    // Moved left by its width before it is placed, as the control's host moves it.
    const double width = style_.layoutDevice
                             ? layoutMetrics_->horizontalAdvance(op.text) * style_.pixelRatio
                             : metrics_->horizontalAdvance(op.text);
    const double left = (x - origin_.x()) * scale_ - width;
    op.a = QPointF(whole(left), whole((y - origin_.y()) * scale_) + metrics_->ascent());
    ops_.push_back(std::move(op));
  }
  void fill(float x1, float y1, float x2, float y2, std::int32_t rgb) {
    Op op(Op::Fill);
    op.rect = QRectF(at(x1, y1), at(x2, y2)).normalized();
    op.color = ink(rgb);
    ops_.push_back(std::move(op));
  }
  void box(float x1, float y1, float x2, float y2, std::int32_t rgb) {
    usePen(ink(rgb), 1, Qt::SolidLine);
    Op op(Op::Rect);
    op.rect = QRectF(at(x1, y1), at(x2, y2)).normalized();
    ops_.push_back(std::move(op));
  }
  void line(float x1, float y1, float x2, float y2, std::int32_t rgb, std::int16_t width,
            bool dotted) {
    usePen(ink(rgb), width, dotted ? Qt::DotLine : Qt::SolidLine);
    Op op(Op::Line);
    op.a = at(x1, y1);
    op.b = at(x2, y2);
    ops_.push_back(std::move(op));
  }

 private:
  struct Op {
    enum Kind { Pen, Font, Text, Rect, Fill, Line };
    explicit Op(Kind k) : kind(k) {}
    Kind kind;
    QPen pen;
    QFont font;
    QPointF a, b;
    QRectF rect;
    QColor color;
    QString text;
  };

  // Grey where lines keep their colours.
  void printableArea(const QRectF& area, QSizeF page) {
    usePen(ink(TypicalRgb(128, 128, 128)), 1, Qt::DotLine);
    const double left = whole(area.left()), top = whole(area.top());
    const double right = whole(area.right()), bottom = whole(area.bottom());
    const double w = whole(page.width()), h = whole(page.height());
    for (const auto& [a, b] : {std::pair{QPointF(left, 0), QPointF(left, h)},
                               std::pair{QPointF(0, top), QPointF(w, top)},
                               std::pair{QPointF(right, 0), QPointF(right, h)},
                               std::pair{QPointF(0, bottom), QPointF(w, bottom)}}) {
      Op op(Op::Line);
      op.a = a;
      op.b = b;
      ops_.push_back(std::move(op));
    }
  }

  static QColor color(std::int32_t v) {
    return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
  }
  QColor ink(std::int32_t rgb) const {
    return style_.linesInBlack ? QColor(Qt::black) : color(rgb);
  }
  // Without antialiasing every place is a whole pixel, as the control puts it on a picture.
  double whole(double v) const { return style_.antialiased ? v : std::floor(v + 0.5); }
  QPointF at(float x, float y) const {
    return QPointF(whole((x - origin_.x()) * scale_), whole((y - origin_.y()) * scale_));
  }
  void usePen(const QColor& c, int width, Qt::PenStyle style) {
    QPen pen(c, width, style);
    pen.setCosmetic(true);
    // The control's dots: three pixels drawn, three left out.
    const double dot = 3 * style_.pixelRatio;
    if (style == Qt::DotLine) pen.setDashPattern({dot, dot});
    if (pen_ && *pen_ == pen) return;
    pen_ = pen;
    Op op(Op::Pen);
    op.pen = pen;
    ops_.push_back(std::move(op));
  }

  double scale_;
  QPointF origin_;
  const QPaintDevice* device_;
  TypicalStyle style_;
  std::vector<Op> ops_;
  std::optional<QFont> font_;
  std::optional<QFontMetricsF> metrics_;
  std::optional<QFontMetricsF> layoutMetrics_;
  std::optional<QPen> pen_;
  QColor textColor_ = Qt::black;
};

// The same page painted with a QPainter in device units, in its colours and antialiased (Qt's
// print preview): measured and painted at once.
inline void TypicalPage(QPainter& p, int page, double scale, QPointF origin) {
  TypicalPainting(page, scale, origin, p.device()).paint(p);
}

}  // namespace folivex::bench
