// The control behind the public PreviewPrint facade: the state record, the platform it runs on,
// the open files, and the procedures of every subsystem. Each subsystem defines its procedures
// in its own folder (src/pagefiles, src/playback, src/drawing, src/printing, src/window), one
// file per concern. Procedures handle their own failures as the control's error rules say; only
// the errors raised to the host (ControlError) leave a public member.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "core/error_table.h"
#include "core/state.h"
#include "folivex/control_error.h"
#include "folivex/platform.h"
#include "pagefiles/file_table.h"

namespace folivex {

// A value of any type that converts to a number (the optional arguments of PreviewCircle).
using AnyValue = std::variant<double, std::string>;

class Control {
 public:
  explicit Control(const Platform& platform);
  ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  State s;
  Host& host;
  Window& window;
  Printer& printer;
  Screen& screen;
  pagefiles::FileTable files;

  PictureBox& Preview() { return window.Preview(); }

  // ------------------------------------------------------------------------------------------
  // Core: lifecycle, errors, persistence (src/core)

  void Initialize();
  void Terminate();
  void InitProperties();
  void ReadProperties(PropertyBag& bag);
  void WriteProperties(PropertyBag& bag);

  std::int32_t CurrentPage() const { return s.Page; }
  std::int32_t Page() const { return s.Page; }
  std::int32_t LastPage() const { return s.LastPage; }
  std::int32_t ErrorNumber() const;
  std::string ErrorSource() const;
  std::string ErrorDescription() const;

  // The host's ambient UserMode; a failing question counts as design mode.
  bool UserMode() const;
  // Tells the host that a persisted property changed. May throw; the setters decide.
  void Notify(const std::string& propertyName);
  // Report: the three error properties, each with its change notification (a failing
  // notification is ignored), then PreviewError.
  void Report(std::int32_t number, std::string_view description, std::string_view source);
  // The first half of a report only: the three properties and notifications, no event.
  void Store(std::int32_t number, std::string_view description, std::string_view source);
  // PreviewError: the handlers registered on the control, then the host's own event.
  void RaisePreviewError();
  // Ends the current host call with this error.
  [[noreturn]] void Raise(std::int32_t number, std::string_view source,
                          std::string_view description) const;
  // Raises a property's rejection: its number and source, and the description made of
  // "Value not allowed for this property" (or "Property does not exist" for copies), the
  // property's middle text and the rejected value as plain text.
  [[noreturn]] void Reject(const errors::Rejection& rejection, std::string_view value) const;
  // Raises a failed drawing or measuring method: 0x800402C8, "Unknown error occurred" and the
  // method's name.
  [[noreturn]] void RaiseMethodFailure(const errors::MethodFailure& failure) const;
  // A message box with one OK button; a failing box is ignored.
  void MsgBox(const std::string& text);

  // The control's font object, created through the host when there is none.
  StdFont& FontObject();
  // Copies the six font members into the font object (name, size, bold, italic, underline,
  // strikethrough), creating it when there is none.
  void CopyFontMembersToObject();

  int addPreviewErrorHandler(std::function<void()> handler);
  void removePreviewErrorHandler(int id);

  // ------------------------------------------------------------------------------------------
  // Page store and pages (src/pagefiles)

  void WriteStructured(const std::string& keyword, const std::string& value);
  void SetPreview();
  std::string GetTempDirectoryName();
  void DoOpenStorage(const std::string& path);
  void DoOpenStream(const std::string& name);
  void Nuke(const std::string& path);
  void ClosePreview();

  void NewPage();
  void NewSection();
  void EndDocument();
  void WritePageAttributes();
  void WriteSectionAttributes();
  void PreviewLoop();

  // ------------------------------------------------------------------------------------------
  // Playback (src/playback)

  void ShowPage(std::int32_t page);
  void DrawNonPrintableArea();
  // Reads the value field of the record being played.
  std::string ReadValue();
  // The "NonPrintableArea" record: consumes its value and, on the preview, draws the margins.
  // Lets every failure through to ShowPage, the end of the file included.
  void PlayNonPrintableArea();

  void SetText();
  void SetLine();
  void SetCircle();
  void SetPSet();
  void SetCurrentX();
  void SetCurrentY();
  void SetDrawMode();
  void SetDrawWidth();
  void SetDrawStyle();
  void SetFillStyle();
  void SetFillColor();
  void SetForeColor();
  void SetOutput();
  std::string FindSimilarFont(const std::string& name);
  void SetFont();
  void SetFontSize();
  void SetFontBold();
  void SetFontItalic();
  void SetFontUnderline();
  void SetFontStrikethru();
  void SetFontTransparent();
  void SetPaperBin();
  void SetPaperSize();
  void SetPageHeight();
  void SetPageWidth();
  void SetOrientation();
  void SetPrintQuality();
  void SetColorMode();
  void SetBackColor();
  void SetCopies();

  // ------------------------------------------------------------------------------------------
  // Drawing interface (src/drawing)

  // ------------------------------------------------------------------------------------------
  // Printer and page setup (src/printing)

  // Paper sizes and printer metrics
  void SetPaperDimensions(std::int32_t code);
  void SetPaperMetrics();
  void SetPrinterOffsets();
  void SetScreenOrientation();
  void SetPrinterOrientation();
  // The paper label: the caption of Orient from PageWidth and PageHeight.
  void SetPaperLabel();

  // Printing
  void PrintStartDocument();
  void PrintDocument();
  void Command1_Click(std::int16_t index);

  // Section transitions
  void SetEndSection();
  void StartSectionPage();
  void ApplySectionSetup();
  void SetStandardPaper();
  void SetCustomPageWidth();
  void SetCustomPageHeight();
  void SetSectionMetrics();

  // ------------------------------------------------------------------------------------------
  // Preview window (src/window)

  // The layout of the window (the resize event and the public Resize).
  void Resize();
  void ScalePicture();
  void ShowAboutBox();

 private:
  std::map<int, std::function<void()>> errorHandlers_;
  int nextHandlerId_ = 1;
};

}  // namespace folivex
