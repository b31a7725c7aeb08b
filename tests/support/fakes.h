// Fakes of the platform interfaces. Every fake writes one plain text line per call it receives
// into a shared CallLog, so a test can assert an exact sequence across the host, the window, the
// picture and the printer:
//
//   Host.PropertyChanged(DrawWidth)      a method with its arguments
//   Preview.DrawWidth=3                  a property written
//   Preview.Line(500, 500, 1500, 500, 0, Line)
//   Printer.EndDoc                       a method without arguments
//
// Property reads are not logged. Any member (read or written, by its bare name such as "Line",
// "DrawWidth" or "EndDoc") can be told to fail with failOn(); it then throws PlatformError.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "folivex/platform.h"

namespace folivex::testing {

class CallLog {
 public:
  void add(std::string line) { lines_.push_back(std::move(line)); }
  void clear() { lines_.clear(); }
  const std::vector<std::string>& lines() const { return lines_; }
  // The lines that start with prefix, in order.
  std::vector<std::string> starting(const std::string& prefix) const;
  bool contains(const std::string& line) const;
  std::size_t count(const std::string& line) const;
  // Index of the first line equal to line at or after from; -1 when there is none.
  long indexOf(const std::string& line, std::size_t from = 0) const;
  std::string text() const;  // all lines joined with "\n", for failure messages

 private:
  std::vector<std::string> lines_;
};

// Shortest text that reads back as the same float ("500", "6.2752066", "-1.5").
std::string Num(double value);

// Members told to fail.
class Failures {
 public:
  // The member fails the next `times` calls (-1: every call) with this platform error.
  void failOn(const std::string& member, std::int32_t number = 5,
              std::string description = "Invalid procedure call or argument", int times = -1);
  void clear() { failures_.clear(); }
  // Throws when the member is told to fail.
  void check(const std::string& member) const;

 private:
  struct Failure {
    std::int32_t number;
    std::string description;
    mutable int times;
  };
  std::map<std::string, Failure> failures_;
};

class FakeHost : public Host {
 public:
  explicit FakeHost(CallLog& log) : log_(log) {}

  bool userMode = true;
  Failures fail;

  // Scripted event processing: each DoEvents runs the next queued action. With the queue empty
  // it runs whenIdle; a test that waits in the preview loop must set one of the two (after
  // 100000 idle passes with nothing to do the test binary aborts rather than hang).
  std::deque<std::function<void()>> events;
  std::function<void()> whenIdle;
  // Answers a message box (the default just logs it).
  std::function<void(const std::string&)> onMsgBox;
  std::function<void()> onPreviewError;

  int doEventsCalls = 0;
  // DoPendingEvents runs the next queued action too, but never whenIdle: it does not wait.
  int doPendingEventsCalls = 0;
  // What UserInputHeld answers (a print run holding the user's input back somewhere).
  bool inputHeld = false;

  bool UserMode() const override;
  void PropertyChanged(const std::string& name) override;
  void RaisePreviewError() override;
  void MsgBox(const std::string& text) override;
  void Beep() override;
  void DoEvents() override;
  void DoPendingEvents() override;
  bool UserInputHeld() const override { return inputHeld; }
  void UnloadParent() override;
  std::unique_ptr<ModalForm> LoadForm(const FormDefinition& form) override;
  std::shared_ptr<StdFont> NewFont() override;

  // The forms loaded so far, as the control described them.
  std::vector<FormDefinition> formsLoaded;

 private:
  CallLog& log_;
  int idle_ = 0;
};

// The drawing model with state, shared by the fake picture and the fake printer. Text is
// measured as FontSize * 20 twips high and FontSize * 12 twips per character wide (scaled by
// the user Scale on the picture), so tests can predict positions.
class FakeSurface : public virtual DrawingSurface {
 public:
  FakeSurface(CallLog& log, std::string name) : log_(log), name_(std::move(name)) {}

  Failures fail;

  std::int16_t ScaleMode() const override;
  void setScaleMode(std::int16_t mode) override;
  float CurrentX() const override;
  void setCurrentX(float x) override;
  float CurrentY() const override;
  void setCurrentY(float y) override;
  std::int32_t ForeColor() const override;
  void setForeColor(std::int32_t color) override;
  std::int16_t DrawWidth() const override;
  void setDrawWidth(std::int16_t width) override;
  std::int32_t DrawStyle() const override;
  void setDrawStyle(std::int32_t style) override;
  std::int32_t DrawMode() const override;
  void setDrawMode(std::int32_t mode) override;
  std::int32_t FillColor() const override;
  void setFillColor(std::int32_t color) override;
  std::int32_t FillStyle() const override;
  void setFillStyle(std::int32_t style) override;
  std::string FontName() const override;
  void setFontName(const std::string& name) override;
  float FontSize() const override;
  void setFontSize(float points) override;
  bool FontBold() const override;
  void setFontBold(bool on) override;
  bool FontItalic() const override;
  void setFontItalic(bool on) override;
  bool FontUnderline() const override;
  void setFontUnderline(bool on) override;
  bool FontStrikethru() const override;
  void setFontStrikethru(bool on) override;
  bool FontTransparent() const override;
  void setFontTransparent(bool on) override;
  void setFont(const StdFont& font) override;
  void Print(const std::string& text) override;
  void Line(float x1, float y1, float x2, float y2, std::int32_t color, LineKind kind) override;
  void Circle(float x, float y, float radius, std::int32_t color, float start, float end,
              float aspect) override;
  void PSet(float x, float y, std::int32_t color) override;
  float TextWidth(const std::string& text) override;
  float TextHeight(const std::string& text) override;

  // State, readable (and settable) by tests without logging.
  std::int16_t scaleMode = 1;
  float currentX = 0, currentY = 0;
  std::int32_t foreColor = 0, drawStyle = 0, drawMode = 13, fillColor = 0, fillStyle = 1;
  std::int16_t drawWidth = 1;
  std::string fontName = "Sans Serif";
  float fontSize = 8.25f;
  bool fontBold = false, fontItalic = false, fontUnderline = false, fontStrikethru = false;
  bool fontTransparent = true;
  // Units per twip of text measurement (the picture's user Scale changes it).
  float measureScale = 1;

 protected:
  // Throws when the surface cannot be used at all (the printer of a machine without one).
  virtual void checkAvailable() const {}
  void log(const std::string& line) const;
  void set(const std::string& member, const std::string& value);
  void get(const std::string& member) const {
    checkAvailable();
    fail.check(member);
  }
  CallLog& log_;
  std::string name_;
};

class FakePicture : public PictureBox, public FakeSurface {
 public:
  explicit FakePicture(CallLog& log, std::string name = "Preview")
      : FakeSurface(log, std::move(name)) {}

  float Left() const override;
  void setLeft(float twips) override;
  float Top() const override;
  void setTop(float twips) override;
  float Width() const override;
  void setWidth(float twips) override;
  float Height() const override;
  void setHeight(float twips) override;
  bool Enabled() const override;
  void setEnabled(bool on) override;
  std::string Text() const override;
  void setText(const std::string& text) override;
  void Refresh() override;
  void SetFocus() override;
  void SelectAll() override;
  void Cls() override;
  void Scale(float x1, float y1, float x2, float y2) override;
  std::int32_t BackColor() const override;
  void setBackColor(std::int32_t color) override;
  std::int16_t MousePointer() const override;
  void setMousePointer(std::int16_t pointer) override;
  void ClearMouseIcon() override;

  float left = 0, top = 0, width = 4965, height = 4100;
  bool enabled = true;
  std::int32_t backColor = 16777215;
  std::int16_t mousePointer = 0;
  bool hasMouseIcon = true;
};

class FakePrinter : public Printer, public FakeSurface {
 public:
  explicit FakePrinter(CallLog& log) : FakeSurface(log, "Printer") { fontName = "Courier New"; }

  // false: there is no printer; every member fails with 482 "Printer error".
  bool present = true;
  // Non-printable margin on each side, in twips.
  float marginX = 0, marginY = 0;
  std::vector<std::string> fonts = {"Courier New", "Arial", "Times New Roman"};

  float Width() const override;
  void setWidth(float twips) override;
  float Height() const override;
  void setHeight(float twips) override;
  float ScaleWidth() const override;
  float ScaleHeight() const override;
  std::int32_t Orientation() const override;
  void setOrientation(std::int32_t orientation) override;
  std::int16_t PaperSize() const override;
  void setPaperSize(std::int16_t code) override;
  std::int16_t PaperBin() const override;
  void setPaperBin(std::int16_t bin) override;
  std::int16_t PrintQuality() const override;
  void setPrintQuality(std::int16_t quality) override;
  std::int16_t ColorMode() const override;
  void setColorMode(std::int16_t mode) override;
  std::int16_t Copies() const override;
  void setCopies(std::int16_t copies) override;
  float TwipsPerPixelX() const override;
  float TwipsPerPixelY() const override;
  std::int16_t FontCount() const override;
  std::string Fonts(std::int16_t index) const override;
  void NewPage() override;
  void EndDoc() override;
  // Logged as "KillDoc"; with canKillDoc false it is refused as a printer without it refuses.
  void KillDoc() override;
  bool canKillDoc = true;

  float width = 12240, height = 15840;
  std::int32_t orientation = 1;
  std::int16_t paperSize = 1, paperBin = 1, printQuality = -4, colorMode = 2, copies = 1;
  float twipsPerPixelX = 2.4f, twipsPerPixelY = 2.4f;  // 600 dpi
  int jobsEnded = 0;

 protected:
  void checkAvailable() const override;
};

class FakeScreen : public Screen {
 public:
  explicit FakeScreen(CallLog& log) : log_(log) {}
  Failures fail;
  float twipsPerPixelX = 15, twipsPerPixelY = 15;
  float TwipsPerPixelX() const override;
  float TwipsPerPixelY() const override;

 private:
  CallLog& log_;
};

// A child control with the geometry, enabled state and text it was laid out with.
class FakeControl : public virtual ChildControl {
 public:
  FakeControl(CallLog& log, std::string name) : log_(log), name_(std::move(name)) {}
  Failures fail;

  float Left() const override;
  void setLeft(float twips) override;
  float Top() const override;
  void setTop(float twips) override;
  float Width() const override;
  void setWidth(float twips) override;
  float Height() const override;
  void setHeight(float twips) override;
  bool Enabled() const override;
  void setEnabled(bool on) override;
  std::string Text() const override;
  void setText(const std::string& text) override;
  void Refresh() override;
  void SetFocus() override;
  void SelectAll() override;

  float left = 0, top = 0, width = 0, height = 0;
  bool enabled = true;
  std::string text;
  const std::string& name() const { return name_; }

 protected:
  void log(const std::string& line) const;
  void set(const std::string& member, const std::string& value);
  CallLog& log_;
  std::string name_;
};

class FakeComboBox : public ComboBox, public FakeControl {
 public:
  FakeComboBox(CallLog& log, std::string name);
  std::vector<std::string> entries;
  std::int32_t listIndex = -1;
  // Raised when ListIndex is set from code, as the list's Click event.
  std::function<void()> onClick;

  std::int32_t ListCount() const override;
  std::string List(std::int32_t index) const override;
  std::int32_t ListIndex() const override;
  void setListIndex(std::int32_t index) override;
};

class FakeScrollBar : public ScrollBar, public FakeControl {
 public:
  using FakeControl::FakeControl;
  std::int32_t value = 0;
  std::int32_t Value() const override;
  void setValue(std::int32_t value) override;
};

// The control's window as laid out at design time: the controls at their design positions,
// captions and enabled states, the control 5280 x 5460 twips.
class FakeWindow : public Window {
 public:
  explicit FakeWindow(CallLog& log);

  ChildControl& control(ControlId id) override;
  PictureBox& Preview() override { return preview; }
  ComboBox& ZoomList() override { return zoomList; }
  ScrollBar& HScroll1() override { return hScroll; }
  ScrollBar& VScroll1() override { return vScroll; }
  float Width() const override;
  float Height() const override;
  void setScaleMode(std::int16_t mode) override;

  // The fake behind an id other than Preview (ZoomList and the scroll bars included).
  FakeControl& fake(ControlId id);

  Failures fail;
  float width = 5280, height = 5460;
  FakePicture preview;
  FakeComboBox zoomList;
  FakeScrollBar hScroll;
  FakeScrollBar vScroll;

 private:
  CallLog& log_;
  std::map<ControlId, std::unique_ptr<FakeControl>> controls_;
};

// A property bag that logs and can fail.
class FakeBag : public PropertyBag {
 public:
  explicit FakeBag(CallLog& log) : log_(log) {}
  std::map<std::string, PropertyValue> values;
  Failures fail;  // by key name
  PropertyValue ReadProperty(const std::string& name, const PropertyValue& defaultValue) override;
  void WriteProperty(const std::string& name, const PropertyValue& value,
                     const PropertyValue& defaultValue) override;

 private:
  CallLog& log_;
};

std::string NameOf(ControlId id);

}  // namespace folivex::testing
