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
#include "playback/play_state.h"
#include "playback/target.h"

namespace folivex {

// The window's part of showing a page, done for the player by whoever shows the page there
// (the preview session): the player itself plays onto its target and touches nothing else.
class PageFrame {
 public:
  // Runs one step of the page's steps: a failure is reported as the page's, and the play goes
  // on with the next step.
  using Step = std::function<void(const std::function<void()>&)>;

  // Before the page is opened: the window's controls that a user could act with while the page
  // is read are disabled. A failure here is the page's open failure.
  virtual void PageOpening() = 0;
  // The page is opened (or failed to open): the page boxes show its number, each part a step.
  virtual void PageNumbered(std::int32_t page, const Step& step) = 0;
  // The page has been read to its end: the controls are enabled again, each a step; step is
  // none after a page that could not be opened (it has been reported already).
  virtual void PageRead(const Step* step) = 0;

 protected:
  ~PageFrame() = default;
};

// The window the preview's picture is in, as far as a play sizes it; the preview session is it.
class PreviewWindow {
 public:
  // The window's picture.
  virtual PictureBox& Picture() = 0;
  // The window measures in twips: ScalePicture's first step.
  virtual void MeasureInTwips() = 0;
  // A page too large for the picture has lowered the zoom to zoom (LimitZoomToPicture): the
  // zoom list shows the zoom in force.
  virtual void ZoomLowered(float zoom) = 0;

 protected:
  ~PreviewWindow() = default;
};

class Player : public Part {
 public:
  Player(Core& core, Paper& paper, PageStore& store) : Part(core), paper(paper), store(store) {}

  // Plays page onto target, as ShowPage does: every record read through the reader of its
  // keyword, failures reported as the page's. frame, when given, does the window's part around
  // it (see PageFrame); a print run plays the pages between its first and its last without one.
  // True when the page was read to its end (or could not be opened): false for a page out of
  // range or in design mode.
  bool PlayPage(std::int32_t page, Target& target, PageFrame* frame);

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
    PlayState state;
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
  // Set<Keyword> reads the record of that keyword ("Text", "Line", "CurrentX", ...).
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
  // The "SectionNumber" record: the page's section, whose setup is applied when it is new.
  void SetEndSection(Target& target);
  // A new section's job and setup, or the printer's next sheet within a section.
  void StartSectionPage(Target& target);
  void ApplySectionSetup(Target& target);
  void SetStandardPaper(Target& target);
  void SetCustomPageWidth(Target& target);
  void SetCustomPageHeight(Target& target);
  void SetSectionMetrics(Target& target);

  // The window that the preview's picture is in; set by the preview session.
  PreviewWindow* previewWindow = nullptr;

  // The parts below this one.
  Paper& paper;
  PageStore& store;

 private:
  // A render's first steps (RenderSlice): false when its page cannot be opened.
  bool BeginRender(SlicedRender& render, Target& target);
  // Plays at most records records of a render; true at the end of its page.
  bool RenderRecords(SlicedRender& render, Target& target, std::size_t records);
  // The render's page file is still the one it opened.
  bool HoldsRenderFile(const SlicedRender& render) const;
  // The field read last (ReadValue), its room used again by every read.
  std::string field_;
};

}  // namespace folivex
