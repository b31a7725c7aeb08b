#include "qt/printing/routed_printer.h"

namespace folivex::qt {

void RoutedPrinter::routeTo(Printer* target, bool oneJob, int copies, int colorMode) {
  target_ = target;
  oneJob_ = target != nullptr && oneJob;
  copies_ = target != nullptr ? copies : 0;
  colorMode_ = target != nullptr ? colorMode : 0;
  jobEndHeld_ = false;
  insidePage_ = false;
  referTo(to());
}

void RoutedPrinter::setCopies(std::int16_t copies) {
  to().setCopies(copies_ > 0 ? static_cast<std::int16_t>(copies_) : copies);
}

void RoutedPrinter::setColorMode(std::int16_t mode) {
  to().setColorMode(colorMode_ > 0 ? static_cast<std::int16_t>(colorMode_) : mode);
}

void RoutedPrinter::EndDoc() {
  // A job that ends at the head of a page is a section change: in one job it is a new sheet,
  // which takes the next section's paper.
  if (oneJob_ && insidePage_) {
    to().NewPage();
    return;
  }
  // The end of a run whose job the next run goes on with.
  if (oneJob_ && jobEndHeld_) return;
  to().EndDoc();
}

}  // namespace folivex::qt
