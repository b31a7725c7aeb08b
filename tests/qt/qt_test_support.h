// Helpers of the Qt tests: reading pixels and reading PDF files back with the poppler tools.
#pragma once

#include <QImage>
#include <QRect>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace folivex::qt::testing {

// Pixel tests
bool isDark(QRgb pixel);
bool isWhite(QRgb pixel);
// The bounding box of the pixels for which the predicate holds (an empty rect when none does).
QRect boundsOf(const QImage& image, const std::function<bool(QRgb)>& pred, QRect area = QRect());
int countIn(const QImage& image, QRect area, const std::function<bool(QRgb)>& pred);

// PDF read-back. Every file read back is first checked with qpdf --check: a PDF that fails the
// structural check fails the test that reads it.
void expectSoundPdf(const QString& file);
struct PdfPage {
  double widthPoints;
  double heightPoints;
};
std::vector<PdfPage> pdfPages(const QString& file);

struct PdfWord {
  QString text;
  double xMin, yMin, xMax, yMax;  // points from the top left of the page
};
std::vector<PdfWord> pdfWords(const QString& file);

// The page rendered by pdftoppm at the given resolution.
QImage renderPdfPage(const QString& file, int page, int dpi);

// Runs a program and gives its standard output; fails the test when it cannot be run.
QString runTool(const QString& program, const QStringList& arguments);

}  // namespace folivex::qt::testing
