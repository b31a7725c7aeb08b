// The .ui files of the designer and loader tests: a form "Report" holding the control, declared
// as the custom widget it is, loaded from memory as a host loads a form's file.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QUiLoader>
#include <QWidget>
#include <memory>

namespace folivex::testing {

// A form whose top widget "Report" holds body (its <widget> or <layout> elements).
inline QByteArray ReportForm(const QByteArray& body) {
  return QByteArray(R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>Report</class>
 <widget class="QWidget" name="Report">
)") + body +
         R"(
 </widget>
 <customwidgets>
  <customwidget>
   <class>folivex::qt::PreviewPrintWidget</class>
   <extends>QWidget</extends>
   <header>folivex/qt/preview_print_widget.h</header>
  </customwidget>
 </customwidgets>
</ui>
)";
}

// The form built by loader (nothing where it cannot be loaded).
inline std::unique_ptr<QWidget> LoadForm(QUiLoader& loader, const QByteArray& ui) {
  QBuffer buffer;
  buffer.setData(ui);
  buffer.open(QIODevice::ReadOnly);
  return std::unique_ptr<QWidget>(loader.load(&buffer));
}

}  // namespace folivex::testing
