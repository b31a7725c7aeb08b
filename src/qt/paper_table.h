// The classic paper codes and their sheets, as the control's page setup knows them. The printer
// builds its page sizes from these dimensions rather than from Qt's own mapping of the codes,
// which differs for several of them (B4, Folio, 11 x 17 and the C, D and E sheets).
#pragma once

#include <cstdint>

namespace folivex::qt {

struct PaperSheet {
  double width;  // in the row's unit, as the table gives it (not turned to the orientation)
  double height;
  bool millimetres;  // false: inches

  // The sheet in twips (1440 per inch), each dimension rounded to single precision.
  float widthTwips() const;
  float heightTwips() const;
};

// The sheet of a paper code. Codes without a row of their own (42, 256 for a user-defined size
// and anything else) give Letter.
PaperSheet paperSheet(std::int32_t code);

// True for the codes 1 to 41, which have a row of their own.
bool hasPaperRow(std::int32_t code);

}  // namespace folivex::qt
