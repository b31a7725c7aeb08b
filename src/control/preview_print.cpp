// The public facade: every member of PreviewPrint forwards to the part of the control that owns
// it.
#include "folivex/preview_print.h"

#include "control/control.h"
#include "folivex/persisted_properties.h"

namespace folivex {

// Passes host calls on to the Control held in control_, which has the state; nothing is computed
// or checked here. Pages and sections go to the store, drawing and the persisted properties to the
// recorder, resizing and the about box to the session, and creation, persistence and the document
// end to Control itself. windowEvents_ takes a reference to the same Control, so control_ has to
// be constructed before it.
PreviewPrint::PreviewPrint(const Platform& platform)
    : control_(std::make_unique<Control>(platform)), windowEvents_(*control_) {
  control_->Initialize();
}

PreviewPrint::~PreviewPrint() {
  // This has to run before Terminate: it abandons a running print job and closes a running preview
  // while the control's parts still exist. Terminate then deletes a store that is still held.
  control_->Destroying();
  control_->Terminate();
}

void PreviewPrint::InitProperties() {
  control_->InitProperties();
}
void PreviewPrint::ReadProperties(PropertyBag& bag) {
  // When the tenth key fails, the nine already read stay assigned. The others keep their current
  // values, or take their defaults on a control that has had none yet.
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

// Recording

void PreviewPrint::NewPage() {
  control_->store.NewPage();
}
void PreviewPrint::NewSection() {
  control_->store.NewSection();
}

void PreviewPrint::PreviewLine(float X1, float Y1, float X2, float Y2,
                               std::optional<std::int32_t> pColor, std::optional<std::string> BF) {
  control_->recorder.PreviewLine(X1, Y1, X2, Y2, pColor, std::move(BF));
}
void PreviewPrint::PreviewText(const std::string& text, bool nl) {
  control_->recorder.PreviewText(text, nl);
}
void PreviewPrint::PreviewPSet(float X, float Y, std::int16_t dw,
                               std::optional<std::int32_t> color) {
  control_->recorder.PreviewPSet(X, Y, dw, color);
}
void PreviewPrint::PreviewCircle(float X, float Y, float radius,
                                 std::optional<std::int32_t> arccolor,
                                 std::optional<AnyValue> arcstart, std::optional<AnyValue> arcend,
                                 std::optional<AnyValue> aspect) {
  control_->recorder.PreviewCircle(X, Y, radius, arccolor, std::move(arcstart), std::move(arcend),
                                   std::move(aspect));
}
float PreviewPrint::PreviewTextHeight(const std::string& text) {
  return control_->recorder.PreviewTextHeight(text);
}
float PreviewPrint::PreviewTextWidth(const std::string& text) {
  return control_->recorder.PreviewTextWidth(text);
}
float PreviewPrint::TwipsPerPixelX() {
  return control_->recorder.TwipsPerPixelX();
}
float PreviewPrint::TwipsPerPixelY() {
  return control_->recorder.TwipsPerPixelY();
}

float PreviewPrint::CurrentX() const {
  return control_->recorder.CurrentX();
}
void PreviewPrint::setCurrentX(float value) {
  control_->recorder.setCurrentX(value);
}
float PreviewPrint::CurrentY() const {
  return control_->recorder.CurrentY();
}
void PreviewPrint::setCurrentY(float value) {
  control_->recorder.setCurrentY(value);
}
// The settable persisted properties are the recorder's.
#define FOLIVEX_FORWARD_PROPERTY(Key, Getter, Setter, Type, Default, ReadPosition, Kind) \
  Type PreviewPrint::Getter() const {                                                    \
    return control_->recorder.Getter();                                                  \
  }                                                                                      \
  void PreviewPrint::Setter(PropertyArgument<Type> value) {                              \
    control_->recorder.Setter(value);                                                    \
  }
// Expands to one getter and one setter for each entry of the first list. Entries of the second
// list get FOLIVEX_PERSISTED_NONE instead of the forwarder, although persistence.cpp saves and
// loads both lists.
FOLIVEX_PERSISTED_PROPERTIES(FOLIVEX_FORWARD_PROPERTY, FOLIVEX_PERSISTED_NONE)
#undef FOLIVEX_FORWARD_PROPERTY

std::shared_ptr<StdFont> PreviewPrint::font() {
  return control_->recorder.font();
}
void PreviewPrint::setFont(std::shared_ptr<StdFont> value) {
  control_->recorder.setFont(std::move(value));
}

// The document end and the preview window

void PreviewPrint::EndDocument() {
  // With screen output the whole preview loop runs inside this call, and the control may be gone
  // when it returns, so nothing that uses a member may follow. A document that stands at page 3
  // gets LastPage 3 and starts playback at page 1.
  control_->EndDocument();
}

void PreviewPrint::Resize() {
  control_->session.Resize();
}
void PreviewPrint::ShowAboutBox() {
  control_->session.ShowAboutBox();
}

}  // namespace folivex
