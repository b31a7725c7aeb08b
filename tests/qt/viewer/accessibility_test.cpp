// The preview as a screen reader meets it: walked through Qt's accessibility interfaces in a
// preview dialog over a host's main window, driven with real mouse events.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>

#include "accessibility_events.h"
#include "dialog_harness.h"
#include "folivex/qt/picture_preview.h"
#include "folivex/qt/preview_print_dialog.h"
#include "folivex/qt/print_choice.h"
#include "preview_script.h"
#include "qt/viewer/thumbnail_strip.h"

namespace folivex::qt::testing {
namespace {

// An accessible object met on a walk: where it is (the roles and names down to it), and what a
// screen reader hears of it.
struct Met {
  QString path;
  QAccessible::Role role;
  QString name;
  QAccessible::State state;
  QObject* object;
};

// Every object below iface that a user can see, depth first (a hidden part and what it holds
// are not met: the screen reader does not offer them either).
void Walk(QAccessibleInterface* iface, const QString& path, std::vector<Met>& met, int depth = 0) {
  ASSERT_LT(depth, 40) << "the tree does not end: " << path.toStdString();
  const QAccessible::State state = iface->state();
  if (state.invisible) return;
  const QString name = iface->text(QAccessible::Name);
  const QString here =
      path + "/" + QString::number(iface->role(), 16) + "'" + name + "'" +
      (iface->object() ? QString("(") + iface->object()->metaObject()->className() + " " +
                             iface->object()->objectName() + ")"
                       : QString());
  met.push_back(Met{here, iface->role(), name, state, iface->object()});
  for (int i = 0; i < iface->childCount(); ++i) {
    QAccessibleInterface* child = iface->child(i);
    ASSERT_NE(child, nullptr) << here.toStdString() << " child " << i;
    EXPECT_EQ(child->parent() ? child->parent()->object() : nullptr, iface->object())
        << "the child's parent is not the object it is a child of: " << here.toStdString();
    Walk(child, here, met, depth + 1);
  }
}

std::vector<Met> WalkWindow(QWidget* window) {
  std::vector<Met> met;
  Walk(QAccessible::queryAccessibleInterface(window), QString(), met);
  return met;
}

// The focusable objects a screen reader would announce without a name.
std::vector<std::string> Unnamed(const std::vector<Met>& met) {
  std::vector<std::string> unnamed;
  for (const Met& m : met)
    if (m.state.focusable && m.name.trimmed().isEmpty()) unnamed.push_back(m.path.toStdString());
  return unnamed;
}

// The name of the accessible object of a widget, as a screen reader asks for it.
std::string NameOf(QObject* object) {
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
  return iface ? iface->text(QAccessible::Name).toStdString() : "(no interface)";
}

class Accessibility : public ::testing::Test, public DialogHarness {
 protected:
  Accessibility() { OpenDialog(); }

  QString pages() { return child<QLineEdit>("Pages")->text(); }
  // Page n of last is on the picture and the window waits for the user.
  bool shows(int page, int last) {
    return dialog_->isVisible() && widget().picture().isEnabled() &&
           control().windowEvents().page() == page &&
           pages().remove(' ').remove(',') == QString("%1/%2").arg(page).arg(last);
  }
  void clickButton(const char* name) {
    QWidget* button = child(name);
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
  }
};

// Every control a user can reach in the preview dialog (with its find bar open and its thumbnails
// shown) and in its print dialog has a name, in the words of its caption or tooltip; the zoom
// list is named for what it is rather than for the zoom it holds.
TEST_F(Accessibility, EveryFocusableControlOfThePreviewAndItsPrintDialogHasAName) {
  RecordTextPages(control(), 3);
  std::vector<Met> preview;
  std::vector<Met> choice;
  bool choiceSeen = false;
  QTimer choiceWalker;
  QObject::connect(&choiceWalker, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<PrintChoiceDialog*>(w);
      if (!dialog || !dialog->isVisible()) continue;
      choiceWalker.stop();
      choiceSeen = true;
      choice = WalkWindow(dialog);
      dialog->findChild<QDialogButtonBox*>("Buttons")->button(QDialogButtonBox::Cancel)->click();
      return;
    }
  });
  RunPreview({[&] { return shows(1, 3); },
              [&] {
                widget().setThumbnailsVisible(true);
                widget().showFindBar();
                return true;
              },
              [&] {
                preview = WalkWindow(dialog_);
                choiceWalker.start(10);
                clickButton("Command1(0)");
                return true;
              },
              [&] {
                if (!shows(1, 3)) return false;
                dialog_->closePreview();
                return true;
              }});
  ASSERT_TRUE(choiceSeen) << "the print dialog did not open";

  EXPECT_EQ(Unnamed(preview), std::vector<std::string>())
      << "focusable and nameless in the preview";
  EXPECT_EQ(Unnamed(choice), std::vector<std::string>())
      << "focusable and nameless in the print dialog";

  // The controls named in their own words.
  std::map<QString, QString> named;  // name -> path, of the focusable objects
  for (const std::vector<Met>* walk : {&preview, &choice})
    for (const Met& m : *walk)
      if (m.state.focusable) named[m.name] = m.path;
  for (const char* name :
       {"First page", "Previous page",  "Next page",      "Last page",      "Page 1 of 3",
        "Go to page", "Zoom",           "Print Document", "Print Page",     "Close",
        "Find",       "Previous match", "Next match",     "Close find bar", "Pages",
        "File:",      "From page",      "To page",        "Copies:",        "Printer:"})
    EXPECT_TRUE(named.count(name)) << "no control named \"" << name << "\"";
  // The zoom list's zoom is its value; the strip's pages are its items.
  QAccessibleInterface* zoom = QAccessible::queryAccessibleInterface(child("ZoomList"));
  EXPECT_EQ(zoom->role(), QAccessible::ComboBox);
  EXPECT_EQ(zoom->text(QAccessible::Value),
            qobject_cast<QComboBox*>(child("ZoomList"))->currentText());
  QStringList items;
  for (const Met& m : preview)
    if (m.role == QAccessible::ListItem && m.path.contains("ThumbnailStrip")) items << m.name;
  EXPECT_EQ(items.join(", ").toStdString(), "Page 1, Page 2, Page 3");
  // Not the close button's glyph, not the zoom list's value.
  EXPECT_FALSE(named.count(QString::fromUtf8("\u2715")));
  for (const char* zoom : {"25%", "50%", "75%", "100%", "125%", "150%", "175%", "200%"})
    EXPECT_FALSE(named.count(zoom)) << zoom << " at " << named[zoom].toStdString();
  EXPECT_TRUE(boxes_.empty());
}

// The counter is named after the page it shows ("Page 2 of 4") and tells a screen reader of
// each new page; the picture is named after its page. Before and after a preview the picture has
// the name of its tooltip.
TEST_F(Accessibility, TheCounterAndThePictureAreNamedAfterThePageShownAndTellOfANewPage) {
  AccessibilityEvents heard;
  ASSERT_TRUE(heard.active()) << "Qt's accessibility could not be turned on";
  QWidget* counter = child("Pages");
  PicturePreview* picture = &widget().picture();
  const std::string idleName = NameOf(picture);
  EXPECT_FALSE(idleName.empty());
  RecordTextPages(control(), 4);
  struct Step {
    const char* button;
    int page;
  };
  const std::vector<Step> steps = {{"Next1", 2}, {"Last", 4}, {"Previous", 3}, {"First", 1}};
  std::vector<std::function<bool()>> script = {[&] {
    if (!shows(1, 4)) return false;
    EXPECT_EQ(NameOf(counter), "Page 1 of 4");
    EXPECT_EQ(NameOf(picture), "Page 1");
    return true;
  }};
  for (const Step& s : steps) {
    script.push_back([&, s] {
      heard.clear();
      clickButton(s.button);
      return true;
    });
    script.push_back([&, s] {
      if (!shows(s.page, 4)) return false;
      QCoreApplication::processEvents();  // what waits for the page's play to return
      SCOPED_TRACE(s.button);
      const QString name = QString("Page %1 of 4").arg(s.page);
      EXPECT_EQ(NameOf(counter), name.toStdString());
      EXPECT_EQ(NameOf(picture), QString("Page %1").arg(s.page).toStdString());
      // The counter's new name, and its new value, are told.
      const auto renamed = heard.of(counter, QAccessible::NameChanged);
      EXPECT_TRUE(!renamed.empty() && renamed.back().name == name);
      const auto changed = heard.of(counter, QAccessible::ValueChanged);
      EXPECT_TRUE(!changed.empty() && changed.back().value == pages())
          << (changed.empty() ? "no value change" : changed.back().value.toStdString());
      const auto pictureRenamed = heard.of(picture, QAccessible::NameChanged);
      EXPECT_TRUE(!pictureRenamed.empty() &&
                  pictureRenamed.back().name == QString("Page %1").arg(s.page));
      // The picture's text is the new page's.
      const auto text = heard.of(picture, QAccessible::TextUpdated);
      EXPECT_FALSE(text.empty()) << "the picture's new text was not told";
      return true;
    });
  }
  script.push_back([&] {
    dialog_->closePreview();
    return true;
  });
  RunPreview(script);
  EXPECT_EQ(NameOf(picture), idleName);
}

// The strip, which paints its pages itself, has one item per page, named after it, the page shown
// selected; a screen reader hears of a new selection, and pressing an item goes to its page.
TEST_F(Accessibility, TheThumbnailStripHasOneItemPerPageWithThePageShownSelected) {
  AccessibilityEvents heard;
  ASSERT_TRUE(heard.active()) << "Qt's accessibility could not be turned on";
  constexpr int kPages = 5;
  RecordTextPages(control(), kPages);
  ThumbnailStrip* strip = nullptr;
  QAccessibleInterface* list = nullptr;
  QAccessibleInterface* firstItem = nullptr;
  // The names of the items and the one selected.
  auto items = [&] {
    QStringList names;
    for (int i = 0; i < list->childCount(); ++i) {
      QAccessibleInterface* item = list->child(i);
      names << item->text(QAccessible::Name) + (item->state().selected ? "*" : "");
      EXPECT_EQ(item->role(), QAccessible::ListItem);
      EXPECT_TRUE(item->state().selectable);
      EXPECT_EQ(item->parent(), list);
      EXPECT_EQ(list->indexOfChild(item), i);
    }
    return names.join(", ").toStdString();
  };
  RunPreview({[&] { return shows(1, kPages); },
              [&] {
                widget().setThumbnailsVisible(true);
                strip = widget().findChild<ThumbnailStrip*>();
                return strip && strip->isVisible();
              },
              [&] {
                list = QAccessible::queryAccessibleInterface(strip);
                EXPECT_EQ(list->role(), QAccessible::List);
                EXPECT_EQ(list->text(QAccessible::Name).toStdString(), "Pages");
                EXPECT_EQ(list->childCount(), kPages);
                if (list->role() != QAccessible::List || list->childCount() != kPages) {
                  dialog_->closePreview();
                  return true;
                }
                EXPECT_EQ(items(), "Page 1*, Page 2, Page 3, Page 4, Page 5");
                firstItem = list->child(0);
                // Where each item is: its cell on the screen.
                QAccessibleInterface* third = list->child(2);
                const QRect cell =
                    strip->cellRect(3).translated(strip->viewport()->mapToGlobal(QPoint(0, 0)));
                EXPECT_EQ(third->rect(), cell);
                EXPECT_EQ(list->childAt(cell.center().x(), cell.center().y()), third);
                heard.clear();
                QTest::mouseClick(strip->viewport(), Qt::LeftButton, {},
                                  strip->cellRect(3).center());
                return true;
              },
              [&] {
                if (!shows(3, kPages)) return false;
                QCoreApplication::processEvents();
                EXPECT_EQ(items(), "Page 1, Page 2, Page 3*, Page 4, Page 5");
                const auto selected = heard.of(strip, QAccessible::Selection);
                EXPECT_TRUE(!selected.empty() && selected.back().child == 2 &&
                            selected.back().name == "Page 3");
                // A screen reader's press on an item goes to its page; a reader on the strip
                // follows the page to its item.
                strip->setFocus(Qt::OtherFocusReason);
                heard.clear();
                QAccessibleActionInterface* press = list->child(kPages - 1)->actionInterface();
                EXPECT_NE(press, nullptr);
                if (press)
                  press->doAction(QAccessibleActionInterface::pressAction());
                else
                  dialog_->closePreview();
                return true;
              },
              [&] {
                if (!shows(kPages, kPages)) return false;
                QCoreApplication::processEvents();
                EXPECT_EQ(items(), "Page 1, Page 2, Page 3, Page 4, Page 5*");
                const auto focused = heard.of(strip, QAccessible::Focus);
                EXPECT_TRUE(!focused.empty() && focused.back().child == kPages - 1 &&
                            focused.back().name == "Page 5");
                EXPECT_EQ(list->focusChild(), list->child(kPages - 1));
                dialog_->closePreview();
                return true;
              }});
  // The preview has ended: no pages, and the items met before are no longer valid.
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->childCount(), 0);
  ASSERT_NE(firstItem, nullptr);
  EXPECT_FALSE(firstItem->isValid());
  EXPECT_TRUE(firstItem->state().invalid);
}

// The picture reads its page's texts as one text, in reading order (top to bottom, then left to
// right) whatever order they were recorded in, each character where it is drawn on the screen.
TEST_F(Accessibility, ThePictureReadsItsPageTextsInReadingOrderWithTheirPlaces) {
  control().setFontName("DejaVu Sans");
  control().setFontSize(14);
  control().setCurrentX(1440);
  control().setCurrentY(1440);
  control().PreviewText("Cover", false);
  control().NewPage();
  // Recorded from the bottom right up to the top left.
  const std::vector<std::tuple<float, float, std::string>> recorded = {
      {1440, 7200, "First line\r\nSecond line"},
      {5760, 4320, "Total"},
      {1440, 4320, "Amount"},
      {1440, 1440, "Invoice"},
  };
  for (const auto& [x, y, text] : recorded) {
    control().setCurrentX(x);
    control().setCurrentY(y);
    control().PreviewText(text, false);
  }
  PicturePreview& picture = widget().picture();
  QAccessibleTextInterface* text = nullptr;
  auto all = [&] { return text->text(0, text->characterCount()); };
  RunPreview({[&] { return shows(1, 2); },
              [&] {
                QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&picture);
                text = iface->textInterface();
                EXPECT_NE(text, nullptr) << "the picture has no text interface";
                if (!text) {
                  dialog_->closePreview();
                  return true;
                }
                EXPECT_EQ(all(), "Cover");
                // At a zoom where the characters are several pixels wide on every screen.
                widget().setZoomPercent(100);
                clickButton("Next1");
                return true;
              },
              [&] {
                if (!shows(2, 2) || widget().zoomPercent() != 100) return false;
                EXPECT_EQ(all(), "Invoice\nAmount Total\nFirst line\nSecond line");
                const QString whole = all();
                // Each character's box on the screen: Amount left of Total on one line, under
                // Invoice; and the point in a box is that character.
                const QRect invoice = text->characterRect(whole.indexOf("Invoice"));
                const QRect amount = text->characterRect(whole.indexOf("Amount"));
                const QRect total = text->characterRect(whole.indexOf("Total"));
                const QRect second = text->characterRect(whole.indexOf("Second"));
                EXPECT_EQ(amount.top(), total.top());
                EXPECT_LT(amount.right(), total.left());
                EXPECT_LT(invoice.bottom(), amount.top());
                EXPECT_EQ(second.left(), picture.mapToGlobal(QPoint(0, 0)).x())
                    << "a text's second line begins at the page's left edge";
                for (int i = 0; i < whole.size(); ++i) {
                  if (whole[i].isSpace()) continue;
                  const QRect box = text->characterRect(i);
                  EXPECT_FALSE(box.isEmpty()) << i;
                  EXPECT_EQ(text->offsetAtPoint(box.center()), i) << i;
                }
                EXPECT_EQ(text->offsetAtPoint(picture.mapToGlobal(QPoint(2, 2))), -1);

                // The boxes are where the texts are drawn: every inked pixel of the page (within
                // the printer's margin lines the preview draws near its edges) is in one, and every
                // character that is not a blank has ink in its box.
                const QImage image = picture.image();
                const qreal ratio = picture.devicePixelRatio();
                const QPoint origin = picture.mapToGlobal(QPoint(0, 0));
                // The device pixels of the picture's image that a box of logical pixels covers.
                auto devicePixels = [&](const QRect& logical) {
                  return QRectF(QPointF(logical.topLeft()) * ratio, QSizeF(logical.size()) * ratio)
                      .toAlignedRect()
                      .intersected(image.rect());
                };
                auto inked = [&](int x, int y) { return qGray(image.pixel(x, y)) < 128; };
                QRegion boxes;  // in device pixels
                for (int i = 0; i < whole.size(); ++i) {
                  const QRect box = text->characterRect(i).translated(-origin);
                  if (box.isEmpty()) continue;
                  const QRect device = devicePixels(box);
                  boxes += devicePixels(box.adjusted(-1, -1, 1, 1));
                  bool ink = false;
                  for (int y = device.top(); y <= device.bottom() && !ink; ++y)
                    for (int x = device.left(); x <= device.right() && !ink; ++x) ink = inked(x, y);
                  EXPECT_TRUE(ink || whole[i].isSpace())
                      << "no ink in the box of " << i << " (" << whole[i].toLatin1() << ")";
                }
                const QRect checked = devicePixels(
                    picture.rect().adjusted(picture.width() / 20, picture.height() / 20,
                                            -picture.width() / 20, -picture.height() / 20));
                int ink = 0;
                int outside = 0;
                for (int y = checked.top(); y <= checked.bottom(); ++y)
                  for (int x = checked.left(); x <= checked.right(); ++x)
                    if (inked(x, y)) {
                      ++ink;
                      if (!boxes.contains(QPoint(x, y))) ++outside;
                    }
                EXPECT_GT(ink, 0);
                EXPECT_EQ(outside, 0) << "of " << ink << " inked pixels";

                // A reader reads line by line, and hears each text's font.
                int from = 0;
                int to = 0;
                const int atTotal = static_cast<int>(whole.indexOf("Total"));
                EXPECT_EQ(text->textAtOffset(atTotal, QAccessible::LineBoundary, &from, &to)
                              .trimmed()
                              .toStdString(),
                          "Amount Total");
                const QString font = text->attributes(atTotal + 2, &from, &to);
                EXPECT_EQ(from, atTotal);
                EXPECT_EQ(to, atTotal + 5);
                EXPECT_TRUE(font.contains("font-size:14pt")) << font.toStdString();
                // At 200% the page is larger than its frame; the reader's way to a text scrolls
                // the text into view.
                widget().setZoomPercent(200);
                return true;
              },
              [&] {
                if (!shows(2, 2) || widget().zoomPercent() != 200) return false;
                const QString whole = all();
                const int second = static_cast<int>(whole.indexOf("Second line"));
                QWidget* frame = child("Frame2");
                const QRect shown(frame->mapToGlobal(QPoint(0, 0)),
                                  QSize(child("VScroll1")->x(), child("HScroll1")->y()));
                // The text's beginning (the frame may be narrower than the whole line).
                auto inView = [&] { return shown.contains(text->characterRect(second)); };
                child<QScrollBar>("VScroll1")->setValue(90);
                EXPECT_FALSE(inView()) << "the text is in view before it is scrolled to";
                text->scrollToSubstring(second, second + 11);
                EXPECT_TRUE(inView());
                dialog_->closePreview();
                return true;
              }});
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->characterCount(), 0) << "no page is shown any more";
}

}  // namespace
}  // namespace folivex::qt::testing
