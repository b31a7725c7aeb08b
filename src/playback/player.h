// The player: plays a recorded page onto the preview picture or the printer, record by record
// through the reader of each keyword, applies a section's page setup when a page begins one,
// and sizes the picture for the page and the zoom. It also renders a page onto a picture of the
// caller's without changing anything else (RenderPage).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/core.h"
#include "pagefiles/page_store.h"
#include "paper/paper.h"
#include "playback/target.h"

namespace folivex {

class Player : public Part {
 public:
  Player(Core& core, Paper& paper, PageStore& store)
      : Part(core),
        paper(paper),
        store(store),
        preview_(*this),
        printing_(*this),
        nowhere_(*this) {}

  // Plays the page onto the target Output selects (OutputTarget), with the specified effects on
  // the window: its controls disabled while the page is read, the page boxes written, the
  // listeners told.
  void ShowPage(std::int32_t page);
  // The target Output selects: the preview (1), the printer (2), or none.
  Target& OutputTarget();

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
    // Only the texts are wanted: nothing is drawn, and the records are applied as a render
    // applies them, so the texts come with the same positions and fonts.
    bool textsOnly = false;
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

  // A render played a slice of records at a time (RenderSlice), so that its caller can return to
  // its event loop in between. Between two slices the control is as it was, and what the render
  // has reached waits here: its own state record (from where the control stood when the render
  // began), its font and its page file, open for reading.
  struct SlicedRender {
    RenderTarget target;
    std::int32_t page = 0;
    bool begun = false;
    bool over = false;
    bool played = false;  // once over: RenderPage's result
    State state;
    std::optional<StdFont> font;
    std::string file;  // the name the page file was opened with
    std::string keyword;
    int failedReads = 0;
  };
  // Plays the next records of render, at most records of them (the first slice opens the page
  // and sizes and clears the picture first): the pixels in the end are RenderPage's. True when
  // the render is over.
  bool RenderSlice(SlicedRender& render, std::size_t records);
  // Ends a render that is not over: its page file is closed.
  void DropRender(SlicedRender& render);

  // True while PrintDocument plays a page that another page follows. Nothing is processed
  // between two pages of a print run, so nobody could see or click the window in between: its
  // controls stay disabled from one page to the next and the page boxes are written for the
  // last page only, which then leaves the window as the pages one by one would have.
  bool printRunGoesOn = false;
  // Enables the controls that playing a page disables, as the end of a page shown does.
  void EnablePlayingControls();

  // Prepares the printer's metrics and the window's picture for the document's first page.
  void PrintStartDocument();
  // The same for a picture that a play draws on.
  void PrintStartDocument(PictureBox& picture);
  // Sizes and scales the window's picture for the page and the zoom.
  void ScalePicture();
  // The same for a picture that a play draws on. Outside a render, a page too large for the
  // picture's budget lowers the zoom first (LimitZoomToPicture).
  void ScalePicture(PictureBox& picture);
  // The largest zoom up to zoom at which the current page fits the picture's pixel budget
  // (kLargestPictureSide, kLargestPicturePixels): zoom itself when it fits.
  float FittingZoom(float zoom);
  // Lowers Zoom to FittingZoom when the page would not fit, and shows it in the zoom list.
  void LimitZoomToPicture();

  // --- Readers of the page records (one per keyword of the record catalogue) -----------------
  // Each reads its record's value and plays it onto the target.
  // Reads the value field of the record being played. The text stays until the next read.
  const std::string& ReadValue();
  // The "NonPrintableArea" record: consumes its value and, on the preview, draws the margins.
  // Lets every failure through to ShowPage, the end of the file included.
  void PlayNonPrintableArea(Target& target);
  void SetText(Target& target);
  void SetLine(Target& target);
  void SetCircle(Target& target);
  void SetPSet(Target& target);
  void SetCurrentX(Target& target);
  void SetCurrentY(Target& target);
  void SetDrawMode(Target& target);
  void SetDrawWidth(Target& target);
  void SetDrawStyle(Target& target);
  void SetFillStyle(Target& target);
  void SetFillColor(Target& target);
  void SetForeColor(Target& target);
  void SetOutput(Target& target);
  std::string FindSimilarFont(const std::string& name);
  void SetFont(Target& target);
  void SetFontSize(Target& target);
  void SetFontBold(Target& target);
  void SetFontItalic(Target& target);
  void SetFontUnderline(Target& target);
  void SetFontStrikethru(Target& target);
  void SetFontTransparent(Target& target);
  void SetPaperBin(Target& target);
  void SetPaperSize(Target& target);
  void SetPageHeight(Target& target);
  void SetPageWidth(Target& target);
  void SetOrientation(Target& target);
  void SetPrintQuality(Target& target);
  void SetColorMode(Target& target);
  void SetBackColor(Target& target);
  void SetCopies(Target& target);

  // --- Section transitions (src/playback/section_records.cpp) --------------------------------
  void SetEndSection(Target& target);
  void StartSectionPage(Target& target);
  void ApplySectionSetup(Target& target);
  void SetStandardPaper(Target& target);
  void SetCustomPageWidth(Target& target);
  void SetCustomPageHeight(Target& target);
  void SetSectionMetrics(Target& target);

  // The parts below this one.
  Paper& paper;
  PageStore& store;

 private:
  // Plays page onto target: ShowPage's steps, and a render's.
  void PlayOnto(std::int32_t page, Target& target);
  // A render's first steps (RenderSlice): false when its page cannot be opened.
  bool BeginRender(SlicedRender& render, Target& target);
  // Plays at most records records of a render; true at the end of its page.
  bool RenderRecords(SlicedRender& render, Target& target, std::size_t records);
  // The render's page file is still the one it opened.
  bool HoldsRenderFile(const SlicedRender& render) const;
  PictureTarget preview_;
  PrinterTarget printing_;
  NoTarget nowhere_;
  // The field read last (ReadValue), its room used again by every read.
  std::string field_;
};

}  // namespace folivex
