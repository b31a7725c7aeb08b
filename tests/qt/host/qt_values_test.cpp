// The control's colours, texts and font through Qt's types.
#include "folivex/qt/qt_values.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QFont>
#include <QString>

#include "folivex/control_error.h"
#include "folivex/errors.h"
#include "folivex/qt/colors.h"
#include "folivex/qt/preview_print_widget.h"

namespace folivex::qt {
namespace {

// QColor(0x56, 0x34, 0x12) gives 0x12 << 16 | 0x34 << 8 | 0x56, which is 0x123456.
TEST(ValueFromColor, PutsRedInTheLowByteAndComesBackToTheSameColour) {
  const struct {
    QColor color;
    std::int32_t value;
  } cases[] = {
      {QColor(255, 0, 0), 0x0000FF},
      {QColor(0, 255, 0), 0x00FF00},
      {QColor(0, 0, 255), 0xFF0000},
      {QColor(0x56, 0x34, 0x12), 0x123456},
      {QColor(0x56, 0x34, 0x12, 10), 0x123456},  // the alpha is dropped
      {QColor::fromHsv(0, 255, 255), 0x0000FF},  // a colour given as hue, saturation and value
      {QColor(), 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(valueFromColor(c.color), c.value) << c.color.name().toStdString();
    // An invalid QColor becomes 0, which is also the value of black, so it cannot come back as the
    // invalid colour and is left out of the return trip.
    if (c.color.isValid()) {
      // Going through rgb() gives an opaque RGB colour to compare with. QColor's equality also
      // looks at the alpha and the colour model, so the entry with alpha 10 and the HSV one would
      // differ from the result if compared directly.
      EXPECT_EQ(colorFromValue(c.value), QColor(c.color.rgb()));
    }
  }
}

class QtValues : public ::testing::Test {
 protected:
  PreviewPrintWidget widget{nullptr, PrinterDestination::none()};
  // Bound to the control inside widget, so it must stay declared after it: members are initialised
  // in order of declaration.
  PreviewPrint& c = widget.control();
};

TEST_F(QtValues, ColoursGoInAsTheirValuesAndComeOutAsColours) {
  setForeColor(c, QColor(0x11, 0x22, 0x33));
  setFillColor(c, Qt::red);
  setBackColor(c, Qt::blue);
  // Red 0x11 lands in the low byte and blue 0x33 in the third, hence 0x332211.
  EXPECT_EQ(c.ForeColor(), 0x332211);
  EXPECT_EQ(c.fillColor(), 0x0000FF);
  EXPECT_EQ(c.BackColor(), 0xFF0000);
  EXPECT_EQ(foreColor(c), QColor(0x11, 0x22, 0x33));
  EXPECT_EQ(fillColor(c), QColor(Qt::red));
  EXPECT_EQ(backColor(c), QColor(Qt::blue));
}

TEST_F(QtValues, TextsAreUtf8InTheControl) {
  const QString name = QStringLiteral("DejaVu Sans");
  setFontName(c, name);
  EXPECT_EQ(c.FontName(), "DejaVu Sans");
  EXPECT_EQ(fontName(c), name);
  const QString text = QStringLiteral("Größe €");
  // The control is given the same text as UTF-8 bytes, so equal widths show that the QString was
  // converted that way. The literal is split after \x9F because the following e is a hex digit and
  // would be read as part of the escape.
  EXPECT_FLOAT_EQ(PreviewTextWidth(c, text), c.PreviewTextWidth("Gr\xC3\xB6\xC3\x9F"
                                                                "e \xE2\x82\xAC"));
  EXPECT_GT(PreviewTextHeight(c, text), 0);
}

TEST_F(QtValues, AFontSetsTheSixFontMembersAndIsMadeOfThem) {
  QFont f(QStringLiteral("Liberation Serif"));
  // 12.5 is exact in both float and double, so the size can pass through the control's float and
  // still compare equal as a double below.
  f.setPointSizeF(12.5);
  f.setBold(true);
  f.setItalic(true);
  f.setUnderline(true);
  f.setStrikeOut(true);
  setFont(c, f);
  EXPECT_EQ(c.FontName(), "Liberation Serif");
  EXPECT_FLOAT_EQ(c.FontSize(), 12.5f);
  EXPECT_TRUE(c.FontBold() && c.FontItalic() && c.FontUnderline() && c.FontStrikethru());
  // Built back from the control's members alone, so a member that setFont failed to pass on would
  // show here.
  const QFont back = font(c);
  EXPECT_EQ(back.family(), "Liberation Serif");
  EXPECT_DOUBLE_EQ(back.pointSizeF(), 12.5);
  EXPECT_TRUE(back.bold() && back.italic() && back.underline() && back.strikeOut());
}

// The public error numbers are the ones the control raises and reports.
TEST_F(QtValues, RefusedValuesCarryThePublicErrorNumbers) {
  // ADD_FAILURE is reached only if the setter returns normally; the catch then checks the number
  // of the ControlError it threw.
  try {
    c.setCopies(0);
    ADD_FAILURE() << "copies 0 was taken";
  } catch (const ControlError& e) {
    // A count of 0 is reported as kPropertyDoesNotExist, not as the kInvalidPropertyValue that the
    // oversized font below gets.
    EXPECT_EQ(e.number(), errors::kPropertyDoesNotExist);
  }
  try {
    // The lambda is called on the spot, so setFont receives a finished QFont whose only explicit
    // setting is the size.
    setFont(c, [] {
      QFont f;
      f.setPointSizeF(5000);
      return f;
    }());
    ADD_FAILURE() << "a font of 5000 points was taken";
  } catch (const ControlError& e) {
    EXPECT_EQ(e.number(), errors::kInvalidPropertyValue);
  }
}

// The numbers are spelled out here rather than taken from the constants, so changing a public
// constant by accident fails the test. The sequence has gaps, so a new entry needs its own number,
// not the previous one plus one.
TEST(ErrorNumbers, AreTheControlsNumbers) {
  const struct {
    std::int32_t constant;
    std::uint32_t number;
  } table[] = {
      {errors::kPropertyDoesNotExist, 0x80040264u},
      {errors::kInvalidPropertyValue, 0x80040265u},
      {errors::kCannotOpenStorage, 0x80040266u},
      {errors::kPageFileWriteFailed, 0x8004026Au},
      {errors::kShowOrPrintFailed, 0x8004026Du},
      {errors::kInitialValuesFailed, 0x8004026Eu},
      {errors::kUnknownCommand, 0x8004026Fu},
      {errors::kReadPropertiesFailed, 0x80040270u},
      {errors::kResizeFailed, 0x80040271u},
      {errors::kWritePropertiesFailed, 0x80040272u},
      {errors::kParseFailed, 0x80040273u},
      {errors::kNoFileDirectory, 0x80040274u},
      {errors::kScalePictureFailed, 0x80040276u},
      {errors::kClosePreviewFailed, 0x80040277u},
      {errors::kInvalidPrinterOrientation, 0x80040278u},
      {errors::kNoTempDirectory, 0x8004027Au},
      {errors::kFontNotSupported, 0x8004027Bu},
      {errors::kUnknownError, 0x800402C8u},
  };
  // The constants are signed and negative; the cast compares their bits with the hex column.
  for (const auto& row : table) EXPECT_EQ(static_cast<std::uint32_t>(row.constant), row.number);
  // The same number as callers see it in a signed 32-bit value: 0x80040265 is 2147746405, and less
  // 4294967296 that is -2147220891.
  EXPECT_EQ(errors::kInvalidPropertyValue, -2147220891);
}

}  // namespace
}  // namespace folivex::qt
