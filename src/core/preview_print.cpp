/*
 * Forwards the public interface to one owned Control and adds the order of its life: Initialize
 * right after construction, Destroying before Terminate at the end. Results and handler ids pass
 * through unchanged.
 */
#include "folivex/preview_print.h"

#include "core/control.h"

namespace folivex {

// Members are initialised in declaration order, so control_ has to be declared before
// windowEvents_, which is given the control itself.
PreviewPrint::PreviewPrint(const Platform& platform)
    : control_(std::make_unique<Control>(platform)), windowEvents_(*control_) {
  control_->Initialize();
}

PreviewPrint::~PreviewPrint() {
  // Both calls run while the control still exists; its unique_ptr releases it after this body.
  control_->Destroying();
  control_->Terminate();
}

void PreviewPrint::InitProperties() {
  control_->InitProperties();
}
void PreviewPrint::ReadProperties(PropertyBag& bag) {
  control_->ReadProperties(bag);
}
void PreviewPrint::WriteProperties(PropertyBag& bag) {
  control_->WriteProperties(bag);
}

std::int32_t PreviewPrint::CurrentPage() const {
  return control_->CurrentPage();
}
std::int32_t PreviewPrint::Page() const {
  return control_->Page();
}
std::int32_t PreviewPrint::LastPage() const {
  return control_->LastPage();
}

std::int32_t PreviewPrint::ErrorNumber() const {
  return control_->ErrorNumber();
}
std::string PreviewPrint::ErrorSource() const {
  return control_->ErrorSource();
}
std::string PreviewPrint::ErrorDescription() const {
  return control_->ErrorDescription();
}

int PreviewPrint::addPreviewErrorHandler(std::function<void()> handler) {
  return control_->addPreviewErrorHandler(std::move(handler));
}
void PreviewPrint::removePreviewErrorHandler(int id) {
  control_->removePreviewErrorHandler(id);
}

}  // namespace folivex
