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

#include <cstdint>
#include <functional>
#include <string>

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

class WindowEvents {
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

  // --- the picture and its scroll bars -------------------------------------------------------
  void horizontalScrollChanged();  // HScroll1_Change, after the bar's value changed
  void verticalScrollChanged();    // VScroll1_Change, after the bar's value changed
  void pictureClicked();           // Preview_Click: steps to the next zoom

  // --- the zoom list -------------------------------------------------------------------------
  // ZoomList_Click: an entry chosen from the list (the selected one again included), by the
  // user or by selecting it from code.
  void zoomChosen();
  // ZoomList_Change: a zoom typed into the list's text.
  void zoomTyped();

  // Resize: the window's extent changed; its children are laid out again.
  void windowResized();

  // --- what the window shows -----------------------------------------------------------------
  // True while EndDocument's preview loop runs, until the preview is closed; false while
  // "Print Document" prints the whole document from the preview.
  bool previewActive() const;
  // The page shown (Page) and the number of pages (LastPage) of the document being previewed.
  std::int32_t page() const;
  std::int32_t lastPage() const;
  // The zoom in force: 1 is 100%.
  float zoom() const;

  // --- pages drawn somewhere else ------------------------------------------------------------
  // Draws page (1 to lastPage()) onto picture at zoom, exactly as showing that page next on the
  // preview would draw it, and changes nothing in the control, its window, its printer or its
  // files; nothing is reported. The picture is sized, scaled and cleared for the page as the
  // preview is. onText, when given, hears every text of the page. False when the page could not
  // be drawn (no such page, design mode, a render already running).
  bool renderPage(std::int32_t page, PictureBox& picture, float zoom,
                  const std::function<void(const RenderedText&)>& onText = {});

 private:
  friend class PreviewPrint;
  explicit WindowEvents(Control& control) : control_(control) {}

  Control& control_;
};

}  // namespace folivex
