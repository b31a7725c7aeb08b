#include "folivex/qt/preview_print_widget.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QToolButton>
#include <cmath>
#include <iterator>
#include <map>

#include "folivex/qt/picture_preview.h"
#include "folivex/qt/qt_host.h"
#include "folivex/qt/qt_screen.h"
#include "folivex/window_events.h"
#include "qt/dialogs/print_session.h"
#include "qt/viewer/accessibility.h"
#include "qt/viewer/mirrored_layout.h"
#include "qt/viewer/page_button_icons.h"
#include "qt/viewer/preview_extras.h"
#include "qt/viewer/scroll_bars_as_needed.h"

namespace folivex::qt {

namespace {

// The window's size when it is made: 5280 by 5460 twips (about 3.7 by 3.8 inches).
constexpr double kWindowWidthTwips = 5280;
constexpr double kWindowHeightTwips = 5460;
// The key codes the page box hears for Enter and Tab.
constexpr int kKeyEnter = 13;
constexpr int kKeyTab = 9;

// The controls a page's play disables while it reads the page and enables again at its end (and
// "Close", which a page change disables while it moves to the page). No events are processed in
// between, so the disabled state is never seen: what a change of a
// control's enabled state sets off besides the state itself (its repaint, the notice to
// assistive technology) waits for the next pass of the event loop, and is dropped when the
// control is by then as it was. isEnabled() answers the new state at once.
class EnabledChangeCoalescer : public QObject {
 public:
  EnabledChangeCoalescer(QObject* parent, std::initializer_list<QWidget*> widgets)
      : QObject(parent) {
    for (QWidget* w : widgets) {
      shown_.push_back({w, w->isEnabled()});
      w->installEventFilter(this);
    }
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::EnabledChange || passing_) return false;
    if (!scheduled_) {
      scheduled_ = true;
      QMetaObject::invokeMethod(
          this, [this] { reconcile(); }, Qt::QueuedConnection);
    }
    return watched->isWidgetType();
  }

 private:
  void reconcile() {
    scheduled_ = false;
    for (auto& [widget, shown] : shown_) {
      if (!widget || widget->isEnabled() == shown) continue;
      shown = widget->isEnabled();
      QEvent change(QEvent::EnabledChange);
      passing_ = true;
      QCoreApplication::sendEvent(widget, &change);
      passing_ = false;
    }
  }

  std::vector<std::pair<QPointer<QWidget>, bool>> shown_;
  bool scheduled_ = false;
  bool passing_ = false;
};

// A child widget seen as a child control: geometry in twips within its parent.
class WidgetControl : public virtual ChildControl {
 public:
  // Left edges are the layout's (left to right); right to left they are shown mirrored.
  WidgetControl(QWidget* widget, const Screen& screen, MirroredLayout& mirror)
      : w_(widget), screen_(screen), mirror_(mirror) {}

  float Left() const override { return static_cast<float>(mirror_.left(w_) * tppX()); }
  void setLeft(float twips) override { mirror_.setLeft(w_, px(twips, tppX())); }
  float Top() const override { return static_cast<float>(w_->y() * tppY()); }
  void setTop(float twips) override { w_->move(w_->x(), px(twips, tppY())); }
  float Width() const override { return static_cast<float>(w_->width() * tppX()); }
  void setWidth(float twips) override {
    w_->resize(std::max(0, px(twips, tppX())), w_->height());
    mirror_.resized(w_);
  }
  float Height() const override { return static_cast<float>(w_->height() * tppY()); }
  void setHeight(float twips) override { w_->resize(w_->width(), std::max(0, px(twips, tppY()))); }
  bool Enabled() const override { return w_->isEnabled(); }
  void setEnabled(bool on) override { w_->setEnabled(on); }
  std::string Text() const override {
    if (auto* e = qobject_cast<QLineEdit*>(w_)) return e->text().toStdString();
    if (auto* l = qobject_cast<QLabel*>(w_)) return l->text().toStdString();
    if (auto* b = qobject_cast<QAbstractButton*>(w_)) return b->text().toStdString();
    if (auto* c = qobject_cast<QComboBox*>(w_)) return c->currentText().toStdString();
    return {};
  }
  void setText(const std::string& text) override {
    QString t = QString::fromStdString(text);
    if (auto* e = qobject_cast<QLineEdit*>(w_))
      e->setText(t);
    else if (auto* l = qobject_cast<QLabel*>(w_))
      l->setText(t);
    else if (auto* b = qobject_cast<QAbstractButton*>(w_))
      b->setText(t);
    else if (auto* c = qobject_cast<QComboBox*>(w_))
      c->setEditText(t);
  }
  // Asks for a repaint at the next pass of the event loop rather than painting the window's
  // dirty region at once: playing a page refreshes the page counters, and the preview loop
  // processes the events right after the page.
  void Refresh() override { w_->update(); }
  void SetFocus() override { w_->setFocus(Qt::OtherFocusReason); }
  void SelectAll() override {
    if (auto* e = qobject_cast<QLineEdit*>(w_)) e->selectAll();
  }

 protected:
  double tppX() const { return screen_.TwipsPerPixelX(); }
  double tppY() const { return screen_.TwipsPerPixelY(); }
  static int px(float twips, double tpp) { return static_cast<int>(std::lround(twips / tpp)); }
  QWidget* w_;
  const Screen& screen_;
  MirroredLayout& mirror_;
};

class ComboControl : public ComboBox, public WidgetControl {
 public:
  ComboControl(QComboBox* box, const Screen& screen, MirroredLayout& mirror)
      : WidgetControl(box, screen, mirror), box_(box) {}
  std::int32_t ListCount() const override { return box_->count(); }
  std::string List(std::int32_t index) const override {
    if (index < 0 || index >= box_->count())
      throw PlatformError(381, "Invalid property array index");
    return box_->itemText(index).toStdString();
  }
  std::int32_t ListIndex() const override { return box_->currentIndex(); }
  // Selecting from code raises the list's click as a user's choice does, also when the entry
  // is the one already selected: the control counts on that click (a new document selects
  // "100%" and skips exactly the click this raises).
  void setListIndex(std::int32_t index) override {
    if (index < -1 || index >= box_->count()) throw PlatformError(380, "Invalid property value");
    box_->setCurrentIndex(index);
    if (onClick) onClick();
  }
  std::function<void()> onClick;

 private:
  QComboBox* box_;
};

class ScrollControl : public ScrollBar, public WidgetControl {
 public:
  ScrollControl(QScrollBar* bar, const Screen& screen, MirroredLayout& mirror)
      : WidgetControl(bar, screen, mirror), bar_(bar) {}
  std::int32_t Value() const override { return bar_->value(); }
  void setValue(std::int32_t value) override { bar_->setValue(value); }

 private:
  QScrollBar* bar_;
};

}  // namespace

struct PreviewPrintWidget::WidgetsAndPlatform {
  QtScreen screen;
  std::unique_ptr<QtHost> host;
  std::unique_ptr<QtPrinter> printer;

  QFrame* frame1 = nullptr;
  QFrame* frame2 = nullptr;
  QFrame* frame3 = nullptr;
  QLineEdit* nextPage = nullptr;
  QLineEdit* pages = nullptr;
  QLabel* orient = nullptr;
  QToolButton* first = nullptr;
  QToolButton* previous = nullptr;
  QToolButton* next1 = nullptr;
  QToolButton* last = nullptr;
  PicturePreview* preview = nullptr;
  QScrollBar* hScroll = nullptr;
  QScrollBar* vScroll = nullptr;
  QPushButton* printDocument = nullptr;
  QPushButton* printPage = nullptr;
  QPushButton* close = nullptr;
  QComboBox* zoomList = nullptr;
  QLabel* label1 = nullptr;
  MirroredLayout* mirror = nullptr;
  // Off in the bare window: both bars always shown.
  ScrollBarsAsNeeded* bars = nullptr;

  std::map<ControlId, std::unique_ptr<ChildControl>> controls;
  std::unique_ptr<ComboControl> zoomControl;
  std::unique_ptr<ScrollControl> hControl;
  std::unique_ptr<ScrollControl> vControl;
  std::map<QString, QWidget*> byName;
  // Keys, wheel, fit, thumbnails, find and pages drawn ahead (the widget's extras_).
  PreviewExtras* extras = nullptr;
  // The controls' names for a screen reader and the picture's texts.
  std::unique_ptr<PreviewAccessibility> accessibility;

  class QtWindow : public Window {
   public:
    QtWindow(WidgetsAndPlatform& parts, QWidget& owner) : parts_(parts), owner_(owner) {}
    ChildControl& control(ControlId id) override {
      switch (id) {
        case ControlId::Preview:
          return *parts_.preview;
        case ControlId::ZoomList:
          return *parts_.zoomControl;
        case ControlId::HScroll1:
          return *parts_.hControl;
        case ControlId::VScroll1:
          return *parts_.vControl;
        default:
          return *parts_.controls.at(id);
      }
    }
    PictureBox& Preview() override { return *parts_.preview; }
    ComboBox& ZoomList() override { return *parts_.zoomControl; }
    ScrollBar& HScroll1() override { return *parts_.hControl; }
    ScrollBar& VScroll1() override { return *parts_.vControl; }
    // The width the thumbnail strip leaves, when it is shown.
    float Width() const override {
      const int reserved = parts_.extras ? parts_.extras->reservedWidth() : 0;
      return static_cast<float>((owner_.width() - reserved) * parts_.screen.TwipsPerPixelX());
    }
    float Height() const override {
      return static_cast<float>(owner_.height() * parts_.screen.TwipsPerPixelY());
    }
    // Child positions are always kept in twips; nothing to switch.
    void setScaleMode(std::int16_t) override {}

   private:
    WidgetsAndPlatform& parts_;
    QWidget& owner_;
  };
  std::unique_ptr<QtWindow> window;
  // The signals, the print dialog and the progress around the control; it lives longer than
  // the control, which draws on its printer.
  std::unique_ptr<PrintSession> session;
  std::unique_ptr<PreviewPrint> control;
  bool ready = false;
  QPointer<QWidget> watchedWindow;
};

PreviewPrintWidget::PreviewPrintWidget(QWidget* parent, PrinterDestination destination,
                                       PropertyBag* bag)
    : QWidget(parent), parts_(std::make_unique<WidgetsAndPlatform>()) {
  WidgetsAndPlatform& p = *parts_;
  setObjectName("PreviewPrint");
  // The picture and the thumbnail strip paint themselves: Qt asks us for their interfaces.
  InstallAccessibleInterfaces();
  p.host = std::make_unique<QtHost>(this);
  p.printer = std::make_unique<QtPrinter>(std::move(destination));
  p.printer->setJobWarningObserver([this](const JobWarning& warning) {
    emit printJobWarning(QString::fromStdString(warning.message));
  });
  connect(p.host.get(), &QtHost::previewError, this, &PreviewPrintWidget::previewError);
  // propertyChanged is passed on from the host once somebody connects to it (connectNotify).

  const double tpp = p.screen.TwipsPerPixelX();
  auto place = [&](QWidget* w, const char* name, float left, float top, float width, float height) {
    w->setObjectName(name);
    w->setGeometry(
        static_cast<int>(std::lround(left / tpp)), static_cast<int>(std::lround(top / tpp)),
        static_cast<int>(std::lround(width / tpp)), static_cast<int>(std::lround(height / tpp)));
    p.byName[name] = w;
  };

  // The window as laid out at design time (twips); the resize layout moves the frames.
  p.frame2 = new QFrame(this);
  p.frame2->setFrameShape(QFrame::NoFrame);
  p.frame2->setAutoFillBackground(true);
  p.frame2->setBackgroundRole(QPalette::Base);
  place(p.frame2, "Frame2", 0, 0, 5235, 4335);
  p.preview = new PicturePreview(p.frame2);
  place(p.preview, "Preview", 0, 0, 4965, 4100);
  p.preview->setToolTip(tr("Report Preview"));
  p.hScroll = new QScrollBar(Qt::Horizontal, p.frame2);
  place(p.hScroll, "HScroll1", 0, 4080, 4850, 180);
  p.vScroll = new QScrollBar(Qt::Vertical, p.frame2);
  place(p.vScroll, "VScroll1", 5000, 50, 180, 4050);
  for (QScrollBar* s : {p.hScroll, p.vScroll}) {
    // A bar paints every pixel of its own: filled first, it is opaque, and the picture below
    // it is repainted (a new page) without the bar being painted again.
    s->setAutoFillBackground(true);
    s->setRange(0, 100);
    s->setPageStep(10);
    s->setSingleStep(1);
  }
  p.bars = new ScrollBarsAsNeeded(p.frame2, p.preview, p.hScroll, p.vScroll, this);

  p.frame3 = new QFrame(this);
  p.frame3->setFrameShape(QFrame::Box);
  place(p.frame3, "Frame3", 120, 4320, 2775, 1000);
  QPalette red;
  red.setColor(QPalette::Text, Qt::red);
  red.setColor(QPalette::WindowText, Qt::red);
  p.pages = new QLineEdit("1/1", p.frame3);
  place(p.pages, "Pages", 40, 200, 735, 375);
  p.pages->setAlignment(Qt::AlignCenter);
  p.pages->setReadOnly(true);
  p.pages->setPalette(red);
  p.pages->setToolTip(tr("Page/Last Page"));
  struct Button {
    QToolButton** button;
    const char* name;
    float left;
    const char* tip;
    bool right, bar;
    int triangles;
  };
  auto* icons = new PageButtonIcons(this);
  for (const Button& b :
       {Button{&p.first, "First", 840, QT_TR_NOOP("First Page"), false, true, 1},
        Button{&p.previous, "Previous", 1320, QT_TR_NOOP("Previous Page"), false, false, 1},
        Button{&p.next1, "Next1", 1800, QT_TR_NOOP("Next Page"), true, false, 1},
        Button{&p.last, "Last", 2280, QT_TR_NOOP("Last Page"), true, true, 1}}) {
    *b.button = new QToolButton(p.frame3);
    place(*b.button, b.name, b.left, 192, 384, 384);
    icons->add(*b.button, b.right, b.bar, b.triangles);
    (*b.button)->setIconSize(QSize(20, 20));
    (*b.button)->setAutoRaise(true);
    (*b.button)->setToolTip(tr(b.tip));
    (*b.button)->setEnabled(false);
  }
  p.nextPage = new QLineEdit("1", p.frame3);
  place(p.nextPage, "NextPage", 120, 600, 492, 288);
  p.nextPage->setAlignment(Qt::AlignCenter);
  p.nextPage->setToolTip(tr("Select a page"));
  p.orient = new QLabel("8.5 x 11", p.frame3);
  place(p.orient, "Orient", 840, 600, 1812, 252);
  p.orient->setAlignment(Qt::AlignCenter);
  p.orient->setFrameShape(QFrame::Box);
  p.orient->setPalette(red);

  p.frame1 = new QFrame(this);
  p.frame1->setFrameShape(QFrame::Box);
  place(p.frame1, "Frame1", 2760, 4320, 2475, 1000);
  p.printDocument = new QPushButton(tr("Print Document"), p.frame1);
  place(p.printDocument, "Command1(0)", 120, 150, 1332, 225);
  p.printDocument->setToolTip(tr("Print entire report"));
  p.printDocument->setEnabled(false);
  p.label1 = new QLabel(tr("Zoom"), p.frame1);
  place(p.label1, "Label1", 1640, 200, 492, 252);
  p.label1->setFrameShape(QFrame::Box);
  p.label1->setAlignment(Qt::AlignCenter);
  p.label1->setToolTip(tr("Select Zoom below"));
  p.printPage = new QPushButton(tr("Print Page"), p.frame1);
  place(p.printPage, "Command1(1)", 120, 450, 1332, 225);
  p.printPage->setToolTip(tr("Print this page"));
  p.printPage->setEnabled(false);
  p.zoomList = new QComboBox(p.frame1);
  place(p.zoomList, "ZoomList", 1560, 480, 735, 288);
  p.zoomList->setEditable(true);
  p.zoomList->setInsertPolicy(QComboBox::NoInsert);
  p.zoomList->addItems({"25%", "50%", "75%", "100%", "125%", "150%", "175%", "200%"});
  p.zoomList->setCurrentIndex(-1);
  p.zoomList->setEditText("0");
  p.zoomList->setToolTip(tr("Magnification"));
  p.zoomList->setEnabled(false);
  p.close = new QPushButton(tr("Close"), p.frame1);
  place(p.close, "Command2", 120, 735, 1332, 225);
  p.close->setToolTip(tr("Stop Preview"));

  // The panels were laid out for a small dialog font: the captions fit their twip sizes in it.
  QFont panelFont = font();
  panelFont.setPointSizeF(7.5);
  for (QWidget* panel : {static_cast<QWidget*>(p.frame1), static_cast<QWidget*>(p.frame3)}) {
    panel->setFont(panelFont);
  }
  p.zoomList->setStyleSheet("QComboBox { padding: 0px 1px; }");

  // Right to left the frames and the panels' controls are shown mirrored; the page's frame keeps
  // the page and its bars left to right.
  p.frame2->setLayoutDirection(Qt::LeftToRight);
  std::vector<QWidget*> mirrored = {p.frame1, p.frame2, p.frame3};
  for (QWidget* panel : {p.frame1, p.frame3})
    for (QWidget* c : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      mirrored.push_back(c);
  p.mirror = new MirroredLayout(this, std::move(mirrored));
  auto add = [&](ControlId id, QWidget* w) {
    p.controls[id] = std::make_unique<WidgetControl>(w, p.screen, *p.mirror);
  };
  add(ControlId::Frame1, p.frame1);
  add(ControlId::Frame2, p.frame2);
  add(ControlId::Frame3, p.frame3);
  add(ControlId::NextPage, p.nextPage);
  add(ControlId::Pages, p.pages);
  add(ControlId::Orient, p.orient);
  add(ControlId::First, p.first);
  add(ControlId::Previous, p.previous);
  add(ControlId::Next1, p.next1);
  add(ControlId::Last, p.last);
  add(ControlId::Command1_0, p.printDocument);
  add(ControlId::Command1_1, p.printPage);
  add(ControlId::Command2, p.close);
  add(ControlId::Label1, p.label1);
  p.zoomControl = std::make_unique<ComboControl>(p.zoomList, p.screen, *p.mirror);
  p.hControl = std::make_unique<ScrollControl>(p.hScroll, p.screen, *p.mirror);
  p.vControl = std::make_unique<ScrollControl>(p.vScroll, p.screen, *p.mirror);
  p.window = std::make_unique<WidgetsAndPlatform::QtWindow>(p, *this);

  resize(static_cast<int>(std::lround(kWindowWidthTwips / tpp)),
         static_cast<int>(std::lround(kWindowHeightTwips / tpp)));

  // Also "Close", which a page change disables while it moves to the page.
  new EnabledChangeCoalescer(this, {p.first, p.previous, p.next1, p.last, p.zoomList,
                                    p.printDocument, p.printPage, p.pages, p.nextPage, p.close});

  p.session = std::make_unique<PrintSession>(*this, *p.printer);
  p.control =
      std::make_unique<PreviewPrint>(Platform{*p.host, *p.window, p.session->printer(), p.screen});
  p.session->attach(*p.control);
  if (bag)
    p.control->ReadProperties(*bag);
  else
    p.control->InitProperties();

  // The window's events reach the control through its public window events.
  WindowEvents& ev = p.control->windowEvents();
  connect(p.first, &QToolButton::clicked, this, [&ev] { ev.firstPageClicked(); });
  connect(p.previous, &QToolButton::clicked, this, [&ev] { ev.previousPageClicked(); });
  connect(p.next1, &QToolButton::clicked, this, [&ev] { ev.nextPageClicked(); });
  connect(p.last, &QToolButton::clicked, this, [&ev] { ev.lastPageClicked(); });
  // The print buttons print straight away, or first ask where (setPrintDialogEnabled).
  connect(p.printDocument, &QPushButton::clicked, this, [&p] { p.session->printClicked(0); });
  connect(p.printPage, &QPushButton::clicked, this, [&p] { p.session->printClicked(1); });
  connect(p.close, &QPushButton::clicked, this, [&ev] { ev.closeClicked(); });
  connect(p.hScroll, &QScrollBar::valueChanged, this, [&ev] { ev.horizontalScrollChanged(); });
  connect(p.vScroll, &QScrollBar::valueChanged, this, [&ev] { ev.verticalScrollChanged(); });
  // A user's choice from the list (the same entry again included) is the list's click; a choice
  // made from code raises it through the control's own ListIndex.
  connect(p.zoomList, &QComboBox::activated, this, [&ev] { ev.zoomChosen(); });
  p.zoomControl->onClick = [&ev] { ev.zoomChosen(); };
  // A typed zoom counts once the user has finished typing it, not at every keystroke ("150"
  // would zoom to 15% on the way).
  connect(p.zoomList->lineEdit(), &QLineEdit::editingFinished, this, [&ev, &p] {
    if (p.zoomList->lineEdit()->isModified()) {
      p.zoomList->lineEdit()->setModified(false);
      ev.zoomTyped();
    }
  });
  connect(p.preview, &PicturePreview::clicked, this, [&ev] { ev.pictureClicked(); });
  p.nextPage->installEventFilter(this);
  p.pages->installEventFilter(this);
  // The keyboard reaches every control: Tab goes through the page panel to the page box, from
  // there (as its Enter and Tab do) to the picture, then through the command panel and round.
  // The push buttons are pressed by Enter only when they have the focus (below), never as a
  // dialog's default button: Enter on the picture or in the zoom list prints nothing.
  p.preview->setFocusPolicy(Qt::TabFocus);
  p.printDocument->setAutoDefault(false);
  p.printPage->setAutoDefault(false);
  p.close->setAutoDefault(false);
  {
    QWidget* const chain[] = {p.pages,     p.first,    p.previous, p.next1,
                              p.last,      p.nextPage, p.preview,  p.printDocument,
                              p.printPage, p.zoomList, p.close};
    for (std::size_t i = 0; i + 1 < std::size(chain); ++i) setTabOrder(chain[i], chain[i + 1]);
  }
  extras_ = std::make_unique<PreviewExtras>(PreviewParts{
      this, p.preview, p.frame2, p.hScroll, p.vScroll, p.zoomList, p.nextPage, p.pages, p.first,
      p.previous, p.next1, p.last, p.printDocument, p.printPage, &ev, p.host.get(), p.bars});
  p.extras = extras_.get();
  connect(extras_.get(), &PreviewExtras::menuAboutToShow, this,
          &PreviewPrintWidget::pictureMenuAboutToShow);
  p.accessibility = std::make_unique<PreviewAccessibility>(PreviewParts{.owner = this,
                                                                        .picture = p.preview,
                                                                        .hScroll = p.hScroll,
                                                                        .vScroll = p.vScroll,
                                                                        .zoomList = p.zoomList,
                                                                        .nextPage = p.nextPage,
                                                                        .pages = p.pages,
                                                                        .first = p.first,
                                                                        .previous = p.previous,
                                                                        .next1 = p.next1,
                                                                        .last = p.last,
                                                                        .events = &ev});
  p.ready = true;
  ev.windowResized();
}

PreviewPrintWidget::~PreviewPrintWidget() {
  // The control goes first: its Terminate still talks to the child widgets.
  parts_->ready = false;
  parts_->accessibility.reset();
  parts_->extras = nullptr;
  extras_.reset();
  parts_->session->detach();
  parts_->control.reset();
}

PrintSession& PreviewPrintWidget::session() const {
  return *parts_->session;
}

// A form being loaded has its properties read before the control is used.
PreviewPrint& PreviewPrintWidget::control() {
  parts_->session->applyPendingProperties();
  return *parts_->control;
}
QtHost& PreviewPrintWidget::host() {
  return *parts_->host;
}
QtPrinter& PreviewPrintWidget::printer() {
  return *parts_->printer;
}
PicturePreview& PreviewPrintWidget::picture() {
  return *parts_->preview;
}

QWidget* PreviewPrintWidget::child(const QString& formName) const {
  auto it = parts_->byName.find(formName);
  return it == parts_->byName.end() ? nullptr : it->second;
}

QSize PreviewPrintWidget::sizeHint() const {
  double tpp = parts_->screen.TwipsPerPixelX();
  return QSize(static_cast<int>(std::lround(kWindowWidthTwips / tpp)),
               static_cast<int>(std::lround(kWindowHeightTwips / tpp)));
}

void PreviewPrintWidget::connectNotify(const QMetaMethod& signal) {
  QWidget::connectNotify(signal);
  // The host's change notifications cost a text each; they are asked for only once this
  // widget's own signal has a listener.
  if (signal == QMetaMethod::fromSignal(&PreviewPrintWidget::propertyChanged)) {
    connect(parts_->host.get(), &QtHost::propertyChanged, this,
            &PreviewPrintWidget::propertyChanged, Qt::UniqueConnection);
  }
}

void PreviewPrintWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (parts_->ready) parts_->control->windowEvents().windowResized();
  parts_->bars->update();
}

void PreviewPrintWidget::setScrollBarsAsNeeded(bool on) {
  parts_->bars->setEnabled(on);
}
bool PreviewPrintWidget::scrollBarsAsNeeded() const {
  return parts_->bars->enabled();
}

void PreviewPrintWidget::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The window that contains the control may be closed by the user (its title bar, a
  // shortcut) while a preview waits: that ends the preview as "Close" does, so EndDocument
  // returns instead of waiting for a window nobody can see.
  if (QWidget* top = window(); top != this && top != parts_->watchedWindow) {
    if (parts_->watchedWindow) parts_->watchedWindow->removeEventFilter(this);
    parts_->watchedWindow = top;
    top->installEventFilter(this);
  }
}

bool PreviewPrintWidget::focusNextPrevChild(bool next) {
  // Qt hands the focus on when the control that has it is disabled. A page play disables the
  // control with the focus for as long as it reads its page and then enables it again: the
  // focus stays where it is (on the disabled control for that moment), so a page turn moves it
  // nowhere and a screen reader announces nothing but the new page.
  if (QWidget* focus = window()->focusWidget(); parts_->ready && focus && !focus->isEnabled() &&
                                                isAncestorOf(focus) &&
                                                parts_->control->windowEvents().previewActive())
    return true;
  return QWidget::focusNextPrevChild(next);
}

bool PreviewPrintWidget::eventFilter(QObject* watched, QEvent* event) {
  WidgetsAndPlatform& p = *parts_;
  if (!p.ready) return QWidget::eventFilter(watched, event);
  WindowEvents& ev = p.control->windowEvents();
  if (watched == p.watchedWindow && event->type() == QEvent::Close) {
    if (ev.previewActive()) ev.closeClicked();
    return false;
  }
  if (watched == p.nextPage) {
    switch (event->type()) {
      case QEvent::FocusIn:
        ev.pageBoxGotFocus();
        break;
      case QEvent::FocusOut:
        // Playing a page disables the box; the focus it loses then is not the user leaving it,
        // and taking its text as a typed page would move the document under the player.
        if (p.nextPage->isEnabled()) ev.pageBoxLostFocus();
        break;
      case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        int code = 0;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
          code = kKeyEnter;
        else if (key->key() == Qt::Key_Tab)
          code = kKeyTab;
        else if (!key->text().isEmpty())
          code = key->text().at(0).unicode();
        if (code != 0 && ev.pageBoxKeyPressed(code)) return true;
        break;
      }
      default:
        break;
    }
  } else if (watched == p.pages && event->type() == QEvent::KeyPress) {
    // The page counter cannot be edited: a typed character is dropped. Every other key (Tab and
    // Shift+Tab out of it, Escape, the arrows within it) does what it does in a read-only box.
    const QString typed = static_cast<QKeyEvent*>(event)->text();
    if (!typed.isEmpty() && typed.at(0).isPrint()) return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace folivex::qt
