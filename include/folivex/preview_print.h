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

#include "folivex/constants.h"
#include "folivex/control_error.h"
#include "folivex/font.h"
#include "folivex/platform.h"

namespace folivex {

class Control;

class PreviewPrint {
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

  // --- properties ----------------------------------------------------------------------------

  // --- document end and window ---------------------------------------------------------------

  // Ends the document. With Output 1 it runs the modal preview and returns when the user has
  // closed it; otherwise it plays every page onto the printer, each section its own print job,
  // and returns when printing has ended. Does nothing in design mode; failures are reported
  // through PreviewError, never thrown.
  void EndDocument();

  // The control's internals, for the component's own realisation and tests.
  Control& internals() { return *control_; }

 private:
  std::unique_ptr<Control> control_;
};

}  // namespace folivex
