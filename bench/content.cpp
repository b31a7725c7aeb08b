/*
 * Builds 256 numbered lines once, each stored at the same index in both string types, so the sinks
 * draw equal text.
 */
#include "content.h"

namespace folivex::bench {

Texts::Texts() {
  static const char* const kWords[] = {"Invoice", "Widget",   "Harbour", "Total", "Portsmouth",
                                       "Balance", "Shipment", "Quarter", "Rope",  "Anchor"};
  for (int i = 0; i < 256; ++i) {
    std::string text = kWords[i % 10];
    text += " line ";
    text += std::to_string(i);
    if (i % 3 == 0) text += ": 3 x " + std::string(kWords[(i / 3) % 10]) + " at $12.50";
    if (i % 7 == 0) text += " (carried forward)";
    std_.push_back(text);
    qt_.push_back(QString::fromStdString(text));
  }
}

}  // namespace folivex::bench
