// The preview session: the modal preview loop, and the window's handlers while it runs
// (navigation, the page box, zoom, scrolling, the print and close buttons, the layout).
#pragma once

#include <cstdint>

#include "core/core.h"
#include "pagefiles/page_store.h"
#include "playback/player.h"
#include "printing/print_run.h"

namespace folivex {

class PreviewSession : public Part, public PageFrame, public PreviewWindow {
 public:
  PreviewSession(Core& core, PageStore& store, Player& player, PrintRun& printRun)
      : Part(core), store(store), player(player), printRun(printRun) {
    store.documentBegun = [this] { DocumentBegun(); };
    store.previewEnded = [this](const PageStore::Step& step) { PreviewEnded(step); };
    player.previewWindow = this;
  }
  PreviewSession(const PreviewSession&) = delete;
  PreviewSession& operator=(const PreviewSession&) = delete;

  // ShowPage: plays page onto the window's picture, with the window's part of it (PageFrame):
  // the controls disabled while the page is read, the page boxes written, the listeners told
  // once the page has been read to its end.
  void ShowPage(std::int32_t page);
  // The window's part of a page shown, whatever it is played onto (src/window/page_shown.cpp).
  void PageOpening() override;
  void PageNumbered(std::int32_t page, const Step& step) override;
  void PageRead(const Step* step) override;
  // The store's news: a document has begun (the zoom list selects "100%", that selection's
  // click skipped), the preview has ended (the picture's pointer back to the default).
  void DocumentBegun();
  // The window as a play sizes its picture (PreviewWindow).
  PictureBox& Picture() override { return window.Preview(); }
  void MeasureInTwips() override;
  void ZoomLowered(float zoom) override;
  void PreviewEnded(const PageStore::Step& step);

  // Shows the page asked for until the preview is closed, waiting in the host's event
  // processing; returns without touching the control once the control has been destroyed.
  void PreviewLoop();

  // The layout of the window (the resize event and the public Resize). Failures are reported
  // step by step and never leave it.
  void Resize();
  void ShowAboutBox();

  // Event handlers of the window. The realisation of the window calls them; none of them lets
  // a platform failure escape into its event dispatch.
  // The page buttons: the first, previous, next and last page.
  void First_Click();
  void Previous_Click();
  void Next1_Click();
  void Last_Click();
  // The page box (NextPage) gains the focus: its text is selected.
  void NextPage_GotFocus();
  // Returns true when the key is consumed (it must not reach the box).
  bool NextPage_KeyPress(int keyAscii);
  // The page box loses the focus: the page typed is shown; not a number, the box is emptied.
  void NextPage_LostFocus();
  // The horizontal and the vertical scroll bar moved.
  void HScroll1_Change();
  void VScroll1_Change();
  // A zoom chosen in the zoom list, and the list's text changed.
  void ZoomList_Click();
  void ZoomList_Change();
  // The picture clicked: the zoom list's next entry, after the last the first.
  void Preview_Click();
  // "Print Document" (0) and "Print Page" (1).
  void Command1_Click(std::int16_t index);
  // "Print Document" for the pages first to last only.
  void PrintPages(std::int32_t first, std::int32_t last);
  // "Close".
  void Command2_Click();

  // Shows the page typed in NextPage when it is one of the document's pages.
  void GoToPage();
  // Applies the zoom list's choice (or a typed percentage) and replays the page.
  void ZoomPreview();
  // A page chosen by number from outside the page buttons (a thumbnail, a search hit): moves
  // there as the page buttons do, when it is one of the document's pages.
  void ChoosePage(std::int32_t page);

  // The parts below this one.
  PageStore& store;
  Player& player;
  PrintRun& printRun;

 private:
  // The print buttons' steps; first and last: the pages of "Print Document".
  void PrintClicked(std::int16_t index, std::int32_t first, std::int32_t last);
};

}  // namespace folivex
