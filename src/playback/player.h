// The player: plays a recorded page onto the preview picture or the printer, record by record
// through the reader of each keyword, applies a section's page setup when a page begins one,
// and sizes the picture for the page and the zoom. It also renders a page onto a picture of the
// caller's without changing anything else (RenderPage).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/core.h"
#include "pagefiles/page_store.h"
#include "paper/paper.h"

namespace folivex {

class Player : public Part {
 public:
  Player(Core& core, Paper& paper, PageStore& store) : Part(core), paper(paper), store(store) {}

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
  // at all). The page image is the same as ShowPage's as long as the printer's offsets do not
  // change from one section to another (the Qt printer keeps quarter-inch margins on every
  // paper).
  bool RenderPage(std::int32_t page, const RenderTarget& target);
  // The render running, if any (see RenderPage).
  const RenderTarget* render = nullptr;
  // The picture a play draws on: the render's while a render runs, the window's otherwise.
  PictureBox& Picture() { return render ? *render->picture : window.Preview(); }

  // True while PrintDocument plays a page that another page follows. Nothing is processed
  // between two pages of a print run, so nobody could see or click the window in between: its
  // controls stay disabled from one page to the next and the page boxes are written for the
  // last page only, which then leaves the window as the pages one by one would have.
  bool printRunGoesOn = false;
  // Enables the controls that playing a page disables, as the end of a page shown does.
  void EnablePlayingControls();

  // Prepares the printer's metrics and the picture for the document's first page.
  void PrintStartDocument();
  // Sizes and scales the picture for the page and the zoom.
  void ScalePicture();
  // The largest zoom up to zoom at which the current page fits the picture's pixel budget
  // (kLargestPictureSide, kLargestPicturePixels): zoom itself when it fits.
  float FittingZoom(float zoom);
  // Lowers Zoom to FittingZoom when the page would not fit, and shows it in the zoom list.
  void LimitZoomToPicture();

  // --- Readers of the page records (one per keyword of the record catalogue) -----------------
  // Reads the value field of the record being played.
  std::string ReadValue();
  void DrawNonPrintableArea();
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

  // --- Section transitions (src/playback/section_records.cpp) --------------------------------
  void SetEndSection();
  void StartSectionPage();
  void ApplySectionSetup();
  void SetStandardPaper();
  void SetCustomPageWidth();
  void SetCustomPageHeight();
  void SetSectionMetrics();

  // The parts below this one.
  Paper& paper;
  PageStore& store;
};

}  // namespace folivex
