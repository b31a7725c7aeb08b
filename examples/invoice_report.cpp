// A sample host application: a three-section report recorded through the control.
//
//   folivex_sample                    the interactive preview (needs a display)
//   folivex_sample --print FILE       saves the report as one PDF, as the preview's "Save as
//                                     PDF…" does (one page per recorded page, each on its
//                                     section's paper)
//   folivex_sample --png DIR          renders every page as the preview shows it at 100%
//   folivex_sample --screenshot FILE  a picture of the preview window on page 1
//   folivex_sample --dialog-screenshot FILE [--dark] [--right-to-left]
//                                     a picture of the preview dialog on page 1, with a dark
//                                     palette and in a right-to-left application if asked
// The options can be combined; headless runs need QT_QPA_PLATFORM=offscreen.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMainWindow>
#include <QPalette>
#include <QSettings>
#include <QStyleFactory>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "folivex/preview_print.h"
#include "folivex/qt/picture_preview.h"
#include "folivex/qt/preview_print_dialog.h"
#include "folivex/qt/preview_print_widget.h"

using folivex::PreviewPrint;

namespace {

constexpr std::int32_t Rgb(int r, int g, int b) {
  return r | (g << 8) | (b << 16);
}

struct Item {
  const char* description;
  int quantity;
  double price;
};

// Right-aligns a text at x by measuring it in the current font.
void RightText(PreviewPrint& r, float x, float y, const std::string& text) {
  r.setCurrentX(x - r.PreviewTextWidth(text));
  r.setCurrentY(y);
  r.PreviewText(text, false);
}

void Text(PreviewPrint& r, float x, float y, const std::string& text) {
  r.setCurrentX(x);
  r.setCurrentY(y);
  r.PreviewText(text, false);
}

std::string Money(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "$%.2f", v);
  return buf;
}

void InvoicePage(PreviewPrint& r, const std::vector<Item>& items, int page, double& total) {
  const float left = 1080, right = 11160;
  r.setFontName("Arial");
  r.setFontSize(26);
  r.setFontBold(true);
  r.setForeColor(Rgb(20, 40, 110));
  Text(r, left, 900, page == 1 ? "INVOICE" : "INVOICE (continued)");
  r.setFontSize(10);
  r.setFontBold(false);
  r.setForeColor(0);
  Text(r, left, 1600, "Folivex Print Works, 12 Harbour Lane, Portsmouth");
  Text(r, left, 1850, "Invoice no. 2026-0412   Date: 20 December 2026");
  RightText(r, right, 1600, "Bill to: Marine Supplies Ltd.");
  RightText(r, right, 1850, "Page " + std::to_string(page));

  // A filled header band and its captions.
  const float top = 2400, rowHeight = 400;
  r.PreviewLine(left, top, right, top + rowHeight, Rgb(200, 215, 240), "BF");
  r.setFontBold(true);
  Text(r, left + 120, top + 90, "Description");
  RightText(r, 7600, top + 90, "Qty");
  RightText(r, 9200, top + 90, "Price");
  RightText(r, right - 120, top + 90, "Amount");
  r.setFontBold(false);

  float y = top + rowHeight;
  for (const Item& item : items) {
    r.PreviewLine(left, y, right, y + rowHeight, Rgb(120, 120, 120), "B");
    double amount = item.quantity * item.price;
    total += amount;
    Text(r, left + 120, y + 90, item.description);
    RightText(r, 7600, y + 90, std::to_string(item.quantity));
    RightText(r, 9200, y + 90, Money(item.price));
    RightText(r, right - 120, y + 90, Money(amount));
    y += rowHeight;
  }
  // Ruled lines under the table.
  r.setDrawWidth(2);
  r.PreviewLine(7800, y + 200, right, y + 200);
  r.setDrawWidth(1);
  r.setFontBold(true);
  Text(r, 7800, y + 300, page == 1 ? "Subtotal" : "Total");
  RightText(r, right - 120, y + 300, Money(total));
  r.setFontBold(false);
  r.setDrawStyle(folivex::prvDot);
  r.PreviewLine(left, 14400, right, 14400, Rgb(90, 90, 90));
  r.setDrawStyle(folivex::prvSolid);
  r.setFontItalic(true);
  Text(r, left, 14500, "Thank you for your business. Payment within 30 days.");
  r.setFontItalic(false);
}

void ChartPage(PreviewPrint& r) {
  r.setFontName("Times New Roman");
  r.setFontSize(20);
  r.setFontBold(true);
  Text(r, 1080, 700, "Sales by region, 2026");
  r.setFontBold(false);
  r.setFontSize(9);

  // A pie of four arcs with hatched slices.
  const float cx = 4200, cy = 6000, radius = 2600;
  const double shares[] = {0.35, 0.25, 0.22, 0.18};
  const std::int32_t colours[] = {Rgb(200, 40, 40), Rgb(40, 140, 60), Rgb(40, 80, 200),
                                  Rgb(220, 150, 20)};
  const std::int32_t fills[] = {folivex::prvFSSolid, folivex::prvCross, folivex::prvUpwardDiagonal,
                                folivex::prvHorizontalLine};
  const char* names[] = {"North", "South", "East", "West"};
  double start = 0.0001;
  for (int i = 0; i < 4; ++i) {
    double end = start + shares[i] * 2 * 3.14159265358979;
    r.setFillStyle(fills[i]);
    r.setFillColor(colours[i]);
    // Negative angles draw the radius to each end, closing the slice.
    r.PreviewCircle(cx, cy, radius, colours[i], -start, -end);
    start = end;
    r.setFillStyle(folivex::prvFSSolid);
    r.PreviewLine(8200, 3000 + i * 500, 8500, 3300 + i * 500, colours[i], "BF");
    Text(r, 8700, 3050 + i * 500,
         std::string(names[i]) + "  " + std::to_string(static_cast<int>(shares[i] * 100)) + "%");
  }
  r.setFillStyle(folivex::prvFSTransparent);

  // Ellipses in several line styles.
  for (int i = 0; i < 5; ++i) {
    r.setDrawStyle(i);
    r.PreviewCircle(12500, 3600, 900 + i * 250, Rgb(60, 60 + i * 30, 160), std::nullopt,
                    std::nullopt, 0.5 + i * 0.25);
  }
  r.setDrawStyle(folivex::prvSolid);

  // A scatter of points and a trend line on a hatched panel.
  r.setFillStyle(folivex::prvDiagonalCross);
  r.setFillColor(Rgb(180, 180, 180));
  r.PreviewLine(8200, 6600, 15600, 10400, 0, "B");
  r.setFillStyle(folivex::prvFSTransparent);
  for (int i = 0; i < 24; ++i) {
    float x = 8400 + i * 300;
    float y = 10100 - i * 130 - ((i * 37) % 5) * 90;
    r.PreviewPSet(x, y, 4, Rgb(200, 30, 120));
  }
  r.setDrawWidth(2);
  r.PreviewLine(8400, 10100, 15300, 7000, Rgb(20, 20, 20));
  r.setDrawWidth(1);
  Text(r, 8200, 10500, "Orders per week (points) and their trend");
}

void EnvelopePage(PreviewPrint& r) {
  r.setFontName("Courier New");
  r.setFontSize(10);
  Text(r, 500, 400, "Folivex Print Works");
  Text(r, 500, 620, "12 Harbour Lane, Portsmouth");
  r.PreviewLine(11500, 300, 12900, 1900, Rgb(180, 0, 0), "B");
  Text(r, 11650, 900, "STAMP");
  r.setFontSize(14);
  r.setFontBold(true);
  Text(r, 5200, 2800, "Marine Supplies Ltd.");
  r.setFontBold(false);
  Text(r, 5200, 3150, "Attn. Accounts Payable");
  Text(r, 5200, 3500, "48 Quay Street, Southampton");
}

void Record(PreviewPrint& r) {
  // A new control draws with the pen mode "black" (1); copy pen (13) draws in the colours given.
  r.setDrawMode(folivex::prvCopyPen);
  // Section 1: a Letter portrait invoice of two pages.
  r.setPaperSize(folivex::prvPaperLetter);
  r.setOrientation(folivex::prvOrientationPortrait);
  r.setColorMode(folivex::prvPrintColor);  // a new control prints in monochrome
  double total = 0;
  InvoicePage(r,
              {{"Chart paper, A4, 500 sheets", 12, 8.5},
               {"Ink cartridge, black", 6, 24.9},
               {"Ink cartridge, colour", 4, 31.5},
               {"Binding combs, 10 mm", 100, 0.35},
               {"Envelopes #10, box of 250", 3, 17.25}},
              1, total);
  r.NewPage();
  InvoicePage(r, {{"Delivery", 1, 12.0}, {"Rush handling", 1, 9.5}}, 2, total);

  // Section 2: an A4 landscape chart.
  r.NewSection();
  r.setPaperSize(folivex::prvPaperA4);
  r.setOrientation(folivex::prvOrientationLandscape);
  ChartPage(r);

  // Section 3: an envelope.
  r.NewSection();
  r.setPaperSize(folivex::prvPaperEnv10);
  r.setOrientation(folivex::prvOrientationLandscape);
  EnvelopePage(r);
}

bool HasDisplay() {
  QString platform = QGuiApplication::platformName();
  return platform != "offscreen" && platform != "minimal";
}

// A dark palette as dark desktop themes have it: light texts on dark grey.
QPalette DarkPalette() {
  QPalette p;
  const QColor dark(53, 53, 53), darker(35, 35, 35), grey(127, 127, 127);
  p.setColor(QPalette::Window, dark);
  p.setColor(QPalette::WindowText, Qt::white);
  p.setColor(QPalette::Base, darker);
  p.setColor(QPalette::AlternateBase, dark);
  p.setColor(QPalette::ToolTipBase, dark);
  p.setColor(QPalette::ToolTipText, Qt::white);
  p.setColor(QPalette::Text, Qt::white);
  p.setColor(QPalette::Button, dark);
  p.setColor(QPalette::ButtonText, Qt::white);
  p.setColor(QPalette::BrightText, Qt::red);
  p.setColor(QPalette::Link, QColor(42, 130, 218));
  p.setColor(QPalette::Highlight, QColor(42, 130, 218));
  p.setColor(QPalette::HighlightedText, Qt::black);
  for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    p.setColor(QPalette::Disabled, role, grey);
  return p;
}

// The report in a preview dialog over a main window; the dialog's picture on page 1 is saved.
int DialogScreenshot(const QString& file) {
  QMainWindow window;
  window.setWindowTitle("Folivex sample report");
  window.resize(640, 480);
  window.show();
  folivex::qt::PreviewPrintDialog dialog(&window, folivex::qt::PrinterDestination::none());
  QSettings settings(QDir::temp().filePath("folivex-sample-screenshot.ini"), QSettings::IniFormat);
  settings.clear();
  dialog.setSettings(&settings);
  PreviewPrint& r = dialog.control();
  Record(r);
  bool saved = false;
  int ticks = 0;
  QTimer walker;
  walker.setInterval(50);
  QObject::connect(&walker, &QTimer::timeout, [&] {
    auto* next = dialog.widget().child("Next1");
    if (r.Page() != 1 || !dialog.isVisible() || next == nullptr || !next->isEnabled()) return;
    // A size that shows a whole page at a readable zoom, whatever the screen.
    if (ticks++ == 0) {
      dialog.resize(680, 820);
      dialog.widget().fitToPage();
    }
    if (ticks < 4) return;
    saved = dialog.grab().save(file);
    dialog.closePreview();
  });
  walker.start();
  r.EndDocument();
  QFile::remove(settings.fileName());
  return saved ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Folivex sample");
  QString printTo, pngDir, screenshot, dialogScreenshot;
  bool dark = false, rightToLeft = false;
  QStringList args = app.arguments();
  for (int i = 1; i < args.size(); ++i) {
    if (args[i] == "--print" && i + 1 < args.size())
      printTo = args[++i];
    else if (args[i] == "--png" && i + 1 < args.size())
      pngDir = args[++i];
    else if (args[i] == "--screenshot" && i + 1 < args.size())
      screenshot = args[++i];
    else if (args[i] == "--dialog-screenshot" && i + 1 < args.size())
      dialogScreenshot = args[++i];
    else if (args[i] == "--dark")
      dark = true;
    else if (args[i] == "--right-to-left")
      rightToLeft = true;
    else {
      std::fprintf(stderr,
                   "usage: %s [--print FILE] [--png DIR] [--screenshot FILE]\n"
                   "       %s --dialog-screenshot FILE [--dark] [--right-to-left]\n",
                   argv[0], argv[0]);
      return 2;
    }
  }
  if (!dialogScreenshot.isEmpty()) {
    if (dark) {
      QApplication::setStyle(QStyleFactory::create("Fusion"));
      QApplication::setPalette(DarkPalette());
    }
    if (rightToLeft) QApplication::setLayoutDirection(Qt::RightToLeft);
    return DialogScreenshot(dialogScreenshot);
  }
  int status = 0;

  if (!printTo.isEmpty()) {
    QFileInfo info(printTo);
    QDir().mkpath(info.absolutePath());
    // The preview runs unseen for as long as it takes to save the document.
    folivex::qt::PreviewPrintWidget widget;
    widget.setPdfSavedMessageEnabled(false);
    // Points and lines as wide on paper as in the preview (the preview dialog's choice too).
    widget.printer().setWidthsAsOnScreen(true);
    PreviewPrint& r = widget.control();
    Record(r);
    bool saved = false;
    // Once the first page is shown: save, then "Close".
    QTimer saver;
    saver.setInterval(20);
    QObject::connect(&saver, &QTimer::timeout, [&] {
      if (r.Page() < 1) return;
      saver.stop();
      saved = widget.saveAsPdf(info.absoluteFilePath());
      widget.closePreview();
    });
    saver.start();
    r.EndDocument();
    if (!saved) {
      std::fprintf(stderr, "saving the PDF failed: %s\n", r.ErrorDescription().c_str());
      status = 1;
    } else {
      std::printf("saved the report as %s\n", widget.lastSavedPdf().toStdString().c_str());
    }
  }

  if (!pngDir.isEmpty() || !screenshot.isEmpty()) {
    if (!pngDir.isEmpty()) QDir().mkpath(pngDir);
    QMainWindow window;
    auto* widget = new folivex::qt::PreviewPrintWidget(&window);
    window.setCentralWidget(widget);
    window.resize(900, 760);
    window.show();
    PreviewPrint& r = widget->control();
    Record(r);
    int saved = 0;
    // Walks through the preview as a user would: save the page on screen, press "Next Page",
    // and "Close" after the last one.
    QTimer walker;
    walker.setInterval(20);
    QObject::connect(&walker, &QTimer::timeout, [&] {
      int page = r.Page();
      if (page < 1) return;
      if (page == 1 && !screenshot.isEmpty()) {
        window.grab().save(screenshot);
        screenshot.clear();
      }
      if (!pngDir.isEmpty() && page > saved) {
        widget->picture().image().save(QString("%1/page-%2.png").arg(pngDir).arg(page));
        saved = page;
      }
      auto* next = qobject_cast<QAbstractButton*>(widget->child("Next1"));
      auto* close = qobject_cast<QAbstractButton*>(widget->child("Command2"));
      if (page < r.LastPage() && !pngDir.isEmpty())
        next->click();
      else
        close->click();
    });
    walker.start();
    r.EndDocument();
    walker.stop();
    if (!pngDir.isEmpty())
      std::printf("rendered %d pages into %s\n", saved, pngDir.toStdString().c_str());
  }

  if (printTo.isEmpty() && pngDir.isEmpty() && args.size() <= 1) {
    if (!HasDisplay()) {
      std::fprintf(stderr, "no display: use --print FILE or --png DIR\n");
      return 2;
    }
    QMainWindow window;
    window.setWindowTitle("Folivex sample report");
    auto* widget = new folivex::qt::PreviewPrintWidget(&window);
    window.setCentralWidget(widget);
    window.resize(1000, 860);
    window.show();
    Record(widget->control());
    widget->control().EndDocument();
  }
  return status;
}
