// The form both form consumers load: a widget "F" holding the control "preview", whose DrawMode
// the form sets to 13.
#pragma once

inline constexpr char kFormWithControl[] =
    R"(<ui version="4.0"><class>F</class><widget class="QWidget" name="F">
<widget class="folivex::qt::PreviewPrintWidget" name="preview">
<property name="DrawMode"><number>13</number></property></widget></widget>
<customwidgets><customwidget><class>folivex::qt::PreviewPrintWidget</class><extends>QWidget</extends>
<header>folivex/qt/preview_print_widget.h</header></customwidget></customwidgets></ui>)";
