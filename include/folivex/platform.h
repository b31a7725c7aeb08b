// What the control needs from the platform it runs on. The control's own code depends only on
// these interfaces; the Qt realisation (folivex/qt/) implements them with real widgets, a QImage
// and a QPrinter, and the tests implement them with fakes that log every call.
//
// Members are named after the platform members the control uses. Any member may fail by throwing
// PlatformError; the control's procedures catch such failures where they say so.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "folivex/control_error.h"
#include "folivex/export.h"
#include "folivex/font.h"

namespace folivex {

// ---------------------------------------------------------------------------------------------
// Drawing surfaces

// How `Line` draws between its two points.
enum class LineKind {
  Line,       // a plain line
  Box,        // the outline of the rectangle ("B"), its inside filled by FillStyle/FillColor
  FilledBox,  // the rectangle filled with the line colour ("BF")
};

// The drawing model shared by the preview picture and the printer. Coordinates are in the
// surface's scale units (twips with ScaleMode 1, or the picture's user Scale); pen widths are in
// device pixels; colours are 32-bit values with red in the low byte, and a value with the top bit
// set is a system colour.
class FOLIVEX_EXPORT DrawingSurface {
 public:
  virtual ~DrawingSurface() = default;

  virtual std::int16_t ScaleMode() const = 0;
  virtual void setScaleMode(std::int16_t mode) = 0;

  virtual float CurrentX() const = 0;
  virtual void setCurrentX(float x) = 0;
  virtual float CurrentY() const = 0;
  virtual void setCurrentY(float y) = 0;

  virtual std::int32_t ForeColor() const = 0;
  virtual void setForeColor(std::int32_t color) = 0;
  virtual std::int16_t DrawWidth() const = 0;
  virtual void setDrawWidth(std::int16_t width) = 0;
  virtual std::int32_t DrawStyle() const = 0;
  virtual void setDrawStyle(std::int32_t style) = 0;
  virtual std::int32_t DrawMode() const = 0;
  virtual void setDrawMode(std::int32_t mode) = 0;
  virtual std::int32_t FillColor() const = 0;
  virtual void setFillColor(std::int32_t color) = 0;
  virtual std::int32_t FillStyle() const = 0;
  virtual void setFillStyle(std::int32_t style) = 0;

  virtual std::string FontName() const = 0;
  virtual void setFontName(const std::string& name) = 0;
  virtual float FontSize() const = 0;
  virtual void setFontSize(float points) = 0;
  virtual bool FontBold() const = 0;
  virtual void setFontBold(bool on) = 0;
  virtual bool FontItalic() const = 0;
  virtual void setFontItalic(bool on) = 0;
  virtual bool FontUnderline() const = 0;
  virtual void setFontUnderline(bool on) = 0;
  virtual bool FontStrikethru() const = 0;
  virtual void setFontStrikethru(bool on) = 0;
  virtual bool FontTransparent() const = 0;
  virtual void setFontTransparent(bool on) = 0;
  // Takes the whole font object: name, size and the four flags.
  virtual void setFont(const StdFont& font) = 0;

  // Draws the text with its top-left corner at the current position, then moves to the start of
  // the next line (x to the left edge, y down by the text height).
  virtual void Print(const std::string& text) = 0;
  virtual void Line(float x1, float y1, float x2, float y2, std::int32_t color, LineKind kind) = 0;
  // Angles in radians counter-clockwise from the positive x axis; aspect is vertical over
  // horizontal radius.
  virtual void Circle(float x, float y, float radius, std::int32_t color, float start, float end,
                      float aspect) = 0;
  virtual void PSet(float x, float y, std::int32_t color) = 0;
  virtual float TextWidth(const std::string& text) = 0;
  virtual float TextHeight(const std::string& text) = 0;
};

// A child control of the preview window. Geometry is in twips within its container.
class FOLIVEX_EXPORT ChildControl {
 public:
  virtual ~ChildControl() = default;

  virtual float Left() const = 0;
  virtual void setLeft(float twips) = 0;
  virtual float Top() const = 0;
  virtual void setTop(float twips) = 0;
  virtual float Width() const = 0;
  virtual void setWidth(float twips) = 0;
  virtual float Height() const = 0;
  virtual void setHeight(float twips) = 0;
  virtual bool Enabled() const = 0;
  virtual void setEnabled(bool on) = 0;
  // The text of a text box or combo box, the caption of a label, button or frame.
  virtual std::string Text() const = 0;
  virtual void setText(const std::string& text) = 0;
  virtual void Refresh() = 0;
  virtual void SetFocus() = 0;
  // Selects the whole text of a text box (SelStart 0, SelLength the text's length).
  virtual void SelectAll() = 0;
};

// The largest font size in points that every drawing surface takes.
inline constexpr float kLargestFontSize = 2048.0f;

// The largest preview picture, in device pixels: at most this many on a side and this many in
// all (256 MB at four bytes a pixel). A picture refuses a larger size (PlatformError 7, "Out of
// memory"); the control shows a page that would be larger at the largest zoom that fits.
inline constexpr int kLargestPictureSide = 16384;
inline constexpr long long kLargestPicturePixels = 64LL * 1024 * 1024;

// The preview picture: a drawing surface that keeps its drawing when covered.
class FOLIVEX_EXPORT PictureBox : public virtual DrawingSurface, public virtual ChildControl {
 public:
  // Clears the picture to its background colour and puts the position at the origin.
  virtual void Cls() = 0;
  // A user coordinate system from (x1, y1) at the top left to (x2, y2) at the bottom right.
  virtual void Scale(float x1, float y1, float x2, float y2) = 0;
  virtual std::int32_t BackColor() const = 0;
  virtual void setBackColor(std::int32_t color) = 0;
  // 0 default, 11 hourglass, 99 the picture's own mouse icon.
  virtual std::int16_t MousePointer() const = 0;
  virtual void setMousePointer(std::int16_t pointer) = 0;
  // Sets the picture's mouse icon to none.
  virtual void ClearMouseIcon() = 0;
};

// The system printer. Every member may fail, for example when the system has no printer.
class FOLIVEX_EXPORT Printer : public virtual DrawingSurface {
 public:
  // The sheet in twips; settable for a user-defined size.
  virtual float Width() const = 0;
  virtual void setWidth(float twips) = 0;
  virtual float Height() const = 0;
  virtual void setHeight(float twips) = 0;
  // The printable area in the current scale.
  virtual float ScaleWidth() const = 0;
  virtual float ScaleHeight() const = 0;
  // 1 portrait, 2 landscape; Width and Height follow.
  virtual std::int32_t Orientation() const = 0;
  virtual void setOrientation(std::int32_t orientation) = 0;
  virtual std::int16_t PaperSize() const = 0;
  virtual void setPaperSize(std::int16_t code) = 0;
  virtual std::int16_t PaperBin() const = 0;
  virtual void setPaperBin(std::int16_t bin) = 0;
  virtual std::int16_t PrintQuality() const = 0;
  virtual void setPrintQuality(std::int16_t quality) = 0;
  virtual std::int16_t ColorMode() const = 0;
  virtual void setColorMode(std::int16_t mode) = 0;
  virtual std::int16_t Copies() const = 0;
  virtual void setCopies(std::int16_t copies) = 0;
  virtual float TwipsPerPixelX() const = 0;
  virtual float TwipsPerPixelY() const = 0;
  // The printer's font names, numbered from 0.
  virtual std::int16_t FontCount() const = 0;
  virtual std::string Fonts(std::int16_t index) const = 0;
  // The next output goes on a new sheet.
  virtual void NewPage() = 0;
  // Ends the print job and hands it to the printing system.
  virtual void EndDoc() = 0;
  // Abandons the print job being drawn: nothing of it is handed to the printing system, and the
  // next drawing starts a new job. A printer that cannot abandon a job throws (PlatformError
  // 438); the control then ends the job with EndDoc instead, so that the next one starts clean.
  virtual void KillDoc() {
    throw PlatformError(438, "Object doesn't support this property or method");
  }
  // False by default: a point is drawn with the printer's own pen width. A printer that keeps
  // widths as on the screen answers true, and a point then gets the width it was recorded with
  // when that is wider.
  virtual bool PointsAsRecorded() const { return false; }
  // A print run of the control begins and ends: its pages are played onto the printer, each
  // section a job. A printer may report a job's failure once in a run and carry out the rest of
  // that job quietly. Nothing by default.
  virtual void PrintRunBegins() {}
  virtual void PrintRunEnds() {}
};

// The display.
class FOLIVEX_EXPORT Screen {
 public:
  virtual ~Screen() = default;
  virtual float TwipsPerPixelX() const = 0;
  virtual float TwipsPerPixelY() const = 0;
};

// ---------------------------------------------------------------------------------------------
// The control's window

enum class ControlId {
  Frame1,
  Frame2,
  Frame3,
  NextPage,
  Pages,
  Orient,
  First,
  Previous,
  Next1,
  Last,
  Preview,
  HScroll1,
  VScroll1,
  Command1_0,  // "Print Document"
  Command1_1,  // "Print Page"
  Command2,    // "Close"
  ZoomList,
  Label1,
};

class FOLIVEX_EXPORT ComboBox : public virtual ChildControl {
 public:
  virtual std::int32_t ListCount() const = 0;
  virtual std::string List(std::int32_t index) const = 0;
  // -1 when no entry is selected. Selecting from code raises the list's click as a user's
  // choice does.
  virtual std::int32_t ListIndex() const = 0;
  virtual void setListIndex(std::int32_t index) = 0;
};

class FOLIVEX_EXPORT ScrollBar : public virtual ChildControl {
 public:
  virtual std::int32_t Value() const = 0;
  virtual void setValue(std::int32_t value) = 0;
};

// The child controls of the control's window, and the control's own extent in twips.
class FOLIVEX_EXPORT Window {
 public:
  virtual ~Window() = default;
  virtual ChildControl& control(ControlId id) = 0;
  virtual PictureBox& Preview() = 0;
  virtual ComboBox& ZoomList() = 0;
  virtual ScrollBar& HScroll1() = 0;
  virtual ScrollBar& VScroll1() = 0;
  virtual float Width() const = 0;
  virtual float Height() const = 0;
  virtual void setScaleMode(std::int16_t mode) = 0;
};

// ---------------------------------------------------------------------------------------------
// The host

// A control of a modal form, in twips within the form.
struct FormControl {
  std::string kind;  // "label", "button"
  std::string name;
  int index = -1;  // element of a control array, -1 for none
  float left = 0, top = 0, width = 0, height = 0;
  std::string caption;
  bool centred = false;
  bool wordWrap = false;
};

struct FormDefinition {
  std::string name;
  std::string caption;
  float left = 0, top = 0, width = 0, height = 0;
  std::vector<FormControl> controls;
};

// A loaded form. Show() returns when the form has been closed; Unload() unloads it if it is
// still loaded.
class FOLIVEX_EXPORT ModalForm {
 public:
  virtual ~ModalForm() = default;
  virtual void Show() = 0;
  virtual void Unload() = 0;
};

// The component container and the run-time services it provides.
class FOLIVEX_EXPORT Host {
 public:
  virtual ~Host() = default;
  // True while the host runs, False while it is being designed.
  virtual bool UserMode() const = 0;
  // A persisted property has a new value.
  virtual void PropertyChanged(const std::string& name) = 0;
  // Announces PreviewError; the host's handler runs before this returns.
  virtual void RaisePreviewError() = 0;
  // A modal box with the text and one OK button.
  virtual void MsgBox(const std::string& text) = 0;
  virtual void Beep() = 0;
  // Processes the pending window events; may wait until at least one event arrives.
  virtual void DoEvents() = 0;
  // Processes the events already pending and returns without waiting for another one. The
  // preview's last pass uses it: after "Close" nothing may be on its way, and a wait would keep
  // EndDocument from returning until some unrelated event came. A host whose DoEvents never
  // waits need not override it.
  virtual void DoPendingEvents() { DoEvents(); }
  // Unloads the host window that contains the control.
  virtual void UnloadParent() = 0;
  virtual std::unique_ptr<ModalForm> LoadForm(const FormDefinition& form) = 0;
  // A new standard font object carrying the platform's default font.
  virtual std::shared_ptr<StdFont> NewFont() = 0;
  // True while the host holds its user's input back for a while (a print run's progress dialog
  // that lets nothing else answer the user): a modal preview could not be answered then, and
  // EndDocument refuses to start one. A host that never holds input back need not override it.
  virtual bool UserInputHeld() const { return false; }
};

// ---------------------------------------------------------------------------------------------
// Persistence

// A value held by a property bag: nothing, a boolean, a whole number, a number or a text.
using PropertyValue = std::variant<std::monostate, bool, std::int32_t, double, std::string>;

class FOLIVEX_EXPORT PropertyBag {
 public:
  virtual ~PropertyBag() = default;
  // The stored value, or defaultValue when none is stored under the name.
  virtual PropertyValue ReadProperty(const std::string& name,
                                     const PropertyValue& defaultValue) = 0;
  virtual void WriteProperty(const std::string& name, const PropertyValue& value,
                             const PropertyValue& defaultValue) = 0;
};

// Everything the control is built on.
struct Platform {
  Host& host;
  Window& window;
  Printer& printer;
  Screen& screen;
};

}  // namespace folivex
