// folivex::PreviewPrint: the print-preview control.
//
// A host places the control in one of its windows, records a document through drawing calls and
// property writes, divides it into pages and sections, and ends it with EndDocument: a modal
// preview, or straight printing with every section its own print job. Nothing is drawn while the
// document is recorded; every call becomes a record in a page file of a private temporary store.
//
// Lifecycle: construction runs Initialize; the host then calls InitProperties() (a new control)
// or ReadProperties(bag) (a control loaded with its form); destruction runs Terminate.
//
// Errors: a rejected property value or a failed drawing call throws folivex::ControlError to the
// caller. A failure inside the control's own work is stored in ErrorNumber, ErrorSource and
// ErrorDescription and announced through the PreviewError handlers; the call returns normally.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "folivex/any_value.h"
#include "folivex/constants.h"
#include "folivex/control_error.h"
#include "folivex/export.h"
#include "folivex/font.h"
#include "folivex/platform.h"
#include "folivex/window_events.h"

namespace folivex {

class Control;
struct ControlAccess;

class FOLIVEX_EXPORT PreviewPrint {
 public:
  // Creates the control on the platform's services and runs Initialize.
  explicit PreviewPrint(const Platform& platform);
  // Runs Terminate.
  ~PreviewPrint();
  PreviewPrint(const PreviewPrint&) = delete;
  PreviewPrint& operator=(const PreviewPrint&) = delete;

  // --- persistence ---------------------------------------------------------------------------
  void InitProperties();
  void ReadProperties(PropertyBag& bag);
  void WriteProperties(PropertyBag& bag);

  // --- page counters -------------------------------------------------------------------------
  std::int32_t CurrentPage() const;
  std::int32_t Page() const;
  std::int32_t LastPage() const;

  // --- errors --------------------------------------------------------------------------------
  // 0 and the empty text while the host is in design mode.
  std::int32_t ErrorNumber() const;
  std::string ErrorSource() const;
  std::string ErrorDescription() const;

  // PreviewError: the handler runs synchronously, in the middle of the operation that reported;
  // it may read the three error properties. Returns an id for removePreviewErrorHandler.
  int addPreviewErrorHandler(std::function<void()> handler);
  void removePreviewErrorHandler(int id);

  // --- recording -----------------------------------------------------------------------------
  // All positions and lengths in twips (1440 per inch), from the page's top left corner. In
  // design mode the recording calls do nothing. A failed drawing call throws ControlError
  // 0x800402C8; a failed write to the page file is reported through PreviewError instead.

  // Ends the current page and opens the next.
  void NewPage();
  // Ends the current section and page; the next page begins a section with its own page setup.
  void NewSection();

  // A line from (X1, Y1) to (X2, Y2); BF "B" an outlined box, "BF" a filled one. Without a
  // colour the line takes ForeColor. Moves the current position to (X2, Y2).
  void PreviewLine(float X1, float Y1, float X2, float Y2,
                   std::optional<std::int32_t> pColor = std::nullopt,
                   std::optional<std::string> BF = std::nullopt);
  // The text at the current position; nl ends the line (down by the text's height, x to 0).
  void PreviewText(const std::string& text, bool nl);
  // A point of dw pixels.
  void PreviewPSet(float X, float Y, std::int16_t dw,
                   std::optional<std::int32_t> color = std::nullopt);
  // A circle, arc or ellipse: angles in radians, aspect height over width. The angles and the
  // aspect may be numbers or texts that read as numbers. Moves the current position to (X, Y).
  void PreviewCircle(float X, float Y, float radius,
                     std::optional<std::int32_t> arccolor = std::nullopt,
                     std::optional<AnyValue> arcstart = std::nullopt,
                     std::optional<AnyValue> arcend = std::nullopt,
                     std::optional<AnyValue> aspect = std::nullopt);

  // The size of a text on the surface Output selects, in its font of the moment (0 for an
  // Output that selects none). Records nothing.
  float PreviewTextHeight(const std::string& text);
  float PreviewTextWidth(const std::string& text);
  // Twips per pixel of the output device; the last answer when it cannot be asked.
  float TwipsPerPixelX();
  float TwipsPerPixelY();

  // --- properties ----------------------------------------------------------------------------
  // A rejected value throws ControlError (0x80040265, 0x80040264 for copies) and changes
  // nothing. In run mode most writes are recorded on the current page; in design mode they
  // are only stored and announced to the host.

  float CurrentX() const;
  void setCurrentX(float value);
  float CurrentY() const;
  void setCurrentY(float value);
  std::int32_t drawMode() const;  // DrawModeConstants
  void setDrawMode(std::int32_t value);
  std::int32_t DrawStyle() const;  // DrawStyleConstants
  void setDrawStyle(std::int32_t value);
  std::int16_t DrawWidth() const;  // pixels, 1 and up
  void setDrawWidth(std::int16_t value);
  std::int32_t FillStyle() const;  // FillStyleConstants
  void setFillStyle(std::int32_t value);
  // Colours: RGB values 0 to 0xFFFFFF, red in the low byte.
  std::int32_t fillColor() const;
  void setFillColor(std::int32_t value);
  std::int32_t ForeColor() const;
  void setForeColor(std::int32_t value);
  // The background of the current section's pages; writing the same colour again does nothing.
  std::int32_t BackColor() const;
  void setBackColor(std::int32_t value);

  // The control's font object itself: the host may keep it and change it, but the font
  // properties and the page follow such changes only when the object is handed back here.
  std::shared_ptr<StdFont> font();
  void setFont(std::shared_ptr<StdFont> value);
  std::string FontName() const;
  void setFontName(const std::string& value);
  float FontSize() const;  // points, above 0
  void setFontSize(float value);
  bool FontBold() const;
  void setFontBold(bool value);
  bool FontItalic() const;
  void setFontItalic(bool value);
  bool FontStrikethru() const;
  void setFontStrikethru(bool value);
  bool FontTransparent() const;
  void setFontTransparent(bool value);
  bool FontUnderline() const;
  void setFontUnderline(bool value);

  std::int32_t Output() const;  // OutputConstants
  void setOutput(std::int32_t value);
  std::int32_t Orientation() const;  // OrientationConstants
  void setOrientation(std::int32_t value);
  std::int32_t PaperBin() const;  // BinConstants
  void setPaperBin(std::int32_t value);
  std::int32_t PaperSize() const;  // PaperSizes
  void setPaperSize(std::int32_t value);
  // A height or width of its own makes the paper user-defined (PaperSize 256).
  float PageHeight() const;
  void setPageHeight(float value);
  float PageWidth() const;
  void setPageWidth(float value);
  std::int32_t PrintQuality() const;  // PrintQualityConstants
  void setPrintQuality(std::int32_t value);
  std::int32_t ColorMode() const;  // PrintColorConstants
  void setColorMode(std::int32_t value);
  std::int16_t copies() const;  // 1 to 99
  void setCopies(std::int16_t value);

  // --- document end and window ---------------------------------------------------------------

  // Ends the document. With Output 1 it runs the modal preview and returns when the user has
  // closed it; otherwise it plays every page onto the printer, each section its own print job,
  // and returns when printing has ended. Does nothing in design mode; failures are reported
  // through PreviewError, never thrown. It cannot start while it is already going on: called
  // during this control's preview or one of its print runs (from a signal, a PreviewError
  // handler, a timer or a queued call), and, for a preview, while the host holds its user's
  // input back (a print run's progress dialog anywhere in a Qt application), it throws
  // ControlError errors::kShowOrPrintFailed and changes nothing.
  void EndDocument();
  // Lays the window out again for the control's current extent; the container's resize event
  // does the same. Failures are reported through PreviewError and never thrown.
  void Resize();
  // Shows the modal about box and returns when the user has closed it. Works in design mode
  // too; never fails.
  void ShowAboutBox();

  // What happens in the preview window, for its realisation (window_events.h).
  WindowEvents& windowEvents() { return windowEvents_; }

 private:
  friend struct ControlAccess;
  std::unique_ptr<Control> control_;
  WindowEvents windowEvents_;
};

}  // namespace folivex
