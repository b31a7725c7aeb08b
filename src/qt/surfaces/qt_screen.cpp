/*
 * Converts the primary screen's logical DPI, read afresh at each call, into twips per pixel for
 * each axis.
 */
#include "folivex/qt/qt_screen.h"

#include <QGuiApplication>
#include <QScreen>

namespace folivex::qt {

namespace {

float twipsPerPixel(bool vertical) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Without a primary screen, 96 dpi gives 1440 / 96 = 15 twips.
  const double dpi = screen == nullptr ? 96.0
                     : vertical        ? screen->logicalDotsPerInchY()
                                       : screen->logicalDotsPerInchX();
  // A DPI of zero or less also counts as 96, so the division stays finite.
  return static_cast<float>(1440.0 / (dpi > 0 ? dpi : 96.0));
}

}  // namespace

float QtScreen::TwipsPerPixelX() const {
  return twipsPerPixel(false);
}
float QtScreen::TwipsPerPixelY() const {
  return twipsPerPixel(true);
}

}  // namespace folivex::qt
