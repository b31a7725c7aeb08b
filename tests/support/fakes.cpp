/*
 * Stands in for the host, window, printer, screen and property bag, writing the calls made on them
 * as text lines into one shared CallLog, so that a test can check both content and order across
 * objects. Setters and drawing calls log first, then ask Failures whether to throw, and only then
 * change the stored state: a planned failure shows in the log but leaves the old value. Text
 * measures and pen moves follow simple arithmetic instead of real fonts, which keeps expected
 * numbers computable by hand. Work that would come from a user is queued as actions in FakeHost
 * and runs when the code under test pumps events.
 */
#include "support/fakes.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace folivex::testing {

namespace {
std::string Bool(bool b) {
  return b ? "True" : "False";
}
std::string KindText(LineKind k) {
  switch (k) {
    case LineKind::Line:
      return "Line";
    case LineKind::Box:
      return "Box";
    case LineKind::FilledBox:
      return "FilledBox";
  }
  // Reached only by a value outside the enumerators. With no default label in the switch, a
  // compiler can warn when a new LineKind is left out.
  return "?";
}
}  // namespace

// --- CallLog --------------------------------------------------------------------------------

std::vector<std::string> CallLog::starting(const std::string& prefix) const {
  std::vector<std::string> out;
  // rfind with position 0 can match only at the start of the line, which makes it a prefix test;
  // an empty prefix returns the whole log.
  for (const auto& l : lines_)
    if (l.rfind(prefix, 0) == 0) out.push_back(l);
  return out;
}

// Compares whole lines, so part of a line is not found; use starting() for that.
bool CallLog::contains(const std::string& line) const {
  return indexOf(line) >= 0;
}

std::size_t CallLog::count(const std::string& line) const {
  std::size_t n = 0;
  // The comparison yields 0 or 1, so n grows by one for each equal line.
  for (const auto& l : lines_) n += l == line;
  return n;
}

// Returns the first match at or after from, or -1, also when from lies past the end. To check that
// B follows A, pass A's index + 1 as from when looking for B.
long CallLog::indexOf(const std::string& line, std::size_t from) const {
  for (std::size_t i = from; i < lines_.size(); ++i)
    if (lines_[i] == line) return static_cast<long>(i);
  return -1;
}

std::string CallLog::text() const {
  std::string t;
  for (const auto& l : lines_) t += l + "\n";
  return t;
}

// Formats a number as the log shows it: the shortest text that reads back as the same float.
// Narrowing first makes 0.1 print as "0.1" rather than with the digits of its double. The shorter
// of plain and exponent form wins, so 15840 stays "15840" but 100000 becomes "1e+05"; build
// expected lines with Num rather than by hand.
std::string Num(double value) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, static_cast<float>(value));
  // to_chars writes no terminating zero, so the length comes from r.ptr.
  return std::string(buf, r.ptr);
}

// --- Failures -------------------------------------------------------------------------------

void Failures::failOn(const std::string& member, std::int32_t number, std::string description,
                      int times) {
  // A second plan for the same member replaces the first, including what was left of its count.
  failures_[member] = Failure{number, std::move(description), times};
}

// Throws the error planned for member, if there is one. A positive times counts down: with 2, the
// first two calls throw and the third passes. Zero lets calls pass, and a negative value is never
// counted down, so every call throws.
void Failures::check(const std::string& member) const {
  auto it = failures_.find(member);
  if (it == failures_.end() || it->second.times == 0) return;
  // Counted before the throw, since nothing after the throw runs.
  if (it->second.times > 0) --it->second.times;
  throw PlatformError(it->second.number, it->second.description);
}

// --- FakeHost -------------------------------------------------------------------------------

bool FakeHost::UserMode() const {
  // Reading the mode can fail but leaves no line in the log.
  fail.check("UserMode");
  return userMode;
}

void FakeHost::PropertyChanged(const std::string& name) {
  log_.add("Host.PropertyChanged(" + name + ")");
  // A failure can be planned for notifications in general or, as "PropertyChanged:" plus the name,
  // for one property. The general one is asked first; when it throws, the count of the specific
  // one is untouched.
  fail.check("PropertyChanged");
  fail.check("PropertyChanged:" + name);
}

void FakeHost::RaisePreviewError() {
  log_.add("Host.RaisePreviewError");
  // The handler is optional and runs after the line is logged, so whatever it logs itself comes
  // later.
  if (onPreviewError) onPreviewError();
}

void FakeHost::MsgBox(const std::string& text) {
  log_.add("Host.MsgBox(" + text + ")");
  fail.check("MsgBox");
  if (onMsgBox) onMsgBox(text);
}

void FakeHost::Beep() {
  log_.add("Host.Beep");
  fail.check("Beep");
}

// Runs at most one queued action per call and returns at once when the queue is empty. Unlike
// DoEvents it neither calls whenIdle nor touches the idle count.
void FakeHost::DoPendingEvents() {
  // Counted before the failure check, so calls that throw are included.
  ++doPendingEventsCalls;
  log_.add("Host.DoPendingEvents");
  fail.check("DoPendingEvents");
  if (!events.empty()) {
    // The action leaves the queue before it runs. It may therefore queue further actions, or pump
    // events again, without being run twice or destroyed while running.
    auto action = std::move(events.front());
    events.pop_front();
    action();
  }
}

// Runs one queued action if there is one. With an empty queue it calls whenIdle, and without that
// handler it counts the idle call, so a loop waiting for an event nobody queued comes to an end.
void FakeHost::DoEvents() {
  ++doEventsCalls;
  log_.add("Host.DoEvents");
  fail.check("DoEvents");
  if (!events.empty()) {
    // Only idle calls in a row count towards the limit, so a long but progressing run is not cut
    // off.
    idle_ = 0;
    auto action = std::move(events.front());
    events.pop_front();
    action();
    return;
  }
  if (whenIdle) {
    whenIdle();
    return;
  }
  // Aborting ends the process whatever error handlers the waiting loop has, where an exception
  // might be caught and the loop go on.
  if (++idle_ > 100000) {
    std::fprintf(stderr, "FakeHost: the preview loop waits for events that never come\n");
    std::abort();
  }
}

void FakeHost::UnloadParent() {
  log_.add("Host.UnloadParent");
  fail.check("UnloadParent");
}

namespace {
// A form that only logs its life. It holds references to the host's log and failure plans, so it
// must not outlive them; failures for "Show" and "Unload" are planned on the host.
class FakeForm : public ModalForm {
 public:
  FakeForm(CallLog& log, const Failures& fail, std::string name)
      : log_(log), fail_(fail), name_(std::move(name)) {}
  void Show() override {
    log_.add("Form.Show(" + name_ + ")");
    fail_.check("Show");
  }
  void Unload() override {
    log_.add("Form.Unload(" + name_ + ")");
    fail_.check("Unload");
  }
  // Logged from the destructor, so a test can tell when the owner let go of the form, apart from
  // whether it was unloaded.
  ~FakeForm() override { log_.add("Form.Release(" + name_ + ")"); }

 private:
  CallLog& log_;
  const Failures& fail_;
  std::string name_;
};
}  // namespace

std::unique_ptr<ModalForm> FakeHost::LoadForm(const FormDefinition& form) {
  log_.add("Host.LoadForm(" + form.name + ")");
  // Checked before the definition is stored, so formsLoaded lists only forms that were really
  // handed out.
  fail.check("LoadForm");
  formsLoaded.push_back(form);
  return std::make_unique<FakeForm>(log_, fail, form.name);
}

std::shared_ptr<StdFont> FakeHost::NewFont() {
  log_.add("Host.NewFont");
  fail.check("NewFont");
  // A new object per call, so changing one font does not affect another.
  return std::make_shared<StdFont>();
}

// --- FakeSurface ----------------------------------------------------------------------------

void FakeSurface::log(const std::string& line) const {
  // FakePrinter's checkAvailable throws when no printer is present; the check stands before the
  // add so that a refused call leaves no line.
  checkAvailable();
  log_.add(name_ + "." + line);
}

// The shared front half of the setters: availability, log line, planned failure. The caller
// assigns its field only after this returns, so a throw keeps the old value.
void FakeSurface::set(const std::string& member, const std::string& value) {
  checkAvailable();
  log(member + "=" + value);
  fail.check(member);
}

std::int16_t FakeSurface::ScaleMode() const {
  get("ScaleMode");
  return scaleMode;
}
void FakeSurface::setScaleMode(std::int16_t mode) {
  set("ScaleMode", std::to_string(mode));
  scaleMode = mode;
}
float FakeSurface::CurrentX() const {
  get("CurrentX");
  return currentX;
}
void FakeSurface::setCurrentX(float x) {
  set("CurrentX", Num(x));
  currentX = x;
}
float FakeSurface::CurrentY() const {
  get("CurrentY");
  return currentY;
}
void FakeSurface::setCurrentY(float y) {
  set("CurrentY", Num(y));
  currentY = y;
}
std::int32_t FakeSurface::ForeColor() const {
  get("ForeColor");
  return foreColor;
}
void FakeSurface::setForeColor(std::int32_t color) {
  set("ForeColor", std::to_string(color));
  foreColor = color;
}
std::int16_t FakeSurface::DrawWidth() const {
  get("DrawWidth");
  return drawWidth;
}
void FakeSurface::setDrawWidth(std::int16_t width) {
  set("DrawWidth", std::to_string(width));
  drawWidth = width;
}
std::int32_t FakeSurface::DrawStyle() const {
  get("DrawStyle");
  return drawStyle;
}
void FakeSurface::setDrawStyle(std::int32_t style) {
  set("DrawStyle", std::to_string(style));
  drawStyle = style;
}
std::int32_t FakeSurface::DrawMode() const {
  get("DrawMode");
  return drawMode;
}
void FakeSurface::setDrawMode(std::int32_t mode) {
  set("DrawMode", std::to_string(mode));
  drawMode = mode;
}
std::int32_t FakeSurface::FillColor() const {
  get("FillColor");
  return fillColor;
}
void FakeSurface::setFillColor(std::int32_t color) {
  set("FillColor", std::to_string(color));
  fillColor = color;
}
std::int32_t FakeSurface::FillStyle() const {
  get("FillStyle");
  return fillStyle;
}
void FakeSurface::setFillStyle(std::int32_t style) {
  set("FillStyle", std::to_string(style));
  fillStyle = style;
}
std::string FakeSurface::FontName() const {
  get("FontName");
  return fontName;
}
void FakeSurface::setFontName(const std::string& name) {
  set("FontName", name);
  fontName = name;
}
float FakeSurface::FontSize() const {
  get("FontSize");
  return fontSize;
}
void FakeSurface::setFontSize(float points) {
  set("FontSize", Num(points));
  fontSize = points;
}
bool FakeSurface::FontBold() const {
  get("FontBold");
  return fontBold;
}
void FakeSurface::setFontBold(bool on) {
  set("FontBold", Bool(on));
  fontBold = on;
}
bool FakeSurface::FontItalic() const {
  get("FontItalic");
  return fontItalic;
}
void FakeSurface::setFontItalic(bool on) {
  set("FontItalic", Bool(on));
  fontItalic = on;
}
bool FakeSurface::FontUnderline() const {
  get("FontUnderline");
  return fontUnderline;
}
void FakeSurface::setFontUnderline(bool on) {
  set("FontUnderline", Bool(on));
  fontUnderline = on;
}
bool FakeSurface::FontStrikethru() const {
  get("FontStrikethru");
  return fontStrikethru;
}
void FakeSurface::setFontStrikethru(bool on) {
  set("FontStrikethru", Bool(on));
  fontStrikethru = on;
}
bool FakeSurface::FontTransparent() const {
  get("FontTransparent");
  return fontTransparent;
}
void FakeSurface::setFontTransparent(bool on) {
  set("FontTransparent", Bool(on));
  fontTransparent = on;
}
// Takes over six font attributes under a single line, such as "Font=Arial 10 Bold" after the
// surface's name. No separate FontName or FontSize lines appear, and a failure must be planned for
// "Font".
void FakeSurface::setFont(const StdFont& font) {
  set("Font", font.Name() + " " + Num(font.Size()) + (font.Bold() ? " Bold" : "") +
                  (font.Italic() ? " Italic" : "") + (font.Underline() ? " Underline" : "") +
                  (font.Strikethrough() ? " Strikethrough" : ""));
  fontName = font.Name();
  fontSize = static_cast<float>(font.Size());
  fontBold = font.Bold();
  fontItalic = font.Italic();
  fontUnderline = font.Underline();
  fontStrikethru = font.Strikethrough();
}
void FakeSurface::Print(const std::string& text) {
  log("Print(" + text + ")");
  fail.check("Print");
  // A point is 20 twips, and measureScale turns twips into the surface's current units. At 10
  // points and scale 1, CurrentY grows by 200, the same as TextHeight, while CurrentX returns to
  // the left edge.
  currentY += fontSize * 20 * measureScale;
  currentX = 0;
}
void FakeSurface::Line(float x1, float y1, float x2, float y2, std::int32_t color, LineKind kind) {
  log("Line(" + Num(x1) + ", " + Num(y1) + ", " + Num(x2) + ", " + Num(y2) + ", " +
      std::to_string(color) + ", " + KindText(kind) + ")");
  fail.check("Line");
  // The pen ends at the second point, for boxes as well as for lines.
  currentX = x2;
  currentY = y2;
}
void FakeSurface::Circle(float x, float y, float radius, std::int32_t color, float start, float end,
                         float aspect) {
  log("Circle(" + Num(x) + ", " + Num(y) + ", " + Num(radius) + ", " + std::to_string(color) +
      ", " + Num(start) + ", " + Num(end) + ", " + Num(aspect) + ")");
  fail.check("Circle");
  // The pen is left at the centre, not on the outline.
  currentX = x;
  currentY = y;
}
void FakeSurface::PSet(float x, float y, std::int32_t color) {
  log("PSet(" + Num(x) + ", " + Num(y) + ", " + std::to_string(color) + ")");
  fail.check("PSet");
  currentX = x;
  currentY = y;
}
float FakeSurface::TextWidth(const std::string& text) {
  log("TextWidth(" + text + ")");
  fail.check("TextWidth");
  // Each byte is 12 twips wide per point of font size, whatever the letter: "abc" at 10 points and
  // scale 1 measures 3 * 10 * 12 = 360. A multibyte character counts once per byte.
  return static_cast<float>(text.size()) * fontSize * 12 * measureScale;
}
float FakeSurface::TextHeight(const std::string& text) {
  log("TextHeight(" + text + ")");
  fail.check("TextHeight");
  // Depends on the font size alone; empty text and text with line breaks give the height of one
  // line.
  return fontSize * 20 * measureScale;
}

// --- FakePicture ----------------------------------------------------------------------------

float FakePicture::Left() const {
  get("Left");
  return left;
}
void FakePicture::setLeft(float twips) {
  set("Left", Num(twips));
  left = twips;
}
float FakePicture::Top() const {
  get("Top");
  return top;
}
void FakePicture::setTop(float twips) {
  set("Top", Num(twips));
  top = twips;
}
float FakePicture::Width() const {
  get("Width");
  return width;
}
void FakePicture::setWidth(float twips) {
  set("Width", Num(twips));
  width = twips;
}
float FakePicture::Height() const {
  get("Height");
  return height;
}
void FakePicture::setHeight(float twips) {
  set("Height", Num(twips));
  height = twips;
}
bool FakePicture::Enabled() const {
  get("Enabled");
  return enabled;
}
void FakePicture::setEnabled(bool on) {
  set("Enabled", Bool(on));
  enabled = on;
}
// A picture has no text: reading gives an empty string without a log line, and setText below logs
// the value but keeps nothing.
std::string FakePicture::Text() const {
  return {};
}
void FakePicture::setText(const std::string& text) {
  set("Text", text);
}
void FakePicture::Refresh() {
  log("Refresh");
  fail.check("Refresh");
}
void FakePicture::SetFocus() {
  log("SetFocus");
  fail.check("SetFocus");
}
void FakePicture::SelectAll() {
  log("SelectAll");
}
void FakePicture::Cls() {
  log("Cls");
  fail.check("Cls");
  // Clearing also moves the pen back to the origin.
  currentX = currentY = 0;
}
// Sets up user-defined coordinates, shown by ScaleMode 0, and derives the units per twip used by
// Print and the text measures. For a picture 5000 twips wide, Scale from x 0 to 10000 gives 2, so
// 10-point text becomes 400 units high.
void FakePicture::Scale(float x1, float y1, float x2, float y2) {
  log("Scale(" + Num(x1) + ", " + Num(y1) + ", " + Num(x2) + ", " + Num(y2) + ")");
  fail.check("Scale");
  scaleMode = 0;
  // A zero width would divide by zero, so it measures at scale 1. Only the horizontal extent
  // counts, and a later setWidth does not recompute the factor; Scale has to be called again.
  measureScale = width != 0 ? (x2 - x1) / width : 1;
}
std::int32_t FakePicture::BackColor() const {
  get("BackColor");
  return backColor;
}
void FakePicture::setBackColor(std::int32_t color) {
  set("BackColor", std::to_string(color));
  backColor = color;
}
std::int16_t FakePicture::MousePointer() const {
  get("MousePointer");
  return mousePointer;
}
void FakePicture::setMousePointer(std::int16_t pointer) {
  set("MousePointer", std::to_string(pointer));
  mousePointer = pointer;
}
void FakePicture::ClearMouseIcon() {
  log("ClearMouseIcon");
  fail.check("ClearMouseIcon");
  hasMouseIcon = false;
}

// --- FakePrinter ----------------------------------------------------------------------------

namespace {
// Comes first in the printer's members, so with no printer they throw error 482 before anything is
// logged and before a planned failure is used up.
void CheckPresent(bool present) {
  if (!present) throw PlatformError(482, "Printer error");
}
}  // namespace

void FakePrinter::checkAvailable() const {
  CheckPresent(present);
}

float FakePrinter::Width() const {
  CheckPresent(present);
  get("Width");
  return width;
}
void FakePrinter::setWidth(float twips) {
  CheckPresent(present);
  set("Width", Num(twips));
  width = twips;
}
float FakePrinter::Height() const {
  CheckPresent(present);
  get("Height");
  return height;
}
void FakePrinter::setHeight(float twips) {
  CheckPresent(present);
  set("Height", Num(twips));
  height = twips;
}
float FakePrinter::ScaleWidth() const {
  CheckPresent(present);
  get("ScaleWidth");
  // The printable width is the paper less a margin on both sides: 12240 with a marginX of 360
  // leaves 11520.
  return width - 2 * marginX;
}
float FakePrinter::ScaleHeight() const {
  CheckPresent(present);
  get("ScaleHeight");
  return height - 2 * marginY;
}
std::int32_t FakePrinter::Orientation() const {
  CheckPresent(present);
  get("Orientation");
  return orientation;
}
void FakePrinter::setOrientation(std::int32_t value) {
  CheckPresent(present);
  set("Orientation", std::to_string(value));
  // Turning the paper exchanges its sides and margins: 12240 x 15840 becomes 15840 x 12240 on
  // going from 1 to 2. Setting the same value again must not turn it back, hence the comparison
  // with the old value, which is replaced only afterwards.
  if (value != orientation && (value == 1 || value == 2)) {
    std::swap(width, height);
    std::swap(marginX, marginY);
  }
  orientation = value;
}
std::int16_t FakePrinter::PaperSize() const {
  CheckPresent(present);
  get("PaperSize");
  return paperSize;
}
void FakePrinter::setPaperSize(std::int16_t code) {
  CheckPresent(present);
  set("PaperSize", std::to_string(code));
  // Only the code is stored. Width and height stay as they were, so a test that needs other paper
  // dimensions sets them itself.
  paperSize = code;
}
std::int16_t FakePrinter::PaperBin() const {
  CheckPresent(present);
  get("PaperBin");
  return paperBin;
}
void FakePrinter::setPaperBin(std::int16_t bin) {
  CheckPresent(present);
  set("PaperBin", std::to_string(bin));
  paperBin = bin;
}
std::int16_t FakePrinter::PrintQuality() const {
  CheckPresent(present);
  get("PrintQuality");
  return printQuality;
}
void FakePrinter::setPrintQuality(std::int16_t quality) {
  CheckPresent(present);
  set("PrintQuality", std::to_string(quality));
  printQuality = quality;
}
std::int16_t FakePrinter::ColorMode() const {
  CheckPresent(present);
  get("ColorMode");
  return colorMode;
}
void FakePrinter::setColorMode(std::int16_t mode) {
  CheckPresent(present);
  set("ColorMode", std::to_string(mode));
  colorMode = mode;
}
std::int16_t FakePrinter::Copies() const {
  CheckPresent(present);
  get("Copies");
  return copies;
}
void FakePrinter::setCopies(std::int16_t value) {
  CheckPresent(present);
  set("Copies", std::to_string(value));
  copies = value;
}
float FakePrinter::TwipsPerPixelX() const {
  CheckPresent(present);
  get("TwipsPerPixelX");
  return twipsPerPixelX;
}
float FakePrinter::TwipsPerPixelY() const {
  CheckPresent(present);
  get("TwipsPerPixelY");
  return twipsPerPixelY;
}
std::int16_t FakePrinter::FontCount() const {
  CheckPresent(present);
  get("FontCount");
  return static_cast<std::int16_t>(fonts.size());
}
std::string FakePrinter::Fonts(std::int16_t index) const {
  CheckPresent(present);
  get("Fonts");
  // Indexes run from 0 to FontCount - 1. The sign is tested first because the cast would turn a
  // negative index into a huge one.
  if (index < 0 || static_cast<std::size_t>(index) >= fonts.size())
    throw PlatformError(9, "Subscript out of range");
  return fonts[static_cast<std::size_t>(index)];
}
void FakePrinter::NewPage() {
  CheckPresent(present);
  log("NewPage");
  fail.check("NewPage");
}
void FakePrinter::EndDoc() {
  CheckPresent(present);
  log("EndDoc");
  fail.check("EndDoc");
  // Counts only jobs that ended without an error.
  ++jobsEnded;
}
void FakePrinter::KillDoc() {
  // Without canKillDoc the call goes to the interface's own KillDoc first, ahead of the presence
  // check; the lines below run only if that returns.
  if (!canKillDoc) Printer::KillDoc();
  CheckPresent(present);
  log("KillDoc");
  fail.check("KillDoc");
}

// --- FakeScreen -----------------------------------------------------------------------------

float FakeScreen::TwipsPerPixelX() const {
  // Screen metrics can fail but are not logged, so reading them does not disturb a comparison of
  // the log.
  fail.check("TwipsPerPixelX");
  return twipsPerPixelX;
}
float FakeScreen::TwipsPerPixelY() const {
  fail.check("TwipsPerPixelY");
  return twipsPerPixelY;
}

// --- FakeControl ----------------------------------------------------------------------------

void FakeControl::log(const std::string& line) const {
  log_.add(name_ + "." + line);
}
// Like the surface's set, but without an availability check. The getters below check for a planned
// failure and log nothing, so a control's lines show changes and actions only.
void FakeControl::set(const std::string& member, const std::string& value) {
  log(member + "=" + value);
  fail.check(member);
}
float FakeControl::Left() const {
  fail.check("Left");
  return left;
}
void FakeControl::setLeft(float twips) {
  set("Left", Num(twips));
  left = twips;
}
float FakeControl::Top() const {
  fail.check("Top");
  return top;
}
void FakeControl::setTop(float twips) {
  set("Top", Num(twips));
  top = twips;
}
float FakeControl::Width() const {
  fail.check("Width");
  return width;
}
void FakeControl::setWidth(float twips) {
  set("Width", Num(twips));
  width = twips;
}
float FakeControl::Height() const {
  fail.check("Height");
  return height;
}
void FakeControl::setHeight(float twips) {
  set("Height", Num(twips));
  height = twips;
}
bool FakeControl::Enabled() const {
  fail.check("Enabled");
  return enabled;
}
void FakeControl::setEnabled(bool on) {
  set("Enabled", Bool(on));
  enabled = on;
}
std::string FakeControl::Text() const {
  fail.check("Text");
  return text;
}
void FakeControl::setText(const std::string& value) {
  set("Text", value);
  text = value;
}
void FakeControl::Refresh() {
  log("Refresh");
  fail.check("Refresh");
}
void FakeControl::SetFocus() {
  log("SetFocus");
  fail.check("SetFocus");
}
void FakeControl::SelectAll() {
  log("SelectAll");
  fail.check("SelectAll");
}

// The entries are zoom steps in list order, so index 3 is "100%".
FakeComboBox::FakeComboBox(CallLog& log, std::string name)
    : FakeControl(log, std::move(name)), entries{"25%",  "50%",  "75%",  "100%",
                                                 "125%", "150%", "175%", "200%"} {}

std::int32_t FakeComboBox::ListCount() const {
  fail.check("ListCount");
  return static_cast<std::int32_t>(entries.size());
}
std::string FakeComboBox::List(std::int32_t index) const {
  fail.check("List");
  if (index < 0 || static_cast<std::size_t>(index) >= entries.size())
    throw PlatformError(381, "Invalid property array index");
  return entries[static_cast<std::size_t>(index)];
}
std::int32_t FakeComboBox::ListIndex() const {
  fail.check("ListIndex");
  return listIndex;
}
// Selects an entry as a user's click would: index, text, then the click handler. Setting the index
// already selected runs the handler again.
void FakeComboBox::setListIndex(std::int32_t index) {
  set("ListIndex", std::to_string(index));
  // -1 means no selection and is allowed. The attempt is already in the log when a bad index
  // throws, and listIndex, text and handler are left alone.
  if (index < -1 || index >= static_cast<std::int32_t>(entries.size()))
    throw PlatformError(380, "Invalid property value");
  listIndex = index;
  // With -1 there is no entry to show, so the text stays as it was.
  text = index >= 0 ? entries[static_cast<std::size_t>(index)] : text;
  // Last, so that the handler reads the new index and text.
  if (onClick) onClick();
}

std::int32_t FakeScrollBar::Value() const {
  fail.check("Value");
  return value;
}
void FakeScrollBar::setValue(std::int32_t v) {
  set("Value", std::to_string(v));
  // Stored as given: no range is applied and no handler is called.
  value = v;
}

// --- FakeWindow -----------------------------------------------------------------------------

std::string NameOf(ControlId id) {
  switch (id) {
    case ControlId::Frame1:
      return "Frame1";
    case ControlId::Frame2:
      return "Frame2";
    case ControlId::Frame3:
      return "Frame3";
    case ControlId::NextPage:
      return "NextPage";
    case ControlId::Pages:
      return "Pages";
    case ControlId::Orient:
      return "Orient";
    case ControlId::First:
      return "First";
    case ControlId::Previous:
      return "Previous";
    case ControlId::Next1:
      return "Next1";
    case ControlId::Last:
      return "Last";
    case ControlId::Preview:
      return "Preview";
    case ControlId::HScroll1:
      return "HScroll1";
    case ControlId::VScroll1:
      return "VScroll1";
    case ControlId::Command1_0:
      return "Command1(0)";
    case ControlId::Command1_1:
      return "Command1(1)";
    case ControlId::Command2:
      return "Command2";
    case ControlId::ZoomList:
      return "ZoomList";
    case ControlId::Label1:
      return "Label1";
  }
  return "?";
}

FakeWindow::FakeWindow(CallLog& log)
    : preview(log),
      zoomList(log, "ZoomList"),
      hScroll(log, "HScroll1"),
      vScroll(log, "VScroll1"),
      log_(log) {
  struct Design {
    ControlId id;
    float left, top, width, height;
    const char* text;
    bool enabled;
  };
  // The window as laid out at design time (twips, relative to the containing frame).
  static const Design kDesign[] = {
      {ControlId::Frame2, 0, 0, 5235, 4335, "", true},
      {ControlId::Frame3, 120, 4320, 2775, 1000, "", true},
      {ControlId::Pages, 40, 200, 735, 375, "1/1", true},
      {ControlId::First, 840, 192, 384, 384, "", false},
      {ControlId::Previous, 1320, 192, 384, 384, "", false},
      {ControlId::Next1, 1800, 192, 384, 384, "", false},
      {ControlId::Last, 2280, 192, 384, 384, "", false},
      {ControlId::NextPage, 120, 600, 492, 288, "1", true},
      {ControlId::Orient, 840, 600, 1812, 252, "8.5 x 11", true},
      {ControlId::Frame1, 2760, 4320, 2475, 1000, "", true},
      {ControlId::Command1_0, 120, 150, 1332, 225, "Print Document", false},
      {ControlId::Label1, 1640, 200, 492, 252, "Zoom", true},
      {ControlId::Command1_1, 120, 450, 1332, 225, "Print Page", false},
      {ControlId::Command2, 120, 735, 1332, 225, "Close", true},
  };
  // Fields are written directly instead of through the setters, so that building the window logs
  // nothing.
  for (const Design& d : kDesign) {
    auto c = std::make_unique<FakeControl>(log, NameOf(d.id));
    c->left = d.left;
    c->top = d.top;
    c->width = d.width;
    c->height = d.height;
    c->text = d.text;
    c->enabled = d.enabled;
    controls_[d.id] = std::move(c);
  }
  // The zoom list and scroll bars are members of their own types, not table entries, because they
  // have more than a plain control's properties.
  zoomList.left = 1560;
  zoomList.top = 480;
  zoomList.width = 735;
  zoomList.height = 288;
  zoomList.text = "0";
  zoomList.enabled = false;
  hScroll.left = 0;
  hScroll.top = 4080;
  hScroll.width = 4850;
  hScroll.height = 180;
  vScroll.left = 5000;
  vScroll.top = 50;
  vScroll.width = 180;
  vScroll.height = 4050;
}

ChildControl& FakeWindow::control(ControlId id) {
  fail.check("control");
  // The picture is answered here because it is not a FakeControl and fake() cannot return it.
  if (id == ControlId::Preview) return preview;
  return fake(id);
}

// Gives tests the fake itself, with its fields, and asks for no planned failure. Passing Preview
// ends in at(), which throws because the table has no such entry.
FakeControl& FakeWindow::fake(ControlId id) {
  switch (id) {
    case ControlId::ZoomList:
      return zoomList;
    case ControlId::HScroll1:
      return hScroll;
    case ControlId::VScroll1:
      return vScroll;
    default:
      return *controls_.at(id);
  }
}

float FakeWindow::Width() const {
  fail.check("Width");
  return width;
}
float FakeWindow::Height() const {
  fail.check("Height");
  return height;
}
// Only logs and checks for a failure; the mode is not kept.
void FakeWindow::setScaleMode(std::int16_t mode) {
  log_.add("Window.ScaleMode=" + std::to_string(mode));
  fail.check("ScaleMode");
}

// --- FakeBag --------------------------------------------------------------------------------

PropertyValue FakeBag::ReadProperty(const std::string& name, const PropertyValue& defaultValue) {
  log_.add("Bag.ReadProperty(" + name + ")");
  // The property's own name is the failure key, shared by reading and writing.
  fail.check(name);
  auto it = values.find(name);
  // A name never written or preset yields the caller's default, as for a control saved without
  // that property.
  return it == values.end() ? defaultValue : it->second;
}

void FakeBag::WriteProperty(const std::string& name, const PropertyValue& value,
                            const PropertyValue&) {
  log_.add("Bag.WriteProperty(" + name + ")");
  fail.check(name);
  // Stored even when it equals the default, which is ignored here. A failed write leaves the
  // earlier value in place.
  values[name] = value;
}

}  // namespace folivex::testing
