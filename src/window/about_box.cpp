// The about box: product name, version and one line about the component, closed by "OK".
#include <memory>

#include "window/preview_session.h"

namespace folivex {

namespace {

FormDefinition AboutForm() {
  FormDefinition form;
  form.name = "dlgAbout";
  form.caption = "Folivex";
  form.left = 3312;
  form.top = 3000;
  form.width = 3240;
  form.height = 1800;
  auto label = [](int index, float top, std::string caption) {
    FormControl c;
    c.kind = "label";
    c.name = "Label1";
    c.index = index;
    c.left = 233;
    c.top = top;
    c.width = 2775;
    c.height = 255;
    c.caption = std::move(caption);
    c.centred = true;
    c.wordWrap = true;
    return c;
  };
  form.controls.push_back(label(0, 240, "Folivex"));
  form.controls.push_back(label(1, 500, "Version 1.0"));
  form.controls.push_back(label(2, 750, "Print preview for C++ applications"));
  FormControl ok;
  ok.kind = "button";
  ok.name = "Command1";
  ok.left = 1320;
  ok.top = 1320;
  ok.width = 735;
  ok.height = 375;
  ok.caption = "OK";
  form.controls.push_back(ok);
  return form;
}

}  // namespace

// Works in both modes. Each step's failure is dropped and the next step runs; the host never
// receives an error from here and PreviewError is not raised.
void PreviewSession::ShowAboutBox() {
  std::unique_ptr<ModalForm> form;
  try {
    form = host.LoadForm(AboutForm());
  } catch (...) {
  }
  if (!form) return;
  try {
    form->Show();  // modal: returns once the user has closed the box
  } catch (...) {
  }
  try {
    form->Unload();  // in case it is still loaded
  } catch (...) {
  }
  // Released here, so the next call builds the box afresh.
  form.reset();
}

}  // namespace folivex
