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
#include <vector>

#include "core/error_table.h"
#include "core/state.h"
#include "folivex/any_value.h"
#include "folivex/control_error.h"
#include "folivex/platform.h"
#include "folivex/window_events.h"
#include "pagefiles/directory_handle.h"
#include "pagefiles/file_table.h"
#include "pagefiles/store_handles.h"

namespace folivex {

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

  // The preview picture, or the surface a render draws on while a render runs.
  PictureBox& Preview() { return render ? *render->picture : window.Preview(); }

  // ------------------------------------------------------------------------------------------
  // Core: lifecycle, errors, persistence (src/core)

  void Initialize();
  // The control is being destroyed: a preview still running is closed as "Close" closes it
  // (the store is deleted), and a preview loop further up the stack returns at once.
  void Destroying();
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
  // The system's temporary path with its closing "/", or the empty text (reported).
  std::string GetTempDirectoryName();
  // Makes the document's store under the temporary path: a fresh private directory (mode
  // 0700) holding the directory "PreviewTempDirectory$$", which becomes TempDirectory.
  void DoOpenStorage(const std::string& temporaryPath);
  void DoOpenStream(const std::string& name);
  void Nuke(const std::string& path);
  void ClosePreview();

  void NewPage();
  void NewSection();
  void EndDocument();
  void WritePageAttributes();
  void WriteSectionAttributes();
  void PreviewLoop();

  // --- Page store handles (recording) --------------------------------------------------------
  // The directories of the document's store, held open from the moment they are made: page
  // files are created and read relative to them, and the store is deleted through them, never
  // through a path that could have been replaced.
  pagefiles::StoreHandles store;
  // Set when the document's store could not be made: that is reported once, and the document's
  // records are then dropped without a report each, until the document ends.
  bool storeFailed = false;
  // The value text of the "PageWidth" record among the section records at the head of the
  // current section's first page, while that page has had no drawing; empty otherwise. A width
  // set in that time is the section's width: it replaces the value of that record, which would
  // otherwise ask playback for the width in force when the section began.
  std::string sectionWidthText;
  // Set once a page smaller than one point has been reported for the document.
  bool tinySheetReported = false;
  // Deletes the document's own store through its handles (Nuke of TempDirectory). A store of
  // more than a few hundred page files is detached first and deleted on a worker thread.
  void NukeStore();
  // Closes the page file being written, if one is open. Its buffered records reach the disk
  // here; when they cannot, the loss is reported for that page, and nothing else is stopped.
  void CloseWrittenPage();
  // NewPage's steps after its run-mode test: count the page, open its file, and write the
  // section or page records that begin it.
  void OpenNextPage();
  // --------------------------------------------------------------------------------------------

  // ------------------------------------------------------------------------------------------
  // Playback (src/playback)

  void ShowPage(std::int32_t page);

  // A page played onto a surface of the caller's instead of the window: the picture of a render
  // (a page image made ahead of time, a thumbnail, a page searched for text).
  struct RenderTarget {
    PictureBox* picture = nullptr;  // sized, scaled and cleared for the page, as the preview is
    float zoom = 1;
    // Called for every text record played, with the text, its position in twips on the page
    // and the font it is drawn in.
    std::function<void(const std::string& text, float x, float y, const std::string& font,
                       float size, bool bold, bool italic)>
        onText;
  };
  // Plays page (1 to LastPage) of the recorded document onto target.picture at target.zoom,
  // from the page's own records and its section's setup, exactly as a ShowPage of that page
  // would draw it on the preview from where the control stands now (a position or a font that
  // a page takes over from the page played before it comes from there), and changes nothing
  // else: the control's state, the window, the printer, the font object and the files being
  // written are as they were, and nothing is reported (false when the page could not be played
  // at all). The page image is the same as ShowPage's as long
  // as the printer's offsets do not change from one section to another (the Qt printer keeps
  // quarter-inch margins on every paper).
  bool RenderPage(std::int32_t page, const RenderTarget& target);
  // The render running, if any (see RenderPage).
  const RenderTarget* render = nullptr;
  // True while PrintDocument plays a page that another page follows. Nothing is processed
  // between two pages of a print run, so nobody could see or click the window in between: its
  // controls stay disabled from one page to the next and the page boxes are written for the
  // last page only, which then leaves the window as the pages one by one would have.
  bool printRunGoesOn = false;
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

  // Drawing methods: each records one drawing record on the current page (nothing in design
  // mode). A failure other than a failed write raises 0x800402C8 to the caller.
  void PreviewLine(float X1, float Y1, float X2, float Y2,
                   std::optional<std::int32_t> pColor = std::nullopt,
                   std::optional<std::string> BF = std::nullopt);
  void PreviewText(const std::string& text, bool nl);
  void PreviewPSet(float X, float Y, std::int16_t dw,
                   std::optional<std::int32_t> color = std::nullopt);
  void PreviewCircle(float X, float Y, float radius,
                     std::optional<std::int32_t> arccolor = std::nullopt,
                     std::optional<AnyValue> arcstart = std::nullopt,
                     std::optional<AnyValue> arcend = std::nullopt,
                     std::optional<AnyValue> aspect = std::nullopt);
  // Measuring, on the surface Output selects, in its font of the moment. Records nothing.
  float PreviewTextHeight(const std::string& text);
  float PreviewTextWidth(const std::string& text);
  // The output device's pixel size; the last answer when the device cannot be asked.
  float TwipsPerPixelX();
  float TwipsPerPixelY();

  // Pen, fill, colour and position. Every accepted write records (run mode) and notifies.
  float CurrentX() const { return s.CurrentX; }
  void setCurrentX(float value);
  float CurrentY() const { return s.CurrentY; }
  void setCurrentY(float value);
  std::int32_t drawMode() const { return s.drawMode; }
  void setDrawMode(std::int32_t value);
  std::int32_t DrawStyle() const { return s.DrawStyle; }
  void setDrawStyle(std::int32_t value);
  std::int16_t DrawWidth() const { return s.DrawWidth; }
  void setDrawWidth(std::int16_t value);
  std::int32_t FillStyle() const { return s.FillStyle; }
  void setFillStyle(std::int32_t value);
  std::int32_t fillColor() const { return s.fillColor; }
  void setFillColor(std::int32_t value);
  std::int32_t ForeColor() const { return s.ForeColor; }
  void setForeColor(std::int32_t value);
  std::int32_t BackColor() const { return s.BackColor; }
  void setBackColor(std::int32_t value);

  // Font. Each setter also carries its value into the font object and into the surface that
  // Output selects at the moment of the write.
  // The font object itself (created when there is none), not a copy; empty when it cannot be
  // created.
  std::shared_ptr<StdFont> font();
  void setFont(std::shared_ptr<StdFont> value);
  std::string FontName() const { return s.FontName; }
  void setFontName(const std::string& value);
  float FontSize() const { return s.FontSize; }
  void setFontSize(float value);
  bool FontBold() const { return s.FontBold; }
  void setFontBold(bool value);
  bool FontItalic() const { return s.FontItalic; }
  void setFontItalic(bool value);
  bool FontStrikethru() const { return s.FontStrikethru; }
  void setFontStrikethru(bool value);
  bool FontTransparent() const { return s.FontTransparent; }
  void setFontTransparent(bool value);
  bool FontUnderline() const { return s.FontUnderline; }
  void setFontUnderline(bool value);
  // The surface Output selects: the preview picture (1), the printer (2), or none.
  DrawingSurface* OutputSurface();

  // ------------------------------------------------------------------------------------------
  // Printer and page setup (src/printing)

  // Page setup properties.
  std::int32_t Output() const { return s.Output; }
  void setOutput(std::int32_t value);
  std::int32_t Orientation() const { return s.Orientation; }
  void setOrientation(std::int32_t value);
  std::int32_t PaperBin() const { return s.PaperBin; }
  void setPaperBin(std::int32_t value);
  std::int32_t PaperSize() const { return s.PaperSize; }
  void setPaperSize(std::int32_t value);
  float PageHeight() const { return s.PageHeight; }
  void setPageHeight(float value);
  float PageWidth() const { return s.PageWidth; }
  void setPageWidth(float value);
  std::int32_t PrintQuality() const { return s.PrintQuality; }
  void setPrintQuality(std::int32_t value);
  std::int32_t ColorMode() const { return s.ColorMode; }
  void setColorMode(std::int32_t value);
  std::int16_t copies() const { return s.copies; }
  void setCopies(std::int16_t value);
  // The current section's row of SectionSetup, or none before the section's first page.
  SectionRow* CurrentSectionRow();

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
  // The page range of the next PrintDocument (printPagesClicked): 0 for the whole document.
  std::int32_t printFirst = 0;
  std::int32_t printLast = 0;
  // Abandons the print job being drawn (a cancelled run): KillDoc, or EndDoc when the printer
  // cannot abandon it.
  void AbandonPrintJob();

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

  // The layout of the window (the resize event and the public Resize). Failures are reported
  // step by step and never leave it.
  void Resize();
  void ScalePicture();
  // The largest zoom up to zoom at which the current page fits the picture's pixel budget
  // (kLargestPictureSide, kLargestPicturePixels): zoom itself when it fits.
  float FittingZoom(float zoom);
  // Lowers Zoom to FittingZoom when the page would not fit, and shows it in the zoom list.
  void LimitZoomToPicture();
  void ShowAboutBox();

  // Event handlers of the window. The realisation of the window calls them; none of them lets
  // a platform failure escape into its event dispatch.
  void First_Click();
  void Previous_Click();
  void Next1_Click();
  void Last_Click();
  void NextPage_GotFocus();
  // Returns true when the key is consumed (it must not reach the box).
  bool NextPage_KeyPress(int keyAscii);
  void NextPage_LostFocus();
  // Every key is consumed: the page counter cannot be edited.
  bool Pages_KeyPress(int keyAscii);
  void HScroll1_Change();
  void VScroll1_Change();
  void ZoomList_Click();
  void ZoomList_Change();
  void Preview_Click();
  void Command2_Click();
  // Enables the controls that playing a page disables, as the end of a page shown does.
  void EnablePlayingControls();

  // ------------------------------------------------------------------------------------------
  // Listeners of the preview and its print runs (src/window/listeners.cpp); see
  // folivex/window_events.h. Tell* never throws.
  std::vector<PreviewListener*> listeners;
  // Counts the failures stored (Store), so that a print run can tell whether it reported one.
  std::uint64_t reportsMade = 0;
  void TellPreviewStarted();
  void TellPageShown(std::int32_t page);
  void TellPreviewClosed();
  void TellPrintingStarted(std::int32_t pages);
  // False when a listener cancels the run at this page boundary.
  bool TellPrintingPage(std::int32_t page, std::int32_t pages);
  void TellPagePrinted(std::int32_t page, std::int32_t pages);
  void TellPrintingFinished(bool ok);

  // Shows the page typed in NextPage when it is one of the document's pages.
  void GoToPage();
  // Applies the zoom list's choice (or a typed percentage) and replays the page.
  void ZoomPreview();

  // A page chosen by number from outside the page buttons (a thumbnail, a search hit): moves
  // there as the page buttons do, when it is one of the document's pages.
  void ChoosePage(std::int32_t page);
  // The zoom list's entry "100%" (entries 0 to 7: 25% to 200% in steps of 25).
  static constexpr std::int32_t kFullSizeZoomEntry = 3;

 private:
  // Cleared when the control is destroyed; the preview loop holds a copy, so that it can tell
  // after the host's event processing whether the control still exists.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::map<int, std::function<void()>> errorHandlers_;
  int nextHandlerId_ = 1;
};

}  // namespace folivex
