#include "qt/viewer/page_button_icons.h"

#include <QEvent>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>
#include <QToolButton>
#include <cmath>

namespace folivex::qt {

namespace {

// The window's own arrow colour.
const QColor kDesignedBlue(30, 60, 140);
// The least contrast of a picture against its background that reads as a shape.
constexpr double kLeastContrast = 3.0;

double Luminance(const QColor& c) {
  auto channel = [](double v) {
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double Contrast(const QColor& a, const QColor& b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// An arrow for a page button as the left-to-right window shows it: a bar and one or two
// triangles pointing left or right.
QImage ArrowImage(bool right, bool bar, int triangles, const QColor& colour) {
  QImage image(24, 24, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  if (!right) {
    p.translate(24, 0);
    p.scale(-1, 1);
  }
  int x = triangles == 2 ? 3 : 6;
  for (int i = 0; i < triangles; ++i, x += 8) {
    QPainterPath path;
    path.moveTo(x, 5);
    path.lineTo(x + 10, 12);
    path.lineTo(x, 19);
    path.closeSubpath();
    p.drawPath(path);
  }
  if (bar) p.drawRect(QRectF(x + 2, 5, 3, 14));
  return image;
}

}  // namespace

QColor PageButtonIcons::arrowColour(const QPalette& palette) {
  // Auto-raised buttons show the window's background behind the picture.
  const QColor background = palette.color(QPalette::Window);
  if (Contrast(kDesignedBlue, background) >= kLeastContrast) return kDesignedBlue;
  return palette.color(QPalette::ButtonText);
}

void PageButtonIcons::add(QToolButton* button, bool right, bool bar, int triangles) {
  Button& b = buttons_[button] = Button{right, bar, triangles};
  draw(button, b);
  button->installEventFilter(this);
}

void PageButtonIcons::draw(QToolButton* button, Button& b) {
  const bool mirrored = button->isRightToLeft();
  const QRgb colour = arrowColour(button->palette()).rgba();
  if (b.drawn && b.mirrored == mirrored && b.colour == colour) return;
  b.drawn = true;
  b.mirrored = mirrored;
  b.colour = colour;
  QImage image = ArrowImage(b.right, b.bar, b.triangles, QColor::fromRgba(colour));
  // Right to left the picture is the mirror image of the left-to-right one.
  if (mirrored) image = image.mirrored(true, false);
  button->setIcon(QIcon(QPixmap::fromImage(image)));
}

bool PageButtonIcons::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::LayoutDirectionChange) {
    auto* button = static_cast<QToolButton*>(watched);
    if (auto it = buttons_.find(button); it != buttons_.end()) draw(button, it->second);
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace folivex::qt
