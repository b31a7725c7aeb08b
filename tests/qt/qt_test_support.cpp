/*
 * Reads test images pixel by pixel and reads PDF files back by running command line tools and
 * parsing what they give. The three PDF readers share one path: the file goes through the
 * structural check, runTool runs a poppler tool on it, and the output is taken apart as text
 * lines, as XML or as a PNG. The check remembers, for the whole process, which files it has seen.
 * Most failures are recorded as gtest expectations without stopping the caller, so a reader can
 * still return an empty result after one.
 */
#include "qt_test_support.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace folivex::qt::testing {

// All three channels must be low, so a saturated colour such as pure red (255, 0, 0) is not dark,
// and a mid grey is neither dark nor white.
bool isDark(QRgb p) {
  return qRed(p) < 100 && qGreen(p) < 100 && qBlue(p) < 100;
}
bool isWhite(QRgb p) {
  return qRed(p) > 240 && qGreen(p) > 240 && qBlue(p) > 240;
}

QRect boundsOf(const QImage& image, const std::function<bool(QRgb)>& pred, QRect area) {
  // Only a null rect stands for the whole image. An area that lies outside the image becomes empty
  // in the intersection below, so no pixel is read out of range.
  if (area.isNull()) area = image.rect();
  area &= image.rect();
  QRect result;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      // Uniting with the empty start value gives the pixel's own rect; hits at (3, 5) and (7, 6)
      // then give x 3, y 5, 5 wide and 2 high.
      if (pred(image.pixel(x, y))) result |= QRect(x, y, 1, 1);
    }
  }
  return result;
}

int countIn(const QImage& image, QRect area, const std::function<bool(QRgb)>& pred) {
  // Unlike in boundsOf, a null area is not widened to the image here: it counts 0.
  area &= image.rect();
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      if (pred(image.pixel(x, y))) ++n;
    }
  }
  return n;
}

QString runTool(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  // This is also false when the program did not start. The function returns a value, so it can use
  // EXPECT but not ASSERT.
  const bool finished = process.waitForFinished(60000);
  EXPECT_TRUE(finished) << program.toStdString();
  EXPECT_EQ(process.exitCode(), 0)
      << program.toStdString() << ": " << process.readAllStandardError().toStdString();
  return QString::fromUtf8(process.readAllStandardOutput());
}

void expectSoundPdf(const QString& file) {
  // Each file once as it is: the same PDF is often read back several times.
  static QSet<QString> checked;
  const QFileInfo info(file);
  // Size and modification time are part of the key, so a file written anew under the same path is
  // normally checked again.
  const QString key = info.absoluteFilePath() + QChar('|') + QString::number(info.size()) +
                      QChar('|') + QString::number(info.lastModified().toMSecsSinceEpoch());
  if (!info.exists() || checked.contains(key)) return;
  checked.insert(key);
  QProcess process;
  process.start(QStringLiteral(FOLIVEX_QPDF), {QStringLiteral("--check"), file});
  ASSERT_TRUE(process.waitForFinished(60000)) << "qpdf --check " << file.toStdString();
  // 0: sound; 2 errors, 3 warnings (a cross-reference table that does not match, say).
  EXPECT_EQ(process.exitCode(), 0) << "qpdf --check " << file.toStdString() << ":\n"
                                   << process.readAllStandardOutput().toStdString()
                                   << process.readAllStandardError().toStdString();
}

std::vector<PdfPage> pdfPages(const QString& file) {
  expectSoundPdf(file);
  const QString info = runTool(QStringLiteral(FOLIVEX_PDFINFO),
                               {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                QStringLiteral("1000"), file});
  // "Page    1 size: 612 x 792 pts (letter)" and "Page    1 rot:  0"
  std::vector<PdfPage> pages;
  std::vector<int> rotations;
  // Without the multiline option "^" would match only at the start of the whole output, and later
  // pages would be lost.
  const QRegularExpression sizeLine(QStringLiteral("^Page\\s+\\d+ size:\\s+([\\d.]+) x ([\\d.]+)"),
                                    QRegularExpression::MultilineOption);
  const QRegularExpression rotLine(QStringLiteral("^Page\\s+\\d+ rot:\\s+(\\d+)"),
                                   QRegularExpression::MultilineOption);
  for (auto it = sizeLine.globalMatch(info); it.hasNext();) {
    const auto m = it.next();
    pages.push_back({m.captured(1).toDouble(), m.captured(2).toDouble()});
  }
  for (auto it = rotLine.globalMatch(info); it.hasNext();)
    rotations.push_back(it.next().captured(1).toInt());
  for (std::size_t i = 0; i < pages.size() && i < rotations.size(); ++i) {
    // A quarter turn exchanges the sides: 612 x 792 with rotation 90 or 270 is returned as 792 x
    // 612, while 0 and 180 leave it alone.
    if (rotations[i] % 180 == 90) std::swap(pages[i].widthPoints, pages[i].heightPoints);
  }
  return pages;
}

std::vector<PdfWord> pdfWords(const QString& file) {
  expectSoundPdf(file);
  const QString html = runTool(QStringLiteral(FOLIVEX_PDFTOTEXT),
                               {QStringLiteral("-bbox"), file, QStringLiteral("-")});
  std::vector<PdfWord> words;
  QXmlStreamReader xml(html);
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement() && xml.name() == QLatin1String("word")) {
      const auto a = xml.attributes();
      PdfWord w{QString(), a.value("xMin").toDouble(), a.value("yMin").toDouble(),
                a.value("xMax").toDouble(), a.value("yMax").toDouble()};
      // This moves the reader on to the word's end tag, so the attributes have to be taken before
      // it.
      w.text = xml.readElementText();
      words.push_back(w);
    }
  }
  return words;
}

QImage renderPdfPage(const QString& file, int page, int dpi) {
  expectSoundPdf(file);
  QTemporaryDir dir;
  const QString prefix = dir.filePath(QStringLiteral("page"));
  runTool(QStringLiteral(FOLIVEX_PDFTOPPM),
          {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
           QString::number(page), QStringLiteral("-l"), QString::number(page),
           QStringLiteral("-singlefile"), file, prefix});
  // The pixels are loaded into memory here, before the temporary folder goes away on return. With
  // -singlefile the tool adds no page number, so the name is just the prefix and ".png".
  QImage image(prefix + QStringLiteral(".png"));
  return image.convertToFormat(QImage::Format_RGB32);
}

}  // namespace folivex::qt::testing
