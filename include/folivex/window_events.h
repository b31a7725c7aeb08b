// folivex::WindowEvents: what happens in the preview window, as its realisation tells the control.
//
// The realisation of the window (the Qt widget, or a host's own) owns the child controls the
// Window interface hands out; when the user acts on one of them it calls the member named after
// what happened, and the control does the rest (pages, zoom, scrolling, printing, closing). The
// form name of the handler each member runs is given beside it. No member lets a failure escape
// into the realisation's event dispatch: what fails is reported through PreviewError or dropped,
// as the handler's own rules say.
//
// A control's WindowEvents is PreviewPrint::windowEvents(); it lives as long as the control.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "folivex/export.h"

namespace folivex {

class Control;
class PictureBox;
class PreviewPrint;

// A text record met while a page is rendered: the text, its position in twips on the page and
// the font it is drawn in.
struct RenderedText {
  std::string text;
  float x = 0;
  float y = 0;
  std::string fontName;
  float fontSize = 0;
  bool bold = false;
  bool italic = false;
};

// What the preview and its print runs tell the realisation of the window as they happen, for a
// realisation that passes it on (the Qt widget's signals, a progress dialog). Every member is
// called on the thread that runs the control, in the middle of the operation it tells of; none
// may throw. The defaults do nothing and let a print run go on. A listener may call the control
// (EndDocument is refused while the preview or a print run is in progress) and may destroy it,
// with the window that holds it: the preview or run then ends as "Close" ends the preview, the
// job being drawn is abandoned, and no further listener is told.
class FOLIVEX_EXPORT PreviewListener {
 public:
  virtual ~PreviewListener() = default;

  // EndDocument's preview loop has begun; no page has been shown yet.
  virtual void previewStarted() {}
  // A page has been played onto the preview picture (a new page, the same page at another zoom,
  // the page shown again after printing). lastPage is the number of pages of the document.
  virtual void pageShown(std::int32_t /*page*/, std::int32_t /*lastPage*/) {}
  // The preview has been closed and its store deleted; the control is about to ask for its
  // window to be unloaded.
  virtual void previewClosed() {}

  // A print run begins: "Print Document", "Print Page", a run of a page range, or EndDocument
  // printing straight to the printer. pages is the number of pages the run plays.
  virtual void printingStarted(std::int32_t /*pages*/) {}
  // The run is about to play its page-th page (1 to pages). Returning false cancels the run
  // here, at this page boundary: no further page is played, the print job being drawn is
  // abandoned (nothing of it is handed on), and nothing is reported as an error.
  virtual bool printingPage(std::int32_t /*page*/, std::int32_t /*pages*/) { return true; }
  // The run's page-th page has been played onto the printer.
  virtual void pagePrinted(std::int32_t /*page*/, std::int32_t /*pages*/) {}
  // The run has ended: ok is false when it was cancelled or reported a failure.
  virtual void printingFinished(bool /*ok*/) {}
};

// A page being drawn a slice at a time (WindowEvents::beginRender). Dropping it before it is
// over closes what it holds open, as long as its control lives.
class FOLIVEX_EXPORT PageRender {
 public:
  ~PageRender();
  PageRender(const PageRender&) = delete;
  PageRender& operator=(const PageRender&) = delete;

  std::int32_t page() const;
  bool over() const;
  // Over, and the page drawn (renderPage's true).
  bool drawn() const;

 private:
  friend class WindowEvents;
  struct Impl;
  explicit PageRender(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

class FOLIVEX_EXPORT WindowEvents {
 public:
  WindowEvents(const WindowEvents&) = delete;
  WindowEvents& operator=(const WindowEvents&) = delete;

  // --- the page buttons --------------------------------------------------------------------
  void firstPageClicked();     // First_Click
  void previousPageClicked();  // Previous_Click
  void nextPageClicked();      // Next1_Click
  void lastPageClicked();      // Last_Click

  // --- the page box (NextPage) ---------------------------------------------------------------
  void pageBoxGotFocus();  // NextPage_GotFocus: selects the box's text
  // NextPage_KeyPress, with the key's character code (13 for Return or Enter, 9 for Tab).
  // Returns true when the key is consumed and must not reach the box.
  bool pageBoxKeyPressed(int keyAscii);
  // NextPage_LostFocus: leaving the box commits the page typed in it.
  void pageBoxLostFocus();

  // --- the buttons of the frame on the right -------------------------------------------------
  void printDocumentClicked();  // Command1_Click(0): "Print Document"
  void printPageClicked();      // Command1_Click(1): "Print Page"
  void closeClicked();          // Command2_Click: "Close" ends the preview
  // "Print Document" for the pages first to last of the document only (a choice the realisation
  // offers before printing): the run's first page begins with its section's page setup, and the
  // pages are printed as "Print Document" prints them, each section its own print job.
  void printPagesClicked(std::int32_t first, std::int32_t last);

  // --- the picture and its scroll bars -------------------------------------------------------
  void horizontalScrollChanged();  // HScroll1_Change, after the bar's value changed
  void verticalScrollChanged();    // VScroll1_Change, after the bar's value changed
  void pictureClicked();           // Preview_Click: steps to the next zoom

  // --- the zoom list -------------------------------------------------------------------------
  // ZoomList_Click: an entry chosen from the list (the selected one again included), by the
  // user or by selecting it from code.
  void zoomChosen();
  // ZoomList_Change: a zoom typed into the list's text. A percentage is taken only from
  // kLeastTypedZoom to kGreatestTypedZoom; the list's own entries run from 25 to 200.
  void zoomTyped();
  static constexpr int kLeastTypedZoom = 10;
  static constexpr int kGreatestTypedZoom = 400;

  // Resize: the window's extent changed; its children are laid out again.
  void windowResized();

  // --- beyond the window's own controls ------------------------------------------------------
  // A page chosen by number (a thumbnail, a search hit, a key): the same move as the page
  // buttons make; a number that is not one of the document's pages does nothing.
  void pageChosen(std::int32_t page);
  // The picture's device changed (another screen, another pixel ratio): the page shown is
  // played again onto it, as choosing the zoom in force again would.
  void pictureDeviceChanged();

  // --- what the window shows -----------------------------------------------------------------
  // True while EndDocument's preview loop runs, until the preview is closed; false while
  // "Print Document" prints the whole document from the preview.
  bool previewActive() const;
  // The page shown (Page) and the number of pages (LastPage) of the document being previewed.
  std::int32_t page() const;
  std::int32_t lastPage() const;
  // The zoom in force: 1 is 100%.
  float zoom() const;
  // The sides of the page shown, in twips (PageWidth, PageHeight).
  float pageWidth() const;
  float pageHeight() const;

  // --- listeners ------------------------------------------------------------------------------
  // Adds a listener (not owned; it must stay alive until it is removed or the control is gone).
  void addListener(PreviewListener* listener);
  void removeListener(PreviewListener* listener);

  // --- pages drawn somewhere else ------------------------------------------------------------
  // Draws page (1 to lastPage()) onto picture at zoom, exactly as showing that page next on the
  // preview would draw it, and changes nothing in the control, its window, its printer or its
  // files; nothing is reported. The picture is sized, scaled and cleared for the page as the
  // preview is. onText, when given, hears every text of the page. False when the page could not
  // be drawn (no such page, design mode, a render already running).
  bool renderPage(std::int32_t page, PictureBox& picture, float zoom,
                  const std::function<void(const RenderedText&)>& onText = {});
  // The texts of page, each with its position and font as renderPage would hear them, read
  // without drawing anything: the page's records are read and applied as a render applies
  // them. False when the page could not be read (as for renderPage).
  bool pageTexts(std::int32_t page, const std::function<void(const RenderedText&)>& onText);
  // The texts of page as they were recorded, in their order, read from the document's text
  // index without reading the page file: no positions, no fonts, and a text whose record cannot
  // be played is there all the same. False when there is no index to read (a search then reads
  // the pages with pageTexts).
  bool recordedTexts(std::int32_t page, const std::function<void(std::string_view)>& onText);
  // The same drawing as renderPage's, a slice of records at a time, so that the caller returns
  // to its event loop in between (pages drawn ahead, thumbnails): beginRender plays nothing yet,
  // each renderSlice plays at most records more records and is true once the render is over
  // (PageRender::drawn() then gives renderPage's result). Between two slices the control, its
  // window and its files are as if no render had begun; the render draws from where the control
  // stood when it began. A render whose document has gone meanwhile is over, not drawn. The
  // picture must stay alive and untouched by others until the render is over or dropped.
  std::unique_ptr<PageRender> beginRender(std::int32_t page, PictureBox& picture, float zoom);
  bool renderSlice(PageRender& render, std::size_t records);

 private:
  friend class PreviewPrint;
  explicit WindowEvents(Control& control) : control_(control) {}

  Control& control_;
};

}  // namespace folivex
