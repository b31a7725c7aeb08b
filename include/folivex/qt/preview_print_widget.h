// folivex::qt::PreviewPrintWidget: the control in a Qt application.
//
// Put the widget into a window, record a document through control(), and call
// control().EndDocument(): the preview runs inside the widget (page buttons, page box, zoom,
// scroll bars, "Print Document", "Print Page", "Close") and EndDocument returns when the user
// closes it, or, with Output 2, every page is printed. The widget owns the whole realisation:
// the host services, the window's child widgets, the preview picture, the printer and the
// screen.
#pragma once

#include <QWidget>
#include <memory>

#include "folivex/preview_print.h"
#include "folivex/qt/qt_printer.h"

namespace folivex::qt {

class QtHost;
class PicturePreview;

class PreviewPrintWidget : public QWidget {
  Q_OBJECT

 public:
  // A new control (InitProperties) printing to destination; without a bag the control starts
  // with its starting values, with one it is loaded from the bag (ReadProperties).
  explicit PreviewPrintWidget(QWidget* parent = nullptr,
                              PrinterDestination destination =
                                  PrinterDestination::pdfFiles(defaultPdfPath()),
                              PropertyBag* bag = nullptr);
  ~PreviewPrintWidget() override;

  PreviewPrint& control();
  QtHost& host();
  QtPrinter& printer();
  PicturePreview& picture();

  // The child widget with a form name ("Frame2", "NextPage", "Command1(0)" ...).
  QWidget* child(const QString& formName) const;

  QSize sizeHint() const override;

 signals:
  // The control's PreviewError; the handler may read control().ErrorNumber() and the texts.
  void previewError();
  void propertyChanged(const QString& name);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void connectNotify(const QMetaMethod& signal) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace folivex::qt
