// A typical report page, as the sample application's invoice pages look: a large coloured
// title, address lines, a filled header band with bold captions, twenty boxed table rows with a
// description and right-aligned quantity, price and amount, a ruled line under the table, a
// right-aligned total, a dotted rule and an italic footer. Drawn either on the control (its
// public members, as a host does) or with a QPainter on a QPrinter (Qt's print preview), the
// same page for the same page number.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <cstdio>
#include <string>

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

constexpr int kTypicalRows = 20;

inline void TypicalPage(PreviewPrint& r, int page) {
  auto text = [&](float x, float y, const std::string& s) {
    r.setCurrentX(x);
    r.setCurrentY(y);
    r.PreviewText(s, false);
  };
  auto right = [&](float x, float y, const std::string& s) {
    text(x - r.PreviewTextWidth(s), y, s);
  };
  auto rgb = [](int red, int green, int blue) { return red | (green << 8) | (blue << 16); };
  const float left = 1080, edge = 11160;
  r.setFontName("Arial");
  r.setFontSize(26);
  r.setFontBold(true);
  r.setForeColor(rgb(20, 40, 110));
  text(left, 900, page == 1 ? "INVOICE" : "INVOICE (continued)");
  r.setFontSize(10);
  r.setFontBold(false);
  r.setForeColor(0);
  text(left, 1600, "Folivex Print Works, 12 Harbour Lane, Portsmouth");
  text(left, 1850, "Invoice no. 2026-0412   Date: 20 December 2026");
  right(edge, 1600, "Bill to: Marine Supplies Ltd.");
  right(edge, 1850, "Page " + std::to_string(page));
  const float top = 2400, height = 400;
  r.PreviewLine(left, top, edge, top + height, rgb(200, 215, 240), "BF");
  r.setFontBold(true);
  text(left + 120, top + 90, "Description");
  right(7600, top + 90, "Qty");
  right(9200, top + 90, "Price");
  right(edge - 120, top + 90, "Amount");
  r.setFontBold(false);
  float y = top + height;
  double total = 0;
  for (int i = 0; i < kTypicalRows; ++i) {
    const TypicalRow item = TypicalItem(page, i);
    r.PreviewLine(left, y, edge, y + height, rgb(120, 120, 120), "B");
    const double amount = item.quantity * item.price;
    total += amount;
    text(left + 120, y + 90, item.description);
    right(7600, y + 90, std::to_string(item.quantity));
    right(9200, y + 90, TypicalMoney(item.price));
    right(edge - 120, y + 90, TypicalMoney(amount));
    y += height;
  }
  r.setDrawWidth(2);
  r.PreviewLine(7800, y + 200, edge, y + 200);
  r.setDrawWidth(1);
  r.setFontBold(true);
  text(7800, y + 300, "Total");
  right(edge - 120, y + 300, TypicalMoney(total));
  r.setFontBold(false);
  r.setDrawStyle(prvDot);
  r.PreviewLine(left, 14400, edge, 14400, rgb(90, 90, 90));
  r.setDrawStyle(prvSolid);
  r.setFontItalic(true);
  text(left, 14500, "Thank you for your business. Payment within 30 days.");
  r.setFontItalic(false);
}

inline void TypicalDocument(PreviewPrint& r, int pages) {
  for (int p = 1; p <= pages; ++p) {
    if (p > 1) r.NewPage();
    TypicalPage(r, p);
  }
}

// The same page with a QPainter in device units: a twip is `scale` device units after the
// origin (in twips) is taken off.
inline void TypicalPage(QPainter& p, int page, double scale, QPointF origin) {
  auto at = [&](float x, float y) {
    return QPointF((x - origin.x()) * scale, (y - origin.y()) * scale);
  };
  QFont font(QStringLiteral("Arial"));
  auto setFont = [&](double size, bool bold, bool italic) {
    font.setPointSizeF(size);
    font.setBold(bold);
    font.setItalic(italic);
    p.setFont(font);
  };
  auto text = [&](float x, float y, const std::string& s) {
    const QFontMetricsF m(p.font(), p.device());
    p.drawText(at(x, y) + QPointF(0, m.ascent()), QString::fromStdString(s));
  };
  auto right = [&](float x, float y, const std::string& s) {
    const QFontMetricsF m(p.font(), p.device());
    const QString q = QString::fromStdString(s);
    p.drawText(at(x, y) + QPointF(-m.horizontalAdvance(q), m.ascent()), q);
  };
  auto pen = [&](QColor c, int width, Qt::PenStyle style) {
    QPen q(c, width, style);
    q.setCosmetic(true);
    p.setPen(q);
  };
  const float left = 1080, edge = 11160;
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setBrush(Qt::NoBrush);
  setFont(26, true, false);
  pen(QColor(20, 40, 110), 1, Qt::SolidLine);
  text(left, 900, page == 1 ? "INVOICE" : "INVOICE (continued)");
  setFont(10, false, false);
  pen(Qt::black, 1, Qt::SolidLine);
  text(left, 1600, "Folivex Print Works, 12 Harbour Lane, Portsmouth");
  text(left, 1850, "Invoice no. 2026-0412   Date: 20 December 2026");
  right(edge, 1600, "Bill to: Marine Supplies Ltd.");
  right(edge, 1850, "Page " + std::to_string(page));
  const float top = 2400, height = 400;
  p.fillRect(QRectF(at(left, top), at(edge, top + height)), QColor(200, 215, 240));
  setFont(10, true, false);
  text(left + 120, top + 90, "Description");
  right(7600, top + 90, "Qty");
  right(9200, top + 90, "Price");
  right(edge - 120, top + 90, "Amount");
  setFont(10, false, false);
  float y = top + height;
  double total = 0;
  for (int i = 0; i < kTypicalRows; ++i) {
    const TypicalRow item = TypicalItem(page, i);
    pen(QColor(120, 120, 120), 1, Qt::SolidLine);
    p.drawRect(QRectF(at(left, y), at(edge, y + height)));
    pen(Qt::black, 1, Qt::SolidLine);
    const double amount = item.quantity * item.price;
    total += amount;
    text(left + 120, y + 90, item.description);
    right(7600, y + 90, std::to_string(item.quantity));
    right(9200, y + 90, TypicalMoney(item.price));
    right(edge - 120, y + 90, TypicalMoney(amount));
    y += height;
  }
  pen(Qt::black, 2, Qt::SolidLine);
  p.drawLine(at(7800, y + 200), at(edge, y + 200));
  pen(Qt::black, 1, Qt::SolidLine);
  setFont(10, true, false);
  text(7800, y + 300, "Total");
  right(edge - 120, y + 300, TypicalMoney(total));
  pen(QColor(90, 90, 90), 1, Qt::DotLine);
  p.drawLine(at(left, 14400), at(edge, 14400));
  pen(Qt::black, 1, Qt::SolidLine);
  setFont(10, false, true);
  text(left, 14500, "Thank you for your business. Payment within 30 days.");
}

}  // namespace folivex::bench
