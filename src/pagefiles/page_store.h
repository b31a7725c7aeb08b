// The page store: the document's temporary directory of page files, the one writer that
// appends records to them, and the records that begin a page or a section.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/core.h"
#include "pagefiles/file_table.h"
#include "pagefiles/store_handles.h"
#include "pagefiles/text_index.h"
#include "paper/paper.h"

namespace folivex {

class PageStore : public Part {
 public:
  PageStore(Core& core, Paper& paper) : Part(core), paper(paper) {}

  // The open files: the page being written, and the pages read back for playing.
  pagefiles::FileTable files;
  // The directories of the document's store, held open from the moment they are made: page
  // files are created and read relative to them, and the store is deleted through them, never
  // through a path that could have been replaced.
  pagefiles::StoreHandles handles;
  // The texts of the document's pages as recorded, beside the page files: what a search reads.
  pagefiles::TextIndex texts;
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

  // What the store tells whoever shows its documents (the preview session), which acts on it.
  // Runs one step of the store's own steps: a failure is the step's.
  using Step = std::function<void(const std::function<void()>&)>;
  // A document has begun in run mode: its store is made and page 1 opened. The preview of the
  // new document starts at full size.
  std::function<void()> documentBegun;
  // The preview has ended and the store is deleted: the picture lets go of its pointer, each
  // part a step.
  std::function<void(const Step&)> previewEnded;

  // Appends one record (keyword, value) to the page being written; in run mode only.
  void WriteStructured(std::string_view keyword, std::string_view value);
  // The first record of a document: the store is made and page 1 opened.
  void SetPreview();
  // The system's temporary path with its closing "/", or the empty text (reported).
  std::string GetTempDirectoryName();
  // Makes the document's store under the temporary path: a fresh private directory (mode
  // 0700) holding the directory "PreviewTempDirectory$$", which becomes TempDirectory.
  void DoOpenStorage(const std::string& temporaryPath);
  // Closes the page before and opens the page file name for writing (in run mode only).
  void DoOpenStream(const std::string& name);
  // Deletes the store at path, which must end in the store's own folder, its files closed first.
  void Nuke(const std::string& path);
  // Deletes the document's own store through its handles (Nuke of TempDirectory). A store of
  // more than a few hundred page files is detached first and deleted on a worker thread.
  void NukeStore();
  // Ends the preview: the store deleted, the next record starting a new document.
  void ClosePreview();
  // Closes the page file being written, if one is open. Its buffered records reach the disk
  // here; when they cannot, the loss is reported for that page, and nothing else is stopped.
  void CloseWrittenPage();

  void NewPage();
  void NewSection();
  // NewPage's steps after its run-mode test: count the page, open its file, and write the
  // section or page records that begin it.
  void OpenNextPage();
  void WritePageAttributes();
  void WriteSectionAttributes();

  // The parts below this one.
  Paper& paper;
};

}  // namespace folivex
