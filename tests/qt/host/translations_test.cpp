// The preview in German and in French: what the user reads comes from the translations the library
// carries, installed with folivex::qt::installTranslator or by the host's own QTranslator; with
// none installed every text is the preview's own. The shipped .ts files are checked to be complete.
#include "folivex/qt/translations.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMap>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>
#include <QXmlStreamReader>
#include <functional>
#include <memory>

#include "dialog_harness.h"
#include "folivex/qt/preview_print_dialog.h"
#include "folivex/qt/print_choice.h"
#include "preview_extras_fixture.h"
#include "preview_script.h"
#include "qt/host/translation_folders.h"
#include "qt/viewer/find_bar.h"

namespace folivex::qt::testing {
namespace {

// The library's translation for one language, installed for one test and removed after it.
class Translated {
 public:
  explicit Translated(const QString& language) : installed(installTranslator(QLocale(language))) {}
  ~Translated() { installTranslator(QLocale::c()); }
  const bool installed;
};

// What a German or a French user reads in the preview.
struct Language {
  QString code;
  QString title, printDocument, printPage, close, zoom;
  QString nextTip, pictureTip, countersTip, closeTip;
  QStringList menu;
  QString findLabel, findPlaceholder, findCloseTip;
  QString choiceTitle, saveAsPdf, choiceOk,
      savedAs;  // choiceTitle: of "Print Page"; savedAs: %1 the file
  QString aboutLine;
  QString noMatches, oneMatch, twoMatches, firstOfTwo;
  QString zoomingError;  // %1: the error's number and description
};

const Language kGerman{
    "de",
    "Druckvorschau",
    "Alles drucken",
    "Seite drucken",
    "Schließen",
    "Zoom",
    "Nächste Seite",
    "Berichtsvorschau",
    "Seite/Letzte Seite",
    "Vorschau beenden",
    {"An Breite anpassen", "An Seite anpassen", "Vergrößern", "Verkleinern",
     QString::fromUtf8("100\u00a0%"), "Dokument drucken", "Seite drucken", "Miniaturansichten",
     QString::fromUtf8("Suchen\u2026")},
    "Suchen:",
    "Text im Dokument",
    "Schließen (Esc)",
    "Seite drucken",
    QString::fromUtf8("Als PDF speichern\u2026"),
    "Drucken",
    "Das Dokument wurde als %1 gespeichert",
    "Druckvorschau für C++-Anwendungen",
    "Keine Treffer",
    "1 Treffer",
    "2 Treffer",
    "1 von 2",
    "Fehler beim Zoomen: %1",
};

const Language kFrench{
    "fr",
    "Aperçu avant impression",
    "Tout imprimer",
    "Imprimer page",
    "Fermer",
    "Zoom",
    "Page suivante",
    "Aperçu du rapport",
    "Page/Dernière page",
    QString::fromUtf8("Fermer l\u2019aperçu"),
    {"Ajuster à la largeur", "Ajuster à la page", "Zoom avant", "Zoom arrière",
     QString::fromUtf8("100\u00a0%"), "Imprimer le document", "Imprimer la page", "Miniatures",
     QString::fromUtf8("Rechercher\u2026")},
    QString::fromUtf8("Rechercher\u00a0:"),
    "Texte du document",
    "Fermer (Échap)",
    "Imprimer la page",
    QString::fromUtf8("Enregistrer en PDF\u2026"),
    "Imprimer",
    "Le document a été enregistré sous %1",
    "Aperçu avant impression pour les applications C++",
    "Aucun résultat",
    "1 résultat",
    "2 résultats",
    "1 sur 2",
    QString::fromUtf8("Erreur de zoom\u00a0: %1"),
};

const std::vector<const Language*> kLanguages{&kGerman, &kFrench};

// The texts of a menu's entries, separators left out.
QStringList Entries(const QMenu& menu) {
  QStringList texts;
  for (QAction* a : menu.actions())
    if (!a->isSeparator()) texts << a->text();
  return texts;
}

// Whether a button's caption fits the room its style gives the caption.
bool CaptionFits(const QPushButton& button) {
  QStyleOptionButton option;
  option.initFrom(&button);
  option.text = button.text();
  const QRect room =
      button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
  return button.fontMetrics().horizontalAdvance(button.text()) <= room.width();
}

// The preview dialog over a host's main window, printing to PDF files in a folder of its own.
class TranslatedDialog : public ::testing::Test, public DialogHarness {
 protected:
  PreviewPrintDialog& Open() {
    OpenDialog();
    boxes_.clear();
    return *dialog_;
  }
  // The texts of the message boxes of the dialog opened last.
  QStringList boxes() const {
    QStringList texts;
    for (const std::string& t : boxes_) texts << QString::fromStdString(t);
    return texts;
  }
  bool shows(const char* pages) {
    return dialog_->isVisible() && child<QLineEdit>("Pages")->text() == pages &&
           dialog_->widget().picture().isEnabled();
  }
  // The right button pressed on the picture as the platform reports it; from the event loop,
  // since the menu waits in a loop of its own.
  void RightClickPicture() {
    QTimer::singleShot(0, [this] {
      PicturePreview& picture = dialog_->widget().picture();
      QTest::mouseClick(dialog_->windowHandle(), Qt::RightButton, {},
                        picture.mapTo(dialog_, QPoint(60, 60)));
    });
  }
};

// A German or French user pages through the dialog: its title, the panel's captions and tooltips,
// the picture's menu, the find bar, the print dialog of "Print Page" and the message that follows
// are in the user's language, and each caption still fits its button.
TEST_F(TranslatedDialog, TheCaptionsMenuFindBarAndPrintDialogComeOutInTheUsersLanguage) {
  for (const Language* language : kLanguages) {
    const Language& l = *language;
    SCOPED_TRACE(l.code.toStdString());
    Translated translated(l.code);
    ASSERT_TRUE(translated.installed);
    Open();
    RecordTextPages(control(), 3);
    QStringList offered;
    QString choiceTitle, choiceOk, choiceEntry;
    const QString file = dir_.filePath(l.code + ".pdf");
    RunScripted(
        control(),
        {
            [&] { return shows(" 1/ 3"); },
            [&] {
              EXPECT_EQ(dialog_->windowTitle(), l.title);
              EXPECT_EQ(child<QPushButton>("Command1(0)")->text(), l.printDocument);
              EXPECT_EQ(child<QPushButton>("Command1(1)")->text(), l.printPage);
              EXPECT_EQ(child<QPushButton>("Command2")->text(), l.close);
              EXPECT_EQ(child<QLabel>("Label1")->text(), l.zoom);
              for (const char* name : {"Command1(0)", "Command1(1)", "Command2"})
                EXPECT_TRUE(CaptionFits(*child<QPushButton>(name)))
                    << name << " \"" << child<QPushButton>(name)->text().toStdString()
                    << "\" is cut off";
              EXPECT_EQ(child<QToolButton>("Next1")->toolTip(), l.nextTip);
              EXPECT_EQ(dialog_->widget().picture().toolTip(), l.pictureTip);
              EXPECT_EQ(child<QLineEdit>("Pages")->toolTip(), l.countersTip);
              EXPECT_EQ(child<QPushButton>("Command2")->toolTip(), l.closeTip);
              RightClickPicture();
              return true;
            },
            [&] {
              auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
              if (!menu) return false;
              offered = Entries(*menu);
              for (QAction* a : menu->actions()) {
                if (a->text() == l.menu.last()) {
                  QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
                  return true;
                }
              }
              ADD_FAILURE() << "no " << l.menu.last().toStdString() << " in the menu";
              menu->close();
              dialog_->closePreview();
              return true;
            },
            [&] {
              auto* bar = dialog_->widget().findChild<FindBar*>();
              if (!bar || !bar->isVisible()) return false;
              QStringList labels;
              for (QLabel* label : bar->findChildren<QLabel*>())
                if (label->objectName().isEmpty()) labels << label->text();
              EXPECT_EQ(labels, QStringList{l.findLabel});
              EXPECT_EQ(bar->findChild<QLineEdit*>("FindText")->placeholderText(),
                        l.findPlaceholder);
              QStringList tips;
              for (QToolButton* b : bar->findChildren<QToolButton*>()) tips << b->toolTip();
              EXPECT_TRUE(tips.contains(l.findCloseTip)) << tips.join(", ").toStdString();
              // "Print Page", clicked: the print dialog asks where to.
              QTimer::singleShot(0, [&] {
                QPushButton* print = child<QPushButton>("Command1(1)");
                QTest::mouseClick(print, Qt::LeftButton, {}, print->rect().center());
              });
              return true;
            },
            [&] {
              PrintChoiceDialog* choice = nullptr;
              for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<PrintChoiceDialog*>(w); d && d->isVisible()) choice = d;
              if (!choice) return false;
              choiceTitle = choice->windowTitle();
              auto* destination = choice->findChild<QComboBox*>("Destination");
              destination->setCurrentIndex(destination->findText(l.saveAsPdf));
              choiceEntry = destination->currentText();
              choice->findChild<QLineEdit*>("FileName")->setText(file);
              QPushButton* ok =
                  choice->findChild<QDialogButtonBox*>("Buttons")->button(QDialogButtonBox::Ok);
              choiceOk = ok->text();
              QTest::mouseClick(ok, Qt::LeftButton, {}, ok->rect().center());
              return true;
            },
            [&] {
              if (boxes().isEmpty() || !shows(" 1/ 3")) return false;
              QPushButton* close = child<QPushButton>("Command2");
              QTest::mouseClick(close, Qt::LeftButton, {}, close->rect().center());
              return true;
            },
        },
        [&] {
          if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
          if (dialog_) dialog_->closePreview();
        });
    EXPECT_EQ(offered, l.menu);
    EXPECT_EQ(choiceTitle, l.choiceTitle);
    EXPECT_EQ(choiceEntry, l.saveAsPdf);
    EXPECT_EQ(choiceOk, l.choiceOk);
    EXPECT_EQ(boxes(), QStringList{l.savedAs.arg(QFileInfo(file).absoluteFilePath())});
  }
}

// The about box's line about the component is translated; the product's name stays.
TEST_F(TranslatedDialog, TheAboutBoxIsTranslatedButTheProductsName) {
  for (const Language* language : kLanguages) {
    SCOPED_TRACE(language->code.toStdString());
    Translated translated(language->code);
    Open();
    QStringList texts;
    dialog_->widget().host().onFormShown = [&](QWidget* form) {
      texts << form->windowTitle();
      for (const char* name : {"Label1(0)", "Label1(1)", "Label1(2)"})
        texts << form->findChild<QLabel*>(name)->text();
      form->findChild<QAbstractButton*>("Command1")->click();
    };
    control().ShowAboutBox();
    EXPECT_EQ(texts, (QStringList{"Folivex", "Folivex", "Version 1.0", language->aboutLine}));
  }
}

// A message box tells what failed in the user's language; the error's number and description,
// the error's own, follow as they are. Other texts pass unchanged.
TEST_F(TranslatedDialog, AMessageBoxTellsWhatFailedInTheUsersLanguage) {
  for (const Language* language : kLanguages) {
    SCOPED_TRACE(language->code.toStdString());
    Translated translated(language->code);
    Open();
    QtHost& host = dialog_->widget().host();
    host.MsgBox("Zooming Error 380 Invalid property value");
    host.MsgBox("Zooming Errors are not a text of ours");
    host.MsgBox("Printing Error Index = 1 482 Printer error");
    ASSERT_EQ(boxes().size(), 3);
    EXPECT_EQ(boxes()[0], language->zoomingError.arg("380 Invalid property value"));
    EXPECT_EQ(boxes()[1], "Zooming Errors are not a text of ours");
    EXPECT_TRUE(boxes()[2].endsWith(" = 1 482 Printer error")) << boxes()[2].toStdString();
    EXPECT_FALSE(boxes()[2].startsWith("Printing Error")) << boxes()[2].toStdString();
  }
}

// Without a translation (English asked for, or none ever installed) every text is the preview's
// own; asking for English removes the translation installed before.
TEST_F(TranslatedDialog, EnglishRemovesAnEarlierTranslationAndTheOwnTextsReturn) {
  ASSERT_TRUE(installTranslator(QLocale("de_DE")));
  Open();
  EXPECT_EQ(child<QPushButton>("Command1(0)")->text(), kGerman.printDocument);
  EXPECT_FALSE(installTranslator(QLocale("en_US")));
  Open();
  EXPECT_EQ(dialog_->windowTitle(), "Print Preview");
  EXPECT_EQ(child<QPushButton>("Command1(0)")->text(), "Print Document");
  EXPECT_EQ(child<QPushButton>("Command1(1)")->text(), "Print Page");
  EXPECT_EQ(child<QPushButton>("Command2")->text(), "Close");
  for (const char* name : {"Command1(0)", "Command1(1)", "Command2"})
    EXPECT_TRUE(CaptionFits(*child<QPushButton>(name))) << name;
  EXPECT_EQ(child<QToolButton>("Next1")->toolTip(), "Next Page");
  EXPECT_EQ(dialog_->widget().picture().toolTip(), "Report Preview");
  dialog_->widget().host().MsgBox("Zooming Error 380 Invalid property value");
  EXPECT_EQ(boxes(), QStringList{"Zooming Error 380 Invalid property value"});
  // A second language replaces the first: one translator of ours at a time.
  ASSERT_TRUE(installTranslator(QLocale("de")));
  ASSERT_TRUE(installTranslator(QLocale("fr_CA")));
  Open();
  EXPECT_EQ(child<QPushButton>("Command1(0)")->text(), kFrench.printDocument);
  installTranslator(QLocale::c());
}

// A host loads a translation with a QTranslator of its own from the folder of the compiled
// translations (in the build tree as under an installation's share/folivex/translations).
TEST_F(TranslatedDialog, AHostsOwnTranslatorLoadsTheCompiledTranslation) {
  QTranslator translator;
  ASSERT_TRUE(translator.load(QLocale("fr_FR"), "folivex", "_", FOLIVEX_QM_DIR));
  QCoreApplication::installTranslator(&translator);
  Open();
  EXPECT_EQ(child<QPushButton>("Command1(0)")->text(), kFrench.printDocument);
  QCoreApplication::removeTranslator(&translator);
}

// The translations are part of the library itself: installTranslator finds them there wherever
// the library or the program lies, with no file of them installed.
TEST_F(TranslatedDialog, TheTranslationsAreCompiledIntoTheLibrary) {
  Translated translated("de");
  ASSERT_TRUE(translated.installed);
  for (const char* language : {"de", "fr"}) {
    QTranslator translator;
    EXPECT_TRUE(translator.load(QLocale(language), "folivex", "_", ":/folivex/translations"))
        << language;
    EXPECT_TRUE(translator.filePath().startsWith(":/")) << translator.filePath().toStdString();
    EXPECT_EQ(translator.language(), language);
  }
}

// Where a translation added to an installation is looked for, around the library or program.
TEST(TranslationFolders, AreTheShareFoldersOfThePrefixesAroundAFile) {
  auto around = [](const char* file) {
    return TranslationFoldersAround(file).join(", ").toStdString();
  };
  EXPECT_EQ(around("/opt/app/lib/x86_64-linux-gnu/libfolivex_qt.so.1"),
            "/opt/app/lib/x86_64-linux-gnu/share/folivex/translations, "
            "/opt/app/lib/share/folivex/translations, /opt/app/share/folivex/translations");
  EXPECT_EQ(around("/usr/bin/report"),
            "/usr/bin/share/folivex/translations, /usr/share/folivex/translations, "
            "/share/folivex/translations");
  EXPECT_EQ(around("/app"), "/share/folivex/translations");
  EXPECT_EQ(around(""), "");
}

// The find bar counts its hits in the user's language.
class TranslatedFind : public PreviewExtrasTest {};

TEST_F(TranslatedFind, TheFindBarCountsInTheUsersLanguage) {
  for (const Language* language : kLanguages) {
    const Language& l = *language;
    SCOPED_TRACE(l.code.toStdString());
    Translated translated(l.code);
    delete window_;
    window_ = new QMainWindow;
    widget_ = &ShowWidgetIn(*window_, PrinterDestination::none());
    QApplication::setActiveWindow(window_);
    for (const char* text : {"Contents", "A needle", "Needle and thread"}) {
      if (std::string(text) != "Contents") control().NewPage();
      control().setCurrentX(1440);
      control().setCurrentY(1440);
      control().PreviewText(text, true);
    }
    FindBar* bar = nullptr;
    QStringList statuses;
    RunPreview({
        [&] { return showing(1); },
        [&] {
          bar = OpenFindBar();
          return bar != nullptr;
        },
        [&] {
          if (!bar->isVisible() || !bar->indexed()) return false;
          auto* field = bar->findChild<QLineEdit*>("FindText");
          for (const char* word : {"haystack", "thread", "needle"}) {
            field->clear();
            QTest::keyClicks(field, word);
            statuses << bar->status();
          }
          QTest::keyClick(field, Qt::Key_Return);
          return true;
        },
        [&] {
          // The first hit after the page shown.
          if (!showing(2)) return false;
          statuses << bar->status();
          click("Command2");
          return true;
        },
    });
    EXPECT_EQ(statuses, (QStringList{l.noMatches, l.oneMatch, l.twoMatches, l.firstOfTwo}));
  }
}

// The shipped translations: every text of the sources translated in each, none unfinished or left
// over, the same texts in both, and each translation with the placeholders of its source.
TEST(ShippedTranslations, TranslateEveryTextWithItsPlaceholders) {
  QMap<QString, QSet<QString>> texts;  // language: "context|source"
  for (const QString language : {"de", "fr"}) {
    SCOPED_TRACE(language.toStdString());
    QFile file(QStringLiteral(FOLIVEX_TS_DIR "/folivex_%1.ts").arg(language));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QString context, source, translation, type;
    bool inMessage = false;
    int messages = 0;
    while (!xml.atEnd()) {
      xml.readNext();
      if (xml.isStartElement() && xml.name() == u"TS") {
        EXPECT_EQ(xml.attributes().value("language").toString(), language);
      } else if (xml.isStartElement() && xml.name() == u"name") {
        context = xml.readElementText();
      } else if (xml.isStartElement() && xml.name() == u"message") {
        inMessage = true;
        source.clear();
        translation.clear();
        type.clear();
      } else if (inMessage && xml.isStartElement() && xml.name() == u"source") {
        source = xml.readElementText();
      } else if (inMessage && xml.isStartElement() && xml.name() == u"translation") {
        type = xml.attributes().value("type").toString();
        translation = xml.readElementText();
      } else if (xml.isEndElement() && xml.name() == u"message") {
        inMessage = false;
        ++messages;
        const std::string where = (context + ": " + source).toStdString();
        EXPECT_TRUE(type.isEmpty()) << where << " is " << type.toStdString();
        EXPECT_FALSE(translation.trimmed().isEmpty()) << where;
        static const QRegularExpression placeholder("%\\d");
        QStringList inSource, inTranslation;
        for (const auto& m : placeholder.globalMatch(source)) inSource << m.captured();
        for (const auto& m : placeholder.globalMatch(translation)) inTranslation << m.captured();
        inSource.sort();
        inTranslation.sort();
        EXPECT_EQ(inSource, inTranslation) << where;
        texts[language].insert(context + "|" + source);
      }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_GT(messages, 50);
  }
  EXPECT_EQ(texts["de"], texts["fr"]);
}

}  // namespace
}  // namespace folivex::qt::testing
