// Sizing and scaling the preview picture for the page and the zoom.
#include <algorithm>
#include <cmath>

#include "base/conversions.h"
#include "base/platform_errors.h"
#include "core/error_table.h"
#include "core/steps.h"
#include "playback/player.h"

namespace folivex {

namespace pe = platform_errors;

float Player::FittingZoom(float zoom) {
  double tppX = 0;
  double tppY = 0;
  try {
    tppX = screen.TwipsPerPixelX();
    tppY = screen.TwipsPerPixelY();
  } catch (...) {
    return zoom;
  }
  if (!(tppX > 0) || !(tppY > 0) || !(zoom > 0)) return zoom;
  const double w = state.PageWidth * zoom / tppX;
  const double h = state.PageHeight * zoom / tppY;
  double scale = 1;
  if (w > kLargestPictureSide) scale = std::min(scale, kLargestPictureSide / w);
  if (h > kLargestPictureSide) scale = std::min(scale, kLargestPictureSide / h);
  const double area = w * h * scale * scale;
  if (area > static_cast<double>(kLargestPicturePixels))
    scale *= std::sqrt(static_cast<double>(kLargestPicturePixels) / area);
  if (scale >= 1) return zoom;
  // A whole percentage below the limit, so that the zoom list can show it as it is; a page so
  // large that not even 1% fits gets a little less than the exact limit.
  const double fit = zoom * scale;
  const double percent = std::floor(fit * 100);
  return static_cast<float>(percent >= 1 ? percent / 100 : fit * 0.999);
}

void Player::LimitZoomToPicture() {
  const float fitting = FittingZoom(state.Zoom);
  if (fitting == state.Zoom) return;
  state.Zoom = fitting;
  try {
    if (previewWindow) previewWindow->ZoomLowered(state.Zoom);
  } catch (...) {
  }
}

void Player::ScalePicture() {
  if (previewWindow) ScalePicture(previewWindow->Picture());
}

void Player::ScalePicture(PictureBox& picture) {
  auto step = ReportAndGoOn([this](const PlatformError& e) {
    core.Report(errors::kScalePicture, errors::kTextScalePicture,
                std::string(errors::kSourceScalePicture) + std::to_string(e.number()));
  });
  // A page that would not fit the picture's budget at the zoom chosen is shown at the largest
  // zoom that fits; printing keeps the page's own size. A render keeps the zoom it was given.
  if (!core.rendering) LimitZoomToPicture();
  const float width = state.PageWidth * state.Zoom;
  const float height = state.PageHeight * state.Zoom;
  if (!core.rendering)
    step([&] {
      if (previewWindow) previewWindow->MeasureInTwips();
    });
  step([&] { picture.setWidth(width); });
  step([&] { picture.setHeight(height); });
  // One unit of the picture is one twip of the zoomed page: playback multiplies by Zoom.
  step([&] { picture.Scale(0, 0, width, height); });
}

void Player::PrintStartDocument() {
  if (previewWindow) PrintStartDocument(previewWindow->Picture());
}

void Player::PrintStartDocument(PictureBox& picture) {
  if (!core.UserMode()) return;
  paper.SetPrinterOffsets();
  ScalePicture(picture);
}

}  // namespace folivex
