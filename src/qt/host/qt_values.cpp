/*
 * Lets Qt code work a PreviewPrint with QString, QColor and QFont by converting at the call and
 * handing the rest to the control's own members. Text crosses as UTF-8 std::string and colours go
 * through valueFromColor and colorFromValue. The functions keep no state, so whatever is set here
 * is read back from the control itself.
 */
#include "folivex/qt/qt_values.h"

#include "folivex/qt/colors.h"

namespace folivex::qt {

void PreviewText(PreviewPrint& control, const QString& text, bool nl) {
  control.PreviewText(text.toStdString(), nl);
}
float PreviewTextWidth(PreviewPrint& control, const QString& text) {
  return control.PreviewTextWidth(text.toStdString());
}
float PreviewTextHeight(PreviewPrint& control, const QString& text) {
  return control.PreviewTextHeight(text.toStdString());
}
void setFontName(PreviewPrint& control, const QString& name) {
  control.setFontName(name.toStdString());
}
QString fontName(const PreviewPrint& control) {
  return QString::fromStdString(control.FontName());
}
QString errorSource(const PreviewPrint& control) {
  return QString::fromStdString(control.ErrorSource());
}
QString errorDescription(const PreviewPrint& control) {
  return QString::fromStdString(control.ErrorDescription());
}

void setForeColor(PreviewPrint& control, const QColor& color) {
  control.setForeColor(valueFromColor(color));
}
QColor foreColor(const PreviewPrint& control) {
  return colorFromValue(control.ForeColor());
}
void setFillColor(PreviewPrint& control, const QColor& color) {
  control.setFillColor(valueFromColor(color));
}
QColor fillColor(const PreviewPrint& control) {
  return colorFromValue(control.fillColor());
}
void setBackColor(PreviewPrint& control, const QColor& color) {
  control.setBackColor(valueFromColor(color));
}
QColor backColor(const PreviewPrint& control) {
  return colorFromValue(control.BackColor());
}

void PreviewLine(PreviewPrint& control, float X1, float Y1, float X2, float Y2, const QColor& color,
                 const QString& BF) {
  // The control takes an absent BF as an empty optional, so a null and a zero-length QString both
  // arrive as no value, not as an empty string.
  std::optional<std::string> bf;
  if (!BF.isEmpty()) bf = BF.toStdString();
  control.PreviewLine(X1, Y1, X2, Y2, valueFromColor(color), bf);
}

void setFont(PreviewPrint& control, const QFont& font) {
  control.setFontName(font.family().toStdString());
  // A font sized in pixels reports a point size of -1. The control then keeps the size it had
  // while the family and styles still change.
  if (font.pointSizeF() > 0) control.setFontSize(static_cast<float>(font.pointSizeF()));
  control.setFontBold(font.bold());
  control.setFontItalic(font.italic());
  control.setFontUnderline(font.underline());
  control.setFontStrikethru(font.strikeOut());
}

// Rebuilt from the control's separate font properties at each call, so changing the returned QFont
// does nothing until it goes back through setFont.
QFont font(const PreviewPrint& control) {
  QFont f(QString::fromStdString(control.FontName()));
  // Qt accepts only point sizes above zero; otherwise the QFont keeps its default size.
  if (control.FontSize() > 0) f.setPointSizeF(control.FontSize());
  f.setBold(control.FontBold());
  f.setItalic(control.FontItalic());
  f.setUnderline(control.FontUnderline());
  f.setStrikeOut(control.FontStrikethru());
  return f;
}

}  // namespace folivex::qt
