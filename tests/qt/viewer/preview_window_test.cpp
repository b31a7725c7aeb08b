// The preview window driven as a user drives it, while EndDocument runs its preview loop.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <functional>

#include "control/control.h"
#include "dialog_harness.h"
#include "folivex/property_bag.h"
#include "folivex/qt/colors.h"
#include "folivex/qt/picture_preview.h"
#include "folivex/qt/preview_print_widget.h"
#include "folivex/qt/qt_host.h"
#include "folivex/qt/settings_property_bag.h"
#include "preview_script.h"
#include "qt_test_support.h"
#include "support/internals.h"
#include "test_folder.h"

namespace folivex::qt::testing {
namespace {

// Records pages through the control, then walks the open preview with a list of steps that click,
// type and scroll, and checks what the window, the printer and the temporary folder hold
// afterwards. A step returns false while the window is not yet in the state it needs, and true
// once it has acted. Steps pass their findings to the test through locals captured by reference,
// which are checked after RunPreview returns. The last tests leave the preview out and check the
// captions, the about box and the saved properties, the latter on widgets of their own.
class PreviewWindow : public ::testing::Test, public TestFolder {
 protected:
  PreviewWindow() {
    // With KEEP set in the environment, the folder outlives the test and its path is printed, so
    // the PDF files can be looked at.
    if (std::getenv("KEEP")) {
      dir_.setAutoRemove(false);
      fprintf(stderr, "dir %s\n", qPrintable(dir_.path()));
    }
    // The fixture owns this window and deletes it in the destructor. Closing it during a test
    // leaves the object alive, which lets the tests query the control and the widgets after the
    // preview has ended.
    window_ = new QMainWindow;
    widget_ = &ShowWidgetIn(*window_,
                            PrinterDestination::pdfFiles(dir_.filePath("print.pdf").toStdString()));
    QApplication::setActiveWindow(window_);
    // Collects message texts in boxes_, so that a test can check whether a message came up.
    widget_->host().setMessageBoxHandler([this](const std::string& t) { boxes_.push_back(t); });
  }
  ~PreviewWindow() override { delete window_; }

  PreviewPrint& control() { return widget_->control(); }
  template <class T>
  T* child(const char* name) {
    // The cast gives null when the part is not a T, and the callers use the result unchecked, so T
    // must be a class the part really has.
    return qobject_cast<T*>(widget_->child(name));
  }
  QString pages() { return child<QLineEdit>("Pages")->text(); }
  // The user picks an entry of the zoom list.
  void ChooseZoom(int index) {
    QComboBox* box = child<QComboBox>("ZoomList");
    // Setting the index in code does not emit activated, which Qt keeps for a choice made by the
    // user. The signal is therefore emitted by hand on the next line.
    box->setCurrentIndex(index);
    emit box->activated(index);
  }
  // QAbstractButton::click does nothing on a disabled button, so a step that relies on the click
  // should first wait until the button is enabled.
  void click(const char* name) { child<QAbstractButton>(name)->click(); }

  // Pages with a big black box at a place of their own and the page number as text.
  void RecordPages(int n) {
    for (int p = 1; p <= n; ++p) {
      // Recording begins on page 1, so only the later pages need a NewPage, and n pages take n - 1
      // calls.
      if (p > 1) control().NewPage();
      // Each page has its box 500 twips lower than the page before: page 1 spans 1940 to 3380,
      // page 3 spans 2940 to 4380. The text at 5000 stays clear of the box up to page 4, whose box
      // ends at 4880.
      control().PreviewLine(1440, 1440 + p * 500, 4320, 2880 + p * 500, 0, "BF");
      control().setCurrentX(1440);
      control().setCurrentY(5000);
      control().PreviewText("Page " + std::to_string(p), true);
    }
  }

  // Runs EndDocument with the script and fails if it did not get through it.
  void RunPreview(std::vector<std::function<bool()>> steps) {
    // The closing click on Command2 is handed over separately from the steps, giving RunScripted a
    // way to end the preview loop.
    RunScripted(control(), std::move(steps), [this] { click("Command2"); });
  }

  QStringList TempEntries() { return FolderEntries(dir_.filePath("tmp")); }

  QMainWindow* window_;
  PreviewPrintWidget* widget_;
  std::vector<std::string> boxes_;
};

TEST_F(PreviewWindow, PagesThroughTypesAPageZoomsAndCloses) {
  RecordPages(3);
  QSize at100, at50;
  bool page1HadBox = false;
  RunPreview({
      [&] {
        // The counter pads its numbers to two places while a preview runs, hence the blanks in the
        // expected text.
        if (pages() != " 1/ 3") return false;
        const QImage& img = widget_->picture().image();
        // The box of page 1 is drawn at 1440..4320 x 1940..3380 twips (96..288 x 129..225 px).
        page1HadBox = isDark(img.pixel(190, 180)) && isWhite(img.pixel(20, 20));
        click("Next1");
        return true;
      },
      [&] {
        if (pages() != " 2/ 3") return false;
        EXPECT_EQ(control().Page(), 2);
        QLineEdit* box = child<QLineEdit>("NextPage");
        box->setFocus();
        // With the old number selected, the typed 3 replaces it instead of being added to it.
        box->selectAll();
        QTest::keyClicks(box, "3");
        QTest::keyClick(box, Qt::Key_Return);
        return true;
      },
      [&] {
        if (pages() != " 3/ 3") return false;
        EXPECT_EQ(child<QLineEdit>("NextPage")->text(), " 3");
        at100 = widget_->picture().size();
        ChooseZoom(1);  // "50%"
        return true;
      },
      [&] {
        // Each try overwrites at50, so the value kept is the first size that differs from at100.
        at50 = widget_->picture().size();
        if (at50 == at100) return false;
        click("Command2");
        return true;
      },
  });
  // The flag starts as false, so this also fails if the first step never got as far as looking at
  // the picture.
  EXPECT_TRUE(page1HadBox);
  EXPECT_NEAR(at100.width(), 816, 1);  // Letter at 100%: 8.5 in at 96 dpi
  EXPECT_NEAR(at50.width(), at100.width() / 2.0, 1);
  EXPECT_NEAR(at50.height(), at100.height() / 2.0, 1);
  EXPECT_EQ(control().Page(), 0);
  // Lets pending events run, so that the unloading of the window is done before its visibility is
  // checked.
  QApplication::processEvents();
  EXPECT_FALSE(window_->isVisible()) << "the window containing the control was not unloaded";
  EXPECT_TRUE(TempEntries().isEmpty()) << TempEntries().join(", ").toStdString();
}

TEST_F(PreviewWindow, PageButtonsPictureAndScrollBarsMoveThePreview) {
  RecordPages(3);
  // Waits for the button as well as the counter, because a click on a button that is still
  // disabled would be lost and the next step would wait in vain.
  auto ready = [&](const char* shown, const char* button) {
    return pages() == shown && child<QAbstractButton>(button)->isEnabled();
  };
  QSize at100, at125;
  QString zoomShown;
  QWidget* frame = widget_->child("Frame2");
  QRect scrolled;
  // The route is page 1, Last to 3, Previous to 2, First to 1, so each button leads to a page the
  // counter can tell from the one before.
  RunPreview({
      [&] {
        if (!ready(" 1/ 3", "Last")) return false;
        click("Last");
        return true;
      },
      [&] {
        if (!ready(" 3/ 3", "Previous")) return false;
        click("Previous");
        return true;
      },
      [&] {
        if (!ready(" 2/ 3", "First")) return false;
        click("First");
        return true;
      },
      [&] {
        if (pages() != " 1/ 3") return false;
        at100 = widget_->picture().size();
        // A click on the picture steps to the next zoom of the list.
        QTest::mouseClick(&widget_->picture(), Qt::LeftButton, {}, QPoint(10, 10));
        return true;
      },
      [&] {
        if (widget_->picture().size() == at100) return false;
        at125 = widget_->picture().size();
        zoomShown = child<QComboBox>("ZoomList")->currentText();
        // At 90 the far edges of the picture meet the frame's.
        child<QScrollBar>("HScroll1")->setValue(90);
        child<QScrollBar>("VScroll1")->setValue(90);
        // Read straight after the bars are set and before the preview closes, so the bars have to
        // move the picture at once.
        scrolled = widget_->picture().geometry();
        click("Command2");
        return true;
      },
  });
  EXPECT_EQ(control().Page(), 0);
  EXPECT_EQ(zoomShown, "125%");
  EXPECT_NEAR(at125.width(), at100.width() * 1.25, 1);
  // Unless the picture is larger than the frame both ways, there is nothing to scroll and the edge
  // checks below would say nothing about the bars.
  ASSERT_GT(at125.width(), frame->width());
  ASSERT_GT(at125.height(), frame->height());
  // QRect::right() is left + width - 1, so 1 is added to get the true edge: a picture at 0 that is
  // 100 wide has right() 99.
  EXPECT_NEAR(scrolled.right() + 1, frame->width(), 1);
  EXPECT_NEAR(scrolled.bottom() + 1, frame->height(), 1);
}

TEST_F(PreviewWindow, PrintPageAndPrintDocumentWriteTheirPages) {
  RecordPages(2);
  std::size_t afterPage = 0;
  RunPreview({
      [&] {
        if (pages() != " 1/ 2") return false;
        click("Next1");
        return true;
      },
      [&] {
        if (pages() != " 2/ 2" || !child<QAbstractButton>("Command1(1)")->isEnabled()) return false;
        click("Command1(1)");  // "Print Page"
        // Counted between the two clicks, which shows that Print Page has written its file by the
        // time click returns, and that this file comes first in the list.
        afterPage = widget_->printer().writtenFiles().size();
        click("Command1(0)");  // "Print Document"
        return true;
      },
      [&] {
        if (pages() != " 2/ 2") return false;
        click("Command2");
        return true;
      },
  });
  const auto& files = widget_->printer().writtenFiles();
  // These two checks stop the test before files[0] and files[1] are read from a list that is too
  // short.
  ASSERT_EQ(afterPage, 1u);
  ASSERT_EQ(files.size(), 2u);
  auto pageJob = pdfWords(QString::fromStdString(files[0]));
  ASSERT_EQ(pdfPages(QString::fromStdString(files[0])).size(), 1u);
  bool hasPage2 = false;
  // The recorded text "Page 2" comes out of the PDF as separate words, so the number alone
  // identifies the page.
  for (const auto& w : pageJob) hasPage2 |= w.text == "2";
  EXPECT_TRUE(hasPage2);
  EXPECT_EQ(pdfPages(QString::fromStdString(files[1])).size(), 2u);
  EXPECT_TRUE(boxes_.empty());
  EXPECT_EQ(control().Output(), 1);
}

TEST_F(PreviewWindow, AScreenshotAt100PercentShowsThePage) {
  RecordPages(1);
  QImage shot;
  RunPreview({
      [&] {
        if (pages() != " 1/ 1") return false;
        shot = window_->grab().toImage();
        click("Command2");
        return true;
      },
  });
  ASSERT_FALSE(shot.isNull());
  // Saved ahead of the pixel checks, so the picture is there to look at when one of them fails.
  shot.save(QString(FOLIVEX_ARTIFACTS_DIR) + "/preview-window.png");
  QPoint origin = widget_->picture().mapTo(window_, QPoint(0, 0));
  double ratio = shot.devicePixelRatio();
  auto at = [&](int x, int y) {
    // The grab is in device pixels while the origin and x are in logical ones. At a ratio of 2
    // with the origin at 10, x = 190 is read at (10 + 190) * 2 = 400.
    return shot.pixel(static_cast<int>((origin.x() + x) * ratio),
                      static_cast<int>((origin.y() + y) * ratio));
  };
  EXPECT_TRUE(isDark(at(190, 180)));   // inside the box
  EXPECT_TRUE(isWhite(at(20, 20)));    // the page's margin
  EXPECT_TRUE(isWhite(at(400, 180)));  // right of the box
}

TEST_F(PreviewWindow, ASecondDocumentZoomsOnTheFirstChoice) {
  for (int document = 1; document <= 2; ++document) {
    RecordPages(1);
    QSize at100, at50;
    RunPreview({
        [&] {
          if (pages() != " 1/ 1") return false;
          at100 = widget_->picture().size();
          ChooseZoom(1);  // "50%"
          // Measured in the same step as the choice, with no retry, so a zoom that only took
          // effect at a second choice would fail here on either document.
          at50 = widget_->picture().size();
          click("Command2");
          return true;
        },
    });
    EXPECT_NEAR(at50.width(), at100.width() / 2.0, 1) << "document " << document;
    QApplication::processEvents();  // the window is unloaded; the host shows it again
    window_->show();
  }
}

TEST_F(PreviewWindow, ClosingTheWindowEndsThePreview) {
  RecordPages(2);
  RunPreview({
      [&] {
        if (pages() != " 1/ 2") return false;
        // Takes the place of the Close button: the loop has to end and the temporary files have to
        // go without a click on Command2.
        window_->close();  // the title bar's close button, say
        return true;
      },
  });
  EXPECT_EQ(control().Page(), 0);
  EXPECT_FALSE(control().windowEvents().previewActive());
  EXPECT_TRUE(TempEntries().isEmpty()) << TempEntries().join(", ").toStdString();
}

TEST_F(PreviewWindow, TheWindowHasItsControlsCaptionsAndTooltips) {
  EXPECT_EQ(child<QAbstractButton>("Command1(0)")->text(), "Print Document");
  EXPECT_EQ(child<QAbstractButton>("Command1(1)")->text(), "Print Page");
  EXPECT_EQ(child<QAbstractButton>("Command2")->text(), "Close");
  EXPECT_EQ(child<QLabel>("Label1")->text(), "Zoom");
  EXPECT_EQ(child<QLabel>("Orient")->text(), "8.5 x 11");
  EXPECT_EQ(child<QLineEdit>("Pages")->text(), "1/1");
  EXPECT_EQ(child<QLineEdit>("NextPage")->text(), "1");
  EXPECT_EQ(child<QComboBox>("ZoomList")->count(), 8);
  EXPECT_EQ(child<QComboBox>("ZoomList")->currentText(), "0");
  // No document has been previewed yet, so the parts that act on pages are disabled, while
  // Command2 stays usable.
  for (const char* name :
       {"First", "Previous", "Next1", "Last", "ZoomList", "Command1(0)", "Command1(1)", "Preview"})
    EXPECT_FALSE(widget_->child(name)->isEnabled()) << name;
  EXPECT_TRUE(widget_->child("Command2")->isEnabled());
  EXPECT_EQ(widget_->child("Next1")->toolTip(), "Next Page");
  EXPECT_EQ(widget_->child("Preview")->toolTip(), "Report Preview");
}

TEST_F(PreviewWindow, TheAboutBoxIsAFreshModalDialogEachTime) {
  std::vector<QPointer<QWidget>> forms;
  QStringList texts;
  widget_->host().onFormShown = [&](QWidget* form) {
    // A QPointer turns null when its widget is destroyed, which is how the test sees that each
    // form was released.
    forms.emplace_back(form);
    EXPECT_TRUE(form->isModal());
    texts << form->windowTitle();
    for (const char* name : {"Label1(0)", "Label1(1)"})
      texts << form->findChild<QLabel*>(name)->text();
    // Dismisses the form from inside the callback, so that the modal call can return without a
    // user.
    form->findChild<QAbstractButton*>("Command1")->click();  // "OK"
  };
  control().ShowAboutBox();
  control().ShowAboutBox();
  ASSERT_EQ(forms.size(), 2u);
  EXPECT_TRUE(forms[0].isNull());  // released after the first call
  EXPECT_TRUE(forms[1].isNull());
  EXPECT_EQ(texts, QStringList(
                       {"Folivex", "Folivex", "Version 1.0", "Folivex", "Folivex", "Version 1.0"}));
}

// A form property's value as the control saves it: a colour as its value, a whole number as a
// 32-bit one, a number as a double, a text as it is.
PropertyValue SavedForm(const QVariant& v) {
  // The exact type is compared because QVariant converts freely: a bool would also pass as an int
  // and be saved as the wrong kind of value.
  if (v.metaType() == QMetaType::fromType<QColor>()) return valueFromColor(v.value<QColor>());
  if (v.metaType() == QMetaType::fromType<bool>()) return v.toBool();
  if (v.metaType() == QMetaType::fromType<int>()) return std::int32_t{v.toInt()};
  if (v.metaType() == QMetaType::fromType<double>()) return v.toDouble();
  return v.toString().toStdString();
}

// Every persisted property is a form property of the widget, named as its key, that reads what
// the control saves under that key; set on another widget's form in run mode, it reaches that
// control's setter of the same property.
TEST(FormProperties, EachIsTheControlsPropertyOfItsKey) {
  PreviewPrintWidget a(nullptr, PrinterDestination::none());
  PreviewPrint& c = a.control();
  c.setFontName("Times New Roman");
  c.setFontSize(13);
  c.setFontBold(true);
  c.setFontItalic(true);
  c.setFontStrikethru(true);
  c.setFontTransparent(false);
  c.setFontUnderline(true);
  // The three colours differ from one another, so a key that reads another colour's value does not
  // match.
  c.setForeColor(0x123456);
  c.setFillColor(0x654321);
  c.setBackColor(0x00FF00);
  c.setColorMode(2);
  c.setDrawStyle(2);
  c.setDrawWidth(3);
  c.setFillStyle(4);
  c.setDrawMode(7);
  c.setOrientation(2);
  c.setPaperBin(2);
  c.setPrintQuality(-2);
  c.setCopies(4);
  c.setPageWidth(11000);
  c.setPageHeight(16000);
  MemoryPropertyBag saved;
  c.WriteProperties(saved);
  // Also keeps the loop below from passing on an empty bag.
  ASSERT_EQ(saved.values().size(), 26u);

  PreviewPrintWidget b(nullptr, PrinterDestination::none());
  b.control();  // the form is loaded: later writes go to the setters
  for (const auto& [key, value] : saved.values()) {
    const QVariant form = a.property(key.c_str());
    ASSERT_TRUE(form.isValid()) << key;
    EXPECT_EQ(SavedForm(form), value) << key;
    b.setProperty(key.c_str(), form);
  }
  MemoryPropertyBag copied;
  b.control().WriteProperties(copied);
  EXPECT_EQ(copied.values(), saved.values());
}

TEST(SettingsPropertyBag, TheTwentySixKeysSurviveAFileRoundTrip) {
  QTemporaryDir dir;
  QString file = dir.filePath("form.ini");
  MemoryPropertyBag written;
  {
    PreviewPrintWidget a(nullptr, PrinterDestination::none());
    Control& c = folivex::testing::Internals(a.control());
    c.s.FontName = "Times New Roman";
    // 12.5 and 14000.25 are exact in binary floating point, so the comparisons after the round
    // trip need no tolerance.
    c.s.FontSize = 12.5f;
    c.s.FontBold = true;
    c.s.PageWidth = 14000.25f;
    c.s.copies = 3;
    // A lone blank is lost if the file's reader or writer trims its values.
    c.s.ErrorSource = " ";
    c.s.ForeColor = 255;
    // QSettings writes its pending changes when it is destroyed, so the end of this block puts the
    // keys in the file before it is opened again below.
    QSettings settings(file, QSettings::IniFormat);
    SettingsPropertyBag bag(settings, "Report1");
    a.control().WriteProperties(bag);
    // The same control saves a second time, into memory, to give the values the reread ones are
    // measured against.
    a.control().WriteProperties(written);
  }
  QSettings settings(file, QSettings::IniFormat);
  SettingsPropertyBag bag(settings, "Report1");
  MemoryPropertyBag reread;
  // The control takes its properties from the bag given here. Saving them again compares the
  // values as the control holds them, not as the file spells them.
  PreviewPrintWidget b(nullptr, PrinterDestination::none(), &bag);
  b.control().WriteProperties(reread);
  EXPECT_EQ(reread.values().size(), 26u);
  EXPECT_EQ(reread.values(), written.values());
  EXPECT_EQ(folivex::testing::Internals(b.control()).s.FontName, "Times New Roman");
  EXPECT_EQ(folivex::testing::Internals(b.control()).s.PageWidth, 14000.25f);
}

}  // namespace
}  // namespace folivex::qt::testing
